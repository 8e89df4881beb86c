#include "badpictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QtTest>

#include <chrono>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace BadPictures {

namespace {

// A small JPEG whose frame header is made to give the size: the header
// reads, the pixels would never decode within the limit.
bool writeJpegClaiming(const QString &path, QSize size)
{
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG"))
        return false;
    // The baseline frame marker: length (2), precision (1), height (2), width (2).
    const qsizetype frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    if (frame < 0 || frame + 9 > bytes.size())
        return false;
    bytes[frame + 5] = char(size.height() >> 8);
    bytes[frame + 6] = char(size.height() & 0xFF);
    bytes[frame + 7] = char(size.width() >> 8);
    bytes[frame + 8] = char(size.width() & 0xFF);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The capabilities that let root read and search whatever the permissions say.
constexpr quint32 overridingReads = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

bool capabilities(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
}

bool setCapabilities(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, data) == 0;
}

} // namespace

void addRows()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("missing") << int(Missing);
    QTest::newRow("pipe") << int(Pipe);
    QTest::newRow("folder") << int(Folder);
    QTest::newRow("unreadable") << int(Unreadable);
    QTest::newRow("not a picture") << int(NotAPicture);
    QTest::newRow("too large") << int(TooLarge);
}

bool make(int kind, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    switch (kind) {
    case Missing:
        return !QFileInfo::exists(path);
    case Pipe:
        return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
    case Folder:
        return QDir().mkpath(path);
    case Unreadable: {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::darkRed);
        return image.save(path, "PNG") && QFile::setPermissions(path, QFileDevice::WriteOwner);
    }
    case NotAPicture: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("not a picture\n") > 0;
    }
    case TooLarge:
        return writeJpegClaiming(path, tooLargeSize());
    default:
        return false;
    }
}

QStringList expectedWords(int kind, const QString &path)
{
    QStringList words{QDir::toNativeSeparators(path)};
    if (kind == TooLarge) {
        words << QStringLiteral("%1 x %2").arg(tooLargeSize().width()).arg(tooLargeSize().height())
              << QStringLiteral("2048 MB");
    }
    return words;
}

ProgramDecodeLimit::ProgramDecodeLimit()
    : m_saved(QImageReader::allocationLimit())
{
    QImageReader::setAllocationLimit(2048);
}

ProgramDecodeLimit::~ProgramDecodeLimit()
{
    QImageReader::setAllocationLimit(m_saved);
}

PermissionsHonoured::PermissionsHonoured(bool on)
{
    __user_cap_data_struct data[2] = {};
    if (!on || !capabilities(data) || (data[0].effective & overridingReads) == 0)
        return;
    data[0].effective &= ~overridingReads;
    m_lowered = setCapabilities(data);
}

PermissionsHonoured::~PermissionsHonoured()
{
    __user_cap_data_struct data[2] = {};
    if (!m_lowered || !capabilities(data))
        return;
    data[0].effective |= overridingReads & data[0].permitted;
    setCapabilities(data);
}

PipeWatch::PipeWatch(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status = {};
    if (::stat(name.constData(), &status) != 0 || !S_ISFIFO(status.st_mode))
        return;
    m_watcher = std::thread([this, name] {
        while (!m_stop) {
            // Opening the writing end without waiting succeeds only while
            // a reader has the pipe open.
            const int writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) {
                m_opened = true;
                ::close(writer);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
}

PipeWatch::~PipeWatch()
{
    m_stop = true;
    if (m_watcher.joinable())
        m_watcher.join();
}

} // namespace BadPictures
