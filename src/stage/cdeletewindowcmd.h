// Undo command that deletes a pop-up window from the stage: the window
// leaves the window list with its items, its own history is emptied, and
// its name leaves the actions of the other items (the pop-up window actions
// left naming no window, and those that show a picture in it, leave their
// lists). Undo puts the window back in its row and every action as it was,
// the window with an empty history. Nothing is
// deleted: the document keeps the window (see RemovedItems), the command the
// actions it took out.
#pragma once

#include "document/filepathholder.h"
#include "document/popwindowreferences.h"

#include <QList>
#include <QUndoCommand>

class LxDocument;
class PopWindow;
class QGraphicsItem;

class CDeleteWindowCmd : public QUndoCommand, public FilePathHolder
{
public:
    CDeleteWindowCmd(LxDocument *document, PopWindow *window);
    ~CDeleteWindowCmd() override;

    void undo() override;
    void redo() override;
    // The files of the actions that show a picture in the window, while
    // they are out with it.
    void walkHeldFilePaths(FilePathWalk &walk) const override;

    // What the step refers to: the window, with the items whose actions it
    // changed while the window is out.
    QList<const QGraphicsItem *> referredItems() const;

    PopWindow *const window;

private:
    LxDocument *document;
    PopWindowReferences references;
    int row = -1; // the window's row in the list while it is out; -1 while listed
};
