// Importing large panoramas: what the import routine spends per file on the
// image header, the checksum and the copy into a project folder, against
// decoding the whole image and against the system's cp and md5sum on the
// same files.
//
//   imageimport [--files N] [--size WxH] [--folder F]
//
// The pictures (20 JPEGs of 12000 x 6000 unless told) are made once in the
// folder (default: a folder in the system's temporary folder, kept for the
// next run) and read from the page cache afterwards, as a picked file that
// was just looked at would be. Each figure is the median of the files, in
// milliseconds per file.

#include "document/imageimport.h"
#include "document/lxpanoinfo.h"
#include "document/projectfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// A picture with detail everywhere, so that it compresses like a photograph
// rather than like a flat colour; the number makes each file's content its own.
QImage testPicture(int width, int height, int number)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int r = (x * 7 + y * 3 + number * 11) & 255;
            const int g = ((x ^ y) + number * 29) & 255;
            const int b = ((x / 16 + y / 16) % 2) ? 200 : 40;
            line[x] = qRgb(r, g, b);
        }
    }
    return image;
}

QStringList preparePictures(const QString &folder, int count, const QSize &size)
{
    QDir().mkpath(folder);
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString path = QDir(folder).filePath(
            QStringLiteral("pano%1_%2x%3.jpg").arg(i, 2, 10, QLatin1Char('0')).arg(size.width()).arg(size.height()));
        if (!QFileInfo::exists(path)) {
            std::printf("making %s\n", qPrintable(path));
            std::fflush(stdout);
            if (!testPicture(size.width(), size.height(), i).save(path, "JPEG", 90))
                qFatal("cannot write %s", qPrintable(path));
        }
        files << path;
    }
    return files;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Milliseconds of each call, one per file.
std::vector<double> timePerFile(const QStringList &files, const std::function<void(const QString &)> &work)
{
    std::vector<double> times;
    for (const QString &file : files) {
        QElapsedTimer timer;
        timer.start();
        work(file);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return times;
}

void report(const char *what, const std::vector<double> &times)
{
    double total = 0;
    for (double time : times)
        total += time;
    std::printf("%-44s %9.2f ms/file  %9.1f ms in all\n", what, median(times), total);
}

void runProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        qFatal("%s failed", qPrintable(program));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QImageReader::setAllocationLimit(2048);

    int count = 20;
    QSize size(12000, 6000);
    QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                         .filePath(QStringLiteral("skyloom-bench-imageimport"));
    const QStringList arguments = app.arguments();
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments.at(i) == QLatin1String("--files")) {
            count = arguments.at(i + 1).toInt();
        } else if (arguments.at(i) == QLatin1String("--size")) {
            const QStringList parts = arguments.at(i + 1).split(QLatin1Char('x'));
            size = QSize(parts.value(0).toInt(), parts.value(1).toInt());
        } else if (arguments.at(i) == QLatin1String("--folder")) {
            folder = arguments.at(i + 1);
        }
    }
    if (count < 1 || size.isEmpty())
        qFatal("usage: imageimport [--files N] [--size WxH] [--folder F]");

    const QStringList files = preparePictures(folder, count, size);
    qint64 bytes = 0;
    for (const QString &file : files)
        bytes += QFileInfo(file).size();
    std::printf("%d files of %d x %d, %.1f MB each on average\n", count, size.width(), size.height(),
                bytes / 1e6 / count);
    // Read once, so every case below starts from the page cache.
    for (const QString &file : files)
        fileMd5(file);

    QTemporaryDir work;
    const auto freshProject = [&work](const QString &name) {
        const QString path = QDir(work.path()).filePath(name);
        QDir().mkpath(path + QStringLiteral("/pano"));
        return path;
    };

    // The whole routine, as the panorama list runs it for each picked file.
    const QString routineProject = freshProject(QStringLiteral("routine"));
    ImageImport import({}, ImageImport::Panoramas, routineProject);
    report("import routine (header, MD5, copy, record)", timePerFile(files, [&import](const QString &file) {
               if (import.importFile(file, 0) != ImageImport::Added)
                   qFatal("not imported: %s", qPrintable(file));
           }));
    qDeleteAll(import.takeRecords());

    // Its steps one by one.
    report("  header (size without decoding)", timePerFile(files, [](const QString &file) {
               if (!ImageImport::imageSize(file).isValid())
                   qFatal("no header: %s", qPrintable(file));
           }));
    report("  MD5, streamed", timePerFile(files, [](const QString &file) { fileMd5(file); }));
    const ProjectFolder stepsProject(freshProject(QStringLiteral("steps")));
    report("  copy into the project folder", timePerFile(files, [&stepsProject](const QString &file) {
               if (stepsProject.importPanoImage(file).isEmpty())
                   qFatal("not copied: %s", qPrintable(file));
           }));

    // What learning the size by decoding would cost instead of the header.
    report("full QImage decode", timePerFile(files, [](const QString &file) {
               if (QImage(file).isNull())
                   qFatal("not decoded: %s", qPrintable(file));
           }));

    const QString systemCopies = freshProject(QStringLiteral("system"));
    report("cp + md5sum (two processes)", timePerFile(files, [&systemCopies](const QString &file) {
               runProgram(QStringLiteral("cp"), {file, systemCopies + QStringLiteral("/pano/")});
               runProgram(QStringLiteral("md5sum"), {file});
           }));
    return 0;
}
