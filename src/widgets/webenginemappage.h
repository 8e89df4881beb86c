// The web-map page in a web engine view: our own page over Leaflet from the
// program's resources, with a web channel that carries the page's pushes
// back. It contacts nothing outside but the map tiles of the address
// in the settings (none when that is empty), follows no link and keeps
// nothing on disk.
#pragma once

#include "widgets/webengine.h"
#include "widgets/webmappage.h"

#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

class WebEngineMapPage : public WebMapPage
{
    Q_OBJECT

public:
    // The settings that name the tile address (with {z}, {x}, {y}) and its
    // credit line; the defaults are OpenStreetMap's standard tiles.
    static const QString tileUrlKey;
    static const QString tileAttributionKey;

    explicit WebEngineMapPage(QObject *parent = nullptr);
    ~WebEngineMapPage() override;

    // The address of the map page for a session.
    QUrl pageUrl(int session) const;

    QWidget *view() override;
    void load(int session) override;
    void stop() override;
    void runScript(const QString &script, const ScriptResult &done = {}) override;

private:
    // What the map says when the engine's process that showed it ended.
    static QString endingText(WebEngine::Ending how, int exitCode);

    // The page runs from a file of its own, so that it may show the
    // author's pictures, which it gets as file addresses; its scripts and
    // pictures stay in the resources.
    QTemporaryDir m_folder;
    QUrl m_pageFile;
    // Null when the web engine cannot be loaded: the page then shows why,
    // and every load fails.
    std::unique_ptr<WebEngine::MapView> m_engineView;
    std::unique_ptr<QWidget> m_failureView;
};
