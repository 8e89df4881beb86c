/*
 * Keeps a finished move of stage items as an undo step: building the command notes each widget's
 * shape before and after, and moves nothing. The first redo, which QUndoStack::push runs, only
 * hands these steps to ItemSteps; later undo and redo calls go through ItemSteps item by item.
 * m_taken tells that the steps were handed over, m_done that the move stands now, and goOn extends
 * the step only while both hold.
 */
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

CMoveCmd::CMoveCmd(LxScene *scene, const std::vector<ItemSteps::Step> &steps)
    : scene(scene)
    , m_steps(steps)
{
    for (const ItemSteps::Step &step : steps) {
        items.append(step.item);
        displacements.append(step.after.topLeft - step.before.topLeft);
    }
}

CMoveCmd::~CMoveCmd()
{
    // Without a first redo nothing was handed to ItemSteps, so there is nothing to forget.
    if (!m_taken)
        return;
    for (const ItemSteps::Step &step : m_steps)
        ItemSteps::forget(step.item, this, m_done);
}

void CMoveCmd::recordSteps(const QVector<WidgetItem::PanoAnchor> &anchorsBefore)
{
    const int count = int(qMin(items.size(), displacements.size()));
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
        // The item has moved already, so its start is worked back: now at (30, 10) after a
        // displacement of (10, 0), it began at (20, 10).
        step.before.topLeft -= displacements.at(i);
        step.before.anchorKnown = i < anchorsBefore.size();
        if (step.before.anchorKnown)
            step.before.anchor = anchorsBefore.at(i);
        m_steps.push_back(step);
    }
}

void CMoveCmd::redo()
{
    if (items.isEmpty() || !scene || m_done)
        return;
    m_done = true;
    // Pushed: the items stand at their new places already.
    if (!m_taken) {
        m_taken = true;
        for (const ItemSteps::Step &step : m_steps)
            ItemSteps::taken(step, this);
        return;
    }
    for (const ItemSteps::Step &step : m_steps)
        ItemSteps::redo(step.item, this);
}

void CMoveCmd::undo()
{
    if (!items.isEmpty() && scene && m_done) {
        m_done = false;
        for (const ItemSteps::Step &step : m_steps)
            ItemSteps::undo(step.item, this);
    }
    skipRedo = false;
}

bool CMoveCmd::goOn(const QList<WidgetItem *> &moved, const QList<QGraphicsItem *> &selection)
{
    if (!m_taken || !m_done)
        return false;
    // Every check comes before the first change, so a refusal leaves all steps as they were.
    for (const ItemSteps::Step &step : m_steps) {
        if (!selection.contains(step.item) || !ItemSteps::holdsLastStep(step.item, this))
            return false;
    }
    for (WidgetItem *item : moved) {
        if (!items.contains(item))
            return false;
    }
    for (ItemSteps::Step &step : m_steps) {
        ItemSteps::extend(step.item, this);
        // Only the end moves: a step from (0, 0) to (10, 0) dragged on to (15, 0) becomes one
        // displacement of (15, 0).
        step.after = ItemSteps::shapeOf(*step.item);
        // Items without a step make the indexes of m_steps and items differ.
        const qsizetype index = items.indexOf(step.item);
        if (index >= 0 && index < displacements.size())
            displacements[index] = step.after.topLeft - step.before.topLeft;
    }
    return true;
}
