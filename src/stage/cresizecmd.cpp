/*
 * Records one ItemSteps step on the first redo, then hands later undos and redos to the item's
 * timeline, naming this command as holder.
 */
#include "stage/cresizecmd.h"

CResizeCmd::CResizeCmd(WidgetItem *item, const ItemSteps::Shape &before, const ItemSteps::Shape &after)
    : item(item)
    , m_step{item, before, after}
{
}

CResizeCmd::~CResizeCmd()
{
    // A command never done has no step to forget.
    if (m_taken)
        ItemSteps::forget(item, this, m_done);
}

void CResizeCmd::undo()
{
    if (!m_taken || !m_done)
        return;
    m_done = false;
    if (item)
        ItemSteps::undo(item, this);
}

void CResizeCmd::redo()
{
    if (m_done)
        return;
    m_done = true;
    // Pushed: the item has the shape already.
    if (!m_taken) {
        m_taken = true;
        ItemSteps::taken(m_step, this);
        return;
    }
    if (item)
        ItemSteps::redo(item, this);
}
