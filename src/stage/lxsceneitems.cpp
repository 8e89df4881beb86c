// LxScene's item life: making items and copies, the full-screen bar, names,
// alignment and spacing, and deleting the selection.
#include "stage/lxscene.h"

#include "document/lxdocument.h"
#include "document/popwindow.h"
#include "document/popwindowreferences.h"
#include "document/projectfolder.h"
#include "document/removalquestion.h"
#include "document/uiservices.h"
#include "items/itemkind.h"
#include "items/landing.h"
#include "items/lxfullscreenbar.h"
#include "items/widgetitem.h"
#include "items/widgettype.h"
#include "stage/ccreatecmd.h"
#include "stage/cdeletecmd.h"
#include "stage/cdeletewindowcmd.h"
#include "stage/cmovecmd.h"
#include "stage/itemfactory.h"
#include "stage/scenevieweritem.h"
#include "stage/toolboxdockwidget.h"
#include "viewer/lxplayer.h"

#include <QProgressDialog>
#include <QSet>

#include <algorithm>
#include <limits>
#include <memory>

void LxScene::delItem(WidgetItem *pItem)
{
    if (pItem && document)
        document->delItem(pItem);
}

void LxScene::Refresh()
{
    if (document && document->mapModel.rowCount() > 0)
        mapPlayer->refresh();
    panoPlayer->refresh();
}

void LxScene::selectionChanged()
{
    // A key pressed after the selection changed moves the new selection in
    // a step of its own.
    keyRepeat.interrupt();
    if (!document)
        return;
    const QList<QGraphicsItem *> selected = selectedItems();
    if (selected.isEmpty())
        emit document->stageShow();
    else
        document->selectItems(selected);
}

QList<WidgetItem *> LxScene::widgetItems() const
{
    QList<WidgetItem *> widgets;
    const QList<QGraphicsItem *> all = items();
    for (QGraphicsItem *item : all) {
        if (auto *widget = dynamic_cast<WidgetItem *>(item))
            widgets.append(widget);
    }
    return widgets;
}

void LxScene::createItem(QPointF scenePos, QGraphicsItem *prototype, const QString &marker)
{
    if (!document)
        return;
    if (!prototype && document->editState == LxDocument::WebMap) {
        if (!marker.isEmpty())
            createMarkerItem(currentTool, marker);
        return;
    }
    // A window copied on the skin, or while a window is edited, joins the
    // window list and stands on the skin, whatever the tool: in the edited
    // window it would become a child of that window, even of itself.
    const int state = document->editState;
    const auto *prototypeItem = dynamic_cast<const WidgetItem *>(prototype);
    const bool windowCopy = prototypeItem && prototypeItem->ownEditState() == LxDocument::PopupWindowItems
        && (state == LxDocument::GlobalSkin || state == LxDocument::PopupWindowItems);
    QVector<WidgetItem *> *list = windowCopy ? &document->popWndModel.records
                                             : document->getWidgetItemArrayByEditStatus(currentTool);
    QGraphicsItem *container = containerForEditState();
    if (windowCopy && container)
        container = stageFrame;
    // Without an active stack there is nothing to undo the item with; making
    // it would also use up a number of the kind's name counter.
    if (!container || !list || !hasActiveStack())
        return;

    if (prototype) {
        auto *original = dynamic_cast<WidgetItem *>(prototype);
        if (!original || !original->copiedOnStage())
            return;
        const QPointF corner = original->scenePos()
            + QPointF(original->rect().width(), original->rect().height());
        const QPointF centre = landingCentre(*original, container, container->mapFromScene(corner));
        auto *command = new CCreateCmd(container, original, list, centre, true);
        giveWindowFreeName(command->item);
        document->pushCommand(command);
        return;
    }

    // A kind placed as a set goes on the skin only, as one step.
    if (const ItemKind *kind = ItemKind::forType(currentTool); kind && kind->stage.placeSet) {
        if (state != LxDocument::GlobalSkin)
            return;
        if (QUndoCommand *command =
                kind->stage.placeSet(document, container, container->mapFromScene(scenePos), panoPlayer))
            document->pushCommand(command);
        return;
    }
    if (state != LxDocument::GlobalSkin && state != LxDocument::PanoramaItems
        && state != LxDocument::MapItems && state != LxDocument::PopupWindowItems)
        return;
    // Only where the tool box offers the tool: a tool left chosen from
    // another state, or a kind the project already holds once, makes nothing.
    if (!ToolBoxDockWidget::mayPlace(currentTool, *document))
        return;
    std::unique_ptr<WidgetItem> made(ItemFactory::make(currentTool));
    if (!made)
        return;
    LxPlayer *viewer = state == LxDocument::MapItems ? mapPlayer : panoPlayer;
    // An item that stands on a point of the picture has no point to stand
    // on while the picture cannot be shown: it is not made.
    if ((state == LxDocument::PanoramaItems || state == LxDocument::MapItems) && made->standsOnViewer()
        && made->placedAtAnchor()) {
        QWidget *window = views().isEmpty() ? nullptr : views().first()->window();
        if (viewer->unshownPanorama()) {
            UiServices::instance().warning(window, tr("Warning"),
                                           tr("Nothing can be placed on \"%1\" while its picture cannot be shown.\n%2")
                                               .arg(viewer->unshownPanorama()->name, viewer->unshownNotice()));
            return;
        }
        // Nor while its picture is still on its way.
        if (viewer->loadingPanorama()) {
            UiServices::instance().warning(window, tr("Warning"),
                                           tr("Nothing can be placed on \"%1\" while its picture is being read.")
                                               .arg(viewer->loadingPanorama()->name));
            return;
        }
        // Nor while its view limits leave no view of the picture: there is
        // no point of it under the view.
        if (viewer->panoInfo() && !viewer->showsView()) {
            UiServices::instance().warning(
                window, tr("Warning"),
                tr("Nothing can be placed on \"%1\" while its view limits leave no view of its picture.")
                    .arg(viewer->panoInfo()->name));
            return;
        }
    }
    importDefaultPictures(made.get());
    if (made->standsOnViewer())
        made->player = viewer;
    // An item on the skin or in a pop-up window has no point in an image to
    // be saved by; it keeps its stage position.
    if (state == LxDocument::GlobalSkin || state == LxDocument::PopupWindowItems)
        made->anchoredToImage = false;
    if (made->makesPanoramaPictures() && !generateThumbnails(made.get()))
        return;
    QPolygonF drawn;
    for (const QPointF &point : std::as_const(polygonPoints))
        drawn << container->mapFromScene(point);
    if (!made->takeDrawnOutline(drawn, state == LxDocument::PanoramaItems))
        return;
    // An item drawn point by point stands where it was drawn.
    QPointF centre = container->mapFromScene(scenePos);
    if (!made->fixedWhereDrawn())
        centre = landingCentre(*made, container, centre);
    auto *command = new CCreateCmd(container, made.get(), list, centre, true);
    giveWindowFreeName(command->item);
    document->pushCommand(command);
}

