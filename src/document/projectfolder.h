// The folder of one project and the copying of picked media files into it.
//
// A project folder holds the project file and the sub-folders "pano", "map"
// and "resource" with "audio", "video" and "image" inside. Imports copy a
// file into one of them: an equal file already there (by MD5) is reused, a
// different file of the same name gets the first free numbered name
// (photo_1.jpg, scene_1.final.png, notes_1).
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

class ProjectFolder
{
public:
    explicit ProjectFolder(const QString &path);

    QString path() const { return m_path; }

    // Into "resource/image", "resource/video" and "resource/audio". The result
    // is the copy's path relative to the project folder, numbered or not,
    // with native separators; empty when nothing was imported, and then
    // error, when given, says why. A picture imported whose data ends early
    // is named to the author (CutShortNotice).
    QString importImageFile(const QString &source, QString *error = nullptr) const;
    QString importVideoFile(const QString &source, QString *error = nullptr) const;
    QString importSoundFile(const QString &source, QString *error = nullptr) const;

    // Into "map" and "pano", under the given name (made safe as a file name)
    // or the source's own name when it is empty. The result is the copy's
    // absolute path with native separators; empty when nothing was imported.
    QString importMapImage(const QString &source, const QString &name = QString(), QString *error = nullptr) const;
    QString importPanoImage(const QString &source, const QString &name = QString(), QString *error = nullptr) const;

    // The absolute path of a folder inside the project folder, made when it
    // is missing; empty when there is no project folder, or the folder cannot
    // be made or leads out of the project folder (madeFolderInside), and
    // then error, when given, says why.
    QString madeFolder(const QString &relative, QString *error = nullptr) const;

    // Tells the author, in a warning over parent, that the files could not
    // be copied into this folder and why (an import's error); where the
    // folder cannot be written at all (a read-only medium), also how to go
    // on. Nothing is told for a document without a folder.
    void tellNotImported(QWidget *parent, const QStringList &files, const QString &error) const;

private:
    QString importResource(const QString &source, const QString &kind, QString *error) const;
    QString importInto(const QString &folder, const QString &source, const QString &name, QString *error) const;

    QString m_path;
};

// The sub-folders that createProjectFolders makes at the top of a project
// folder: "pano", "map" and "resource".
QStringList projectSubFolders();

// The first free folder "Project1", "Project2", ... inside parent.
QString nextProjectFolder(const QString &parent);

// Creates the folder (with missing parents) and its sub-folders; false when
// any of them cannot be made, a sub-folder existing already among them.
// On success the folder becomes the current directory and the active
// project folder.
bool createProjectFolders(const QString &folder);

// The MD5 of the file's bytes as 32 lower-case hex digits, read in pieces;
// empty when the file cannot be read or is no regular file (a pipe, say).
QString fileMd5(const QString &path);

// Copies source to target. When target exists: with overwrite it is replaced;
// with rename an equal file under target or one of its numbered names is
// reused, else the copy takes the first free numbered name, and target is
// changed to the file that holds the content; with neither the result is
// false. True when target names a file with the source's content. When a
// copy was tried and failed, error (if given) says why. A source that is no
// regular file (a pipe, a device) is never opened: the result is false. A
// copy made for the project whose folder is project, when given, is noted
// as made for it (MadeOnDisk).
bool copyProjectFile(const QString &source, QString &target, bool rename, bool overwrite,
                     QString *error = nullptr, const QString &project = QString());

// Whether a clean relative path ("/" between its parts), counted from a
// folder, leads out of it: "..", a path beginning "../", or an absolute one.
bool leadsOutOfFolder(const QString &relative);

// The name the numbered copies of a file take: photo.jpg -> photo_N.jpg,
// scene.final.png -> scene_N.final.png, notes -> notes_N. A name that would
// not fit LongestFileName bytes with its number and reservedBytes (what the
// caller adds) is cut first at a whole character, as sanitizedFileName cuts.
QString numberedName(const QString &fileName, int number, int reservedBytes = 0);

// The folder of the active project, used by the import functions below that
// name no folder. Set when a project window becomes active and by
// createProjectFolders; empty when no project is open.
void setActiveProjectFolder(const QString &folder);
QString activeProjectFolder();

// The same imports into the active project folder; empty text when there is
// none.
QString importImageFile(const QString &source);
QString importVideoFile(const QString &source);
QString importSoundFile(const QString &source);
QString importMapImage(const QString &source, const QString &name = QString());
QString importPanoImage(const QString &source, const QString &name = QString());
