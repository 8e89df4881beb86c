// The system as some file systems show it to a program (FAT, network and
// phone mounts: no permissions, no owners, no exchange of two names, a
// folder that loses what it holds as it is renamed, no size), and a process stopped
// at a chosen rename, as a kill or a crash stops it. The calls are taken
// over in a test executable that uses this; while nothing is asked of them
// they are the system's own.
#pragma once

#include <QByteArray>

#include <functional>

namespace TestSupport {

class RefusedSystemCalls
{
public:
    enum Call {
        ChangeMode = 1,    // fchmod fails with ENOSYS
        ChangeOwner = 2,   // fchown fails with ENOSYS
        ExchangeNames = 4, // renameat2 with RENAME_EXCHANGE fails with EINVAL
        // A folder renamed (rename, renameat2) arrives at its new name empty,
        // and the call succeeds: what it held is lost, as the FAT driver
        // through FUSE loses it. Of two names exchanged, the folder that
        // takes the second name arrives empty.
        FolderContent = 8,
        // statvfs gives a file system of no blocks at all, none free, as the
        // FAT driver through FUSE gives a small image.
        FileSystemSize = 16,
    };

    // Refuses the calls for as long as this lives.
    explicit RefusedSystemCalls(int calls);
    ~RefusedSystemCalls();
    RefusedSystemCalls(const RefusedSystemCalls &) = delete;
    RefusedSystemCalls &operator=(const RefusedSystemCalls &) = delete;

    // Kills this process (SIGKILL) as it is about to make the count'th
    // rename (rename or renameat2, a refused one not counted) from now on.
    static void killAtRename(int count);
    // While this lives, a folder renamed to a name whose last part begins
    // with name ("Html5") arrives there empty, as with FolderContent
    // refused.
    void emptyFoldersRenamedTo(const QByteArray &name);
    // While this lives, a folder renamed to a name whose last part begins
    // with name is at once renamed on, to that name followed by ".away", as
    // another program that takes it as it comes.
    void moveAwayFoldersRenamedTo(const QByteArray &name);
    // While this lives, watch runs, on the thread that renames, once a folder
    // was renamed to a name whose last part begins with name.
    void watchFoldersRenamedTo(const QByteArray &name, std::function<void()> watch);
};

} // namespace TestSupport
