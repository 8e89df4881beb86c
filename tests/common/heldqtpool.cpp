/*
 * Fills Qt's global pool with tasks that block on a semaphore until a separate thread frees them,
 * either when letGo() is called or when the time limit passes. That thread alone releases the
 * tasks, so they are released exactly once.
 */
#include "heldqtpool.h"

#include "workwait.h"

#include <QThreadPool>

#include <chrono>

HeldQtPool::HeldQtPool()
{
    QThreadPool *const pool = QThreadPool::globalInstance();
    m_threads = pool->maxThreadCount();
    for (int i = 0; i < m_threads; ++i) {
        pool->start([this] {
            m_taken.release();
            m_leave.acquire();
        });
    }
    // Every task reports once it runs, so getting all the permits proves that no pool thread is
    // left over.
    m_holds = m_taken.tryAcquire(m_threads, workWaitMs);
    m_deadline = std::thread([this] {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_told.wait_for(lock, std::chrono::milliseconds(workWaitMs), [this] { return m_letGo; }))
            m_late = true;
        m_leave.release(m_threads);
    });
}

HeldQtPool::~HeldQtPool()
{
    letGo();
    m_deadline.join();
    // The tasks use this object's semaphores, so they should have finished before the members go.
    QThreadPool::globalInstance()->waitForDone(workWaitMs);
}

void HeldQtPool::letGo()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_letGo = true;
    }
    m_told.notify_all();
}
