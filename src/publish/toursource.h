// A file that a published tour takes a copy of, or makes its pictures from:
// one of the author's (a picture, a sound, a video, a Flash movie) or one of
// the player's files that come with the program.
//
// The file is looked at before anything opens it, so that a pipe or a device
// is never opened (it would hold the run for ever); it is opened once, and
// what the tour gets is what was read then, so that a file removed or
// changed during the run never leaves the tour naming a file it does not
// hold; and it must be what it is named as, judged by what was opened and
// never by the name, so that no other file of the author's rides along into
// a tour: a picture must decode as one of the formats the program reads, a
// sound, video or movie must begin as a file of a kind the program's file
// dialogs offer for its kind.
//
// Reading a picture may find memory short: std::bad_alloc is thrown then
// (see PublishJobs), never a picture called unreadable for it.
//
// A picture goes into a tour as its file only where every viewer of the
// tours shows the file as the author sees it in the editor: a format they all
// load, neither turned by an orientation tag nor in colours other than sRGB.
// Any other picture goes in as it is shown (PictureFile), written in a
// format they load, and its name in the tour says that format.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class TourSource
{
public:
    enum Kind { Picture, Sound, Video, Movie, PlayerFile };
    // What a tour shows a picture as: an item's picture (a button's, a
    // plan's, a thumbnail) or a panorama's.
    enum PictureUse { ItemPicture, PanoramaPicture };

    // Looks at the file at path (absolute) and opens it. A picture is
    // decoded from what was opened; any file is read again, through what
    // was opened, only when its bytes are asked for or it is copied.
    TourSource(const QString &path, Kind kind);
    ~TourSource();

    TourSource(const TourSource &) = delete;
    TourSource &operator=(const TourSource &) = delete;

    QString path() const { return m_path; }
    Kind kind() const { return m_kind; }
    // Whether the tour may take the file; if not, either it is not there
    // (isMissing) or problem() says why it cannot be taken.
    bool isUsable() const { return m_problem.isEmpty() && !m_missing; }
    bool isMissing() const { return m_missing; }
    QString problem() const { return m_problem; }
    // The path without links, as it was when opened: where the file really
    // lies.
    QString canonicalPath() const { return m_canonicalPath; }

    // A picture's decoded pixels.
    const QImage &picture() const { return m_picture; }
    // Whether the picture's data ends early (see PictureEnd): it is usable,
    // but what its file lacks is made up.
    bool isCutShort() const { return m_cutShort; }
    QImage takePicture() { return std::move(m_picture); }
    // Whether a tour may take the picture's file as it is (see above).
    bool isShownAsStored() const { return m_shownAsStored; }
    // Writes to target what a tour takes of the picture, as copyTo() does:
    // the file as it is where the tour may take it so, else the picture as
    // it is shown, in tourFormat(). Before takePicture() only.
    bool writeTourPicture(const QString &target, PictureUse use, QString *error);
    // The bytes of the same; null, with the source no longer usable, when
    // they could not be read or made.
    QByteArray tourPictureBytes(PictureUse use);
    // The file's bytes, read through what was opened (so the file that was
    // looked at, whatever became of its path since), once; null, with the
    // source no longer usable, when they could not be read or no longer
    // begin as they did when looked at.
    QByteArray readBytes();

    // Writes the file to target through what was opened, whole or not at
    // all, once; false with error when it could not: the source's problem
    // when it could not be read or no longer begins as it did when looked
    // at (it is no longer usable then), else the target's (the run's
    // failure).
    bool copyTo(const QString &target, QString *error);

    // The problem of a file that could not be read, for the system's reason.
    static QString unreadable(const QString &reason);
    // The problem of a file whose first bytes are no longer those that were
    // looked at when it is copied or read.
    static QString changed();
    // Why a run cannot publish the panorama of that name: its picture at
    // path took more memory than there was, even read alone; with the
    // memory it takes read, and the large pictures the program holds
    // meanwhile (HeldPictures), which may be what took the room. On the
    // window's thread.
    static QString tooLargeForMemory(const QString &panorama, const QString &path);

    // The extensions the file dialogs offer for the kind's files, in lower
    // case, which name the kinds of content taken (see MediaContent); none
    // for pictures (see PictureFile::formats).
    static QStringList suffixes(Kind kind);
    // Whether publishing may open the file at path: a regular file, or a
    // link to one. A pipe, a device or a folder is never opened.
    static bool isRegularFile(const QString &path);
    // The size a picture's header gives, as the picture is shown, without
    // opening anything but a regular file; invalid when there is none or
    // the picture is one no run takes.
    static QSize pictureSize(const QString &path);

    // Whether every viewer of the tours loads pictures of that format (by
    // QImageReader's names): JPEG, PNG and GIF.
    static bool isTourFormat(const QByteArray &format);
    // The format in which a tour takes a picture of that content that it
    // cannot take as its file: its own where the viewers load it (GIF
    // aside, which nothing here writes), else PNG, or JPEG for a panorama.
    static QByteArray tourFormat(const QByteArray &format, PictureUse use);
    // The file name under which a tour holds the picture at path: its own
    // where its content is of a format the viewers load (or is no picture
    // at all), else with the suffix of its tourFormat() (hall.tif gives
    // hall.png, or hall.jpg for a panorama). From the header alone.
    static QString tourFileName(const QString &path, PictureUse use);

private:
    bool fail(const QString &problem);
    bool decodePicture(const QByteArray &format);
    bool checkMediaContent();

    const QString m_path;
    const Kind m_kind;
    bool m_missing = false;
    QString m_problem;
    QString m_canonicalPath;
    std::unique_ptr<QFile> m_file;
    // The first bytes of what was opened, as they were looked at (none for
    // a player file).
    QByteArray m_head;
    QImage m_picture;
    bool m_cutShort = false;
    QByteArray m_pictureFormat;
    bool m_shownAsStored = false;
};

// What a run could not take of the files the project names, and what it
// took from outside the project folder, for the message that ends the run.
class TourSourceNotes
{
public:
    // Files in the program's Resources folder are the program's own, never
    // called outside.
    void setFolders(const QString &projectFolder, const QString &resourcesFolder);
    void clear();

    // Notes what became of the source: missing, not usable (with its
    // problem), or taken from outside the project folder.
    void note(const TourSource &source);
    void noteMissing(const QString &path);
    void noteUnusable(const QString &path, const QString &problem);
    void noteTaken(const QString &canonicalPath);
    // A picture taken whose data ends early.
    void noteCutShort(const QString &path);

    // Native paths, each once, in the order met.
    QStringList missing() const { return m_missing; }
    // "<path>: <why>", likewise.
    QStringList unusable() const { return m_unusable; }
    QStringList takenFromOutside() const { return m_outside; }
    // "<path>: <why>" of each picture taken whose data ends early.
    QStringList cutShort() const { return m_cutShort; }

private:
    QString m_projectFolder;
    QString m_resourcesFolder;
    QStringList m_missing;
    QStringList m_unusable;
    QStringList m_outside;
    QStringList m_cutShort;
};
