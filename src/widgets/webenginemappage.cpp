#include "widgets/webenginemappage.h"

#include "document/appsettings.h"

#include <QFile>
#include <QSettings>
#include <QUrlQuery>

const QString WebEngineMapPage::tileUrlKey = QStringLiteral("WebMap/TileUrl");
const QString WebEngineMapPage::tileAttributionKey = QStringLiteral("WebMap/TileAttribution");

// The page and Leaflet are compiled into the core library; a static library
// needs them registered before first use.
static void initWebMapResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(webmap);
        Q_INIT_RESOURCE(leaflet);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

const QString pageResource = QStringLiteral(":/Html/template.html");
const QString sessionKey = QStringLiteral("session");

// The session a page address names, or -1.
int sessionOf(const QUrl &url)
{
    bool ok = false;
    const int session = QUrlQuery(url).queryItemValue(sessionKey).toInt(&ok);
    return ok ? session : -1;
}

// Copies the page out of the resources into the folder; its address, or an
// empty one when it could not be written.
QUrl writePageFile(const QTemporaryDir &folder)
{
    if (!folder.isValid())
        return QUrl();
    const QString path = folder.filePath(QStringLiteral("template.html"));
    QFile source(pageResource);
    QFile target(path);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly))
        return QUrl();
    const QByteArray page = source.readAll();
    if (target.write(page) != page.size() || !target.flush())
        return QUrl();
    return QUrl::fromLocalFile(path);
}

} // namespace

// What the page sees of the program through the web channel: the tile
// settings, and the calls by which it reports the author's doings. Every call
// names the session of the page that makes it.
class WebMapChannelObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString tileUrl MEMBER tileUrl CONSTANT)
    Q_PROPERTY(QString tileAttribution MEMBER tileAttribution CONSTANT)

public:
    WebMapChannelObject(WebMapPage *page, QObject *parent)
        : QObject(parent)
        , m_page(page)
    {
        QSettings *settings = appSettings();
        tileUrl = settings->value(WebEngineMapPage::tileUrlKey,
                                  QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png"))
                      .toString();
        // The credit line is HTML on the page: the setting's text is shown as
        // text.
        tileAttribution = settings->value(WebEngineMapPage::tileAttributionKey,
                                          QStringLiteral("\u00a9 OpenStreetMap contributors"))
                              .toString()
                              .toHtmlEscaped();
    }

    Q_INVOKABLE void viewChanged(int session, double latitude, double longitude, int zoom)
    {
        emit m_page->viewChanged(session, latitude, longitude, zoom);
    }
    Q_INVOKABLE void selectionChanged(int session, const QString &records)
    {
        emit m_page->selectionChanged(session, records);
    }
    Q_INVOKABLE void markerAdded(int session, int mode, const QString &record)
    {
        emit m_page->markerAdded(session, mode, record);
    }
    Q_INVOKABLE void doubleClicked(int session)
    {
        emit m_page->doubleClicked(session);
    }

    QString tileUrl;
    QString tileAttribution;

private:
    WebMapPage *m_page;
};

WebEngineMapPage::WebEngineMapPage(QObject *parent)
    : WebMapPage(parent)
{
    initWebMapResources();
    m_pageFile = writePageFile(m_folder);
    QString error;
    WebEngine *engine = WebEngine::instance(&error);
    if (!engine) {
        qWarning("%s", qPrintable(error));
        m_failureView.reset(WebEngine::reasonView(error));
        return;
    }
    WebEngine::MapEvents events;
    events.progress = [this](int percent) { emit loadProgress(percent); };
    events.finished = [this](const QUrl &url, bool ok) { emit loadFinished(sessionOf(url), ok); };
    events.ended = [this](WebEngine::Ending how, int exitCode) { emit engineEnded(endingText(how, exitCode)); };
    // The bridge belongs to this page; the engine's channel only names it.
    m_engineView.reset(engine->createMapView(m_pageFile, new WebMapChannelObject(this, this), events));
}

WebEngineMapPage::~WebEngineMapPage() = default;

QString WebEngineMapPage::endingText(WebEngine::Ending how, int exitCode)
{
    QString what;
    switch (how) {
    case WebEngine::Ending::Crashed:
        what = tr("it crashed");
        break;
    case WebEngine::Ending::Killed:
        what = tr("it was stopped from outside the program");
        break;
    case WebEngine::Ending::Abnormal:
        what = tr("it failed");
        break;
    case WebEngine::Ending::Normal:
        what = tr("it ended");
        break;
    }
    return tr("The web engine that showed the map ended: %1 (exit code %2). Double-click the map to leave it; "
              "the map is loaded again when it is opened next.")
        .arg(what, QString::number(exitCode));
}

QUrl WebEngineMapPage::pageUrl(int session) const
{
    QUrl url = m_pageFile;
    QUrlQuery query;
    query.addQueryItem(sessionKey, QString::number(session));
    url.setQuery(query);
    return url;
}

QWidget *WebEngineMapPage::view()
{
    return m_engineView ? m_engineView->widget() : m_failureView.get();
}

void WebEngineMapPage::load(int session)
{
    if (m_pageFile.isEmpty() || !m_engineView) {
        emit loadFinished(session, false);
        return;
    }
    m_engineView->load(pageUrl(session));
}

void WebEngineMapPage::stop()
{
    if (m_engineView)
        m_engineView->stop();
}

void WebEngineMapPage::runScript(const QString &script, const ScriptResult &done)
{
    if (m_engineView)
        m_engineView->runScript(script, done);
    else if (done)
        done(QVariant());
}

#include "webenginemappage.moc"
