#include "document/atomicwrite.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

namespace {

bool fail(QString *errorText, const QString &text)
{
    if (errorText)
        *errorText = text;
    return false;
}

// The save file as the content's writer sees it. The system may take only
// part of a write (a full disk, a file-size limit) and say nothing about it;
// the rest is offered again, so that the write either goes through whole or
// fails with the system's reason.
class WholeWrites : public QIODevice
{
public:
    explicit WholeWrites(QSaveFile &file)
        : m_file(file)
    {
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    bool seek(qint64 pos) override { return QIODevice::seek(pos) && m_file.seek(pos); }
    qint64 size() const override { return m_file.size(); }

protected:
    qint64 readData(char *, qint64) override { return -1; }

    qint64 writeData(const char *data, qint64 length) override
    {
        qint64 done = 0;
        while (done < length) {
            const qint64 written = m_file.write(data + done, length - done);
            if (written <= 0) {
                setErrorString(m_file.errorString());
                return -1;
            }
            done += written;
        }
        return length;
    }

private:
    QSaveFile &m_file;
};

// Why writing failed. A write the system cut short sets no reason of its
// own; writing the rest out once more has the system give it.
QString writeFailure(QSaveFile &file)
{
    file.flush();
    return file.error() != QFileDevice::NoError ? file.errorString()
                                                : QStringLiteral("the content could not be written");
}

// Writes what the save file still holds and has the system put it on disk:
// QSaveFile::commit() renames the file even when its last write failed, and
// does not look at the system's answer to the sync.
bool flushToDisk(QSaveFile &file, QString *reason)
{
    // A write the content's writer did not look at.
    if (file.error() != QFileDevice::NoError) {
        *reason = file.errorString();
        return false;
    }
    if (!file.flush()) {
        *reason = writeFailure(file);
        return false;
    }
#ifdef Q_OS_UNIX
    // Some file systems cannot sync (EINVAL); what they hold is as written.
    if (::fsync(file.handle()) != 0 && errno != EINVAL) {
        *reason = qt_error_string(errno);
        return false;
    }
#endif
    return true;
}

} // namespace

bool writeFileAtomically(const QString &path,
                         const std::function<bool(QIODevice &)> &writeContent,
                         QString *errorText)
{
    if (path.isEmpty())
        return fail(errorText, QStringLiteral("No file name given"));

    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(errorText, QStringLiteral("Cannot create the folder %1").arg(folder));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(errorText, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));

    WholeWrites device(file);
    QString reason;
    bool written = writeContent(device);
    if (!written)
        reason = writeFailure(file);
    else
        written = flushToDisk(file, &reason);
    if (!written) {
        file.cancelWriting();
        return fail(errorText, QStringLiteral("Cannot write %1: %2").arg(path, reason));
    }
    if (!file.commit())
        return fail(errorText, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return true;
}

bool writeFileAtomically(const QString &path, const QByteArray &content, QString *errorText)
{
    return writeFileAtomically(
        path, [&content](QIODevice &device) { return device.write(content) == content.size(); },
        errorText);
}
