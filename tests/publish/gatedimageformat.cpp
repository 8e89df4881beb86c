/*
 * Teaches Qt's image readers a picture format whose reads a test can count, pair up or stall. Qt
 * asks the plugin for a handler, and the handler's read enters itself in one shared state, guarded
 * by a mutex, before it decodes the PNG data behind the label. A test calls reset() first, then
 * asks for company or a hold, lets the program read, and looks at the counts.
 */
#include "gatedimageformat.h"
#include "testsupport.h"
#include "workwait.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QThread>
#include <QtPlugin>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

const QByteArray magic = QByteArrayLiteral("GATE\n");

struct Watch
{
    std::mutex mutex;
    std::condition_variable changed;
    GatedImageFormat::Reads reads;
    int running = 0;
    // Stays true once two reads have overlapped, until reset(). A waiting read tests this and not
    // running, which may be back at 1 by the time it wakes.
    bool met = false;
    bool meeting = false;
    bool holding = false;
    int held = 0;
};

Watch &watch()
{
    static Watch instance;
    return instance;
}

class GatedHandler : public QImageIOHandler
{
public:
    bool canRead() const override
    {
        if (!device() || device()->peek(magic.size()) != magic)
            return false;
        setFormat("gate");
        return true;
    }

    bool read(QImage *image) override
    {
        const QByteArray bytes = device()->readAll();
        // For a file of GATE, break, hall, break, the second break is at 9: the label is the 4
        // bytes from 5, and the PNG data starts at 10.
        const qsizetype labelEnd = bytes.indexOf('\n', magic.size());
        if (!bytes.startsWith(magic) || labelEnd < 0)
            return false;
        Watch &w = watch();
        {
            std::unique_lock<std::mutex> lock(w.mutex);
            w.reads.files << QString::fromUtf8(bytes.mid(magic.size(), labelEnd - magic.size()));
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                ++w.reads.onMainThread;
            // The lock is let go only inside the waits below, so running passes 1 only while some
            // read waits there.
            ++w.running;
            w.reads.mostAtOnce = std::max(w.reads.mostAtOnce, w.running);
            w.met = w.met || w.running > 1;
            w.changed.notify_all();
            if (w.holding) {
                ++w.held;
                w.changed.wait_for(lock, std::chrono::seconds(30), [&w] { return !w.holding; });
                --w.held;
            } else if (w.meeting && !w.changed.wait_for(lock, std::chrono::milliseconds(workWaitMs),
                                                         [&w] { return w.met; })) {
                // None came beside it: the reads run one after another,
                // and the next need not wait as long.
                w.meeting = false;
            }
            // Counted down before the decoding, which runs outside the lock so that pictures can
            // decode side by side.
            --w.running;
        }
        *image = QImage::fromData(bytes.mid(labelEnd + 1), "PNG");
        return !image->isNull();
    }
};

class GatedPlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "gatedimageformat.json")

public:
    Capabilities capabilities(QIODevice *device, const QByteArray &format) const override
    {
        if (format == "gate")
            return CanRead;
        if (!format.isEmpty() || !device || !device->isReadable())
            return {};
        // Peeking leaves the bytes in the device for the handler, or for another format's plugin.
        return device->peek(magic.size()) == magic ? CanRead : Capabilities();
    }

    QImageIOHandler *create(QIODevice *device, const QByteArray &format) const override
    {
        auto *handler = new GatedHandler;
        handler->setDevice(device);
        handler->setFormat(format);
        return handler;
    }
};

} // namespace

namespace GatedImageFormat {

// The label must hold no line break: the reader ends it at the first one and takes the rest for
// PNG data.
QByteArray fileBytes(const QImage &picture, const QString &label)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return magic + label.toUtf8() + '\n' + bytes;
}

bool writePicture(const QString &path, const QSize &size, const QColor &colour, const QString &label)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return TestSupport::writeFile(path, fileBytes(picture, label));
}

// Leaves holding as it is; only releaseReads() clears that.
void reset()
{
    Watch &w = watch();
    std::lock_guard<std::mutex> lock(w.mutex);
    w.reads = Reads();
    w.met = false;
    w.meeting = false;
}

// While met is still set from earlier reads no read waits, so reset() comes before this.
void awaitCompany()
{
    Watch &w = watch();
    std::lock_guard<std::mutex> lock(w.mutex);
    w.meeting = true;
}

Reads reads()
{
    Watch &w = watch();
    std::lock_guard<std::mutex> lock(w.mutex);
    return w.reads;
}

void holdReads()
{
    Watch &w = watch();
    std::lock_guard<std::mutex> lock(w.mutex);
    w.holding = true;
}

void releaseReads()
{
    Watch &w = watch();
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        w.holding = false;
    }
    w.changed.notify_all();
}

int heldReads()
{
    Watch &w = watch();
    std::lock_guard<std::mutex> lock(w.mutex);
    return w.held;
}

} // namespace GatedImageFormat

Q_IMPORT_PLUGIN(GatedPlugin)

#include "gatedimageformat.moc"
