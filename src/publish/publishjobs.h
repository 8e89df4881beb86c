// Runs the heavy steps of a publish, one a panorama, on worker threads: in
// the order they were added, as many at a time as the cores allow and as
// their memory fits the budget, so that a tour of many large pictures never
// holds more of them at once than that. The caller takes the results in
// order (waitFor); jobs run at most twice the thread count ahead of it, so
// that what the finished ones keep stays bounded too.
//
// A job that runs out of memory throws std::bad_alloc. Beside others, it
// may only have met the memory they held: it runs again once they have
// ended, alone, and from then on fewer jobs run at once. One that runs out
// of memory alone has no result: ranOutOfMemory() tells the caller. A worker
// thread the system refuses means fewer workers; with none at all, the
// caller's wait runs the jobs itself.
#pragma once

#include "document/memoryshortage.h"
#include "publish/workerthreads.h"

#include <QThread>
#include <QtGlobal>

#include <algorithm>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <new>
#include <vector>

class PublishJobs
{
public:
    // threads: at most that many jobs at once (0: one a core); budget: the
    // bytes the jobs running at once may estimate together. A job larger
    // than the budget still runs, alone.
    explicit PublishJobs(int threads = 0, qint64 budget = memoryBudget());
    // Starts no further job and waits for those running.
    ~PublishJobs();

    PublishJobs(const PublishJobs &) = delete;
    PublishJobs &operator=(const PublishJobs &) = delete;

    static constexpr qint64 defaultBudget = qint64(1024) * 1024 * 1024;
    // The default budget, or half the memory the process may still take
    // where that is less: what its address-space limit leaves it (ulimit -v,
    // a container's limit) and what the system has available.
    static qint64 memoryBudget();

    // Adds a job with the bytes it is expected to hold at its peak; gives
    // its number, from 0. A job may run twice (see above): it starts each
    // run afresh.
    int add(qint64 bytes, std::function<void()> job);
    // Waits until job number index has run; jobs after it may then start.
    void waitFor(int index);
    // The same for at most timeout; true once the job has run or never will.
    bool waitFor(int index, std::chrono::milliseconds timeout);
    // Jobs not started yet never start; those running finish.
    void stop();
    // Stops, and waits at most timeout for the jobs running and then their
    // threads to end; true once all have. The window's thread waits so, in
    // slices, rather than join the threads as the destructor does.
    bool end(std::chrono::milliseconds timeout);
    // Whether job number index, once run, ran out of memory even alone.
    // From then on no job starts: the run cannot have its results.
    bool ranOutOfMemory(int index) const;

    // How many jobs of that many bytes run at once: what each may give
    // threads of its own to without crowding the others out.
    int jobsAtOnce(qint64 bytes) const;
    int threadCount() const { return m_threads; }

    // Whether the calling thread runs a job while other jobs may run beside
    // it: memory it failed to get may then have been theirs for the moment
    // only, and the job should throw std::bad_alloc to run again alone.
    static bool sharesMemory() { return s_sharesMemory; }

private:
    enum class State { Waiting, Running, Done };

    void work();
    // With the mutex held: the job to start next, or -1; *alone when it
    // must run with no other beside it.
    int nextToStart(bool *alone) const;
    // With the mutex held: runs the job, unlocking while it runs.
    void run(std::unique_lock<std::mutex> &lock, int index, bool alone);
    // With the mutex held: the caller now waits for job index; whether it has
    // run or never will.
    void take(int index);
    bool hasRun(int index) const;

    struct Job
    {
        qint64 bytes;
        std::function<void()> run;
        State state = State::Waiting;
        bool retry = false;
        bool outOfMemory = false;
        // The most jobs that ran at once while it ran.
        int atOnce = 0;
    };

    // Kept while the workers run (see MemoryShortage::Reserve).
    MemoryShortage::Reserve m_reserve;
    const int m_threads;
    const qint64 m_budget;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Job> m_jobs;
    std::vector<WorkerThreads::Thread> m_workers;
    int m_next = 0;
    // Jobs to run again, alone.
    int m_retries = 0;
    // A job runs alone: no other starts.
    bool m_alone = false;
    // How many jobs may run at once; fewer once one ran out of memory.
    int m_atOnce;
    // The job the caller waits for or last waited for.
    int m_taken = 0;
    int m_running = 0;
    qint64 m_runningBytes = 0;
    bool m_stopped = false;

    static inline thread_local bool s_sharesMemory = false;
};

inline PublishJobs::PublishJobs(int threads, qint64 budget)
    : m_threads(threads > 0 ? threads : std::max(1, QThread::idealThreadCount()))
    , m_budget(std::max<qint64>(1, budget))
    , m_atOnce(m_threads)
{
    // Before any worker takes an arena of its own.
    MemoryShortage::fitAllocatorToAddressLimit();
}

inline PublishJobs::~PublishJobs()
{
    stop();
    for (WorkerThreads::Thread &worker : m_workers)
        worker.join();
}

