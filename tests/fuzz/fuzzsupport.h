// What every fuzz target needs before its first input: a headless
// application for the widget items and a configuration folder of its own,
// so that no settings file of the user's is read or written.
#pragma once

#include "kinds/partsinplace.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace FuzzSupport {

// A folder that lives as long as the process; in memory where the system
// has such a place, since saving a file waits for the disk to take it.
inline QTemporaryDir &scratchFolder()
{
    static QTemporaryDir folder(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                    ? QStringLiteral("/dev/shm/skyloom-fuzz-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/skyloom-fuzz-XXXXXX"));
    return folder;
}

inline void startApplication(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SKYLOOM_CONFIG_DIR", scratchFolder().path().toUtf8());
    // The readers log what they do; a fuzzer's output should hold reports.
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
    // Never deleted: torn down with the other statics at exit, it would go
    // after Qt's font globals and leave their blocks behind.
    static QApplication *application = new QApplication(*argc, *argv);
    Q_UNUSED(application);
}

// Replaces the file's content with the input; the readers take files.
// The old file is removed rather than truncated: a file system may flush a
// truncated file to disk on close, which would slow every run down to the
// disk's pace.
inline bool writeInput(const QString &path, const uint8_t *data, size_t size)
{
    QFile::remove(path);
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
        && file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size);
}

// A broken promise of the reader or writer: reported like a crash, so that
// the fuzzer keeps the input.
inline void require(bool condition, const char *promise)
{
    if (condition)
        return;
    std::fprintf(stderr, "Broken: %s\n", promise);
    std::abort();
}

inline bool writeInput(const QString &path, const QByteArray &content)
{
    return writeInput(path, reinterpret_cast<const uint8_t *>(content.constData()), size_t(content.size()));
}

// The input as a file of that name in the scratch folder; empty when it
// could not be written.
inline QString inputFile(const QString &name, const uint8_t *data, size_t size)
{
    const QString path = QDir(scratchFolder().path()).filePath(name);
    return writeInput(path, data, size) ? path : QString();
}

} // namespace FuzzSupport

// libFuzzer calls this once, before the first input. Each target is a
// single file that includes this header.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    putPartsInPlace();
    FuzzSupport::startApplication(argc, argv);
    return 0;
}
