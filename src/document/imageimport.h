// Picked image files on their way into a list of panoramas or maps, one file
// at a time: the header check, the checksum, the test against what the list
// holds, the copy into the project folder and the new record. The panorama
// and map lists and the stage's "Add Data" menu all import through it.
// importFile() reads the file and nothing the window's thread uses, so that
// the files may be taken away from it (ImportRun); the records are made by
// takeRecords(), on the thread that takes them over.
#pragma once

#include "document/uiservices.h"

#include <QImageIOHandler>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class LxPanoInfo;

class ImageImport
{
public:
    enum Destination { Panoramas, Maps };

    enum Outcome {
        Added,          // a new record waits in records()
        AlreadyListed,  // the same content is listed; see listedRow()
        NotAnImage,     // cannot be opened (PictureFile: missing, no regular file,
                        // unreadable, too large to show), no image format Qt
                        // knows, or pixels that do not decode
        NotACubicStrip, // a cubic image whose width is not exactly 6 times its height
        NotCopied,      // the copy into the project folder failed
    };

    // listed: the records of the list as it stands (not owned; read here,
    // on the thread that owns them). With a project folder each file is copied into its "pano" or "map" folder
    // and the record names the copy; with none nothing is copied and the
    // record names the picked file.
    ImageImport(const QList<LxPanoInfo *> &listed, Destination destination,
                const QString &projectFolder);
    ~ImageImport();

    ImageImport(const ImageImport &) = delete;
    ImageImport &operator=(const ImageImport &) = delete;

    // A refused file leaves no copy behind. Files already taken in by this
    // import count as listed, after the list's own rows. A picture added
    // whose data ends early is named to the author (CutShortNotice).
    Outcome importFile(const QString &path, int projectionType);

    // The row the last already listed file has (or will have, when an
    // earlier file of this import brought it).
    int listedRow() const { return m_listedRow; }

    // The pictures the records of the files added name, in their order.
    QStringList addedPaths() const;

    // New records of the files added, in the order the files came; the
    // caller owns them. Each file added gives one record once.
    QList<LxPanoInfo *> takeRecords();

    // The warning for a refused cubic image, titled after its file.
    static QString cubicRefusalTitle(const QString &path);
    static QString cubicRefusalText();

    // The image's size from its header, without decoding the pixels; an
    // invalid size when the file cannot be opened (PictureFile; one too
    // large to show still gives its size) or is no image Qt can read.
    static QSize imageSize(const QString &path);
    // Whether the picture can be opened (PictureFile) and its pixels decode,
    // not only its header (a picture cut short has a header and no pixels).
    // A large picture is decoded at a small scale, which a JPEG reader does
    // without decoding it whole.
    static bool decodes(const QString &path);

    // The files this import refused, in the order they came, and for each a
    // sentence naming it with why: no pictures that can be shown, or
    // pictures that could not be copied into the project folder (a
    // read-only medium).
    QStringList notImported() const { return m_notImported; }
    QStringList refusals() const { return m_refusals; }
    // The warning that counts them, with the sentences in its details.
    UiServices::Message notImportedMessage() const;

private:
    // What the duplicate test looks at of a listed picture, and what a
    // record is made of.
    struct Entry
    {
        QString name;
        QString md5;
        QString path;
        QSize size;
        int type = 0;
        QImageIOHandler::Transformations turn;
    };

    Outcome takeFile(const QString &path, int projectionType);

    QList<Entry *> m_listed;
    QList<Entry *> m_added;
    int m_taken = 0;   // how many of m_added takeRecords() gave
    QStringList m_notImported;
    QStringList m_refusals;
    QString m_refusal;   // why the file taken last was refused
    Destination m_destination;
    QString m_projectFolder;
    int m_listedRow = -1;
};
