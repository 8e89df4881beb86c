/*
 * Drives the map page with script strings and mirrors what the page reports, so that callers get
 * answers without waiting. Starting, stopping or replacing a page raises m_session, and reports or
 * script answers that carry an older number are dropped. A load goes through startLoad, which
 * clears the mirrored values, to finishLoad, which records the result and fits the map's height.
 * The flags in m_markerHidden follow both the commands sent and the markers reported, and deleting
 * or recovering a marker is answered from them alone.
 */
#include "widgets/gmap2.h"

#include "actions/jsstringliteral.h"
#include "items/webmapmarkerrecord.h"
#include "stage/lxscene.h"
#include "widgets/webengine.h"
#include "widgets/webenginemappage.h"

#include <QDir>
#include <QProgressBar>
#include <QResizeEvent>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace {

// How long the map is given to take its height before the next try.
constexpr int heightRetryMs = 1000;

// Fourteen significant digits keep a coordinate precise: 116.39748512345678 becomes
// 116.39748512346, where Qt's default of six would give 116.397.
QString number14(double value)
{
    return QString::number(value, 'g', 14);
}

} // namespace

LiveWebMap *GMap2::makeLive()
{
    return new GMap2;
}

// The stage makes its map through the interface and hands it to the panels
// above as what it is.
GMap2 *LxScene::webMapWidget() const
{
    // The cast is unchecked, so it holds only while the stage's map comes from makeLive; a null
    // map stays null.
    return static_cast<GMap2 *>(webMap);
}

// No page is made here; ensurePage does that at the first load.
GMap2::GMap2(QWidget *parent)
    : LiveWebMap(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_heightRetry.setSingleShot(true);
    m_heightRetry.setInterval(heightRetryMs);
    connect(&m_heightRetry, &QTimer::timeout, this, &GMap2::adjustWebViewHeight);
}

GMap2::~GMap2()
{
    // Answers the page gives while it goes must find nothing to change.
    ++m_session;
    // Deleted by hand while the members its signals reach still exist; left to the base class as a
    // child, it would go after them.
    delete m_page;
    dropProgressBar();
}

void GMap2::setPage(WebMapPage *page)
{
    // Without this check, setting the same page again would delete it and then go on using it.
    if (m_page == page)
        return;
    ++m_session;
    delete m_page;
    m_page = page;
    if (!page)
        return;
    page->setParent(this);
    if (QWidget *view = page->view())
        m_layout->addWidget(view);

    // Progress carries no session number, so the loading flag decides whether it counts.
    connect(page, &WebMapPage::loadProgress, this, [this](int percent) {
        if (!loading)
            return;
        // There may be no bar: reload starts a load without making one.
        if (progressBar)
            progressBar->setValue(percent);
        emit loadingProgress(percent);
    });
    connect(page, &WebMapPage::loadFinished, this, &GMap2::finishLoad);
    connect(page, &WebMapPage::viewChanged, this,
            [this](int session, double latitude, double longitude, int zoom) {
                // A centre that is NaN or infinite would stick in m_center and be passed on to
                // listeners.
                if (!isCurrent(session) || !std::isfinite(latitude) || !std::isfinite(longitude))
                    return;
                m_center = GLatLng{latitude, longitude};
                m_zoom = zoom;
                emit viewChanged(m_center, m_zoom);
            });
    connect(page, &WebMapPage::selectionChanged, this, [this](int session, const QString &records) {
        if (!isCurrent(session))
            return;
        m_selection = records;
        emit selectionChanged(records);
    });
    connect(page, &WebMapPage::markerAdded, this, [this](int session, int mode, const QString &record) {
        if (!isCurrent(session))
            return;
        // A text that yields no marker is dropped whole, neither counted nor passed on.
        const std::optional<WebMapMarkerRecord> marker = WebMapMarkerRecord::only(record);
        if (!marker)
            return;
        // Noted before the signal, so that a slot which deletes the new marker at once finds it
        // known.
        noteMarker(marker->index);
        emit markerAdded(mode, record);
    });
    connect(page, &WebMapPage::doubleClicked, this, [this](int session) {
        if (isCurrent(session))
            emit mapDoubleClicked();
    });
    connect(page, &WebMapPage::engineEnded, this, &GMap2::showEngineEnded);
}

