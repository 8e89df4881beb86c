#include "widgets/webengine.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLibrary>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include <algorithm>

namespace {

const char moduleName[] = "skyloom_webengine.so";
const char checkProgramName[] = "skyloom_webengine_check";
// Generous: a busy machine, or one under a memory checker, starts it slowly.
constexpr int checkTimeout = 120000;

WebEngine *loadedEngine = nullptr;
// Why the engine cannot be used, once that is known; it is not tried again.
QString engineFailure;
QtMessageHandler previousHandler = nullptr;

QString engineText(const char *text)
{
    return QCoreApplication::translate("WebEngine", text);
}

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
QString builtFile(const char *name, const char *buildPath)
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(name));
    if (QFileInfo::exists(beside) || !buildPath || !QFileInfo::exists(QLatin1String(buildPath)))
        return beside;
    return QLatin1String(buildPath);
}

QString modulePath()
{
#ifdef SKYLOOM_WEBENGINE_MODULE
    return builtFile(moduleName, SKYLOOM_WEBENGINE_MODULE);
#else
    return builtFile(moduleName, nullptr);
#endif
}

QString checkProgramPath()
{
#ifdef SKYLOOM_WEBENGINE_CHECK
    return builtFile(checkProgramName, SKYLOOM_WEBENGINE_CHECK);
#else
    return builtFile(checkProgramName, nullptr);
#endif
}

// The engine's sandbox refuses to run for root, and the engine then ends the
// program. Qt's way for root is to start the engine without it; every other
// user keeps it.
void allowEngineForThisUser()
{
#ifdef Q_OS_UNIX
    const bool root = ::getuid() == 0 || ::geteuid() == 0;
    if (root && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
}

// The engine's own words from its error output, without the process, time
// and source line it puts before them. Its last message, the lines after the
// last empty one, says why it gave up and names what it searched for and did
// not find; when that message is a logged error, the last error line is the
// reason.
QString engineWords(const QByteArray &errorOutput)
{
    static const QRegularExpression prefix(QStringLiteral("^\\[[^\\]]*:(ERROR|FATAL)[^\\]]*\\]\\s*"));
    // Enough for the paths a message lists; a longer one keeps its end.
    constexpr qsizetype longestMessage = 8;
    QStringList message;
    QString lastError;
    bool endsNewMessage = true;
    const QStringList lines = QString::fromLocal8Bit(errorOutput).split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) {
            endsNewMessage = true;
            continue;
        }
        if (endsNewMessage) {
            message.clear();
            lastError.clear();
            endsNewMessage = false;
        }
        const QRegularExpressionMatch match = prefix.match(line);
        if (match.hasMatch())
            lastError = line.mid(match.capturedLength());
        message << line;
    }
    if (!lastError.isEmpty())
        return lastError;
    return message.mid(std::max<qsizetype>(0, message.size() - longestMessage)).join(QLatin1Char('\n'));
}

// An engine that cannot start (its sandbox refused, a library missing) ends
// the process it starts in, with whatever the author had not saved. So it is
// first started in a program of its own, as the program would start it; only
// when that went well does the program start it itself. Empty when it
// started, else why not.
QString checkEngineStarts(const QString &module)
{
    QProcess check;
    check.setProgram(checkProgramPath());
    check.setArguments({module, QStringLiteral("-platform"), QGuiApplication::platformName()});
    check.setStandardOutputFile(QProcess::nullDevice());
    if (QGuiApplication::instance())
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    check.start();
    const bool started = check.waitForStarted();
    const bool finished = started && check.waitForFinished(checkTimeout);
    if (QGuiApplication::instance())
        QGuiApplication::restoreOverrideCursor();

    if (!started)
        return engineText("The web engine cannot start: %1 cannot be run (%2).")
            .arg(QDir::toNativeSeparators(check.program()), check.errorString());
    if (!finished) {
        check.kill();
        check.waitForFinished();
        return engineText("The web engine cannot start: it did not start within %1 seconds.")
            .arg(checkTimeout / 1000);
    }
    if (check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0)
        return QString();
    const QString words = engineWords(check.readAllStandardError());
    // The check's own status for a module that does not load.
    if (check.exitStatus() == QProcess::NormalExit && check.exitCode() == 2)
        return engineText("The web engine cannot be loaded: %1").arg(words);
    if (words.isEmpty())
        return engineText("The web engine cannot start.");
    return engineText("The web engine cannot start: %1").arg(words);
}

} // namespace

WebEngine *WebEngine::instance(QString *error)
{
    if (loadedEngine)
        return loadedEngine;
    if (engineFailure.isEmpty()) {
        allowEngineForThisUser();
        engineFailure = checkEngineStarts(modulePath());
    }
    if (engineFailure.isEmpty()) {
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
        if (!loadedEngine)
            engineFailure = engineText("The web engine cannot be loaded: %1").arg(module.errorString());
    }
    if (!loadedEngine && error)
        *error = engineFailure;
    return loadedEngine;
}

bool WebEngine::isLoaded()
{
    return loadedEngine != nullptr;
}

QWidget *WebEngine::reasonView(const QString &reason, QWidget *parent)
{
    auto *text = new QLabel(reason);
    text->setObjectName(QStringLiteral("reason"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setMargin(8);
    auto *view = new QScrollArea(parent);
    view->setFrameShape(QFrame::NoFrame);
    view->setWidgetResizable(true);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setWidget(text);
    return view;
}
