// Files that a test makes impossible to read as an author's system would:
// one whose permissions forbid reading (also when the tests run as root),
// and a pipe, which a reader would wait on for ever.
#pragma once

#include <QString>

#include <atomic>
#include <thread>

namespace TestSupport {

// While it lives, file permissions stop the reads of this thread, and of the
// threads it starts meanwhile, as they stop an ordinary user's: as root the
// capabilities that pass over them are lowered. isSet() is false when the
// system did not allow that. Made with on false it changes nothing, for the
// rows of a table that need no such file.
class PermissionsHonoured
{
public:
    explicit PermissionsHonoured(bool on = true);
    ~PermissionsHonoured();
    PermissionsHonoured(const PermissionsHonoured &) = delete;
    PermissionsHonoured &operator=(const PermissionsHonoured &) = delete;

    bool isSet() const { return m_set; }

private:
    bool m_set = false;
    bool m_lowered = false;
};

// While it lives, whatever opens the pipe at path to read it finds its end
// at once rather than waiting for a writer for ever: a test of something
// that should never have opened it fails instead of hanging.
class PipeEnd
{
public:
    explicit PipeEnd(const QString &path);
    ~PipeEnd();
    PipeEnd(const PipeEnd &) = delete;
    PipeEnd &operator=(const PipeEnd &) = delete;

    // Whether something opened the pipe to read it.
    bool wasOpened() const { return m_opened; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_opened{false};
    std::thread m_watcher;
};

} // namespace TestSupport
