// Loads the input as the publish settings file and saves what was read; the
// saved file must load again to the same settings.
#include "fuzzsupport.h"

#include "document/publishsettings.h"

#include <QXmlStreamWriter>

namespace {

QString publishElement(const PublishSettings &settings, bool autoStageWH)
{
    QString text;
    QXmlStreamWriter writer(&text);
    settings.writePublishElement(writer, autoStageWH);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QDir folder(FuzzSupport::scratchFolder().path());
    const QString path = folder.filePath(QStringLiteral("LxPREF.conf"));
    if (!FuzzSupport::writeInput(path, data, size))
        return 0;
    PublishSettings settings;
    bool autoStageWH = false;
    settings.load(autoStageWH, path);
    const QString first = publishElement(settings, autoStageWH);

    const QString copyPath = folder.filePath(QStringLiteral("LxPREF copy.conf"));
    QFile::remove(copyPath);
    FuzzSupport::require(settings.save(autoStageWH, copyPath), "the settings can be saved");
    PublishSettings reloaded;
    bool reloadedAutoStageWH = false;
    FuzzSupport::require(reloaded.load(reloadedAutoStageWH, copyPath), "saved settings load again");
    FuzzSupport::require(publishElement(reloaded, reloadedAutoStageWH) == first,
                         "settings load as they were saved");
    return 0;
}
