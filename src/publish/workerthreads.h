// Threads that publishing starts for its own work. The system may refuse a
// thread (a machine short of memory, a container's limit on processes or
// address space): the work then runs on fewer threads, at worst on the
// calling one alone, with the same result. What a piece of work throws
// (std::bad_alloc, when memory ran out) is thrown again on the calling
// thread, never left to end the program on a thread of its own.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include <pthread.h>

namespace WorkerThreads {

// A running thread, joined at the latest when it goes. Its stack is small:
// the work needs little, and every thread's stack takes its full size of
// the address space, which a limited one (ulimit -v) lacks for pictures.
class Thread
{
public:
    Thread(Thread &&other) noexcept;
    Thread &operator=(Thread &&) = delete;
    Thread(const Thread &) = delete;
    ~Thread();

    void join();
    // Joins the thread if it ends within timeout; true once it is joined.
    // The window's thread waits so, in slices between which it answers: a
    // thread that has finished its work may still take a while to end on a
    // busy machine.
    bool joinFor(std::chrono::milliseconds timeout);

private:
    friend bool tryStart(std::vector<Thread> &threads, std::function<void()> work);
    explicit Thread(pthread_t handle);

    pthread_t m_handle{};
    bool m_joinable = false;
};

// Starts a thread running work and adds it to threads; false when the
// system refuses it. What work throws ends the program: it catches its own.
bool tryStart(std::vector<Thread> &threads, std::function<void()> work);

// Runs work(0) .. work(count - 1) on up to threads threads, the calling one
// among them, and returns once every piece has run. Once a piece has thrown,
// no piece not yet begun begins, and the first exception is thrown again
// here when those running have ended.
void forEach(int count, int threads, const std::function<void(int)> &work);

} // namespace WorkerThreads
