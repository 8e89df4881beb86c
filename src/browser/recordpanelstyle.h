// The look the record panels share: grey, white captions, light input fields.
#pragma once

#include <QList>
#include <QPair>

class QWidget;

namespace RecordPanelStyle {

// The panel's own background and the colours of its captions and fields.
void apply(QWidget *panel, const char *background);

// Caption texts by the labels, group boxes and check boxes that show them.
using Captions = QList<QPair<QWidget *, const char *>>;
// Shows every caption translated in the context (the panel's class name).
void showCaptions(const char *context, const Captions &captions);

} // namespace RecordPanelStyle
