// What every fuzz target needs before its first input: a headless
// application for the widget items and a configuration folder of its own,
// so that no settings file of the user's is read or written.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace FuzzSupport {

// A folder that lives as long as the process.
inline QTemporaryDir &scratchFolder()
{
    static QTemporaryDir folder;
    return folder;
}

inline void startApplication(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SKYLOOM_CONFIG_DIR", scratchFolder().path().toUtf8());
    // The readers log what they do; a fuzzer's output should hold reports.
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
    static QApplication application(*argc, *argv);
}

// Replaces the file's content with the input; the readers take files.
inline bool writeInput(const QString &path, const uint8_t *data, size_t size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size);
}

} // namespace FuzzSupport
