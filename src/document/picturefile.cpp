#include "document/picturefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The four bytes a pixel that the viewers and the publishers hold.
constexpr quint64 bytesPerDecodedPixel = 4;

quint64 decodeLimitBytes()
{
    const int limitMiB = QImageReader::allocationLimit();
    return limitMiB > 0 ? quint64(limitMiB) * 1024 * 1024 : 0;
}

} // namespace

PictureFile::PictureFile(const QString &path)
    : m_path(path)
{
    if (path.isEmpty()) {
        m_problem = Missing;
        return;
    }
    QFile file;
    if (path.startsWith(QLatin1Char(':'))) {
        // The program's own pictures are no files of the system.
        if (!QFileInfo(path).isFile()) {
            m_problem = Missing;
            return;
        }
        file.setFileName(path);
        if (!file.open(QIODevice::ReadOnly)) {
            m_problem = Unreadable;
            m_reason = file.errorString();
            return;
        }
    } else {
        const QByteArray name = QFile::encodeName(path);
        struct stat status = {};
        if (::stat(name.constData(), &status) != 0) {
            const int error = errno;
            m_problem = error == ENOENT || error == ENOTDIR ? Missing : Unreadable;
            m_reason = qt_error_string(error);
            return;
        }
        // A pipe or a device is never opened: opening a pipe to read it waits
        // for a writer, and reading a device may never end.
        if (!S_ISREG(status.st_mode)) {
            m_problem = NotRegular;
            return;
        }
        // Opened without waiting, and looked at again through what was
        // opened: the path may name something else by now.
        const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0) {
            const int error = errno;
            m_problem = error == ENOENT || error == ENOTDIR ? Missing : Unreadable;
            m_reason = qt_error_string(error);
            return;
        }
        if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
            ::close(descriptor);
            m_problem = NotRegular;
            return;
        }
        if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(descriptor);
            m_problem = Unreadable;
            m_reason = file.errorString();
            return;
        }
    }
    // The name's suffix is a hint, as when the reader opens the path itself;
    // the content decides where it does not fit.
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    QImageReader reader(&file, suffix);
    bool readable = reader.canRead();
    if (!readable && !suffix.isEmpty() && file.seek(0)) {
        reader.setDevice(&file);
        reader.setFormat(QByteArray());
        readable = reader.canRead();
    }
    if (!readable) {
        m_problem = NotAPicture;
        return;
    }
    m_size = reader.size();
    if (!fitsDecodeLimit(m_size))
        m_problem = TooLarge;
}

QString PictureFile::message() const
{
    const QString shown = QDir::toNativeSeparators(m_path);
    switch (m_problem) {
    case None:
        return QString();
    case Missing:
        return tr("The picture %1 is missing.").arg(shown);
    case NotRegular:
        return tr("The picture %1 is not a regular file.").arg(shown);
    case Unreadable:
        return tr("The picture %1 cannot be read: %2").arg(shown, m_reason);
    case NotAPicture:
        return tr("The file %1 is not a picture that can be read.").arg(shown);
    case TooLarge: {
        const quint64 limit = decodeLimitBytes();
        return tr("The picture %1 is too large to show: it has %2 x %3 pixels, and a picture can have "
                  "at most %4 million pixels (%5 MB in memory).")
            .arg(shown, QString::number(m_size.width()), QString::number(m_size.height()),
                 QString::number(limit / bytesPerDecodedPixel / 1000000),
                 QString::number(limit / (1024 * 1024)));
    }
    }
    return QString();
}

QImage PictureFile::read() const
{
    return canOpen() ? QImage(m_path) : QImage();
}

bool PictureFile::fitsDecodeLimit(const QSize &size)
{
    const quint64 limit = decodeLimitBytes();
    if (limit == 0 || !size.isValid() || size.isEmpty())
        return true;
    return quint64(size.width()) * quint64(size.height()) <= limit / bytesPerDecodedPixel;
}
