// Loads the input as the publish settings file, and writes back what was read.
#include "fuzzsupport.h"

#include "document/publishsettings.h"

#include <QXmlStreamWriter>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzSupport::scratchFolder().filePath(QStringLiteral("LxPREF.conf"));
    if (!FuzzSupport::writeInput(path, data, size))
        return 0;
    PublishSettings settings;
    bool autoStageWH = false;
    settings.load(autoStageWH, path);
    QString text;
    QXmlStreamWriter writer(&text);
    settings.writePublishElement(writer, autoStageWH);
    return 0;
}
