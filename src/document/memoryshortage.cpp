#include "document/memoryshortage.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <limits>
#include <new>

#include <sys/resource.h>
#if defined(Q_OS_UNIX)
#include <sys/mman.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

quint64 MemoryShortage::decodeBytes(const QSize &size)
{
    if (!size.isValid() || size.isEmpty())
        return 0;
    return quint64(size.width()) * quint64(size.height()) * 4 * 2;
}

quint64 MemoryShortage::pictureBytes(const QSize &size)
{
    if (!size.isValid() || size.isEmpty())
        return 0;
    return quint64(size.width()) * quint64(size.height()) * 4;
}

quint64 MemoryShortage::showingMargin()
{
    return quint64(128) << 20;
}

bool MemoryShortage::roomFor(quint64 bytes)
{
    if (bytes > std::numeric_limits<size_t>::max())
        return false;
#if defined(Q_OS_UNIX)
    // A block this large the allocator would map on its own: the system is
    // asked for it straight away, as the allocator would ask it, and none of
    // it is touched. Through an allocator that keeps books on every byte (a
    // checking one, as the sanitizers' is), asking for the room alone would
    // cost as much as filling it.
    constexpr quint64 mappedByAllocator = quint64(32) << 20;
    if (bytes >= mappedByAllocator) {
        void *block = mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED)
            return false;
        munmap(block, size_t(bytes));
        return true;
    }
#endif
    // Kept where the compiler must store it, so that the request is made.
    void *volatile block = std::malloc(size_t(bytes));
    const bool had = block != nullptr;
    std::free(block);
    return had;
}

void MemoryShortage::fitAllocatorToAddressLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return;
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 2);
#endif
}

namespace {

std::mutex reserveMutex;
std::atomic<void *> reserveBlock{nullptr};
size_t reserveBytes = 0;
int reserveHolders = 0;
std::new_handler handlerBefore = nullptr;

// Called by new when it finds no memory: the reserve goes, and new asks
// again; without one, new fails as it would have.
void giveReserve()
{
    if (void *block = reserveBlock.exchange(nullptr)) {
        std::free(block);
        return;
    }
    throw std::bad_alloc();
}

} // namespace

MemoryShortage::Reserve::Reserve(size_t bytes)
{
    {
        const std::lock_guard<std::mutex> lock(reserveMutex);
        if (reserveHolders++ == 0) {
            reserveBytes = bytes;
            handlerBefore = std::set_new_handler(&giveReserve);
        }
    }
    renew();
}

MemoryShortage::Reserve::~Reserve()
{
    const std::lock_guard<std::mutex> lock(reserveMutex);
    if (--reserveHolders > 0)
        return;
    std::set_new_handler(handlerBefore);
    std::free(reserveBlock.exchange(nullptr));
}

void MemoryShortage::Reserve::renew()
{
    const std::lock_guard<std::mutex> lock(reserveMutex);
    if (reserveHolders == 0 || reserveBlock.load() != nullptr)
        return;
    reserveBlock.store(std::malloc(reserveBytes));
}

QImage MemoryShortage::throwIfNull(QImage image)
{
    if (image.isNull())
        throw std::bad_alloc();
    return image;
}
