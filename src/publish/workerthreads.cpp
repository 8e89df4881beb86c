/*
 * Runs work on POSIX threads and shares out the pieces of a counted job among them. tryStart()
 * either lists a running thread or returns false with nothing started, and a listed Thread joins
 * when destroyed. forEach() lets the calling thread take pieces beside its helpers, so the job
 * gets done even if no helper starts. The first exception stops further pieces and is thrown again
 * in the caller once the helpers are joined.
 */
#include "publish/workerthreads.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <new>

#include <time.h>

namespace {

// Ample for the encoders, the decoders and Qt's painting and conversions,
// also under the sanitizers.
constexpr size_t stackBytes = size_t(2) << 20;

// Owns the function handed over by tryStart() and deletes it when the work ends. The work must
// catch its own exceptions, as takePieces does: nothing here does.
void *runWork(void *argument)
{
    const std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()> *>(argument));
    (*work)();
    return nullptr;
}

} // namespace

WorkerThreads::Thread::Thread(pthread_t handle)
    : m_handle(handle)
    , m_joinable(true)
{
}

// The source gives up its claim, so its destructor does not join the same handle again when a
// growing vector moves its threads.
WorkerThreads::Thread::Thread(Thread &&other) noexcept
    : m_handle(other.m_handle)
    , m_joinable(std::exchange(other.m_joinable, false))
{
}

WorkerThreads::Thread::~Thread()
{
    join();
}

void WorkerThreads::Thread::join()
{
    if (m_joinable) {
        pthread_join(m_handle, nullptr);
        m_joinable = false;
    }
}

// False leaves the thread joinable, so the destructor still waits for it.
bool WorkerThreads::Thread::joinFor(std::chrono::milliseconds timeout)
{
    if (!m_joinable)
        return true;
    timespec deadline{};
    clock_gettime(CLOCK_REALTIME, &deadline);
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(timeout).count();
    deadline.tv_sec += time_t(nanoseconds / 1000000000);
    deadline.tv_nsec += long(nanoseconds % 1000000000);
    // Carries into the seconds: 0.8 s past the second plus 1500 ms gives 1300000000 ns, so one
    // more second and 300000000 ns.
    if (deadline.tv_nsec >= 1000000000) {
        ++deadline.tv_sec;
        deadline.tv_nsec -= 1000000000;
    }
    if (pthread_timedjoin_np(m_handle, nullptr, &deadline) != 0)
        return false;
    m_joinable = false;
    return true;
}

bool WorkerThreads::tryStart(std::vector<Thread> &threads, std::function<void()> work)
{
    std::unique_ptr<std::function<void()>> handed;
    try {
        // Room in the list first: a thread once started is always listed.
        threads.reserve(threads.size() + 1);
        handed = std::make_unique<std::function<void()>>(std::move(work));
    } catch (const std::bad_alloc &) {
        return false;
    }
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    pthread_attr_setstacksize(&attributes, stackBytes);
    pthread_t handle;
    const int refused = pthread_create(&handle, &attributes, &runWork, handed.get());
    pthread_attr_destroy(&attributes);
    if (refused != 0)
        return false;
    // Only now does the function belong to runWork(); on a refusal above, handed still frees it.
    handed.release();
    threads.push_back(Thread(handle));
    return true;
}

void WorkerThreads::forEach(int count, int threads, const std::function<void(int)> &work)
{
    if (count <= 0)
        return;
    std::atomic<int> next{0};
    std::atomic<bool> stopped{false};
    std::mutex mutex;
    std::exception_ptr thrown;
    const auto takePieces = [&] {
        // Each index is handed out once. After a stop, pieces already running finish, but no
        // thread begins another once it sees the flag.
        for (int i = next++; i < count && !stopped; i = next++) {
            try {
                work(i);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(mutex);
                if (!thrown)
                    thrown = std::current_exception();
                stopped = true;
            }
        }
    };
    // Declared after the locals that takePieces refers to, so the helpers are joined before those
    // go.
    std::vector<Thread> helpers;
    // The caller counts as one thread: 3 pieces and 8 threads give 2 helpers, and 0 threads give
    // none.
    const int wanted = std::clamp(threads, 1, count) - 1;
    for (int t = 0; t < wanted && tryStart(helpers, takePieces); ++t) {
    }
    takePieces();
    for (Thread &helper : helpers)
        helper.join();
    if (thrown)
        std::rethrow_exception(thrown);
}
