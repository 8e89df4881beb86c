/*
 * Makes file permissions count for a test run as root, and releases readers that wait on a named
 * pipe. Both classes work for as long as their object lives. Capabilities belong to a thread, so
 * PermissionsHonoured has to be destroyed on the thread that created it.
 */
#include "unopenablefiles.h"

#include <QFile>

#include <chrono>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace TestSupport {

namespace {

constexpr quint32 overridingPermissions = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// Changes the effective set and leaves the permitted one alone, which is what allows the bits to
// be raised again. Both bits lie below 32, so data[0] holds them.
bool setEffective(bool withOverride)
{
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    if (withOverride)
        data[0].effective |= overridingPermissions & data[0].permitted;
    else
        data[0].effective &= ~overridingPermissions;
    return syscall(SYS_capset, &header, data) == 0;
}

} // namespace

PermissionsHonoured::PermissionsHonoured(bool on)
{
    // Success is also reported when there is nothing to lower; m_lowered alone decides whether the
    // destructor raises anything.
    if (!on || geteuid() != 0) {
        m_set = true;
        return;
    }
    m_lowered = setEffective(false);
    m_set = m_lowered;
}

PermissionsHonoured::~PermissionsHonoured()
{
    if (m_lowered)
        setEffective(true);
}

PipeEnd::PipeEnd(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    m_watcher = std::thread([this, name] {
        while (!m_stop) {
            // Opening the writing end without waiting succeeds only while a
            // reader waits; closing it gives that reader the pipe's end.
            // Anything but a pipe is left alone.
            struct stat status = {};
            if (::stat(name.constData(), &status) == 0 && S_ISFIFO(status.st_mode)) {
                // O_CLOEXEC keeps a child process from inheriting this end, which would hold the
                // pipe open and leave the reader waiting.
                const int end = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (end >= 0) {
                    struct stat opened = {};
                    // Checked again on the open descriptor, as the path may have changed since
                    // stat().
                    if (::fstat(end, &opened) == 0 && S_ISFIFO(opened.st_mode))
                        m_opened = true;
                    ::close(end);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
}

PipeEnd::~PipeEnd()
{
    m_stop = true;
    // Waits for the thread, up to one sleep of 20 ms, because it uses this object's members.
    m_watcher.join();
}

} // namespace TestSupport
