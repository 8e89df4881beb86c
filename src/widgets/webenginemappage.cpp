#include "widgets/webenginemappage.h"

#include "document/appsettings.h"

#include <QFile>
#include <QSettings>
#include <QUrlQuery>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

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

// Goes nowhere but the map page: links in the map's credits and anything the
// page might try stay unfollowed.
class MapWebPage : public QWebEnginePage
{
public:
    MapWebPage(QWebEngineProfile *profile, const QUrl &pageFile, QObject *parent)
        : QWebEnginePage(profile, parent)
        , m_pageFile(pageFile)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        if (!isMainFrame)
            return false;
        QUrl bare = url;
        bare.setQuery(QString());
        return bare == m_pageFile;
    }

private:
    QUrl m_pageFile;
};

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
    // A profile without a storage name keeps cache and cookies in memory.
    m_profile = new QWebEngineProfile(this);
    m_pageFile = writePageFile(m_folder);
    m_page = new MapWebPage(m_profile, m_pageFile, this);
    m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    m_channel = new QWebChannel(this);
    m_channel->registerObject(QStringLiteral("bridge"), new WebMapChannelObject(this, m_channel));
    m_page->setWebChannel(m_channel);

    m_view = new QWebEngineView;
    m_view->setPage(m_page);
    // Its Reload would start the page behind the bridge's back.
    m_view->setContextMenuPolicy(Qt::NoContextMenu);

    connect(m_page, &QWebEnginePage::loadProgress, this, &WebMapPage::loadProgress);
    connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        const int session = sessionOf(info.url());
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            emit loadFinished(session, true);
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
        case QWebEngineLoadingInfo::LoadFailedStatus:
            emit loadFinished(session, false);
            break;
        default:
            break;
        }
    });
}

WebEngineMapPage::~WebEngineMapPage()
{
    // The view goes first: the page must outlive it, and the profile the page.
    delete m_view;
    delete m_page;
    delete m_profile;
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
    return m_view;
}

void WebEngineMapPage::load(int session)
{
    if (m_pageFile.isEmpty()) {
        emit loadFinished(session, false);
        return;
    }
    m_view->load(pageUrl(session));
}

void WebEngineMapPage::stop()
{
    m_view->stop();
}

void WebEngineMapPage::runScript(const QString &script, const ScriptResult &done)
{
    if (done)
        m_page->runJavaScript(script, done);
    else
        m_page->runJavaScript(script);
}

#include "webenginemappage.moc"
