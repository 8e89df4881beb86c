// The question asked before records or a pop-up window are removed: what
// goes with each, a paragraph each, and whether the step can be undone.
#pragma once

#include <QString>
#include <QStringList>

// One paragraph of a removal question: a record's heading ("With the
// panorama "Hall" go:") and what goes with it, a line each.
QString removalParagraph(const QString &heading, const QStringList &going);
// Asks once, a paragraph a record, whether to remove records together with
// what goes with them; true without asking when no paragraph is given. The
// question ends by saying that the removal cannot be undone, unless it can.
bool confirmRemovalOf(const QString &title, const QStringList &paragraphs, bool undoable = false);
