// Folders as authors keep projects and tours, for a test run in a private
// mount namespace (see ReadOnlyFolder, which starts such runs): another name
// of a folder (a bind mount, as a share reached two ways gives), a stick's FAT
// file system, which takes "html5" and "Html5" for one name, mounted through
// FUSE from an image as a file manager mounts one (which renames a folder
// but loses what it held, and says nothing), and a small disk.
//
//     const TestSupport::MountedFolder stick(TestSupport::MountedFolder::FatImage, folder);
//     if (stick.unavailable())
//         QSKIP(qPrintable(stick.error()));
//     QVERIFY2(stick.isSet(), qPrintable(stick.error()));
#pragma once

#include <QProcess>
#include <QString>

#include <memory>

namespace TestSupport {

class MountedFolder
{
public:
    enum Kind {
        // Another name of the folder source.
        Bind,
        // A new FAT image; the image lies beside folder.
        FatImage,
        // A new, empty file system in memory, as a small disk.
        SmallDisk,
    };
    // Mounts at folder (made when missing, as source is); a new file system
    // holds that many kilobytes.
    MountedFolder(Kind kind, const QString &folder, const QString &source = QString(), int kilobytes = 4096);
    // Unmounts.
    ~MountedFolder();
    MountedFolder(const MountedFolder &) = delete;
    MountedFolder &operator=(const MountedFolder &) = delete;

    bool isSet() const { return m_set; }
    // The system lacks what the mount needs (a tool, FUSE): the test skips
    // with error().
    bool unavailable() const { return m_unavailable; }
    QString error() const { return m_error; }

private:
    void mountBind(const QString &source);
    void mountFatImage(int kilobytes);
    void mountSmallDisk(int kilobytes);
    void fail(const QString &error, bool unavailable = false);

    const QString m_folder;
    QString m_image;
    QString m_log; // what fusefat says
    std::unique_ptr<QProcess> m_fuse;
    bool m_set = false;
    bool m_unavailable = false;
    QString m_error;
};

} // namespace TestSupport
