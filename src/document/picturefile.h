// Whether a file named as a picture can be opened, told before anything
// opens it. Opening a pipe or a device to read it waits for a writer for
// ever, a picture larger than the reader allows never shows, and a file of
// a format the program does not offer (a drawing that names other files)
// is no picture: every picture that a project or the author names is
// looked at here first, and read only as the format found here.
//
// Every picture is also read as the author's own viewers show it (a photo
// viewer, a browser): turned as its orientation tag says, as cameras and
// phones write it, and in sRGB colours, a picture with another colour
// profile (Adobe RGB, a wide-gamut export) converted. The editor, the
// panorama viewer and the tours then show one picture in one way, and its
// size is the size of the turned picture.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QImageIOHandler>
#include <QList>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

class QImageReader;

class PictureFile
{
    Q_DECLARE_TR_FUNCTIONS(PictureFile)

public:
    enum Problem {
        None,        // a regular file that can be read, a picture within the limit
        Missing,     // no file at the path, or no path
        NotRegular,  // a folder, a pipe, a socket or a device (also behind a link)
        Unreadable,  // the file cannot be opened for reading (permissions)
        NotAPicture, // its header is of none of the formats the program reads
        TooLarge,    // decoded, it would take more memory than the reader allows
    };

    // Looks at the file at path (a Qt resource too): only a regular file is
    // opened, and of it only the picture's header is read. Pixels that do
    // not decode behind a good header are not found here.
    explicit PictureFile(const QString &path);

    const QString &path() const { return m_path; }
    Problem problem() const { return m_problem; }
    bool canOpen() const { return m_problem == None; }
    // The picture's size from its header, turned as it is shown; invalid
    // where it gave none.
    QSize size() const { return m_size; }
    // How its pixels are turned to be shown, from its orientation tag (none
    // where it has none), and its size as they lie.
    QImageIOHandler::Transformations turn() const { return m_turn; }
    QSize storedSize() const;
    // The format its content was found to be, one of formats(); empty when
    // none.
    QByteArray format() const { return m_format; }
    // What stops the picture, one sentence naming the file (and, for one
    // too large, its size and the limit); empty when nothing does.
    QString message() const;
    // The picture decoded whole, as it is shown (see decode()); null when
    // it cannot be opened or its pixels do not decode.
    QImage read() const;
    // Points reader at the file, to read it as the format found and no
    // other (a file replaced since by one of another format does not
    // decode), turning it as it is shown (see restrictTo()).
    void aim(QImageReader &reader) const;

    // The formats a picture may be: the raster formats the file dialogs
    // offer (UserPreferences' image filter), by QImageReader's names.
    static QList<QByteArray> formats();
    // The filter of every dialog in which the author picks a picture: the
    // image filter's name for them, and every spelling of the names of the
    // files of formats() ("name.tif" beside "name.tiff"), so that each
    // picture the program reads is listed and no other. The file dialogs
    // (UiServices) match it whatever the case of a name.
    static QString dialogFilter();
    // Makes reader read only format, whatever its file's name or content
    // says (an empty format reads nothing), and turn the picture as its
    // orientation tag says.
    static void restrictTo(QImageReader &reader, const QByteArray &format);

    // The size of the picture that reader (set up by restrictTo()) gives,
    // turned as it is shown; invalid where its header gives none.
    static QSize shownSize(QImageReader &reader);
    // How the reader turns its picture to show it.
    static QImageIOHandler::Transformations shownTurn(QImageReader &reader);
    // The value of the orientation tag (1 to 8, as cameras write it) that
    // turns a picture so to show it, and the turn of such a value (nothing
    // for a value that is none of them).
    static int orientationTag(QImageIOHandler::Transformations turn);
    static std::optional<QImageIOHandler::Transformations> turnOfTag(int tag);
    // Makes reader decode its picture at size, given as the picture is
    // shown: the reader scales the picture before it turns it.
    static void setShownScaledSize(QImageReader &reader, QSize size);

    // Decodes reader's picture (set up by restrictTo()) into image, as
    // QImageReader::read(QImage *) does, and brings its colours into sRGB
    // in place: what a picture is shown as, which carries no colour space
    // then. False as the reader fails, and with a null image when the
    // memory to turn or convert the picture could not be had. asStored,
    // when given, tells whether the pixels are the file's own, neither
    // turned nor converted.
    // Given a stop, it looks at it between rows or bands of rows at every
    // step (a whole JPEG picture is then read a row at a time, JpegRows),
    // and returns false soon after it is set: a read nobody waits for
    // costs no more than what was done by then.
    static bool decode(QImageReader &reader, QImage *image, bool *asStored = nullptr,
                       const std::atomic<bool> *stop = nullptr);
    // Whether stop is given and set.
    static bool stopAsked(const std::atomic<bool> *stop)
    {
        return stop && stop->load(std::memory_order_relaxed);
    }

    // The steps of a read that look at its stop before each piece of their
    // work: a read of the picture's file by the decoder, a row of blocks of
    // a progressive JPEG's scan, a JPEG row, and a band of rows of the
    // colour conversion, of the turn and of the conversion into the format
    // the picture is kept in.
    enum class ReadStep { FileRead, JpegScan, JpegRow, ColourConversion, Turn, FormatConversion };
    // stopAsked(stop), asked by step before its next piece of work.
    static bool stopsBefore(const std::atomic<bool> *stop, ReadStep step);
    // Called on the reading thread each time a step asks a stop it was
    // given, with what it was told, so that a test sees how far a read goes
    // once its stop is set; null for none. Set while no picture is read.
    using StopObserver = std::function<void(ReadStep step, const std::atomic<bool> &stop, bool stopping)>;
    static void setStopObserver(StopObserver observer);

    // Whether a picture of that size, decoded at 32 bits a pixel as the
    // viewers hold it, stays within QImageReader::allocationLimit().
    static bool fitsDecodeLimit(const QSize &size);

private:
    QString m_path;
    Problem m_problem = None;
    QSize m_size;
    QImageIOHandler::Transformations m_turn = QImageIOHandler::TransformationNone;
    QByteArray m_format;
    QString m_reason; // the system's words for a file that cannot be opened
};
