// LxScene's web map: the live map over the web-map item while its layer is
// edited, and its markers for the layer's items.
#include "stage/lxscene.h"

#include "document/gmapitem.h"
#include "document/lxdocument.h"
#include "items/webmapmarkerrecord.h"
#include "items/widgetitem.h"
#include "items/widgettype.h"
#include "stage/ccreatecmd.h"
#include "stage/cmovemarkercmd.h"
#include "stage/itemfactory.h"
#include "stage/livewebmap.h"
#include "stage/scenevieweritem.h"
#include "stage/webmapmarker.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

void LxScene::DeleteItemByID(int nIndex)
{
    if (nIndex >= 0)
        webMap->deleteMarkerById(nIndex);
}

void LxScene::RcvItemByID(int nIndex)
{
    if (nIndex >= 0)
        webMap->recoverMarkerById(nIndex);
}

int LxScene::webMapMarkerOf(const QGraphicsItem *item, const QVector<WidgetItem *> *list) const
{
    // Only the web map's own items stand for markers on its page. Hotspots
    // elsewhere carry marker index 0 as well and must not touch marker 0.
    if (!document || !list || list != &document->webMapInfo.items)
        return -1;
    const auto *marker = dynamic_cast<const WebMapMarker *>(item);
    return marker ? marker->markerId : -1;
}

void LxScene::openWebMap()
{
    webMap->stopped = false;
    if (webMap->loading) {
        if (loadingDialog)
            loadingDialog->show();
        return;
    }
    if (webMap->loadOk) {
        // The page is there: its markers go on again at once.
        webMap->reloaded = false;
        loadingFinished();
        panoProxy->setCursor(Qt::ClosedHandCursor);
        return;
    }
    if (loadingDialog)
        loadingDialog->show();
    webMap->load();
}

void LxScene::leaveWebMap()
{
    if (!document || document->editState != LxDocument::WebMap)
        return;
    if (document->currentPano)
        document->currentPano->imageLock = 0;
    // Reloading clears the page's markers; the next opening puts the list's
    // markers on afresh.
    webMap->reload();
    document->enterEditStatus(previousEditState());
    panoProxy->setCursor(Qt::ClosedHandCursor);
}

void LxScene::loadingProgress(int percent)
{
    if (loadingDialog)
        loadingDialog->setValue(percent);
}

void LxScene::loadingCanceled()
{
    webMap->stop();
}

void LxScene::loadingFinished()
{
    if (webMap->stopped || !document)
        return;
    // A loaded page starts with its navigation controls: the item says
    // whether they show, after a reload as well.
    if (webMap->loadOk) {
        if (const GMapItem *item = document->gmapItem())
            webMap->setNavigationBarVisible(item->isShowNavigator);
    }
    if (!webMap->reloaded) {
        if (webMap->loadOk)
            addWebMapMarkers();
        document->enterEditStatus(LxDocument::WebMap);
    }
    // Only the first load shows the dialog. Setting its value may run the
    // event loop, which may bring this very call: it goes later.
    if (loadingDialog) {
        loadingDialog->hide();
        loadingDialog->deleteLater();
        loadingDialog = nullptr;
    }
    stageFrame->setCursor(Qt::ArrowCursor);
    webMap->stopped = false;
}

QString LxScene::webMapPicture(QString path) const
{
    if (path.isEmpty() || !document)
        return path;
    // Pictures kept relative belong to the project's folder.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(QFileInfo(document->filePath).absoluteDir().absoluteFilePath(path));
}

void LxScene::pushMarkerPictures(WidgetItem *item)
{
    auto *marker = dynamic_cast<WebMapMarker *>(item);
    if (!marker || !document || document->editState != LxDocument::WebMap || !webMap)
        return;
    const QSize size = marker->pictureSize();
    if (size.width() <= 0 || size.height() <= 0)
        return;
    webMap->setImagesById(marker->markerId, webMapPicture(marker->normalPicture()),
                          webMapPicture(marker->overPicture()), webMapPicture(marker->pressPicture()),
                          size.width(), size.height());
}