bool LxScene::generateThumbnails(WidgetItem *strip)
{
    if (document->panoModel.records.isEmpty())
        return true;
    QStringList failed;
    bool done = true;
    if (thumbnailProgress) {
        done = strip->makePanoramaPictures(document, thumbnailProgress, &failed);
    } else {
        QProgressDialog dialog;
        UiServices::cancelOnlyByHand(dialog);
        dialog.setMinimumSize(400, 50);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.setWindowTitle(tr("Generating Thumbnial Image..."));
        dialog.setRange(0, 100);
        dialog.setMinimumDuration(0);
        dialog.show();
        done = strip->makePanoramaPictures(
            document,
            [&dialog](int percent) {
                dialog.setValue(percent);
                return !dialog.wasCanceled();
            },
            &failed);
        dialog.close();
    }
    if (!done)
        return false;
    if (!failed.isEmpty()) {
        UiServices::Message message;
        message.icon = QMessageBox::Warning;
        message.title = tr("Warning");
        message.text = tr("%n panorama(s) could not be made into thumbnails; their cells show no picture:",
                          nullptr, int(failed.size()));
        message.details = failed.join(QLatin1Char('\n'));
        UiServices::instance().showMessage(views().isEmpty() ? nullptr : views().first()->window(), message);
    }
    return true;
}

void LxScene::showFullScreenBar(bool show)
{
    LxFullScreenBar *bar = document ? document->fullScreenBar : nullptr;
    if (!bar)
        return;
    if (!show) {
        bar->ungroup();
        takeOffStage(bar);
        return;
    }
    bar->setParentItem(stageFrame);
    bar->setPos(0, 0);
    bar->regroup();
}

void LxScene::rejoinFullScreenBar(const QList<QGraphicsItem *> &returned)
{
    LxFullScreenBar *bar = document ? document->fullScreenBar : nullptr;
    if (!bar)
        return;
    // A bar placed since took the slots of the buttons then deleted, and a
    // step that brings one back gives it its slot again when it is free.
    for (QGraphicsItem *item : returned) {
        auto *button = dynamic_cast<WidgetItem *>(item);
        if (button && button->barSlot() >= 0 && document->stageItems.contains(button))
            bar->adopt(button);
    }
    if (bar->scene() != this)
        return;
    bar->regroup();
    bool memberSelected = false;
    const QList<QGraphicsItem *> members = bar->childItems();
    for (QGraphicsItem *member : members) {
        memberSelected = memberSelected || member->isSelected();
        member->setSelected(false);
    }
    if (memberSelected)
        bar->setSelected(true);
}

