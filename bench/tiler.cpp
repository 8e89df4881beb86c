// The scene image tiler on one large panorama, as a whole process, as the
// publish run uses it for a spherical scene with slicing, pre-display and
// blur: two tiled levels and a blurred preview at ratio 50.
// bench/tiler_compare.sh times it beside vips's dzsave.
//
//   tiler --write FILE [--size WxH]              a test JPEG (default 8192 x 4096, quality 90)
//   tiler --cut FILE FOLDER [--threads N]        cut FILE into FOLDER (default: all cores)
//   tiler --pixels FOLDER                        files and pixels below FOLDER, by folder
//
// --cut prints the milliseconds spent loading and cutting and the process's
// peak resident memory.

#include "publish/blockimage.h"

#include "benchsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMap>

#include <cstdio>

namespace {

int writeImage(const QString &path, const QSize &size)
{
    QDir().mkpath(QFileInfo(path).path());
    if (!testPanorama(size.width(), size.height(), 0).save(path, "JPEG", 90)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}

int cut(const QString &path, const QString &folder, int threads)
{
    QElapsedTimer timer;
    timer.start();
    QImage image = BlockImage::readImage(path);
    if (image.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }
    const double loadMs = double(timer.nsecsElapsed()) / 1e6;

    timer.restart();
    BlockImage tiler(folder, &image, 50);
    tiler.shape = BlockImage::TwoToOne;
    tiler.name = QFileInfo(path).fileName().remove(QStringLiteral(".jpg"));
    tiler.setThreadCount(threads);
    tiler.setMode(BlockImage::TwoTiledLevels);
    tiler.setEffect(BlockImage::Blur);
    if (!tiler.process()) {
        std::fprintf(stderr, "%s\n", qPrintable(tiler.errorString()));
        return 1;
    }
    const double cutMs = double(timer.nsecsElapsed()) / 1e6;
    std::printf("load %.1f ms  cut %.1f ms  levels %s  peak %.1f MiB\n", loadMs, cutMs,
                qPrintable(tiler.detailInfo.join(QLatin1Char(' '))), peakMemoryKiB() / 1024.0);
    return 0;
}

int countPixels(const QString &folder)
{
    struct Count
    {
        int files = 0;
        qint64 pixels = 0;
    };
    QMap<QString, Count> counts;
    QDirIterator it(folder, {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QSize size = QImageReader(file).size();
        Count &count = counts[QDir(folder).relativeFilePath(QFileInfo(file).path())];
        ++count.files;
        count.pixels += qint64(size.width()) * size.height();
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        std::printf("%s %d %lld\n", qPrintable(it.key()), it->files, static_cast<long long>(it->pixels));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // As the program does at start-up: 8K panoramas exceed Qt's default limit.
    QImageReader::setAllocationLimit(2048);

    const QStringList args = app.arguments();
    const auto value = [&args](const char *option, const QString &fallback) {
        return optionValue(args, option, fallback);
    };
    if (args.contains(QStringLiteral("--write"))) {
        return writeImage(value("--write", QString()), sizeOption(args, QSize(8192, 4096)));
    }
    const int cutAt = int(args.indexOf(QStringLiteral("--cut")));
    if (cutAt >= 0 && cutAt + 2 < args.size())
        return cut(args.at(cutAt + 1), args.at(cutAt + 2), value("--threads", QStringLiteral("0")).toInt());
    if (args.contains(QStringLiteral("--pixels")))
        return countPixels(value("--pixels", QString()));
    std::fprintf(stderr, "usage: tiler --write FILE [--size WxH] | --cut FILE FOLDER [--threads N] | --pixels FOLDER\n");
    return 2;
}
