#include "app/shellsettings.h"

#include "document/appsettings.h"

#include <QDir>
#include <QLibraryInfo>
#include <QSettings>

namespace ShellSettings {

namespace {

QString textSetting(const char *key, const QString &fallback = QString())
{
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
