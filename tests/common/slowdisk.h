// A disk that answers slowly, as a network share or a cheap stick does:
// while a SlowDisk lives, opening a file below its folder, and writing into
// one, first waits the time given. The calls are taken over in a test
// executable that uses this; otherwise they are the system's own.
#pragma once

#include <QString>

namespace TestSupport {

class SlowDisk
{
public:
    SlowDisk(const QString &folder, int openMs, int writeMs);
    ~SlowDisk();
    SlowDisk(const SlowDisk &) = delete;
    SlowDisk &operator=(const SlowDisk &) = delete;

    // How many calls wait now.
    static int waiting();
};

} // namespace TestSupport