// The page object stays and only its view is hidden; startLoad removes the reason and shows the
// view again.
void GMap2::showEngineEnded(const QString &reason)
{
    // The page went with its engine: nothing it says any more counts, and
    // the next opening loads it again. A load that was running ends here.
    ++m_session;
    m_heightRetry.stop();
    loadOk = false;
    // The engine may end more than once, and only the latest reason is to stand in the layout.
    delete m_reason;
    m_reason = WebEngine::reasonView(reason, this);
    m_reason->setObjectName(QStringLiteral("engineEnded"));
    m_layout->addWidget(m_reason);
    if (QWidget *view = m_page ? m_page->view() : nullptr)
        view->hide();
    m_reason->show();
    // Whoever waits for the load still gets its end, and the flag is cleared first so that a slot
    // sees the load as over.
    if (loading) {
        loading = false;
        dropProgressBar();
        emit loadingFinished();
    }
}

WebMapPage *GMap2::page() const
{
    return m_page;
}

WebMapPage *GMap2::ensurePage()
{
    if (!m_page)
        setPage(new WebEngineMapPage);
    return m_page;
}

// Reports count only after a load has succeeded, not while one is running.
bool GMap2::isCurrent(int session) const
{
    return session == m_session && loadOk && !stopped;
}

void GMap2::load()
{
    loading = true;
    // A second load before the first has ended would otherwise leave the old bar on the map.
    dropProgressBar();
    progressBar = new QProgressBar(this);
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    // Over the middle of the map, whatever its size.
    const int barWidth = qMin(400, qMax(width() - 20, 40));
    progressBar->setGeometry((width() - barWidth) / 2, (height() - 20) / 2, barWidth, 20);
    progressBar->show();
    startLoad();
}

void GMap2::reload()
{
    loading = true;
    reloaded = true;
    // Closes the gate at once: reports are refused and the height is left alone until the new load
    // succeeds.
    loadOk = false;
    startLoad();
}

// The markers go with the old page, so their flags, the queue count, the selection and the view
// are cleared before the page is asked to load.
void GMap2::startLoad()
{
    ++m_session;
    m_center = GLatLng();
    m_zoom = 0;
    m_selection.clear();
    m_markerHidden.clear();
    m_queuedMarkers = 0;
    m_heightRetry.stop();
    WebMapPage *page = ensurePage();
    // A page loaded again shows the map in place of why it was blank.
    if (m_reason) {
        delete m_reason;
        if (QWidget *view = page->view())
            view->show();
    }
    // Making a page raises the session number too, so it is read only here, after ensurePage; an
    // earlier copy would get every answer of a first load dropped.
    page->load(m_session);
}

// Emits no loadingFinished, and the stopped load's own end no longer matches the session in
// finishLoad.
void GMap2::stop()
{
    stopped = true;
    loading = false;
    loadOk = false;
    // Whatever the stopped page still sends is dropped.
    ++m_session;
    m_heightRetry.stop();
    dropProgressBar();
    if (m_page)
        m_page->stop();
}

void GMap2::finishLoad(int session, bool ok)
{
    if (session != m_session || !loading)
        return;
    loading = false;
    loadOk = ok;
    dropProgressBar();
    // Sent for a failed load as well; listeners tell the two apart by loadOk, which is already
    // set.
    emit loadingFinished();
    // A slot of the signal may have started a reload by now; adjustWebViewHeight checks loadOk
    // again and then does nothing.
    if (ok)
        adjustWebViewHeight();
}

void GMap2::dropProgressBar()
{
    delete progressBar;
    // The pointer is a plain one, so it must be cleared for the null checks elsewhere to work.
    progressBar = nullptr;
}

void GMap2::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    adjustWebViewHeight();
}

void GMap2::adjustWebViewHeight()
{
    // Before the page is shown there is no map to fit; the load's end fits it.
    if (!m_page || !loadOk)
        return;
    // The answer may arrive after a reload or after the widget is gone, so it carries the session
    // number and a guarded pointer.
    const int session = m_session;
    QPointer<GMap2> self(this);
    m_page->runScript(
        QStringLiteral("document.getElementById(\"map_canvas\").style.height = \"%1px\"").arg(height()),
        [self, session](const QVariant &value) {
            if (!self || self->m_session != session)
                return;
            // A height of 300 answers "300px". Empty text or an exception means that the map
            // element was not ready. The retry runs this whole method again and so uses the height
            // of that moment.
            const QString text = value.toString();
            // One try waits at most, however often the widget was resized.
            if ((text.isEmpty() || text.contains(QLatin1String("Exception")))
                && !self->m_heightRetry.isActive())
                self->m_heightRetry.start();
        });
}

// Without a page the command is dropped, not kept for later.
void GMap2::run(const QString &script)
{
    if (m_page)
        m_page->runScript(script);
}

QString GMap2::pictureLiteral(const QString &path)
{
    // No picture stays an empty text, as an address made from an empty path would look like a
    // picture to the page.
    if (path.isEmpty())
        return jsStringLiteral(QString());
    return jsStringLiteral(
        QUrl::fromLocalFile(QDir::fromNativeSeparators(path)).toString(QUrl::FullyEncoded));
}