void LxScene::giveWindowFreeName(WidgetItem *item) const
{
    if (!item)
        return;
    if (item->ownEditState() == LxDocument::PopupWindowItems) {
        document->popWndModel.makeNameFree(item->name);
        return;
    }
    if (item->name.isEmpty())
        return;
    // Names tell items apart in the published tour, and pictures made for
    // an item are named after it. The project's counters may lag behind
    // names it was given otherwise (pasted, read from an older file), so a
    // new name is checked against this project's items, and against those
    // an undo may bring back.
    QSet<QString> taken;
    const auto take = [&](const QGraphicsItem *graphicsItem) {
        const auto *other = dynamic_cast<const WidgetItem *>(graphicsItem);
        if (other && other != item)
            taken.insert(other->name);
        if (const QVector<WidgetItem *> *held = other ? other->heldItems() : nullptr) {
            for (const WidgetItem *child : *held)
                taken.insert(child->name);
        }
    };
    for (const WidgetItem *other : document->itemsWithActions())
        take(other);
    const QList<QGraphicsItem *> removed = document->removedItems.items();
    for (const QGraphicsItem *other : removed)
        take(other);
    if (!taken.contains(item->name))
        return;
    // The kind's name with the number after the highest this project uses.
    qsizetype digits = item->name.size();
    while (digits > 0 && item->name.at(digits - 1).isDigit())
        --digits;
    const QString stem = item->name.left(digits);
    qint64 highest = 0;
    for (const QString &name : std::as_const(taken)) {
        if (name.startsWith(stem))
            highest = qMax(highest, name.mid(stem.size()).toLongLong());
    }
    item->name = stem + QString::number(highest + 1);
    // The kind's number moves past the name given, so that the next new
    // item does not start from a taken one again.
    const NameCounters::Scope counters(document);
    if (int *counter = ItemFactory::nameCounterOf(item->type()))
        *counter = int(std::clamp<qint64>(highest + 2, *counter, std::numeric_limits<int>::max()));
}

void LxScene::importDefaultPictures(WidgetItem *item) const
{
    // The defaults go into the project the item is made for; an item placed
    // without them (a project on a read-only medium) is not left unexplained.
    QString error;
    const QStringList notCopied = item->importDefaultPictures(document->projectFolder(), &error);
    if (!notCopied.isEmpty())
        ProjectFolder(document->projectFolder())
            .tellNotImported(views().isEmpty() ? nullptr : views().first()->window(), notCopied, error);
}

QPointF LxScene::landingCentre(const WidgetItem &item, const QGraphicsItem *container, QPointF centre) const
{
    const LxPlayer *viewer = container == panoProxy ? panoPlayer : container == mapProxy ? mapPlayer : nullptr;
    QRectF holder;
    qreal shownScale = 1;
    if (viewer) {
        holder = viewer->pictureArea();
        // The viewer shows the items it keeps over their point at the
        // scale of its view.
        if (item.placedAtAnchor())
            shownScale = viewer->itemScale();
    } else if (const auto *frame = dynamic_cast<const QGraphicsRectItem *>(container)) {
        // Only a rectangle's size counts, as for the items' own.
        holder = QRectF(QPointF(), frame->rect().size());
    } else {
        // The web map places its markers where the page says.
        return centre;
    }
    const QRectF shown = item.shownRectAt(centre, shownScale);
    const QPointF landed = centre + Landing::shiftInto(shown, holder);
    if (!viewer || !item.placedAtAnchor())
        return landed;
    // On a viewer the item takes the point of the picture under its
    // centre, which an item larger than the picture must not leave.
    return QPointF(std::clamp(landed.x(), holder.left(), holder.right()),
                   std::clamp(landed.y(), holder.top(), holder.bottom()));
}

void LxScene::copySelectedItem()
{
    const QList<QGraphicsItem *> selected = selectedItems();
    if (selected.size() != 1 || !dynamic_cast<WidgetItem *>(selected.first()))
        return;
    createItem(QPointF(), selected.first());
}

