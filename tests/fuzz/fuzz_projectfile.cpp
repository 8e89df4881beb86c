// Opens the input as a project file and writes back what was read; what was
// written must open again and be written back the same. A file that opens is
// one that the quick look at a file's beginning takes for a project file.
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzSupport::inputFile(QStringLiteral("Fuzz.lx"), data, size);
    if (path.isEmpty())
        return 0;
    const bool lookedLikeAProject = ProjectSerializer::isProjectFile(path);
    LxDocument document(path);
    if (!document.open())
        return 0;
    // The quick look reads the first 64 KB only.
    if (size < 60 * 1024)
        FuzzSupport::require(lookedLikeAProject, "a project file that opens is known by its beginning");
    const QByteArray first = written(document);

    // Saved beside the input, so that relative paths keep their meaning.
    const QString copyPath = QFileInfo(path).dir().filePath(QStringLiteral("Fuzz copy.lx"));
    FuzzSupport::require(FuzzSupport::writeInput(copyPath, first), "the scratch folder takes a file");
    LxDocument reopened(copyPath);
    FuzzSupport::require(reopened.open(), "a written project opens again");
    FuzzSupport::require(written(reopened) == first, "a project reads back as it was written");
    return 0;
}
