// The cube strip converter on a large panorama, as whole processes that
// bench/cubestrip_compare.sh times against another converter.
//
//   cubestrip --write-source F [--size WxH]   the test panorama (default
//                                             8192 x 4096) as raw RGB bytes
//   cubestrip --write-jpeg F [--size WxH]     the same as a JPEG (quality 90)
//   cubestrip --convert IN OUT --size WxH [--faces N] [--threads T]
//                                             a raw RGB panorama into a raw
//                                             RGB strip of six N x N faces
//                                             (N defaults to 3 x H / 5)
//   cubestrip --export JPEG FOLDER [--threads T]
//                                             the HTML5 panorama export of a
//                                             JPEG: faces of both sizes and
//                                             the preview, written as JPEGs
//
// --convert and --export print the milliseconds spent inside the process.

#include "benchsupport.h"

#include "document/lxpanoinfo.h"
#include "publish/cubestripconverter.h"
#include "publish/html5panoramaexport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Strip = std::unique_ptr<uchar, decltype(&std::free)>;

bool writeSource(const QString &path, int width, int height)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    std::vector<char> row(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = testPixel(x, y, width, height);
            row[size_t(x) * 3] = char((pixel >> 16) & 0xFF);
            row[size_t(x) * 3 + 1] = char((pixel >> 8) & 0xFF);
            row[size_t(x) * 3 + 2] = char(pixel & 0xFF);
        }
        if (file.write(row.data(), qint64(row.size())) != qint64(row.size()))
            return false;
    }
    return true;
}

int convertFile(const QString &in, const QString &out, int width, int height, int faces, int threads)
{
    const size_t bytes = size_t(width) * size_t(height) * 3;
    // Left uninitialised: the file fills it.
    const std::unique_ptr<uchar[]> source(new uchar[bytes]);
    QFile input(in);
    if (!input.open(QIODevice::ReadOnly) || input.read(reinterpret_cast<char *>(source.get()), qint64(bytes)) != qint64(bytes)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(in));
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    CubeStripConverter converter(faces);
    converter.setThreadCount(threads);
    uchar *strip = nullptr;
    if (!converter.convert(source.get(), width, height, &strip, nullptr, 0, 100)) {
        std::fprintf(stderr, "conversion failed\n");
        return 1;
    }
    const Strip owned(strip, &std::free);
    const qint64 ms = timer.elapsed();
    QFile output(out);
    const qint64 stripBytes = qint64(converter.stripWidth()) * converter.faceSize() * 3;
    if (!output.open(QIODevice::WriteOnly) || output.write(reinterpret_cast<const char *>(strip), stripBytes) != stripBytes) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(ms));
    return 0;
}

// The HTML5 panorama export of a spherical picture, as a publish run makes it.
int exportPanorama(const QString &path, const QString &folder, int threads)
{
    QElapsedTimer timer;
    timer.start();
    LxPanoInfo pano;
    pano.type = 0;
    pano.path = path;
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return 1;
    }
    Html5PanoramaExport exporter(pano, folder, QFileInfo(path).completeBaseName());
    exporter.setThreadCount(threads);
    if (!exporter.run()) {
        std::fprintf(stderr, "%s\n", qPrintable(exporter.errorString()));
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(timer.elapsed()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QImageReader::setAllocationLimit(0);
    const QStringList args = app.arguments();
    const QSize size = sizeOption(args, QSize(8192, 4096));
    const int width = size.width();
    const int height = size.height();
    if (width <= 0 || height <= 0) {
        std::fprintf(stderr, "--size takes WxH\n");
        return 2;
    }
    const int threads = optionValue(args, "--threads", "1").toInt();

    if (args.contains("--write-source"))
        return writeSource(optionValue(args, "--write-source"), width, height) ? 0 : 1;
    if (args.contains("--write-jpeg"))
        return testImage(width, height).save(optionValue(args, "--write-jpeg"), "JPEG", 90) ? 0 : 1;
    const int convertAt = int(args.indexOf("--convert"));
    if (convertAt >= 0 && convertAt + 2 < args.size()) {
        const int faces = optionValue(args, "--faces", QString::number(height * 3 / 5)).toInt();
        return convertFile(args.at(convertAt + 1), args.at(convertAt + 2), width, height, faces, threads);
    }
    const int exportAt = int(args.indexOf("--export"));
    if (exportAt >= 0 && exportAt + 2 < args.size())
        return exportPanorama(args.at(exportAt + 1), args.at(exportAt + 2), threads);

    std::fprintf(stderr, "usage: see the comment at the top of bench/cubestrip.cpp\n");
    return 2;
}
