#include "document/userpreferences.h"

#include "document/appsettings.h"

#include <QCoreApplication>
#include <QDir>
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

UserPreferences::UserPreferences()
{
    QSettings &settings = *appSettings();
    applicationFolder = QCoreApplication::applicationDirPath();
    // The folder as the platform reports it, then the native separator.
    const QString prefix = applicationFolder + QDir::separator();
    const QString home = QDir::homePath();

    language = textValue(settings, "i18n/language", QStringLiteral("zh_CN"));

    settings.beginGroup(QLatin1String(userPathGroup));
    WorkSpace = textValue(settings, "WorkSpace", prefix + QStringLiteral("Workspace"));
    Resources = textValue(settings, "Resources", prefix + QStringLiteral("Resources"));
    Output = textValue(settings, "Output", prefix + QStringLiteral("Output"));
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
