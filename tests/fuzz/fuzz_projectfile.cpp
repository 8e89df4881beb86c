// Opens the input as a project file, and writes back what was read.
#include "fuzzsupport.h"

#include "document/lxdocument.h"
#include "projectfile/projectserializer.h"

#include <QBuffer>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzSupport::scratchFolder().filePath(QStringLiteral("Fuzz.lx"));
    if (!FuzzSupport::writeInput(path, data, size))
        return 0;
    LxDocument document(path);
    if (!document.open())
        return 0;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ProjectSerializer(&document).write(&buffer);
    return 0;
}
