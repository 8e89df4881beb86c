// Loads the input as the publish settings file and saves what was read; the
// saved file must load again to the same settings.
#include "fuzzsupport.h"

#include "document/publishsettings.h"

#include <QXmlStreamWriter>

namespace {

// Gives the settings and the flag as one text, so that two sets can be compared as strings; a
// difference that the element does not write goes unnoticed.
QString publishElement(const PublishSettings &settings, bool autoStageWH)
{
    QString text;
    QXmlStreamWriter writer(&text);
    settings.writePublishElement(writer, autoStageWH);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzSupport::inputFile(QStringLiteral("LxPREF.conf"), data, size);
    if (path.isEmpty())
        return 0;
    PublishSettings settings;
    bool autoStageWH = false;
    // The result is not checked, unlike the second load's: whatever settings the input leaves,
    // even after a failed load, must save and load back.
    settings.load(autoStageWH, path);
    const QString first = publishElement(settings, autoStageWH);

    const QString copyPath = QFileInfo(path).dir().filePath(QStringLiteral("LxPREF copy.conf"));
    // Clears any copy left by an earlier input, so that the load below can read only what this
    // save wrote.
    QFile::remove(copyPath);
    FuzzSupport::require(settings.save(autoStageWH, copyPath), "the settings can be saved");
    PublishSettings reloaded;
    // Starts false, so a flag that was true after the first load must come back from the saved
    // file for the texts to match.
    bool reloadedAutoStageWH = false;
    FuzzSupport::require(reloaded.load(reloadedAutoStageWH, copyPath), "saved settings load again");
    FuzzSupport::require(publishElement(reloaded, reloadedAutoStageWH) == first,
                         "settings load as they were saved");
    return 0;
}
