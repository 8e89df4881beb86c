// The live web map the stage shows over the web-map item while its layer is
// edited: what the stage asks of it and hears from it. The map itself, the
// page and its web engine, lives with the kinds (widgets/gmap2.h), which put
// its maker in place at start-up; the stage only makes it, drives it and
// listens.
#pragma once

#include "items/glatlng.h"

#include <QString>
#include <QWidget>

class LiveWebMap : public QWidget
{
    Q_OBJECT

public:
    // A new map that starts no web engine until it is first loaded.
    static LiveWebMap *make();
    // How make() makes one; null until the program puts it in place.
    static LiveWebMap *(*maker)();

    ~LiveWebMap() override = default;

    // Starts loading the page; reload loads it again, which clears its
    // markers; stop ends the running load and leaves the page unusable
    // until loaded again.
    virtual void load() = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;

    // The stage's tool: with the hotspot or radar tool a click on the map
    // adds a marker.
    virtual void setWidgetType(int wtType) = 0;
    virtual void setCenter(const GLatLng &latLng) = 0;
    virtual void setZoom(int zoom) = 0;
    virtual void setNavigationBarVisible(bool show) = 0;

    // The markers of the page. Pictures are file paths (absolute, either
    // separator). A size that is not above 0 gives the page's default marker
    // size.
    virtual void setImagesById(int id, const QString &normal, const QString &over, const QString &press,
                               int width, int height) = 0;
    // Queues a marker; addMarkersFinished puts the queued markers on the map
    // in place of those it showed, numbered from 0 in queue order.
    virtual void addMarkerForOnload(double latitude, double longitude, const QString &normal,
                                    const QString &over, const QString &press, int width, int height) = 0;
    virtual void addMarkersFinished() = 0;
    // Hide a marker and show it again. False when the page has no such
    // marker (and, for deleting, when it is hidden already).
    virtual bool deleteMarkerById(int id) = 0;
    virtual bool recoverMarkerById(int id) = 0;
    // Puts a marker at another place; nothing when the page has no such
    // marker.
    virtual void setMarkerPosition(int id, double latitude, double longitude) = 0;

    // The page is running a load or a reload.
    bool loading = false;
    // The last load ended with the page shown.
    bool loadOk = false;
    // The running or last load was a reload, which puts no markers on.
    bool reloaded = false;
    // The author cancelled the last load.
    bool stopped = false;

signals:
    void loadingProgress(int percent);
    // A load or reload ended, shown or not; loadOk tells which.
    void loadingFinished();

    // Pushes from the page shown now.
    void viewChanged(GLatLng centre, int zoom);
    // The selected markers as records of the page (see WebMapMarkerRecord).
    void selectionChanged(const QString &records);
    // A click with the hotspot (9) or radar (11) tool added a marker.
    void markerAdded(int tool, const QString &record);
    void mapDoubleClicked();

protected:
    explicit LiveWebMap(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }
};
