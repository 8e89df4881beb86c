// Opens the input as a project file and writes back what was read; what was
// written must open again and be written back the same.
#include "fuzzsupport.h"

#include "document/lxdocument.h"
#include "projectfile/projectserializer.h"

#include <QBuffer>

namespace {

QByteArray written(LxDocument &document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    FuzzSupport::require(ProjectSerializer(&document).write(&buffer), "a project can be written");
    return buffer.data();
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
    const QString path = folder.filePath(QStringLiteral("Fuzz.lx"));
    if (!FuzzSupport::writeInput(path, data, size))
        return 0;
    LxDocument document(path);
    if (!document.open())
        return 0;
    const QByteArray first = written(document);

    // Saved beside the input, so that relative paths keep their meaning.
    const QString copyPath = folder.filePath(QStringLiteral("Fuzz copy.lx"));
    FuzzSupport::require(FuzzSupport::writeInput(copyPath, first), "the scratch folder takes a file");
    LxDocument reopened(copyPath);
    FuzzSupport::require(reopened.open(), "a written project opens again");
    FuzzSupport::require(written(reopened) == first, "a project reads back as it was written");
    return 0;
}
