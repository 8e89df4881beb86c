#include "stage/cresizecmd.h"

CResizeCmd::CResizeCmd(WidgetItem *item, const ItemSteps::Shape &before, const ItemSteps::Shape &after)
    : item(item)
    , m_step{item, before, after}
{
}

CResizeCmd::~CResizeCmd()
{
    ItemSteps::forget(&m_step);
}

void CResizeCmd::undo()
{
    if (item && m_taken)
        ItemSteps::undo(item);
}

void CResizeCmd::redo()
{
    // Pushed: the item has the shape already.
    if (!m_taken) {
        m_taken = true;
        ItemSteps::taken(&m_step);
        return;
    }
    if (item)
        ItemSteps::redo(item);
}
