#include "document/paintingthreads.h"

#include <QPointer>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <memory>

#include <pthread.h>

namespace {

// Qt's fills, conversions and scaling keep their buffers small.
constexpr int stackBytes = 2 << 20;
// Parts of a paint beyond this many wait their turn.
constexpr int mostThreads = 16;

QPointer<QThreadPool> preparedPool;
int readyThreads = 0;

void *doNothing(void *)
{
    return nullptr;
}

// Whether a thread of the pool's stack can be started now: one is started
// and ended. The pool cannot tell a thread that did not start.
bool threadCanStart()
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    pthread_attr_setstacksize(&attributes, stackBytes);
    pthread_t thread;
    const bool started = pthread_create(&thread, &attributes, &doNothing, nullptr) == 0;
    pthread_attr_destroy(&attributes);
    if (started)
        pthread_join(thread, nullptr);
    return started;
}

} // namespace

void PaintingThreads::prepare()
{
    QThreadPool *const pool = QThreadPool::globalInstance();
    if (!pool || pool == preparedPool)
        return;
    preparedPool = pool;
    pool->setStackSize(stackBytes);
    // Threads once started stay, idle, rather than end and be started
    // again when the memory may be gone.
    pool->setExpiryTimeout(-1);

    // Each task holds its thread until all have started, so that each is
    // given a thread of its own.
    struct Gate
    {
        QSemaphore started;
        QSemaphore leave;
    };
    const auto gate = std::make_shared<Gate>();
    const int wanted = std::clamp(pool->maxThreadCount(), 1, mostThreads);
    int asked = 0;
    while (asked < wanted && threadCanStart()) {
        pool->start([gate] {
            gate->started.release();
            gate->leave.acquire();
        });
        ++asked;
    }
    int running = 0;
    while (running < asked && gate->started.tryAcquire(1, 5000))
        ++running;
    gate->leave.release(asked);
    // No more threads than are there: the pool starts no other. A thread
    // that did not start stays counted as busy, and the pool lets the
    // others run its share.
    pool->setMaxThreadCount(std::max(1, asked));
    readyThreads = running;
}

int PaintingThreads::ready()
{
    return preparedPool == QThreadPool::globalInstance() ? readyThreads : 0;
}
