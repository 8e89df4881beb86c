// The web engine's module: the program loads it the first time it shows a
// web page (see widgets/webengine.h), so that the engine's libraries load
// with it and not at start-up.
#include "widgets/webengine.h"

#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace QtWebEngineCore {
// Makes the GL context that the engine's views share with the application,
// as the engine does before the application starts when a program links it.
void initialize();
} // namespace QtWebEngineCore

namespace {

// Goes nowhere but the map page: links in the map's credits and anything the
// page might try stay unfollowed.
class MapWebPage : public QWebEnginePage
{
public:
    MapWebPage(QWebEngineProfile *profile, const QUrl &pageFile)
        : QWebEnginePage(profile)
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

class EngineMapView : public WebEngine::MapView
{
public:
    EngineMapView(const QUrl &pageFile, QObject *bridge, const WebEngine::MapEvents &events)
    {
        // A profile without a storage name keeps cache and cookies in memory.
        m_profile = new QWebEngineProfile;
        m_page = new MapWebPage(m_profile, pageFile);
        m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
        m_channel = new QWebChannel;
        m_channel->registerObject(QStringLiteral("bridge"), bridge);
        m_page->setWebChannel(m_channel);

        m_view = new QWebEngineView;
        m_view->setPage(m_page);
        // Its Reload would start the page behind the bridge's back.
        m_view->setContextMenuPolicy(Qt::NoContextMenu);

        if (events.progress)
            QObject::connect(m_page, &QWebEnginePage::loadProgress, m_page, events.progress);
        if (const auto ended = events.ended) {
            QObject::connect(m_page, &QWebEnginePage::renderProcessTerminated, m_page,
                             [ended](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                                 switch (status) {
                                 case QWebEnginePage::NormalTerminationStatus:
                                     ended(WebEngine::Ending::Normal, exitCode);
                                     break;
                                 case QWebEnginePage::AbnormalTerminationStatus:
                                     ended(WebEngine::Ending::Abnormal, exitCode);
                                     break;
                                 case QWebEnginePage::CrashedTerminationStatus:
                                     ended(WebEngine::Ending::Crashed, exitCode);
                                     break;
                                 case QWebEnginePage::KilledTerminationStatus:
                                     ended(WebEngine::Ending::Killed, exitCode);
                                     break;
                                 }
                             });
        }
        if (const auto finished = events.finished) {
            QObject::connect(m_page, &QWebEnginePage::loadingChanged, m_page,
                             [finished](const QWebEngineLoadingInfo &info) {
                                 switch (info.status()) {
                                 case QWebEngineLoadingInfo::LoadSucceededStatus:
                                     finished(info.url(), true);
                                     break;
                                 case QWebEngineLoadingInfo::LoadStoppedStatus:
                                 case QWebEngineLoadingInfo::LoadFailedStatus:
                                     finished(info.url(), false);
                                     break;
                                 default:
                                     break;
                                 }
                             });
        }
    }

    ~EngineMapView() override
    {
        // The view goes first: the page must outlive it, and the profile the page.
        delete m_view;
        delete m_page;
        delete m_channel;
        delete m_profile;
    }

    QWidget *widget() override { return m_view; }
    void load(const QUrl &url) override { m_view->load(url); }
    void stop() override { m_view->stop(); }

    void runScript(const QString &script, const std::function<void(const QVariant &)> &done) override
    {
        if (done)
            m_page->runJavaScript(script, done);
        else
            m_page->runJavaScript(script);
    }

private:
    QWebEngineProfile *m_profile = nullptr;
    QWebEnginePage *m_page = nullptr;
    QWebChannel *m_channel = nullptr;
    QWebEngineView *m_view = nullptr;
};

class Engine : public WebEngine
{
public:
    QWidget *createView(QWidget *parent) override { return new QWebEngineView(parent); }

    void load(QWidget *view, const QUrl &url) override
    {
        if (auto *webView = qobject_cast<QWebEngineView *>(view))
            webView->load(url);
    }

    MapView *createMapView(const QUrl &pageFile, QObject *bridge, const MapEvents &events) override
    {
        return new EngineMapView(pageFile, bridge, events);
    }
};

} // namespace

extern "C" Q_DECL_EXPORT WebEngine *skyloomWebEngine()
{
    QtWebEngineCore::initialize();
    static Engine engine;
    return &engine;
}
