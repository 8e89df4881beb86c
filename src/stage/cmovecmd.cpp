#include "stage/cmovecmd.h"

#include "stage/lxscene.h"
#include "stage/widgetitem.h"

CMoveCmd::CMoveCmd(LxScene *scene, const QVector<QPointF> &displacements)
    : scene(scene)
    , displacements(displacements)
{
    if (scene)
        items = scene->selectedItems();
}

CMoveCmd::~CMoveCmd() = default;

void CMoveCmd::moveBy(double sign)
{
    const int count = int(qMin(items.size(), displacements.size()));
    for (int i = 0; i < count; ++i) {
        // Items are moved through their centre, so that each kind updates
        // its place in the panorama and its panel.
        auto *item = dynamic_cast<WidgetItem *>(items.at(i));
        if (!item)
            continue;
        const QPointF step = sign * displacements.at(i);
        item->moveTopLeftTo(item->pos() + step);
    }
}

void CMoveCmd::redo()
{
    if (items.isEmpty() || skipRedo || !scene)
        return;
    moveBy(1);
}

void CMoveCmd::undo()
{
    if (!items.isEmpty() && scene)
        moveBy(-1);
    skipRedo = false;
}
