// The web-map bridge: the widget that shows the map page on the stage and
// drives it. Commands go to the page as scripts that run without waiting;
// the page pushes what the author does there (the map's view, the selected
// markers, a marker added with a click, a double-click), and the bridge keeps
// the last values, so that its getters answer at once. Pushes and answers
// from a page that has since been reloaded, stopped or closed are dropped.
// No web engine starts until the page is first loaded; when the engine
// behind the page ends, the map says so in its place.
#pragma once

#include "items/glatlng.h"
#include "stage/livewebmap.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVector>
#include <QWidget>

class QProgressBar;
class QVBoxLayout;
class WebMapPage;

class GMap2 : public LiveWebMap
{
    Q_OBJECT

public:
    explicit GMap2(QWidget *parent = nullptr);
    // A new map, as the stage makes it (LiveWebMap::maker).
    static LiveWebMap *makeLive();
    ~GMap2() override;

    // Puts the page to drive in place of the web engine page, before the
    // first load (tests use a fake); the bridge takes it over.
    void setPage(WebMapPage *page);
    WebMapPage *page() const;

    // Starts loading the page, with a progress bar over the map.
    void load() override;

    // The markers of the page. Pictures are file paths (absolute, either
    // separator); the page gets them as file addresses. A size that is not
    // above 0 gives the page's default marker size.
    void setImagesById(int id, const QString &normal, const QString &over, const QString &press,
                       int width, int height) override;
    // Queues a marker; addMarkersFinished puts the queued markers on the map
    // in place of those it showed, numbered from 0 in queue order.
    void addMarkerForOnload(double latitude, double longitude, const QString &normal,
                            const QString &over, const QString &press, int width, int height) override;
    void addMarkersFinished() override;
    // Hide a marker and show it again. False when the page has no such
    // marker (and, for deleting, when it is hidden already).
    bool deleteMarkerById(int id) override;
    bool recoverMarkerById(int id) override;
    void setMarkerPosition(int id, double latitude, double longitude) override;
    void setNavigationBarVisible(bool show) override;

    // What the page last reported; (0, 0), 0 and the empty text before it
    // reported anything.
    GLatLng getCenter() const { return m_center; }
    int getZoom() const { return m_zoom; }
    // The selected markers as records of the page (see WebMapMarkerRecord).
    QString getSelectMarker() const { return m_selection; }
    bool isOK() const { return loadOk; }

    QProgressBar *progressBar = nullptr; // while load runs

public slots:
    // Fits the page's map to the widget's height; while the page refuses,
    // tries once more a second later.
    void adjustWebViewHeight();
    void setCenter(const GLatLng &latLng) override;
    void enableScrollWheelZoom();
    void disableScrollWheelZoom();
    void zoomIn();
    void zoomOut();
    void setZoom(int zoom) override;
    void panTo(const GLatLng &latLng);
    void panDirection(int dx, int dy);
    void panLeft();
    void panRight();
    void panUp();
    void panDown();
    // The stage's tool: with the hotspot or radar tool a click on the map
    // adds a marker.
    void setWidgetType(int wtType) override;
    // Loads the page again, which clears its markers.
    void reload() override;
    // Stops the running load; the page stays unusable until loaded again.
    void stop() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The web engine page, made on first use.
    WebMapPage *ensurePage();
    void startLoad();
    void finishLoad(int session, bool ok);
    void dropProgressBar();
    bool isCurrent(int session) const;
    void run(const QString &script);
    // The file address of a picture path, as the page's scripts take it.
    static QString pictureLiteral(const QString &path);
    void noteMarker(int index);
    // The page's engine ended: the map says so in its place.
    void showEngineEnded(const QString &reason);

    QPointer<WebMapPage> m_page;
    QVBoxLayout *m_layout = nullptr;
    // Every load, reload, stop and the bridge's end start a new session;
    // only the current one's pushes and answers count.
    int m_session = 0;
    GLatLng m_center;
    int m_zoom = 0;
    QString m_selection;
    // The page's markers by index: whether each is hidden.
    QVector<bool> m_markerHidden;
    int m_queuedMarkers = 0;
    QTimer m_heightRetry;
    // Why the map shows nothing, after its engine ended; null otherwise.
    QPointer<QWidget> m_reason;
};
