// Takes every thread of Qt's global pool while it lives, as other work of
// the program may take them for a while: whatever waits for the pool (Qt's
// conversions and scaling of large pictures, the painting of large areas)
// waits meanwhile. It lets go after a minute at the latest, so that a test
// whose work waited for the pool ends, and says so (letGoLate()).
#pragma once

#include <QSemaphore>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class HeldQtPool
{
public:
    // Returns once every thread is taken.
    HeldQtPool();
    ~HeldQtPool();
    HeldQtPool(const HeldQtPool &) = delete;
    HeldQtPool &operator=(const HeldQtPool &) = delete;

    // Whether every thread of the pool was taken.
    bool holds() const { return m_holds; }
    // Lets go now.
    void letGo();
    // Whether it let go after the minute rather than when told.
    bool letGoLate() const { return m_late; }

private:
    int m_threads = 0;
    bool m_holds = false;
    QSemaphore m_taken;
    QSemaphore m_leave;
    std::mutex m_mutex;
    std::condition_variable m_told;
    bool m_letGo = false;
    std::atomic<bool> m_late{false};
    std::thread m_deadline;
};
