// The large pictures the program holds to show them: the panoramas and maps
// its viewers show and the pictures of the stage's items. A publish reads
// every panorama itself, and a picture held beside it would take the memory
// of one: while a SetAside lives, every holder lets go of its pictures (and
// shows what it drew last), and afterwards takes them back. Where memory
// runs short, heldText() names what the program holds, so that a message
// says what takes the room rather than blame the picture that found none.
#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <chrono>

class HeldPictures
{
    Q_DECLARE_TR_FUNCTIONS(HeldPictures)

public:
    // A picture held, as the author knows it ("the picture hall.jpg of
    // \"Hall\""), the bytes it takes and what tells one picture shared by
    // several holders (QImage::cacheKey, QPixmap::cacheKey).
    struct Held
    {
        QString what;
        quint64 bytes = 0;
        qint64 key = 0;
    };

    // Whatever holds such pictures, on the window's thread; it is listed
    // while it lives.
    class Holder
    {
    public:
        virtual ~Holder();
        // The pictures it holds now (none while they are set aside).
        virtual QList<Held> heldPictures() const = 0;
        // Lets go of them, keeping what it shows; takes them back.
        virtual void setPicturesAside() = 0;
        virtual void takePicturesBack() = 0;

    protected:
        Holder();
        Holder(const Holder &);
        Holder &operator=(const Holder &) { return *this; }
    };

    // While one lives, every holder's pictures are set aside; the reads of
    // pictures on their way that the holders withdraw (PictureDecoder) stop
    // soon after it is made (withdrawnReadsEnded).
    class SetAside
    {
    public:
        SetAside();
        ~SetAside();
        SetAside(const SetAside &) = delete;
        SetAside &operator=(const SetAside &) = delete;
    };

    // Whether pictures are set aside now.
    static bool areSetAside();
    // Waits at most timeout for the reads the holders withdrew to stop, and
    // so let go of their memory; true once they have. A read stops before
    // its next row, but a slow disk or a busy machine may hold it: the
    // window's thread waits in slices (ProgressWait::through).
    static bool withdrawnReadsEnded(std::chrono::milliseconds timeout);

    // The pictures held now of at least that many bytes, each once, the
    // largest first.
    static QList<Held> held(quint64 leastBytes = quint64(8) << 20);
    // A sentence naming the largest of them with the memory each takes,
    // for a message about memory; empty when none is held.
    static QString heldText();
    // What a picture is to the author: "the picture hall.jpg of \"Hall\"",
    // of the file at path and the panorama, map or item that shows it.
    static QString pictureOf(const QString &path, const QString &shownBy);
};
