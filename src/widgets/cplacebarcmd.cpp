#include "widgets/cplacebarcmd.h"

#include "actions/lxaction.h"
#include "document/lxdocument.h"
#include "items/lxfullscreenbar.h"
#include "stage/ccreatecmd.h"
#include "stage/lxscene.h"
#include "widgets/buttonitem.h"

#include <QObject>

CPlaceBarCmd::CPlaceBarCmd(LxFullScreenBar *bar, QGraphicsItem *container, QVector<WidgetItem *> *itemList,
                           const QVector<ButtonItem *> &made)
    : bar(bar)
    , container(container)
{
    setText(QObject::tr("Full Screen Bar"));
    for (ButtonItem *original : made) {
        // The bar's buttons were numbered when made; copying them here
        // takes no further numbers.
        const int counter = ButtonItem::nameCounter;
        auto part = std::make_unique<CCreateCmd>(container, original, itemList, original->center, false);
        ButtonItem::nameCounter = counter;
        if (!part->item)
            continue;
        part->item->name = original->name;
        for (const LxAction *action : original->actionModel.actions())
            part->item->actionModel.addAction(action->clone());
        parts.push_back(std::move(part));
    }
}

CPlaceBarCmd::~CPlaceBarCmd() = default;

QVector<ButtonItem *> CPlaceBarCmd::buttons() const
{
    QVector<ButtonItem *> items;
    for (const auto &part : parts)
        items.append(static_cast<ButtonItem *>(part->item));
    return items;
}

void CPlaceBarCmd::redo()
{
    const WidgetItem *leftOut = nullptr;
    QVector<ButtonItem *> placed;
    for (const auto &part : parts) {
        part->tellsWhenLeftOut = false;
        part->redo();
        // A button of the slot came back on another panorama's history
        // meanwhile: the slot keeps it, and this one stays out.
        if (part->itemList && !part->itemList->contains(part->item)) {
            if (!leftOut)
                leftOut = part->item;
        } else {
            placed.append(static_cast<ButtonItem *>(part->item));
        }
    }
    bar->setParentItem(container);
    bar->setPos(0, 0);
    for (ButtonItem *button : std::as_const(placed))
        bar->adopt(button);
    if (bar->scene()) {
        bar->scene()->clearSelection();
        bar->setSelected(true);
    }
    // Each button told the document of itself before the bar held it; the
    // bar is there only now.
    auto *stage = container ? qobject_cast<LxScene *>(container->scene()) : nullptr;
    if (stage && stage->document)
        stage->document->notifyWidgetModelChanged();
    if (leftOut && stage && stage->document)
        stage->document->tellOnePerProjectKindKept(leftOut);
}

void CPlaceBarCmd::undo()
{
    for (ButtonItem *button : buttons())
        bar->release(button);
    for (auto part = parts.rbegin(); part != parts.rend(); ++part)
        (*part)->undo();
}