inline int PublishJobs::add(qint64 bytes, std::function<void()> job)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_jobs.push_back(Job{std::max<qint64>(0, bytes), std::move(job)});
    // A worker a job, up to the thread count: a worker that finds nothing
    // it may start waits for the next change. One the system refuses now is
    // asked for again with the next job.
    if (int(m_workers.size()) < m_threads)
        WorkerThreads::tryStart(m_workers, [this] { work(); });
    m_changed.notify_all();
    return int(m_jobs.size()) - 1;
}

inline void PublishJobs::waitFor(int index)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    take(index);
    while (!hasRun(index)) {
        bool alone = false;
        const int next = m_workers.empty() ? nextToStart(&alone) : -1;
        if (next >= 0)
            run(lock, next, true);
        else
            m_changed.wait(lock);
    }
}

inline bool PublishJobs::waitFor(int index, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock<std::mutex> lock(m_mutex);
    take(index);
    while (!hasRun(index)) {
        bool alone = false;
        const int next = m_workers.empty() ? nextToStart(&alone) : -1;
        if (next >= 0)
            run(lock, next, true);
        else if (m_changed.wait_until(lock, deadline) == std::cv_status::timeout)
            return hasRun(index);
    }
    return true;
}

inline void PublishJobs::take(int index)
{
    if (index > m_taken) {
        m_taken = index;
        m_changed.notify_all();
    }
}

inline bool PublishJobs::hasRun(int index) const
{
    if (index < 0 || index >= int(m_jobs.size()))
        return true;
    const State state = m_jobs[size_t(index)].state;
    return state == State::Done || (m_stopped && state == State::Waiting);
}

inline void PublishJobs::stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopped = true;
    m_changed.notify_all();
}

inline bool PublishJobs::end(std::chrono::milliseconds timeout)
{
    stop();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (WorkerThreads::Thread &worker : m_workers) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (!worker.joinFor(std::max(left, std::chrono::milliseconds(0))))
            return false;
    }
    return true;
}

inline bool PublishJobs::ranOutOfMemory(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return index >= 0 && index < int(m_jobs.size()) && m_jobs[size_t(index)].outOfMemory;
}

inline int PublishJobs::jobsAtOnce(qint64 bytes) const
{
    const qint64 fit = bytes > 0 ? m_budget / bytes : m_threads;
    return int(std::clamp<qint64>(fit, 1, m_threads));
}

inline int PublishJobs::nextToStart(bool *alone) const
{
    if (m_stopped || m_alone)
        return -1;
    // A job to run again goes first, once nothing else runs.
    if (m_retries > 0) {
        *alone = true;
        if (m_running > 0)
            return -1;
        for (int i = 0; i < m_next; ++i) {
            if (m_jobs[size_t(i)].retry)
                return i;
        }
        return -1;
    }
    if (m_next >= int(m_jobs.size()) || m_next > m_taken + 2 * m_threads)
        return -1;
    // With one thread every job runs alone.
    *alone = m_threads == 1;
    const bool fits = m_running == 0
                      || (m_running < m_atOnce && m_runningBytes + m_jobs[size_t(m_next)].bytes <= m_budget);
    return fits ? m_next : -1;
}

inline void PublishJobs::run(std::unique_lock<std::mutex> &lock, int index, bool alone)
{
    if (index == m_next)
        ++m_next;
    if (m_jobs[size_t(index)].retry) {
        m_jobs[size_t(index)].retry = false;
        --m_retries;
    }
    m_jobs[size_t(index)].state = State::Running;
    const qint64 bytes = m_jobs[size_t(index)].bytes;
    std::function<void()> job = std::move(m_jobs[size_t(index)].run);
    ++m_running;
    m_runningBytes += bytes;
    m_alone = alone;
    for (Job &running : m_jobs) {
        if (running.state == State::Running)
            running.atOnce = std::max(running.atOnce, m_running);
    }
    lock.unlock();
    bool outOfMemory = false;
    s_sharesMemory = !alone;
    try {
        job();
    } catch (const std::bad_alloc &) {
        outOfMemory = true;
    }
    s_sharesMemory = false;
    MemoryShortage::Reserve::renew();
    lock.lock();
    --m_running;
    m_runningBytes -= bytes;
    m_alone = false;
    Job &ran = m_jobs[size_t(index)];
    if (outOfMemory && !alone && !m_stopped) {
        ran.state = State::Waiting;
        ran.run = std::move(job);
        ran.retry = true;
        ++m_retries;
        m_atOnce = std::max(1, std::min(m_atOnce, ran.atOnce) / 2);
        ran.atOnce = 0;
    } else {
        ran.state = State::Done;
        ran.outOfMemory = outOfMemory;
        if (outOfMemory)
            m_stopped = true;
    }
    m_changed.notify_all();
}

inline void PublishJobs::work()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        int index = -1;
        bool alone = false;
        m_changed.wait(lock, [&] { return m_stopped || (index = nextToStart(&alone)) >= 0; });
        if (m_stopped)
            return;
        run(lock, index, alone);
    }
}
