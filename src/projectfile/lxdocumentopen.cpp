/*
 * Opens a document's file through a serializer that lives for this one call, then copies what it
 * noted on the way into the document.
 */
#include "projectfile/projectserializer.h"

#include "document/lxdocument.h"

bool ProjectSerializer::openDocument(LxDocument *document, QString *errorText, WorkProgress *progress)
{
    ProjectSerializer serializer(document);
    serializer.setProgress(progress);
    const bool opened = serializer.open(document->filePath);
    if (!opened && errorText)
        *errorText = serializer.errorString();
    // After a failure the document keeps its earlier notices and stamps, as open() leaves its
    // contents alone too.
    if (opened) {
        document->unreadItemKinds = serializer.skippedWidgetKinds();
        document->changedValues = serializer.changedValues();
        document->unshownPictures = serializer.unshownPictures();
        document->cutShortPictures = serializer.cutShortPictures();
        document->pointsNotices = serializer.pointsNotices();
        document->fileStamp = serializer.fileStamp();
        document->folderStamp = serializer.folderStamp();
    }
    return opened;
}
