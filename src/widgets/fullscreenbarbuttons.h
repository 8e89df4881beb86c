// The navigation bar's buttons as buttons: the seven the stage places as one
// step, the button in a slot, and the anchor they share. The bar itself
// (items/lxfullscreenbar.h) knows them only as items.
#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>

class ButtonItem;
class LxDocument;
class LxFullScreenBar;
class LxPlayer;
class QGraphicsItem;
class QUndoCommand;

// The seven buttons around the centre, named, with one action each, their
// pictures brought from the Resources folder into the project folder and
// the bar's anchor. The caller owns them; the bar does not hold them yet.
// The pictures that could not be copied into the project folder are added
// to notCopied, and error says why.
QVector<ButtonItem *> makeBarButtons(const LxFullScreenBar &bar, QPointF centre, const QString &projectFolder,
                                     QStringList *notCopied = nullptr, QString *error = nullptr);

// The undo step that puts the document's bar on the skin with a new set of
// buttons around the centre (in the container's coordinates), each over the
// viewer; the document's bar is made first when it has none, and a bar
// whose buttons were deleted lets them go. Null while the skin holds the
// bar's buttons: one bar per project.
QUndoCommand *placeFullScreenBar(LxDocument *document, QGraphicsItem *container, QPointF centre, LxPlayer *viewer);

// The button in the slot, or null.
ButtonItem *barButton(const LxFullScreenBar &bar, int slot);

// The bar's anchor, given to every button it holds.
void setBarAnchor(LxFullScreenBar &bar, int anchor);
