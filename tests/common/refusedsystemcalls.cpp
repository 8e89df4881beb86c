#include "refusedsystemcalls.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <ftw.h>
#include <functional>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

std::atomic<int> refused{0};
std::atomic<int> renamesBeforeKill{0};
// The start of the last part of the names at which a folder renamed arrives
// empty.
std::mutex emptiedNameLock;
std::string emptiedName;
// The same, for a folder that is taken away as it arrives, and for one
// watched as it arrives.
std::string movedAwayName;
std::string watchedName;
std::function<void()> watchRenamed;

template<typename Function>
Function systemCall(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

int refusal(int call, int error)
{
    if (!(refused.load() & call))
        return 0;
    errno = error;
    return -1;
}

void renaming()
{
    if (renamesBeforeKill.load() > 0 && --renamesBeforeKill == 0)
        ::raise(SIGKILL);
}

int removeBelow(const char *path, const struct stat *, int, struct FTW *walk)
{
    if (walk->level > 0)
        ::remove(path);
    return 0;
}

bool lastPartBegins(const char *path, const std::string &name)
{
    const char *slash = std::strrchr(path, '/');
    return !name.empty() && std::strncmp(slash ? slash + 1 : path, name.c_str(), name.size()) == 0;
}

// Once the rename to path succeeded: empties the folder that arrived there
// (a folder, not a link to one) where what it held is to be lost, or takes
// it away. A relative path is taken from the current folder, as the program
// gives it.
void renamedTo(int folder, const char *path)
{
    bool emptying = (refused.load() & TestSupport::RefusedSystemCalls::FolderContent) != 0;
    bool takingAway = false;
    std::function<void()> watch;
    {
        const std::lock_guard<std::mutex> locked(emptiedNameLock);
        emptying = emptying || lastPartBegins(path, emptiedName);
        takingAway = lastPartBegins(path, movedAwayName);
        if (lastPartBegins(path, watchedName))
            watch = watchRenamed;
    }
    struct stat status = {};
    if (watch && ::fstatat(folder, path, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode))
        watch();
    if ((!emptying && !takingAway) || ::fstatat(folder, path, &status, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISDIR(status.st_mode))
        return;
    if (takingAway) {
        // Not taken over here: it is not counted as the program's rename.
        ::renameat(folder, path, folder, (std::string(path) + ".away").c_str());
        return;
    }
    ::nftw(path, removeBelow, 16, FTW_DEPTH | FTW_PHYS);
}

} // namespace

namespace TestSupport {

RefusedSystemCalls::RefusedSystemCalls(int calls)
{
    refused = calls;
}

RefusedSystemCalls::~RefusedSystemCalls()
{
    refused = 0;
    const std::lock_guard<std::mutex> locked(emptiedNameLock);
    emptiedName.clear();
    movedAwayName.clear();
    watchedName.clear();
    watchRenamed = nullptr;
}

void RefusedSystemCalls::emptyFoldersRenamedTo(const QByteArray &name)
{
    const std::lock_guard<std::mutex> locked(emptiedNameLock);
    emptiedName = name.toStdString();
}

void RefusedSystemCalls::moveAwayFoldersRenamedTo(const QByteArray &name)
{
    const std::lock_guard<std::mutex> locked(emptiedNameLock);
    movedAwayName = name.toStdString();
}

void RefusedSystemCalls::watchFoldersRenamedTo(const QByteArray &name, std::function<void()> watch)
{
    const std::lock_guard<std::mutex> locked(emptiedNameLock);
    watchedName = name.toStdString();
    watchRenamed = std::move(watch);
}

void RefusedSystemCalls::killAtRename(int count)
{
    renamesBeforeKill = count;
}

} // namespace TestSupport

// Taken over for every caller in the executable: the program's code and Qt's.
extern "C" int fchmod(int handle, mode_t mode) __THROW
{
    if (refusal(TestSupport::RefusedSystemCalls::ChangeMode, ENOSYS) != 0)
        return -1;
    static const auto call = systemCall<int (*)(int, mode_t)>("fchmod");
    return call(handle, mode);
}

extern "C" int fchown(int handle, uid_t owner, gid_t group) __THROW
{
    if (refusal(TestSupport::RefusedSystemCalls::ChangeOwner, ENOSYS) != 0)
        return -1;
    static const auto call = systemCall<int (*)(int, uid_t, gid_t)>("fchown");
    return call(handle, owner, group);
}

extern "C" int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned int flags) __THROW
{
    // A refused call renames nothing: it is not counted.
    if ((flags & RENAME_EXCHANGE) && refusal(TestSupport::RefusedSystemCalls::ExchangeNames, EINVAL) != 0)
        return -1;
    renaming();
    static const auto call = systemCall<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2");
    const int result = call(fromFolder, from, toFolder, to, flags);
    if (result == 0)
        renamedTo(toFolder, to);
    return result;
}

extern "C" int rename(const char *from, const char *to) __THROW
{
    renaming();
    static const auto call = systemCall<int (*)(const char *, const char *)>("rename");
    const int result = call(from, to);
    if (result == 0)
        renamedTo(AT_FDCWD, to);
    return result;
}

// Both names of the call, whichever the caller's headers give.
template<typename Status>
int fileSystemStatus(const char *name, const char *path, Status *status)
{
    static const auto call = systemCall<int (*)(const char *, Status *)>(name);
    const int result = call(path, status);
    if (result == 0 && (refused.load() & TestSupport::RefusedSystemCalls::FileSystemSize)) {
        status->f_blocks = 0;
        status->f_bfree = 0;
        status->f_bavail = 0;
    }
    return result;
}

extern "C" int statvfs(const char *path, struct statvfs *status) __THROW
{
    return fileSystemStatus("statvfs", path, status);
}

extern "C" int statvfs64(const char *path, struct statvfs64 *status) __THROW
{
    return fileSystemStatus("statvfs64", path, status);
}