void LxScene::addWebMapMarkers()
{
    // The page numbers its markers in the order they come, from 0.
    int index = 0;
    for (WidgetItem *item : std::as_const(document->webMapInfo.items)) {
        auto *marker = dynamic_cast<WebMapMarker *>(item);
        if (!marker)
            continue;
        item->setParentItem(webMapProxy);
        // Another state may have fixed it; on the map it is selected and
        // deleted.
        item->setEditable(true);
        marker->markerId = index++;
        // An item without a picture gives the page no size.
        const QSize size = marker->pictureSize().expandedTo(QSize(0, 0));
        webMap->addMarkerForOnload(item->panoAnchor.imageX, item->panoAnchor.imageY,
                                   webMapPicture(marker->normalPicture()), webMapPicture(marker->overPicture()),
                                   webMapPicture(marker->pressPicture()), size.width(), size.height());
    }
    webMap->addMarkersFinished();
}

void LxScene::createMarkerItem(int tool, const QString &record)
{
    const std::optional<WebMapMarkerRecord> parsed = WebMapMarkerRecord::only(record);
    if (!parsed || !document || (tool != WidgetType::Hotspot && tool != WidgetType::Radar)
        || !hasActiveStack())
        return;
    std::unique_ptr<WidgetItem> made(ItemFactory::make(tool));
    auto *marker = dynamic_cast<WebMapMarker *>(made.get());
    if (!marker)
        return;
    importDefaultPictures(made.get());
    marker->markerId = parsed->index;
    made->panoAnchor.imageX = parsed->latitude;
    made->panoAnchor.imageY = parsed->longitude;
    made->setRect(0, 0, 0, 0);
    made->resizable = false;
    auto *command = new CCreateCmd(webMapProxy, made.get(), &document->webMapInfo.items,
                                   QPointF(parsed->x, parsed->y), true);
    giveWindowFreeName(command->item);
    document->pushCommand(command);
}

void LxScene::webMapViewChanged(GLatLng centre, int zoom)
{
    if (!document || document->editState != LxDocument::WebMap)
        return;
    if (GMapItem *item = document->gmapItem())
        item->takeView(centre, zoom);
}

void LxScene::webMapSelectionChanged(const QString &records)
{
    if (!document || document->editState != LxDocument::WebMap)
        return;
    if (records.isEmpty()) {
        // A click beside the markers shows the web-map item's panel.
        clearSelection();
        if (GMapItem *item = document->gmapItem())
            document->selectItems(QList<QGraphicsItem *>{item});
        return;
    }
    const std::optional<WebMapMarkerRecord> selected = WebMapMarkerRecord::first(records);
    if (!selected)
        return;
    clearSelection();
    for (WidgetItem *item : std::as_const(document->webMapInfo.items)) {
        auto *marker = dynamic_cast<WebMapMarker *>(item);
        if (!marker || marker->markerId != selected->index)
            continue;
        // A marker reported elsewhere than its item stands was dragged
        // there: the move is a step of the web map's history. A click
        // leaves the item as it is.
        const GLatLng before{item->panoAnchor.imageX, item->panoAnchor.imageY};
        const GLatLng after{selected->latitude, selected->longitude};
        if (!CMoveMarkerCmd::samePlace(before, after)) {
            item->panoAnchor.imageX = after.latitude;
            item->panoAnchor.imageY = after.longitude;
            document->pushCommand(new CMoveMarkerCmd(this, item, before, after));
        }
        item->setSelected(true);
    }
}

void LxScene::showMarkerWhereItStands(WidgetItem *item)
{
    // The page holds markers only while the web map is edited; each opening
    // puts every marker where its item stands.
    if (!document || document->editState != LxDocument::WebMap || !webMap || !webMap->loadOk)
        return;
    const int marker = webMapMarkerOf(item, &document->webMapInfo.items);
    if (marker >= 0)
        webMap->setMarkerPosition(marker, item->panoAnchor.imageX, item->panoAnchor.imageY);
}

void LxScene::webMapMarkerAdded(int tool, const QString &record)
{
    if (!document || document->editState != LxDocument::WebMap)
        return;
    clearSelection();
    createMarkerItem(tool, record);
    emit resetWidgetType();
}
