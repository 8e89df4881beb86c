/*
 * Slows down file access below one folder by defining open, open64 and write for the whole
 * executable. Each of them works out a delay from the path, sleeps, and then calls the next
 * definition of the same name. A SlowDisk sets the folder and delays in one shared Disk and clears
 * the folder when it goes, so only one should live at a time.
 */
#include "slowdisk.h"

#include <QFile>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct Disk
{
    // Guards folder and the two delays; waiting is atomic and is read without it.
    std::mutex mutex;
    std::string folder; // with a trailing slash; empty while no SlowDisk lives
    int openMs = 0;
    int writeMs = 0;
    std::atomic<int> waiting{0};
};

// Built at first use, so that a file opened during static initialisation already finds it.
Disk &disk()
{
    static Disk instance;
    return instance;
}

template<typename Function>
Function systemCall(const char *name)
{
    // RTLD_NEXT skips the definitions here; a plain call by name would come back to them without
    // end.
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// How long a call on the path waits: 0 outside the folder.
int waitFor(const char *path, bool writing)
{
    Disk &d = disk();
    const std::lock_guard<std::mutex> lock(d.mutex);
    // Paths are compared as text: with the folder "/tmp/a/", "/tmp/a/x" waits, while "/tmp/ab/x"
    // and a relative path do not.
    if (d.folder.empty() || !path || std::strncmp(path, d.folder.c_str(), d.folder.size()) != 0)
        return 0;
    return writing ? d.writeMs : d.openMs;
}

void wait(int ms)
{
    if (ms <= 0)
        return;
    Disk &d = disk();
    ++d.waiting;
    // Sleeps without the mutex, so other threads' calls are not held up.
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    --d.waiting;
}

int waitForHandle(int handle)
{
    {
        // The lock must end with this block, as waitFor() takes the same mutex again.
        Disk &d = disk();
        const std::lock_guard<std::mutex> lock(d.mutex);
        if (d.folder.empty())
            return 0;
    }
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", handle);
    char path[PATH_MAX];
    // readlink writes no terminating zero, so one byte is kept free for it.
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    if (length <= 0)
        return 0;
    path[length] = '\0';
    return waitFor(path, true);
}

mode_t modeOf(int flags, va_list arguments)
{
    return (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(arguments, int)) : 0;
}

} // namespace

extern "C" int open(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    // The wait comes first: until it is over, the file is neither created nor truncated.
    wait(waitFor(path, false));
    static const auto call = systemCall<int (*)(const char *, int, ...)>("open");
    return call(path, flags, mode);
}

extern "C" int open64(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    wait(waitFor(path, false));
    static const auto call = systemCall<int (*)(const char *, int, ...)>("open64");
    return call(path, flags, mode);
}

extern "C" ssize_t write(int handle, const void *data, size_t size)
{
    wait(waitForHandle(handle));
    static const auto call = systemCall<ssize_t (*)(int, const void *, size_t)>("write");
    return call(handle, data, size);
}

namespace TestSupport {

SlowDisk::SlowDisk(const QString &folder, int openMs, int writeMs)
{
    Disk &d = disk();
    const std::lock_guard<std::mutex> lock(d.mutex);
    // The folder is given without a trailing slash, as one is added here.
    d.folder = QFile::encodeName(folder).toStdString() + '/';
    d.openMs = openMs;
    d.writeMs = writeMs;
}

SlowDisk::~SlowDisk()
{
    Disk &d = disk();
    const std::lock_guard<std::mutex> lock(d.mutex);
    d.folder.clear();
}

int SlowDisk::waiting()
{
    return disk().waiting;
}

} // namespace TestSupport
