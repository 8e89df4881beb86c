// Files named as pictures that no part of the program may open: made for a
// test, with what a message about each must say.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <thread>

namespace BadPictures {

enum Kind { Missing, Pipe, Folder, Unreadable, NotAPicture, TooLarge };

// The size the too large picture's header gives: 65500 x 32750 pixels take
// about 8 GB decoded, far over the 2048 MB the program allows.
inline QSize tooLargeSize() { return QSize(65500, 32750); }

// Adds the column "kind" (an int) and a row for each kind to the running
// test's data table.
void addRows();

// Makes at path the kind of file: nothing (missing), a pipe, a folder, a
// picture that cannot be read, a text file, or a JPEG whose header gives
// tooLargeSize() over a few pixels. Returns false when it could not be made.
bool make(int kind, const QString &path);

// The words a message about such a picture at path holds: its name in the
// system's form, and for the too large one its size and the limit.
QStringList expectedWords(int kind, const QString &path);

// Sets the reader's limit the program sets at start-up (2048 MB) for the
// life of the object.
class ProgramDecodeLimit
{
public:
    ProgramDecodeLimit();
    ~ProgramDecodeLimit();

private:
    int m_saved;
};

// While it lives, file permissions stop this thread's reads even when it
// runs as root: the capabilities that override them are lowered, as they
// are for an ordinary user. Made for a test row of an unreadable picture.
class PermissionsHonoured
{
public:
    explicit PermissionsHonoured(bool on = true);
    ~PermissionsHonoured();
    PermissionsHonoured(const PermissionsHonoured &) = delete;
    PermissionsHonoured &operator=(const PermissionsHonoured &) = delete;

private:
    bool m_lowered = false;
};

// Watches a pipe while it lives (anything else is not watched): whatever opens it to read would wait for
// a writer for ever; this opens the other end at once and closes it, so
// that the reader meets the end of the pipe and a test that opened it fails
// rather than hangs.
class PipeWatch
{
public:
    explicit PipeWatch(const QString &path);
    ~PipeWatch();
    PipeWatch(const PipeWatch &) = delete;
    PipeWatch &operator=(const PipeWatch &) = delete;

    // Whether something had the pipe open to read (so far).
    bool wasOpened() const { return m_opened; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_opened{false};
    std::thread m_watcher;
};

} // namespace BadPictures
