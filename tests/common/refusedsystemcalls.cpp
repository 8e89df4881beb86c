#include "refusedsystemcalls.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<int> refused{0};
std::atomic<int> renamesBeforeKill{0};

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

} // namespace

namespace TestSupport {

RefusedSystemCalls::RefusedSystemCalls(int calls)
{
    refused = calls;
}

RefusedSystemCalls::~RefusedSystemCalls()
{
    refused = 0;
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
    return call(fromFolder, from, toFolder, to, flags);
}

extern "C" int rename(const char *from, const char *to) __THROW
{
    renaming();
    static const auto call = systemCall<int (*)(const char *, const char *)>("rename");
    return call(from, to);
}
