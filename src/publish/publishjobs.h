// Runs the heavy steps of a publish, one a panorama, on worker threads: in
// the order they were added, as many at a time as the cores allow and as
// their memory fits the budget, so that a tour of many large pictures never
// holds more of them at once than that. The caller takes the results in
// order (waitFor); jobs run at most twice the thread count ahead of it, so
// that what the finished ones keep stays bounded too.
#pragma once

#include <QThread>
#include <QtGlobal>

#include <algorithm>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class PublishJobs
{
public:
    // threads: at most that many jobs at once (0: one a core); budget: the
    // bytes the jobs running at once may estimate together. A job larger
    // than the budget still runs, alone.
    explicit PublishJobs(int threads = 0, qint64 budget = defaultBudget);
    // Starts no further job and waits for those running.
    ~PublishJobs();

    PublishJobs(const PublishJobs &) = delete;
    PublishJobs &operator=(const PublishJobs &) = delete;

    static constexpr qint64 defaultBudget = qint64(1024) * 1024 * 1024;

    // Adds a job with the bytes it is expected to hold at its peak; gives
    // its number, from 0.
    int add(qint64 bytes, std::function<void()> job);
    // Waits until job number index has run; jobs after it may then start.
    void waitFor(int index);
    // The same for at most timeout; true once the job has run or never will.
    bool waitFor(int index, std::chrono::milliseconds timeout);
    // Jobs not started yet never start; those running finish.
    void stop();

    // How many jobs of that many bytes run at once: what each may give
    // threads of its own to without crowding the others out.
    int jobsAtOnce(qint64 bytes) const;
    int threadCount() const { return m_threads; }

private:
    void work();
    bool canStart() const;
    // With the mutex held: the caller now waits for job index; whether it has
    // run or never will.
    void take(int index);
    bool hasRun(int index) const;

    struct Job
    {
        qint64 bytes;
        std::function<void()> run;
        bool done = false;
    };

    const int m_threads;
    const qint64 m_budget;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Job> m_jobs;
    std::vector<std::thread> m_workers;
    int m_next = 0;
    // The job the caller waits for or last waited for.
    int m_taken = 0;
    int m_running = 0;
    qint64 m_runningBytes = 0;
    bool m_stopped = false;
};

inline PublishJobs::PublishJobs(int threads, qint64 budget)
    : m_threads(threads > 0 ? threads : std::max(1, QThread::idealThreadCount()))
    , m_budget(std::max<qint64>(1, budget))
{
}

inline PublishJobs::~PublishJobs()
{
    stop();
    for (std::thread &worker : m_workers)
        worker.join();
}

inline int PublishJobs::add(qint64 bytes, std::function<void()> job)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_jobs.push_back(Job{std::max<qint64>(0, bytes), std::move(job)});
    // A worker a job, up to the thread count: a worker that finds nothing
    // it may start waits for the next change.
    if (int(m_workers.size()) < m_threads)
        m_workers.emplace_back([this] { work(); });
    m_changed.notify_all();
    return int(m_jobs.size()) - 1;
}

inline void PublishJobs::waitFor(int index)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    take(index);
    m_changed.wait(lock, [this, index] { return hasRun(index); });
}

inline bool PublishJobs::waitFor(int index, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    take(index);
    return m_changed.wait_for(lock, timeout, [this, index] { return hasRun(index); });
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
    return index < 0 || index >= int(m_jobs.size()) || m_jobs[size_t(index)].done
           || (m_stopped && index >= m_next);
}

inline void PublishJobs::stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopped = true;
    m_changed.notify_all();
}

inline int PublishJobs::jobsAtOnce(qint64 bytes) const
{
    const qint64 fit = bytes > 0 ? m_budget / bytes : m_threads;
    return int(std::clamp<qint64>(fit, 1, m_threads));
}

inline bool PublishJobs::canStart() const
{
    if (m_next >= int(m_jobs.size()) || m_next > m_taken + 2 * m_threads)
        return false;
    return m_running == 0
           || (m_running < m_threads && m_runningBytes + m_jobs[size_t(m_next)].bytes <= m_budget);
}

inline void PublishJobs::work()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopped || canStart(); });
        if (m_stopped)
            return;
        const int index = m_next++;
        Job &job = m_jobs[size_t(index)];
        const qint64 bytes = job.bytes;
        std::function<void()> run = std::move(job.run);
        ++m_running;
        m_runningBytes += bytes;
        lock.unlock();
        run();
        lock.lock();
        --m_running;
        m_runningBytes -= bytes;
        m_jobs[size_t(index)].done = true;
        m_changed.notify_all();
    }
}
