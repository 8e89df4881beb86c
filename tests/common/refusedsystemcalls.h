// The system as some file systems show it to a program (FAT, network and
// phone mounts: no permissions, no owners, no exchange of two names), and a
// process stopped at a chosen rename, as a kill or a crash stops it. The
// calls are taken over in a test executable that uses this; while nothing is
// asked of them they are the system's own.
#pragma once

namespace TestSupport {

class RefusedSystemCalls
{
public:
    enum Call {
        ChangeMode = 1,    // fchmod fails with ENOSYS
        ChangeOwner = 2,   // fchown fails with ENOSYS
        ExchangeNames = 4, // renameat2 with RENAME_EXCHANGE fails with EINVAL
    };

    // Refuses the calls for as long as this lives.
    explicit RefusedSystemCalls(int calls);
    ~RefusedSystemCalls();
    RefusedSystemCalls(const RefusedSystemCalls &) = delete;
    RefusedSystemCalls &operator=(const RefusedSystemCalls &) = delete;

    // Kills this process (SIGKILL) as it is about to make the count'th
    // rename (rename or renameat2, a refused one not counted) from now on.
    static void killAtRename(int count);
};

} // namespace TestSupport
