// What the web-map bridge needs of the page it drives: a page that loads in
// the background, runs scripts without waiting for them, and pushes what the
// author does on the map. The program uses a web engine page (created only
// when the author first opens the web map); tests use a fake.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

class WebMapPage : public QObject
{
    Q_OBJECT

public:
    using ScriptResult = std::function<void(const QVariant &)>;

    using QObject::QObject;
    ~WebMapPage() override = default;

    // The widget that shows the page; null for a page nobody sees.
    virtual QWidget *view() = 0;
    // Starts loading the map page of the given session; a load that is
    // running is dropped. Every load and push names its session, so that
    // the bridge can tell the current page from one it has left.
    virtual void load(int session) = 0;
    // Stops the running load, if any.
    virtual void stop() = 0;
    // Runs the script in the page without waiting; done, when given, gets its
    // value later (an invalid value when the script failed).
    virtual void runScript(const QString &script, const ScriptResult &done = {}) = 0;

signals:
    void loadProgress(int percent);
    void loadFinished(int session, bool ok);

    // Pushes from the page, each as it happens.
    // The map's centre or zoom level changed.
    void viewChanged(int session, double latitude, double longitude, int zoom);
    // The selected markers, in the record form of the bridge (empty: none).
    void selectionChanged(int session, const QString &records);
    // A click in click mode added a marker; its record, and the mode.
    void markerAdded(int session, int mode, const QString &record);
    void doubleClicked(int session);
    // What showed the page ended while it showed it (the web engine's
    // process): the view shows nothing until the page is loaded again. The
    // reason says so, for the author.
    void engineEnded(const QString &reason);
};
