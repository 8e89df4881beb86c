#include "document/userpreferences.h"

#include "document/appsettings.h"
#include "document/defaultdatafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QThread>

#include <mutex>
#include <utility>

namespace {

// The preferences in use, and those let go last. The lock is the standard
// library's, which thread checkers see.
struct Instances
{
    std::mutex mutex;
    std::shared_ptr<UserPreferences> current;
    std::shared_ptr<UserPreferences> letGo;
};

Instances &instances()
{
    static Instances held;
    return held;
}

bool onProgramThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return !application || QThread::currentThread() == application->thread();
}

const char userPathGroup[] = "UserPathSet";

// Every spelling of the pictures' names that scanners, stitchers and
// cameras write: a TIFF is "name.tif" as often as "name.tiff".
const char defaultImageFilter[] = "Image Files (*.jpeg *.jpg *.png *.tif *.tiff *.gif *.bmp)";
// The filter earlier versions wrote as their default, which lacks ".tif":
// read as the default.
const char earlierImageFilter[] = "Image Files (*.jpeg *.jpg *.png *.tiff *.gif *.bmp)";

QString textValue(const QSettings &settings, const char *key, const QString &fallback)
{
    return settingsText(settings, QLatin1String(key), fallback);
}

// The key with the store's current group before it.
QString storeKey(const QSettings &settings, const char *key)
{
    const QString group = settings.group();
    return group.isEmpty() ? QLatin1String(key) : group + QLatin1Char('/') + QLatin1String(key);
}

} // namespace

std::shared_ptr<UserPreferences> UserPreferences::instance()
{
    // Pictures are looked at on the workers of opens and publishes too.
    Instances &held = instances();
    const std::lock_guard<std::mutex> lock(held.mutex);
    if (!held.current) {
        if (held.letGo && !onProgramThread())
            return held.letGo;
        held.current = std::make_shared<UserPreferences>();
        held.letGo.reset();
    }
    return held.current;
}

bool UserPreferences::destroyInstance()
{
    Instances &held = instances();
    std::shared_ptr<UserPreferences> letGo;
    {
        const std::lock_guard<std::mutex> lock(held.mutex);
        if (!held.current)
            return true;
        letGo = std::exchange(held.current, nullptr);
        held.letGo = letGo;
    }
    return letGo->save();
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
    // Each value as read, to tell later what changed here.
    const auto read = [this, &settings](const char *key, const QString &fallback) {
        const QString value = textValue(settings, key, fallback);
        m_valuesRead.insert(storeKey(settings, key), value);
        if (!settings.contains(QLatin1String(key)))
            m_keysMissing.insert(storeKey(settings, key));
        return value;
    };

    language = read("i18n/language", QStringLiteral("zh_CN"));

    settings.beginGroup(QLatin1String(userPathGroup));
    const QString dataPrefix = defaultDataFolder(applicationFolder, home) + QDir::separator();
    WorkSpace = read("WorkSpace", dataPrefix + QStringLiteral("Workspace"));
    Resources = read("Resources", prefix + QStringLiteral("Resources"));
    Output = read("Output", dataPrefix + QStringLiteral("Output"));
    ImportPano = read("ImportPano", home);
    ImportSound = read("ImportSound", home);
    settings.endGroup();

    ImageFilter = read("ImageFilter", QLatin1String(defaultImageFilter));
    // Written back as the default on the next save.
    if (ImageFilter == QLatin1String(earlierImageFilter))
        ImageFilter = QLatin1String(defaultImageFilter);
    FlashFilter = read("FlashFilter", QStringLiteral("Flash Files (*.swf)"));
    VideoFilter = read("VideoFilter", QStringLiteral("Video Files (*.flv)"));
    SoundFilter = read("SoundFilter", QStringLiteral("Sound Files (*.mp3)"));
}

UserPreferences::~UserPreferences() = default;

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
    // Only what changed here, and the defaults of keys the store lacked and
    // still lacks: a folder or a filter typed into the file while the
    // program runs stays, and so does a key taken out of it.
    const auto write = [this, &settings](const char *key, const QString &value) {
        const QString path = storeKey(settings, key);
        const auto read = m_valuesRead.constFind(path);
        if (read == m_valuesRead.cend() || value != *read
            || (m_keysMissing.contains(path) && !settings.contains(QLatin1String(key))))
            settings.setValue(QLatin1String(key), value);
    };
    write("i18n/language", language);

    settings.beginGroup(QLatin1String(userPathGroup));
    write("WorkSpace", WorkSpace);
    write("Resources", Resources);
    write("Output", Output);
    write("ImportPano", ImportPano);
    write("ImportSound", ImportSound);
    settings.endGroup();

    write("ImageFilter", ImageFilter);
    write("FlashFilter", FlashFilter);
    write("VideoFilter", VideoFilter);
    write("SoundFilter", SoundFilter);
}
