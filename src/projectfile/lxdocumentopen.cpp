// The document reads its project file through the project file's reader,
// which lies above it: LxDocument::open is declared with the document and
// defined here.
#include "document/lxdocument.h"
#include "projectfile/projectserializer.h"

bool LxDocument::open(QString *errorText)
{
    ProjectSerializer serializer(this);
    const bool opened = serializer.open(filePath);
    if (!opened && errorText)
        *errorText = serializer.errorString();
    if (opened) {
        unreadItemKinds = serializer.skippedWidgetKinds();
        changedValues = serializer.changedValues();
    }
    return opened;
}
