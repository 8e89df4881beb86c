/*
 * Mounts a tmpfs, a bind of another folder, or a FAT image through FUSE at a folder, and undoes it
 * on destruction. The constructor prepares the folder and hands over to one of three mount
 * functions. Failures are not thrown but recorded through fail(), and m_set becomes true only
 * after a mount succeeded, which is what the destructor goes by when it unmounts.
 */
#include "mountedfolder.h"

#include "readonlyfolder.h"
#include "workwait.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <sys/mount.h>
#include <sys/stat.h>

namespace TestSupport {

namespace {

// Whether a file system of its own is mounted at folder.
bool isMountPoint(const QString &folder)
{
    // A mounted file system has a device number other than its parent folder's. A bind mount from
    // the same file system would not show this way; only the FUSE mount is checked by it.
    struct stat here = {};
    struct stat above = {};
    return ::stat(QFile::encodeName(folder).constData(), &here) == 0
           && ::stat(QFile::encodeName(folder + QStringLiteral("/..")).constData(), &above) == 0
           && here.st_dev != above.st_dev;
}

} // namespace

MountedFolder::MountedFolder(Kind kind, const QString &folder, const QString &source, int kilobytes)
    : m_folder(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()))
{
    // Checked before anything is touched, so that a mount cannot reach the rest of the system.
    if (!ReadOnlyFolder::inPrivateMounts()) {
        fail(QStringLiteral("only a run in a private mount namespace mounts a folder"));
        return;
    }
    if (!QDir().mkpath(m_folder)) {
        fail(QStringLiteral("%1 could not be made").arg(m_folder));
        return;
    }
    if (kind == Bind)
        mountBind(source);
    else if (kind == FatImage)
        mountFatImage(kilobytes);
    else
        mountSmallDisk(kilobytes);
}

void MountedFolder::mountSmallDisk(int kilobytes)
{
    // For 64 kilobytes the option reads "size=64k".
    const QByteArray options = QByteArrayLiteral("size=") + QByteArray::number(kilobytes) + 'k';
    if (::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", 0, options.constData()) != 0) {
        fail(QStringLiteral("a small disk could not be mounted at %1: %2").arg(m_folder, qt_error_string(errno)));
        return;
    }
    m_set = true;
}

void MountedFolder::mountBind(const QString &source)
{
    // The source is made too if it does not exist, since a bind mount needs both folders.
    if (!QDir().mkpath(source)) {
        fail(QStringLiteral("%1 could not be made").arg(source));
        return;
    }
    if (::mount(QFile::encodeName(source).constData(), QFile::encodeName(m_folder).constData(), nullptr, MS_BIND,
                 nullptr)
        != 0) {
        fail(QStringLiteral("%1 could not be mounted at %2: %3").arg(source, m_folder, qt_error_string(errno)));
        return;
    }
    m_set = true;
}

// Formats an image file, starts fusefat on it and waits for the mount to appear. Missing tools and
// a mount that does not come up are reported as unavailable; a failing mkfs.fat is reported as an
// ordinary error.
void MountedFolder::mountFatImage(int kilobytes)
{
    const QString makeFat = QStandardPaths::findExecutable(QStringLiteral("mkfs.fat"),
                                                           {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    const QString fuseFat = QStandardPaths::findExecutable(QStringLiteral("fusefat"));
    if (makeFat.isEmpty() || fuseFat.isEmpty() || !QFileInfo::exists(QStringLiteral("/dev/fuse"))) {
        fail(QStringLiteral("this system cannot mount a FAT image through FUSE (it needs mkfs.fat of dosfstools, "
                            "fusefat and /dev/fuse)"),
             true);
        return;
    }
    // Beside the folder rather than in it, where the mount would cover it: "/t/disk" gets
    // "/t/disk.img".
    m_image = m_folder + QStringLiteral(".img");
    QProcess make;
    // With -C mkfs.fat creates the image file itself, with the size given in blocks of 1024 bytes.
    make.start(makeFat, {QStringLiteral("-C"), m_image, QString::number(kilobytes)});
    if (!make.waitForFinished(workWaitMs) || make.exitStatus() != QProcess::NormalExit || make.exitCode() != 0) {
        fail(QStringLiteral("mkfs.fat failed: %1").arg(QString::fromLocal8Bit(make.readAllStandardError())));
        return;
    }
    // In the foreground, a child of the test, so that it ends with it. It
    // writes a line or more of its own for every call it serves: into a
    // pipe, which the test reads only while its events run, it would soon
    // wait for room there, and every call to the mount with it.
    m_fuse = std::make_unique<QProcess>();
    m_fuse->setProcessChannelMode(QProcess::MergedChannels);
    m_log = m_image + QStringLiteral(".log");
    m_fuse->setStandardOutputFile(m_log, QIODevice::Truncate);
    m_fuse->start(fuseFat, {QStringLiteral("-f"), QStringLiteral("-o"), QStringLiteral("rw+"), m_image, m_folder});
    const QDeadlineTimer deadline(workWaitMs);
    // A started process does not mean a finished mount, so the folder is polled until its device
    // number changes.
    while (!isMountPoint(m_folder)) {
        if (m_fuse->state() == QProcess::NotRunning || deadline.hasExpired()) {
            // Ended before its log is read, so that the message holds all it wrote.
            m_fuse->kill();
            m_fuse->waitForFinished(5000);
            QFile log(m_log);
            log.open(QIODevice::ReadOnly);
            fail(QStringLiteral("fusefat did not mount %1: %2")
                     .arg(m_image, QString::fromLocal8Bit(log.readAll()).trimmed()),
                 true);
            return;
        }
        QThread::msleep(20);
    }
    m_set = true;
}

MountedFolder::~MountedFolder()
{
    // Covers the tmpfs and bind kinds. MNT_DETACH takes the mount out of the tree at once, even if
    // a file in it is still open.
    if (m_set && !m_fuse)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    if (m_fuse) {
        // The FUSE mount is likewise detached lazily with -z. fusefat should then end by itself,
        // and is killed if it has not after ten seconds.
        if (m_set)
            QProcess::execute(QStringLiteral("fusermount"), {QStringLiteral("-u"), QStringLiteral("-z"), m_folder});
        if (!m_fuse->waitForFinished(10000)) {
            m_fuse->kill();
            m_fuse->waitForFinished(5000);
        }
    }
    // The files go last, after the wait for the process that uses them. The folder itself is left
    // in place.
    if (!m_image.isEmpty())
        QFile::remove(m_image);
    if (!m_log.isEmpty())
        QFile::remove(m_log);
}

// The flag lets a caller tell a system that lacks the means for a mount from a mount that went
// wrong.
void MountedFolder::fail(const QString &error, bool unavailable)
{
    m_error = error;
    m_unavailable = unavailable;
}

} // namespace TestSupport
