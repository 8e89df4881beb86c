// Writes a file whole or not at all, and never through a link.
#pragma once

#include "document/filestamp.h"
#include "document/madestamp.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QImage;
class QIODevice;

// What a writer checks, or learns, as the new file takes the old one's place.
struct ReplacementChecks
{
    // Asked once the new file is whole on disk, just before it takes the
    // target's place: false keeps whatever stands at the name, and the
    // write fails with the reason given. (The name may still change
    // between this check and the rename, a few system calls later.)
    std::function<bool(QString *reason)> beforeReplacing;
    // Set to the new file's stamp, from its own handle.
    FileStamp *written = nullptr;
    // Told the new file's stamp once it is whole, before the check and the
    // rename: a writer that must know the file it made, should the process
    // end before the rename returns, notes it here.
    std::function<void(const FileStamp &made)> whole;
    // Told the new file as it stands once it took the target's name (the
    // rename moves on the time of its last change), unless another took the
    // name at once: a writer that removes the file later only while it is
    // still as made notes it here.
    std::function<void(const MadeStamp &placed)> placed;
};

// The content goes to a new file beside the target, which takes the target's
// place only once everything was written; on any failure the old file stays
// as it was. writeContent returns false to give up (for instance when its XML
// writer reports an error). A symbolic link at path is replaced by the file,
// never written through, and an existing file keeps its owner and group
// (where the system lets the writer give them) and its permissions, the new
// content readable by no one the old file kept out; a file that may not be
// written is not replaced. Missing parent folders are
// created. With insideFolder, the file's folder must really lie inside it (see
// madeFolderInside). On failure the result is false and errorText, when
// given, says why.
bool writeFileAtomically(const QString &path,
                         const std::function<bool(QIODevice &)> &writeContent,
                         QString *errorText = nullptr, const QString &insideFolder = QString(),
                         const ReplacementChecks &checks = ReplacementChecks());

bool writeFileAtomically(const QString &path, const QByteArray &content,
                         QString *errorText = nullptr, const QString &insideFolder = QString());

// The picture in the format its file name's suffix names (PNG for a suffix
// no writer knows), written as above.
bool writePictureAtomically(const QString &path, const QImage &image,
                            QString *errorText = nullptr, const QString &insideFolder = QString());

// The absolute path of folder (absolute, or relative to root), made where it
// is missing one level at a time, and only where its real place, links
// resolved, lies inside root's (root itself is never made): a level that is
// a link out of root, or no folder, is refused and nothing is made below it.
// Empty, with errorText, when root is missing or no folder, folder lies
// elsewhere, or a level cannot be made.
QString madeFolderInside(const QString &root, const QString &folder, QString *errorText = nullptr);

// Removes from folder the new files of writes that processes which have
// ended never finished (each under a name no one else gives). A write still
// going on, in this process or another, is left alone. writeFileAtomically
// does so itself the first time it writes into a folder.
void removeUnfinishedWrites(const QString &folder);
// Whether name is that of the new file of a write that a process which has
// ended never finished.
bool isUnfinishedWrite(const QString &name);

// For tests, which play another program at work on the file just then:
// called with the target's path once the new file is whole (before the
// check), and again once it took the target's place. Null for none.
enum class ReplacementMoment { Written, Replaced };
void setReplacementObserver(std::function<void(const QString &path, ReplacementMoment moment)> observer);

// Why writeFileAtomically could not put a new file at path now, as far as can
// be seen beforehand: its folder is not there or may not be written (a
// read-only medium, another user's folder), or the file may not be. In the
// system's words ("Read-only file system", "Permission denied"); empty when
// nothing stands in the way.
QString replacementRefusal(const QString &path);
