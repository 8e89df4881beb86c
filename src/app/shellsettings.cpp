#include "app/shellsettings.h"

#include "document/appsettings.h"

#include <QDir>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QSysInfo>

namespace ShellSettings {

namespace {

// As the file holds it now: the author may have typed it in while the
// program runs, as a warning asked.
QString textSetting(const char *key, const QString &fallback = QString())
{
    refreshAppSettings();
    return appSettings()->value(QLatin1String(key), fallback).toString().trimmed();
}

} // namespace

QString helpViewer()
{
    return textSetting(helpViewerKey, QLibraryInfo::path(QLibraryInfo::BinariesPath)
                                          + QDir::separator() + QStringLiteral("assistant"));
}

UpdateServer updateServer()
{
    UpdateServer server;
    server.host = textSetting(updateHostKey);
    bool validPort = false;
    const int port = appSettings()->value(QLatin1String(updatePortKey), 80).toInt(&validPort);
    server.port = validPort && port > 0 && port < 65536 ? port : 80;
    server.versionPath = textSetting(updateVersionPathKey, QStringLiteral("/downloadExe/skyloom.ini"));
    server.downloadPath = textSetting(updateDownloadPathKey, QStringLiteral("/downloadExe/"));
    server.keyring = textSetting(updateKeyringKey);
    return server;
}

namespace {

// The package architecture of this build, as the system's installer names it.
QString packageArchitecture()
{
    const QString cpu = QSysInfo::buildCpuArchitecture();
    if (cpu == QLatin1String("x86_64"))
        return QStringLiteral("amd64");
    if (cpu == QLatin1String("arm"))
        return QStringLiteral("armhf");
    return cpu;
}

} // namespace

QString installerFileName(const QString &version)
{
    QString pattern = textSetting(updateInstallerKey);
    if (pattern.isEmpty())
        pattern = QStringLiteral("Skyloom_Vanta_%1_") + packageArchitecture() + QStringLiteral(".deb");
    QString name = pattern;
    name.replace(QLatin1String("%1"), version);
    // One file name that is also safe as the last step of a request path.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._+~-]*$"));
    if (!plainName.match(name).hasMatch() || name.contains(QLatin1String("..")))
        return QString();
    return name;
}

QString websiteAddress()
{
    return textSetting(websiteKey);
}

QString feedbackAddress()
{
    return textSetting(feedbackKey);
}

QString describeSetting(const char *key)
{
    return QStringLiteral("%1 in %2").arg(QLatin1String(key),
                                          QDir::toNativeSeparators(appSettings()->fileName()));
}

} // namespace ShellSettings