void LxScene::arrangeSelection(StageAlignment::Operation operation)
{
    // Without an active stack the moves could not be undone; nothing moves.
    if (!hasActiveStack())
        return;
    // The full-screen bar can be selected but is no widget item: it keeps its
    // place and counts for no reference, and its slot in the command's
    // displacement list stays zero. The items go in stacking order, the
    // lowest first, so that items standing level are spaced the same way
    // every time: the scene keeps its selection in no fixed order.
    QList<QGraphicsItem *> selected;
    for (QGraphicsItem *item : items(Qt::AscendingOrder)) {
        if (item->isSelected())
            selected.append(item);
    }
    QVector<WidgetItem *> widgets;
    QVector<QRectF> rects;
    for (QGraphicsItem *item : selected) {
        if (auto *widget = dynamic_cast<WidgetItem *>(item)) {
            widgets.append(widget);
            // As shown: an item on a zoomed viewer is drawn scaled.
            rects.append(widget->shownRect());
        }
    }
    const QVector<QPointF> corners = StageAlignment::arrange(operation, rects);
    if (corners.isEmpty())
        return;

    QVector<QPointF> displacements(selected.size());
    QVector<WidgetItem::PanoAnchor> anchors(selected.size());
    for (int i = 0; i < widgets.size(); ++i) {
        WidgetItem *widget = widgets.at(i);
        const QPointF corner = corners.at(i);
        // An item already in line keeps its anchor as well: moving it onto
        // its own place would have the viewer map it anew.
        if (corner == rects.at(i).topLeft())
            continue;
        const int slot = int(selected.indexOf(widget));
        const QPointF was = widget->pos();
        anchors[slot] = widget->panoAnchor;
        widget->moveShownTopLeftTo(corner);
        displacements[slot] = widget->pos() - was;
    }
    document->pushCommand(new CMoveCmd(this, selected, displacements, anchors));
}

void LxScene::leftAlignItem()
{
    arrangeSelection(StageAlignment::AlignLeft);
}

void LxScene::rightAlignItem()
{
    arrangeSelection(StageAlignment::AlignRight);
}

void LxScene::upAlignItem()
{
    arrangeSelection(StageAlignment::AlignTop);
}

void LxScene::bottomAlignItem()
{
    arrangeSelection(StageAlignment::AlignBottom);
}

void LxScene::hCenterAlignItem()
{
    arrangeSelection(StageAlignment::AlignHorizontalCenter);
}

void LxScene::vCenterAlignItem()
{
    arrangeSelection(StageAlignment::AlignVerticalCenter);
}

void LxScene::hEqualSpaceItem()
{
    arrangeSelection(StageAlignment::EqualHorizontalSpace);
}

void LxScene::vEqualSpaceItem()
{
    arrangeSelection(StageAlignment::EqualVerticalSpace);
}

void LxScene::deleteSelection()
{
    QGraphicsItem *container = containerForEditState();
    if (!container || !document || selectedItems().isEmpty())
        return;
    QVector<WidgetItem *> *list = nullptr;
    switch (document->editState) {
    case LxDocument::GlobalSkin:
        list = &document->stageItems;
        selectMembersOfSelectedBar();
        break;
    case LxDocument::PanoramaItems:
        if (document->currentPano)
            list = &document->currentPano->items;
        break;
    case LxDocument::MapItems:
        if (document->currentMap)
            list = &document->currentMap->items;
        break;
    case LxDocument::WebMap:
        list = &document->webMapInfo.items;
        break;
    case LxDocument::PopupWindowItems:
        if (PopWindow *window = document->currentPopWnd) {
            if (selectedItems().contains(window)) {
                deletePopupWindow(window);
                return;
            }
            list = &window->items;
            // The panorama's items stay selectable under the window, but
            // this step takes items out of the window's list alone: another
            // container's item would leave the stage and stay listed.
            const QList<QGraphicsItem *> selected = selectedItems();
            for (QGraphicsItem *item : selected) {
                auto *widget = dynamic_cast<WidgetItem *>(item);
                if (!widget || !list->contains(widget))
                    item->setSelected(false);
            }
            if (selectedItems().isEmpty())
                return;
        }
        break;
    default:
        break;
    }
    if (list)
        document->pushCommand(new CDeleteCmd(this, container, list));
}

void LxScene::selectMembersOfSelectedBar()
{
    // Deleting the bar deletes the buttons it shows, as one step.
    LxFullScreenBar *bar = document->fullScreenBar;
    if (!bar || !bar->isSelected())
        return;
    const QList<QGraphicsItem *> members = bar->childItems();
    bar->setSelected(false);
    bar->ungroup();
    for (QGraphicsItem *member : members)
        member->setSelected(true);
}

void LxScene::deletePopupWindow(PopWindow *window)
{
    // Closing the window returns the stage to the current panorama's items,
    // whose history takes the step.
    const bool undoable = document->undoGroup && document->currentPano;
    QStringList paragraphs;
    const QString going = PopWindowReferences::removalParagraph(*document, *window);
    if (!going.isEmpty())
        paragraphs << going;
    else if (!undoable)
        paragraphs << tr("The pop-up window \"%1\" goes.").arg(window->name);
    if (!confirmRemovalOf(PopWindowReferences::questionTitle(), paragraphs, undoable))
        return;
    // The question may have let the window go meanwhile.
    if (!document || !document->popWndModel.records.contains(window))
        return;
    // The shown window is the one deleted: the stage goes back to the
    // panorama's items either way.
    closePopWnd();
    if (undoable && document->pushCommand(new CDeleteWindowCmd(document, window)))
        return;
    document->deletePopupWindow(window->name);
}
