// Starts the web engine as the program starts it, in a process of its own,
// and says whether it started. The program runs it before it starts the
// engine itself: an engine that cannot start (its sandbox refused, a library
// missing) ends the process it starts in.
//
// Arguments: the engine module's path, then Qt's own (-platform).
// Exit status: 0 when the engine started, 2 when the module cannot be loaded
// (the reason on the error output); any other end means the engine cannot
// start, and its error output says why.
#include "widgets/webengine.h"

#include <QApplication>
#include <QLibrary>
#include <QUrl>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QLibrary module(QCoreApplication::arguments().value(1));
    auto *entry = reinterpret_cast<WebEngineEntry *>(module.resolve(SKYLOOM_WEBENGINE_ENTRY));
    if (!entry) {
        std::fprintf(stderr, "%s\n", qPrintable(module.errorString()));
        return 2;
    }
    WebEngine *engine = entry();
    // The engine starts with the first page it is given.
    QWidget *view = engine->createView(nullptr);
    engine->load(view, QUrl(QStringLiteral("about:blank")));
    // It started; taking it down again would only cost time.
    std::fflush(stderr);
    std::_Exit(0);
}
