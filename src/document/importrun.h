// The import of files the author picked, taken one after another away from
// the window's thread, so that a slow disk or many large pictures never hold
// the window: a dialog, shown once the import lasts a moment, tells how far
// it got and, cancelled, stops it after the file it is at. The window stays
// painted meanwhile; the dialog keeps its other windows from being used.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace ImportRun {

// Runs step(0) .. step(count - 1) in turn on a thread of its own and returns
// how many ran: count, or fewer when the author cancelled. The dialog,
// titled so, names the file of each step (label). Where the system starts
// no thread, the steps run on this one. step must leave alone what the
// window's thread uses.
int run(QWidget *parent, const QString &title, int count, const std::function<QString(int)> &label,
        const std::function<void(int)> &step);

} // namespace ImportRun
