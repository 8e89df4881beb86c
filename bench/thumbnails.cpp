// Thumbnails of large panoramas: the strip's own run (decoded at reduced
// size where the format allows, then the fast scale) against a full decode
// followed by the same scale. Each mode runs as its own process so that its
// peak memory is its own; bench/thumbnails_compare.sh runs them all and an
// outside tool beside them.
//
//   thumbnails --write DIR [--count N] [--size WxH]   N test JPEGs (default 20 of 8192 x 4096)
//   thumbnails --mode scaled|full DIR                  thumbnails of every JPEG in DIR
//
// A run prints the milliseconds per panorama and the process's peak
// resident memory.

#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "kinds/partsinplace.h"
#include "widgets/thumbnailitem.h"

#include "benchsupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

int writeImages(const QString &folder, int count, QSize size)
{
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        const QString path = QDir(folder).filePath(QStringLiteral("pano%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
        if (!testPanorama(size.width(), size.height(), i).save(path, "JPEG", 90)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

int run(const QString &mode, const QString &folder)
{
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        std::fprintf(stderr, "no JPEG files in %s\n", qPrintable(folder));
        return 1;
    }
    const QString project = QDir(folder).filePath(QStringLiteral("project_") + mode);
    QDir().mkpath(project);
    QElapsedTimer timer;
    timer.start();
    if (mode == QLatin1String("scaled")) {
        LxDocument document(QDir(project).filePath(QStringLiteral("bench.lx")));
        for (const QString &file : files) {
            auto *pano = new LxPanoInfo;
            pano->name = file;
            pano->path = QDir(folder).filePath(file);
            document.panoModel.appendPano(pano);
        }
        ThumbnailItem strip;
        const ThumbnailItem::GenerateResult result = strip.generateThumbnails(&document);
        if (!result.failed.isEmpty()) {
            std::fprintf(stderr, "failed: %s\n", qPrintable(result.failed.join(QLatin1Char(' '))));
            return 1;
        }
    } else if (mode == QLatin1String("full")) {
        QDir().mkpath(QDir(project).filePath(QStringLiteral("resource/image")));
        for (const QString &file : files) {
            const QImage full(QDir(folder).filePath(file));
            const QImage thumbnail = full.scaled(80, 40, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            if (thumbnail.isNull()
                || !thumbnail.save(QDir(project).filePath(QStringLiteral("resource/image/Thumbnail_") + file))) {
                std::fprintf(stderr, "failed: %s\n", qPrintable(file));
                return 1;
            }
        }
    } else {
        std::fprintf(stderr, "unknown mode %s\n", qPrintable(mode));
        return 2;
    }
    const double perPanorama = double(timer.nsecsElapsed()) / 1e6 / files.size();
    std::printf("%-7s %2d panoramas  %8.1f ms per panorama  peak %7.1f MiB\n", qPrintable(mode),
                int(files.size()), perPanorama, peakMemoryKiB() / 1024.0);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The strip draws nothing here, but its pixmaps need the GUI.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    putPartsInPlace();
    QApplication app(argc, argv);
    // As the program does at start-up: 8K panoramas exceed Qt's default limit.
    QImageReader::setAllocationLimit(2048);

    const QStringList args = app.arguments();
    const auto value = [&args](const char *option, const QString &fallback) {
        return optionValue(args, option, fallback);
    };
    if (args.contains(QStringLiteral("--write"))) {
        return writeImages(value("--write", QString()), value("--count", QStringLiteral("20")).toInt(),
                           sizeOption(args, QSize(8192, 4096)));
    }
    if (args.contains(QStringLiteral("--mode")) && args.size() >= 4)
        return run(value("--mode", QString()), args.last());
    std::fprintf(stderr, "usage: thumbnails --write DIR [--count N] [--size WxH] | --mode scaled|full DIR\n");
    return 2;
}
