#include "widgets/webengine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

const char moduleName[] = "skyloom_webengine.so";

WebEngine *loadedEngine = nullptr;
QtMessageHandler previousHandler = nullptr;

// Qt warns that the GL attribute belongs before the application is made;
// what counts is that it is set before the first view that shares a
// context, which the engine's are.
void dropLateAttributeWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("AA_ShareOpenGLContexts must be set before")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

// Beside the program, as installed; else where the build made it, for the
// tests and benchmarks that run from folders of their own.
QString modulePath()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(moduleName));
    if (QFileInfo::exists(beside))
        return beside;
#ifdef SKYLOOM_WEBENGINE_MODULE
    if (QFileInfo::exists(QStringLiteral(SKYLOOM_WEBENGINE_MODULE)))
        return QStringLiteral(SKYLOOM_WEBENGINE_MODULE);
#endif
    return beside;
}

} // namespace

WebEngine *WebEngine::instance(QString *error)
{
    if (loadedEngine)
        return loadedEngine;
    // The engine's views share their GL contexts with a context of the
    // application's, which the module makes as it is loaded; without the
    // attribute the engine would take itself for a plugin and warn.
    previousHandler = qInstallMessageHandler(dropLateAttributeWarning);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QLibrary module(modulePath());
    auto *entry = reinterpret_cast<WebEngineEntry *>(module.resolve(SKYLOOM_WEBENGINE_ENTRY));
    // The module stays loaded until the program ends.
    loadedEngine = entry ? entry() : nullptr;
    qInstallMessageHandler(previousHandler);
    if (!loadedEngine && error) {
        *error = QCoreApplication::translate("WebEngine", "The web engine cannot be loaded: %1")
                     .arg(module.errorString());
    }
    return loadedEngine;
}

bool WebEngine::isLoaded()
{
    return loadedEngine != nullptr;
}
