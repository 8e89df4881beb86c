#include "stage/cmovecmd.h"

#include "stage/lxscene.h"

CMoveCmd::CMoveCmd(LxScene *scene, const QVector<QPointF> &displacements)
    : scene(scene)
    , displacements(displacements)
{
    if (scene)
        items = scene->selectedItems();
    recordSteps({});
}

CMoveCmd::CMoveCmd(LxScene *scene, const QList<QGraphicsItem *> &items, const QVector<QPointF> &displacements,
                   const QVector<WidgetItem::PanoAnchor> &anchorsBefore)
    : scene(scene)
    , items(items)
    , displacements(displacements)
{
    recordSteps(anchorsBefore);
}

CMoveCmd::~CMoveCmd()
{
    for (const ItemSteps::Step &step : m_steps)
        ItemSteps::forget(&step);
}

void CMoveCmd::recordSteps(const QVector<WidgetItem::PanoAnchor> &anchorsBefore)
{
    const int count = int(qMin(items.size(), displacements.size()));
    m_steps.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        auto *item = dynamic_cast<WidgetItem *>(items.at(i));
        // Items beyond the last displacement, and those it leaves where
        // they are, take no step.
        if (!item || displacements.at(i).isNull())
            continue;
        ItemSteps::Step step;
        step.item = item;
        step.after = ItemSteps::shapeOf(*item);
        step.before = step.after;
        step.before.topLeft -= displacements.at(i);
        step.before.anchorKnown = i < anchorsBefore.size();
        if (step.before.anchorKnown)
            step.before.anchor = anchorsBefore.at(i);
        m_steps.push_back(step);
    }
}

void CMoveCmd::redo()
{
    if (items.isEmpty() || !scene)
        return;
    // Pushed: the items stand at their new places already.
    if (!m_taken) {
        m_taken = true;
        for (ItemSteps::Step &step : m_steps)
            ItemSteps::taken(&step);
        return;
    }
    if (skipRedo)
        return;
    for (const ItemSteps::Step &step : m_steps)
        ItemSteps::redo(step.item);
}

void CMoveCmd::undo()
{
    if (!items.isEmpty() && scene && m_taken) {
        for (const ItemSteps::Step &step : m_steps)
            ItemSteps::undo(step.item);
    }
    skipRedo = false;
}
