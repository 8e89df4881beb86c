// The web engine that shows the getting-started page and the web map. Its
// libraries are large and make a GL context as they start, so they live in a
// module of their own, loaded the first time a page is shown: the program
// starts without them.
#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QObject;
class QWidget;

class WebEngine
{
public:
    // A web-map page in its view.
    class MapView
    {
    public:
        virtual ~MapView() = default;
        // The view; it belongs to this object.
        virtual QWidget *widget() = 0;
        virtual void load(const QUrl &url) = 0;
        virtual void stop() = 0;
        // Runs the script without waiting; done, when given, gets its value.
        virtual void runScript(const QString &script, const std::function<void(const QVariant &)> &done) = 0;
    };

    // How the engine's process behind a page ended.
    enum class Ending { Normal, Abnormal, Crashed, Killed };

    // What a map page reports while it loads, and after.
    struct MapEvents
    {
        std::function<void(int percent)> progress;
        // A load of the address ended, well or not.
        std::function<void(const QUrl &url, bool ok)> finished;
        // The process that showed the page ended: the view shows nothing
        // until the page is loaded again.
        std::function<void(Ending how, int exitCode)> ended;
    };

    virtual ~WebEngine() = default;

    // A plain view for the program's own pages.
    virtual QWidget *createView(QWidget *parent) = 0;
    // Shows the address in a view that createView() made.
    virtual void load(QWidget *view, const QUrl &url) = 0;
    // A map page that goes nowhere but its page file, keeps nothing on disk
    // and offers the bridge to the page's scripts as "bridge" on a web
    // channel.
    virtual MapView *createMapView(const QUrl &pageFile, QObject *bridge, const MapEvents &events) = 0;

    // The engine, its module loaded on the first call once the engine was
    // seen to start in a program of its own (skyloom_webengine_check beside
    // the module): an engine that cannot start ends the process it starts in.
    // Null, with the reason in error, when the module cannot be loaded or the
    // engine cannot start; it is not tried again.
    static WebEngine *instance(QString *error = nullptr);
    // Whether the module is loaded already.
    static bool isLoaded();

    // What stands in place of a page the engine does not show: the reason,
    // over the whole of the view, wrapped, and scrolled when it is longer
    // than the view is tall.
    static QWidget *reasonView(const QString &reason, QWidget *parent = nullptr);
};

// The module's one entry point, named for the loader.
using WebEngineEntry = WebEngine *();
#define SKYLOOM_WEBENGINE_ENTRY "skyloomWebEngine"
