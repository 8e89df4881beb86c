#include "document/userpreferences.h"

#include "document/appsettings.h"
#include "document/defaultdatafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSettings>

namespace {

UserPreferences *theInstance = nullptr;

const char userPathGroup[] = "UserPathSet";

QString textValue(const QSettings &settings, const char *key, const QString &fallback)
{
    return settingsText(settings, QLatin1String(key), fallback);
}

} // namespace

UserPreferences *UserPreferences::instance()
{
    // Pictures are looked at on the publishers' worker threads too.
    static QMutex making;
    const QMutexLocker lock(&making);
    if (!theInstance)
        theInstance = new UserPreferences;
    return theInstance;
}

bool UserPreferences::destroyInstance()
{
    if (!theInstance)
        return true;
    const bool saved = theInstance->save();
    delete theInstance;
    theInstance = nullptr;
    return saved;
}

QString defaultDataFolder(const QString &applicationFolder, const QString &home)
{
    const QFileInfo program(applicationFolder);
    if (!applicationFolder.isEmpty() && program.isDir() && program.isWritable()) {
        // A build tree has its cache at the top; a clean rebuild empties it.
        bool inBuildTree = false;
        QString folder = QDir::cleanPath(program.absoluteFilePath());
        for (;;) {
            if (QFileInfo::exists(QDir(folder).filePath(QStringLiteral("CMakeCache.txt")))) {
                inBuildTree = true;
                break;
            }
            const QString parent = QFileInfo(folder).absolutePath();
            if (parent == folder)
                break;
            folder = parent;
        }
        if (!inBuildTree)
            return applicationFolder;
    }
    return home + QDir::separator() + QStringLiteral("Skyloom");
}

UserPreferences::UserPreferences()
{
    QSettings &settings = *appSettings();
    applicationFolder = QCoreApplication::applicationDirPath();
    // The folder as the platform reports it, then the native separator.
    const QString prefix = applicationFolder + QDir::separator();
    const QString home = QDir::homePath();

    language = textValue(settings, "i18n/language", QStringLiteral("zh_CN"));

    settings.beginGroup(QLatin1String(userPathGroup));
    const QString dataPrefix = defaultDataFolder(applicationFolder, home) + QDir::separator();
    WorkSpace = textValue(settings, "WorkSpace", dataPrefix + QStringLiteral("Workspace"));
    Resources = textValue(settings, "Resources", prefix + QStringLiteral("Resources"));
    Output = textValue(settings, "Output", dataPrefix + QStringLiteral("Output"));
    ImportPano = textValue(settings, "ImportPano", home);
    ImportSound = textValue(settings, "ImportSound", home);
    settings.endGroup();

    ImageFilter = textValue(settings, "ImageFilter",
                            QStringLiteral("Image Files (*.jpeg *.jpg *.png *.tiff *.gif *.bmp)"));
    FlashFilter = textValue(settings, "FlashFilter", QStringLiteral("Flash Files (*.swf)"));
    VideoFilter = textValue(settings, "VideoFilter", QStringLiteral("Video Files (*.flv)"));
    SoundFilter = textValue(settings, "SoundFilter", QStringLiteral("Sound Files (*.mp3)"));
}

UserPreferences::~UserPreferences()
{
    writeToStore();
}

bool UserPreferences::save() const
{
    writeToStore();
    return syncAppSettings();
}

QStringList UserPreferences::filterSuffixes(const QString &filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^\\s;()*?\\[\\]]+)"));
    QStringList suffixes;
    for (auto match = pattern.globalMatch(filter); match.hasNext();) {
        const QString suffix = match.next().captured(1).toLower();
        if (!suffixes.contains(suffix))
            suffixes << suffix;
    }
    return suffixes;
}

void UserPreferences::writeToStore() const
{
    QSettings &settings = *appSettings();
    settings.setValue(QStringLiteral("i18n/language"), language);

    settings.beginGroup(QLatin1String(userPathGroup));
    settings.setValue(QStringLiteral("WorkSpace"), WorkSpace);
    settings.setValue(QStringLiteral("Resources"), Resources);
    settings.setValue(QStringLiteral("Output"), Output);
    settings.setValue(QStringLiteral("ImportPano"), ImportPano);
    settings.setValue(QStringLiteral("ImportSound"), ImportSound);
    settings.endGroup();

    settings.setValue(QStringLiteral("ImageFilter"), ImageFilter);
    settings.setValue(QStringLiteral("FlashFilter"), FlashFilter);
    settings.setValue(QStringLiteral("VideoFilter"), VideoFilter);
    settings.setValue(QStringLiteral("SoundFilter"), SoundFilter);
}
