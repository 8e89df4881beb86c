// Reads the input as the settings store, Skyloom.ini, the way the program
// does at start: the preferences and the shell's settings. The preferences,
// saved and read from the file again, must come back as they were read.
#include "fuzzsupport.h"

#include "app/shellsettings.h"
#include "document/appsettings.h"
#include "document/userpreferences.h"

#include <QSettings>

namespace {

QStringList fields(const UserPreferences &preferences)
{
    return {preferences.language,    preferences.WorkSpace,   preferences.Resources,
            preferences.Output,      preferences.ImportPano,  preferences.ImportSound,
            preferences.ImageFilter, preferences.FlashFilter, preferences.VideoFilter,
            preferences.SoundFilter};
}

// Saves the preferences and deletes them.
void saveAndForget(const char *promise)
{
    FuzzSupport::require(UserPreferences::destroyInstance(), promise);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!FuzzSupport::writeInput(appSettings()->fileName(), data, size))
        return 0;
    refreshAppSettings();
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
    refreshAppSettings();
    FuzzSupport::require(fields(*UserPreferences::instance()) == read,
                         "preferences read back as they were saved");
    saveAndForget("the preferences can be saved again");
    return 0;
}