// The index must not be negative. Index 5 on a list of 3 grows it to 6, and the entries skipped
// over count as shown.
void GMap2::noteMarker(int index)
{
    if (index >= m_markerHidden.size())
        m_markerHidden.resize(index + 1);
    m_markerHidden[index] = false;
}

void GMap2::setCenter(const GLatLng &latLng)
{
    run(QStringLiteral("map.setCenter(new GLatLng(%1, %2))")
            .arg(number14(latLng.latitude), number14(latLng.longitude)));
}

void GMap2::enableScrollWheelZoom()
{
    run(QStringLiteral("map.enableScrollWheelZoom()"));
}

void GMap2::disableScrollWheelZoom()
{
    run(QStringLiteral("map.disableScrollWheelZoom()"));
}

void GMap2::zoomIn()
{
    run(QStringLiteral("map.zoomIn()"));
}

void GMap2::zoomOut()
{
    run(QStringLiteral("map.zoomOut()"));
}

void GMap2::setZoom(int zoom)
{
    run(QStringLiteral("map.setZoom(parseInt(%1))").arg(zoom));
}

void GMap2::panTo(const GLatLng &latLng)
{
    run(QStringLiteral("map.panTo(new GLatLng(%1, %2))")
            .arg(QString::number(latLng.latitude, 'g', 6), QString::number(latLng.longitude, 'g', 6)));
}

// Left and up are the positive directions, as the four methods below use them.
void GMap2::panDirection(int dx, int dy)
{
    run(QStringLiteral("map.panDirection(%1, %2)").arg(dx).arg(dy));
}

void GMap2::panLeft()
{
    panDirection(1, 0);
}

void GMap2::panRight()
{
    panDirection(-1, 0);
}

void GMap2::panUp()
{
    panDirection(0, 1);
}

void GMap2::panDown()
{
    panDirection(0, -1);
}

void GMap2::setWidgetType(int wtType)
{
    run(QStringLiteral("setWidgetType(%1)").arg(wtType));
}

void GMap2::setImagesById(int id, const QString &normal, const QString &over, const QString &press,
                          int width, int height)
{
    run(QStringLiteral("setImagesById(%1, %2, %3, %4, %5, %6)")
            .arg(QString::number(id), pictureLiteral(normal), pictureLiteral(over),
                 pictureLiteral(press), QString::number(width), QString::number(height)));
    // New pictures count as showing the marker again, so a later delete of it returns true.
    if (id >= 0 && id < m_markerHidden.size())
        m_markerHidden[id] = false;
}

void GMap2::addMarkerForOnload(double latitude, double longitude, const QString &normal,
                               const QString &over, const QString &press, int width, int height)
{
    run(QStringLiteral("addMarkerForOnload(%1, %2, %3, %4, %5, %6, %7)")
            .arg(number14(latitude), number14(longitude), pictureLiteral(normal),
                 pictureLiteral(over), pictureLiteral(press), QString::number(width),
                 QString::number(height)));
    // Only the number of queued markers is kept here; their data lives in the page.
    ++m_queuedMarkers;
}

void GMap2::addMarkersFinished()
{
    run(QStringLiteral("addMarkersFinished();"));
    // Three queued markers give three flags, all shown, for ids 0 to 2; an empty queue leaves no
    // known markers.
    m_markerHidden = QVector<bool>(m_queuedMarkers, false);
    m_queuedMarkers = 0;
}

// The script is sent whatever the flags say. With three markers, deleting id 1 gives true,
// deleting it again false, and id 3 gives false.
bool GMap2::deleteMarkerById(int id)
{
    run(QStringLiteral("deleteMarkerById(%1)").arg(id));
    if (id < 0 || id >= m_markerHidden.size() || m_markerHidden.at(id))
        return false;
    m_markerHidden[id] = true;
    return true;
}

// True for any known marker, even one that was not hidden.
bool GMap2::recoverMarkerById(int id)
{
    run(QStringLiteral("RecoverMarkerById(%1)").arg(id));
    if (id < 0 || id >= m_markerHidden.size())
        return false;
    m_markerHidden[id] = false;
    return true;
}

void GMap2::setMarkerPosition(int id, double latitude, double longitude)
{
    run(QStringLiteral("setMarkerPositionById(%1, %2, %3)")
            .arg(QString::number(id), number14(latitude), number14(longitude)));
}

void GMap2::setNavigationBarVisible(bool show)
{
    run(show ? QStringLiteral("showNavigationBar()") : QStringLiteral("hideNavigationBar()"));
}
