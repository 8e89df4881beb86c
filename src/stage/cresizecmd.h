// Undo command for an item given another size, and with it another place,
// by its grips or its panel's fields: its shape before and after, one step
// of the item's own (see ItemSteps). The item has its new shape already when
// the command is pushed, so its first redo does nothing.
#pragma once

#include "stage/itemsteps.h"

#include <QUndoCommand>

class CResizeCmd : public QUndoCommand
{
public:
    CResizeCmd(WidgetItem *item, const ItemSteps::Shape &before, const ItemSteps::Shape &after);
    ~CResizeCmd() override;

    void undo() override;
    void redo() override;

    WidgetItem *item;

private:
    ItemSteps::Step m_step;
    bool m_taken = false;
    bool m_done = false;
};
