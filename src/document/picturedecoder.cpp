#include "document/picturedecoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPointer>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <cstdlib>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <optional>

namespace {

// Decoders keep their buffers on the heap; a thread's stack takes its whole
// size of the address space, which a limited one lacks for pictures.
constexpr uint decoderStackBytes = 2u << 20;

// A picture of this many pixels at most, from a file of this many bytes at
// most, is read at once.
constexpr qint64 mostPixelsAtOnce = qint64(2048) * 2048;
constexpr qint64 mostBytesAtOnce = qint64(1) << 20;

// The picture's file, whose reads fail once the read is withdrawn: a reader
// that decodes as it reads (PNG, TIFF) then stops at once; the rest look at
// the stop themselves (PictureFile::decode).
class StoppableFile : public QFile
{
public:
    StoppableFile(const QString &path, const std::atomic<bool> *stop)
        : QFile(path)
        , m_stop(stop)
    {
    }

protected:
    qint64 readData(char *data, qint64 bytes) override
    {
        if (PictureFile::stopsBefore(m_stop, PictureFile::ReadStep::FileRead))
            return -1;
        return QFile::readData(data, bytes);
    }

private:
    const std::atomic<bool> *m_stop;
};

PictureDecoder::Result readThroughStoppable(const PictureFile &file, const PictureDecoder::Job &job,
                                   const std::atomic<bool> *stop)
{
    StoppableFile device(file.path(), stop);
    if (!device.open(QIODevice::ReadOnly)) {
        PictureDecoder::Result result;
        result.problem = PictureFile(file.path()).message();
        if (result.problem.isEmpty())
            result.problem = QCoreApplication::translate("PictureDecoder", "The picture %1 cannot be read: %2")
                                 .arg(QDir::toNativeSeparators(file.path()), device.errorString());
        return result;
    }
    QImageReader reader;
    PictureFile::restrictTo(reader, file.format());
    reader.setDevice(&device);
    try {
        return job(file, reader, stop);
    } catch (const std::bad_alloc &) {
        PictureDecoder::Result result;
        result.outOfMemory = true;
        return result;
    }
}

QPointer<PictureDecoder> &applicationDecoder()
{
    static QPointer<PictureDecoder> decoder;
    return decoder;
}

} // namespace

struct PictureDecoder::Shared
{
    struct Request
    {
        int read = 0;
        PictureFile file;
        Job job;
    };

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Request> waiting;
    int running = 0;
    std::atomic<bool> stopRunning{false};
    // The result read last, until the window's thread takes it.
    std::optional<std::pair<int, Result>> finished;
    bool ending = false;

    QThread *thread = nullptr;
    // On the window's thread only: what each read hands its result to.
    QHash<int, Done> done;
    int lastRead = 0;
};

PictureDecoder::PictureDecoder(QObject *application)
    : QObject(application)
    , m_shared(std::make_unique<Shared>())
{
    // The thread's first allocation gives it its share of the allocator's
    // room (an arena, 64 MB of address space): taken now, while the room is
    // there, and not when a large picture needs it.
    QSemaphore started;
    QThread *thread = QThread::create([this, &started] {
        std::free(std::malloc(1));
        started.release();
        run();
    });
    thread->setObjectName(QStringLiteral("PictureDecoder"));
    thread->setStackSize(decoderStackBytes);
    thread->start();
    // The system may refuse it (a machine short of memory): pictures are
    // then read on the window's thread.
    if (thread->isRunning()) {
        started.acquire();
        m_shared->thread = thread;
    } else {
        delete thread;
    }
    // The program ends without waiting for pictures nobody will see: the
    // thread ends before the windows go.
    if (auto *app = qobject_cast<QCoreApplication *>(application))
        connect(app, &QCoreApplication::aboutToQuit, this, &PictureDecoder::end);
}

PictureDecoder::~PictureDecoder()
{
    end();
}

void PictureDecoder::end()
{
    Shared &shared = *m_shared;
    shared.done.clear();
    {
        const std::lock_guard<std::mutex> lock(shared.mutex);
        shared.ending = true;
        shared.stopRunning = true;
        shared.waiting.clear();
    }
    shared.changed.notify_all();
    if (!shared.thread)
        return;
    // The read running stops before its next row.
    shared.thread->wait();
    delete shared.thread;
    shared.thread = nullptr;
    const std::lock_guard<std::mutex> lock(shared.mutex);
    shared.finished.reset();
}

