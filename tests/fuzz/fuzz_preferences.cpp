// Reads the input as the settings store, Skyloom.ini, the way the program
// does at start: the preferences and the shell's settings. The preferences,
// saved and read from the file again, must come back as they were read.
#include "fuzzsupport.h"

#include "app/shellsettings.h"
#include "document/appsettings.h"
#include "document/userpreferences.h"

#include <QDateTime>
#include <QSettings>

namespace {

QStringList fields(const UserPreferences &preferences)
{
    return {preferences.language,    preferences.WorkSpace,   preferences.Resources,
            preferences.Output,      preferences.ImportPano,  preferences.ImportSound,
            preferences.ImageFilter, preferences.FlashFilter, preferences.VideoFilter,
            preferences.SoundFilter};
}

// The store reads its file again only when the file's time or size has
// changed; each read here gets a time of its own.
void readStoreAgain()
{
    static QDateTime stamp = QDateTime::fromSecsSinceEpoch(1000000000, Qt::UTC);
    stamp = stamp.addSecs(1);
    QFile file(appSettings()->fileName());
    FuzzSupport::require(file.open(QIODevice::ReadWrite)
                             && file.setFileTime(stamp, QFileDevice::FileModificationTime),
                         "the settings file's time can be set");
    file.close();
    appSettings()->sync();
}

// Saves the preferences and deletes them; deleting writes their fields into
// the store once more, which it keeps until its next sync: synced here, so
// that they are not laid over the next file read.
void saveAndForget(const char *promise)
{
    FuzzSupport::require(UserPreferences::destroyInstance(), promise);
    appSettings()->sync();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!FuzzSupport::writeInput(appSettings()->fileName(), data, size))
        return 0;
    readStoreAgain();
    const QStringList read = fields(*UserPreferences::instance());
    // The extensions publishing takes for each kind of media file, from the
    // filters as the author wrote them: never a pattern, never empty.
    for (const QString &filter : read.mid(6)) {
        for (const QString &suffix : UserPreferences::filterSuffixes(filter))
            FuzzSupport::require(!suffix.isEmpty() && !suffix.contains(QLatin1Char('*'))
                                     && suffix == suffix.toLower(),
                                 "a filter gives plain extensions");
    }
    ShellSettings::helpViewer();
    ShellSettings::updateServer();
    ShellSettings::websiteAddress();
    ShellSettings::feedbackAddress();

    saveAndForget("the preferences can be saved");
    readStoreAgain();
    FuzzSupport::require(fields(*UserPreferences::instance()) == read,
                         "preferences read back as they were saved");
    saveAndForget("the preferences can be saved again");
    return 0;
}
