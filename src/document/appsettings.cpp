#include "document/appsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

QString configurationFolder()
{
    const QString overridden = qEnvironmentVariable("SKYLOOM_CONFIG_DIR");
    if (!overridden.isEmpty())
        return QDir::cleanPath(overridden);

    const QString applicationFolder = QCoreApplication::applicationDirPath();
    if (!applicationFolder.isEmpty() && QFileInfo(applicationFolder).isWritable())
        return applicationFolder;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QSettings *appSettings()
{
    static QSettings *settings = new QSettings(
        QDir(configurationFolder()).filePath(QStringLiteral("Skyloom.ini")), QSettings::IniFormat);
    return settings;
}

bool syncAppSettings(QString *errorText)
{
    QSettings *settings = appSettings();
    settings->sync();
    if (settings->status() == QSettings::NoError)
        return true;
    if (errorText)
        *errorText = QStringLiteral("Cannot write the settings file %1").arg(settings->fileName());
    return false;
}
