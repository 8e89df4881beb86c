#include "document/appsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

// The text after "=" on the line of the key in the ini file, as it stands
// there; empty when the file has no such line. Later lines win, as they do
// for the store.
QString rawIniValue(const QString &fileName, const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString section = slash < 0 ? QStringLiteral("General") : path.left(slash);
    const QString key = path.mid(slash + 1);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString current;
    QString value;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && current == section && line.left(equals).trimmed() == key)
            value = line.mid(equals + 1).trimmed();
    }
    return value;
}

} // namespace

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
    // Once the store has read a file with a line it cannot parse (typed by
    // hand), it reports a format error for the rest of the session, although
    // it goes on writing the whole file in its own form. Such a write fails
    // only where the file may not be replaced.
    if (settings->status() == QSettings::FormatError) {
        const QFileInfo file(settings->fileName());
        const QFileInfo folder(file.absolutePath());
        if (folder.isWritable() && (!file.exists() || file.isWritable()))
            return true;
    }
    if (errorText)
        *errorText = QStringLiteral("Cannot write the settings file %1").arg(settings->fileName());
    return false;
}

namespace {

QString storedText(const QSettings &settings, const QString &key, const QString &fallback)
{
    const QVariant value = settings.value(key, fallback);
    if (value.typeId() != QMetaType::QStringList)
        return value.toString();
    // The store splits unquoted text at its commas and drops the spaces
    // around them. Plain text is taken from the file as typed; text with
    // quotes or escapes in it is put together again from the parts.
    const QString path = settings.group().isEmpty() ? key : settings.group() + QLatin1Char('/') + key;
    const QString raw = rawIniValue(settings.fileName(), path);
    if (!raw.isEmpty() && !raw.contains(QLatin1Char('"')) && !raw.contains(QLatin1Char('\\')))
        return raw;
    return value.toStringList().join(QStringLiteral(", "));
}

// A hex escape typed into the file can stand for half of a character pair,
// which the store cannot write back: it writes such a half as '?'. The text
// is read here as it will be written.
QString writableText(const QString &text)
{
    for (const QChar ch : text) {
        if (ch.isSurrogate())
            return QString::fromUtf8(text.toUtf8());
    }
    return text;
}

} // namespace

QString settingsText(const QSettings &settings, const QString &key, const QString &fallback)
{
    return writableText(storedText(settings, key, fallback));
}