PictureDecoder *PictureDecoder::instance()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return nullptr;
    QPointer<PictureDecoder> &decoder = applicationDecoder();
    if (!decoder || decoder->parent() != application)
        decoder = new PictureDecoder(application);
    return decoder;
}

bool PictureDecoder::readsAtOnce(const PictureFile &file)
{
    const QSize size = file.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > mostPixelsAtOnce)
        return false;
    return QFileInfo(file.path()).size() <= mostBytesAtOnce;
}

PictureDecoder::Result PictureDecoder::readNow(const PictureFile &file, const Job &job)
{
    // Never set: the picture is read as on the decoder's thread.
    const std::atomic<bool> neverStopped{false};
    return readThroughStoppable(file, job, &neverStopped);
}

int PictureDecoder::start(const PictureFile &file, Job job, Done done)
{
    Shared &shared = *m_shared;
    const int read = ++shared.lastRead;
    // Once the application ends, nothing more is read.
    if (shared.ending)
        return read;
    shared.done.insert(read, std::move(done));
    if (!shared.thread) {
        Result result = readNow(file, job);
        QMetaObject::invokeMethod(
            this,
            [this, read, result = std::move(result)]() mutable {
                const Done handed = m_shared->done.take(read);
                if (handed)
                    handed(std::move(result));
            },
            Qt::QueuedConnection);
        return read;
    }
    {
        const std::lock_guard<std::mutex> lock(shared.mutex);
        shared.waiting.push_back({read, file, std::move(job)});
    }
    shared.changed.notify_all();
    return read;
}

void PictureDecoder::withdraw(int read)
{
    Shared &shared = *m_shared;
    shared.done.remove(read);
    std::optional<std::pair<int, Result>> dropped;
    {
        const std::lock_guard<std::mutex> lock(shared.mutex);
        for (auto it = shared.waiting.begin(); it != shared.waiting.end(); ++it) {
            if (it->read == read) {
                shared.waiting.erase(it);
                break;
            }
        }
        if (shared.running == read)
            shared.stopRunning = true;
        if (shared.finished && shared.finished->first == read)
            dropped.swap(shared.finished);
    }
    // Let go of outside the lock; the next read may begin.
    if (dropped) {
        dropped.reset();
        shared.changed.notify_all();
    }
}

bool PictureDecoder::waitUntilIdle(std::chrono::milliseconds timeout)
{
    Shared &shared = *m_shared;
    std::unique_lock<std::mutex> lock(shared.mutex);
    return shared.changed.wait_for(lock, timeout, [&shared] { return shared.running == 0; });
}

bool PictureDecoder::isBusy() const
{
    Shared &shared = *m_shared;
    const std::lock_guard<std::mutex> lock(shared.mutex);
    return !shared.waiting.empty() || shared.running != 0 || shared.finished.has_value();
}

void PictureDecoder::run()
{
    Shared &shared = *m_shared;
    for (;;) {
        std::optional<Shared::Request> request;
        {
            std::unique_lock<std::mutex> lock(shared.mutex);
            shared.changed.wait(lock, [&shared] {
                return shared.ending || (!shared.waiting.empty() && !shared.finished);
            });
            if (shared.ending)
                return;
            request.emplace(std::move(shared.waiting.front()));
            shared.waiting.pop_front();
            shared.running = request->read;
            shared.stopRunning = false;
        }
        Result result = readThroughStoppable(request->file, request->job, &shared.stopRunning);
        bool handOverNow = false;
        {
            const std::lock_guard<std::mutex> lock(shared.mutex);
            shared.running = 0;
            if (!shared.stopRunning) {
                shared.finished.emplace(request->read, std::move(result));
                handOverNow = true;
            }
        }
        // A withdrawn read's picture goes here, before the next read begins.
        result = Result();
        shared.changed.notify_all();
        if (handOverNow)
            QMetaObject::invokeMethod(this, [this] { handOver(); }, Qt::QueuedConnection);
    }
}

void PictureDecoder::handOver()
{
    Shared &shared = *m_shared;
    std::optional<std::pair<int, Result>> taken;
    {
        const std::lock_guard<std::mutex> lock(shared.mutex);
        taken.swap(shared.finished);
    }
    shared.changed.notify_all();
    if (!taken)
        return;
    const Done done = shared.done.take(taken->first);
    if (done)
        done(std::move(taken->second));
}
