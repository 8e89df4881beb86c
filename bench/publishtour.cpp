// Publishing a whole tour in both formats, against a floor: decoding the
// same pictures once on every core, the least any publish has to do.
//
//   publishtour [--panoramas N] [--size WxH] [--cache DIR] [--tiles | --html5] [--runs N]
//   publishtour --project FILE.lx --output DIR [--tiles | --html5]
//   publishtour --child publish --output DIR [--panoramas N] [--size WxH] [--tiles | --html5]
//
// Makes, once, N spherical JPEGs of WxH (default 20 of 8192 x 4096), a cubic
// strip of six faces of H / 2 and a cylinder of W x H / 2, with enough
// texture that they compress like photographs, into a cache folder beside
// the benchmark (build/bench/publishtour-cache/WxH unless --cache is given).
// Each run then times, each in a process of its own so that neither's memory
// shows in the other's figure:
//
// - the floor: every picture decoded once, as many at a time as there are
//   cores;
// - the publish: a fresh project of those pictures published in both
//   formats, the publishers called in the order the program's Publish
//   command calls them, with its progress dialog but no other dialog
//   (the settings as a new project has them; --tiles cuts the Flash scenes
//   into tiles of two levels with previews, as the settings dialog offers;
//   --html5 publishes the HTML5 format alone).
//
// It prints wall time, processor time (user + system) and peak resident
// memory of each, and the publish's wall time as a multiple of the floor's,
// with the load average before and after.
//
// With --project it publishes that project file as it is into the output
// folder instead and measures nothing, and "--child publish --output DIR"
// publishes the generated project there once: the files either writes can
// be compared between two builds (sha256sum over the folder).

#include "benchsupport.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "kinds/partsinplace.h"
#include "document/userpreferences.h"
#include "publish/flashpublisher.h"
#include "publish/html5panoramaexport.h"
#include "publish/html5publisher.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char **environ;

namespace {

struct Picture
{
    QString file;
    int type; // 0 spherical, 1 cylindrical, 2 cubic
};

// Waves and a checker, with grain on top so that the encoder keeps much of
// it, as it does with a photograph.
QImage texturedPicture(int width, int height, int index)
{
    QImage image = testPanorama(width, height, index);
    uint32_t seed = 2654435761u * uint32_t(index + 1);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<uint32_t *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 27) - 16;
            const auto shifted = [grain](uint32_t channel) { return uint32_t(std::clamp(int(channel) + grain, 0, 255)); };
            const uint32_t pixel = line[x];
            line[x] = 0xFF000000u | shifted((pixel >> 16) & 255) << 16 | shifted((pixel >> 8) & 255) << 8
                      | shifted(pixel & 255);
        }
    }
    return image;
}

QList<Picture> pictures(const QString &cache, int spheres)
{
    QList<Picture> list;
    for (int i = 0; i < spheres; ++i)
        list << Picture{QDir(cache).filePath(QStringLiteral("sphere%1.jpg").arg(i, 2, 10, QLatin1Char('0'))), 0};
    list << Picture{QDir(cache).filePath(QStringLiteral("cube.jpg")), 2};
    list << Picture{QDir(cache).filePath(QStringLiteral("cylinder.jpg")), 1};
    return list;
}

QSize pictureSize(const Picture &picture, const QSize &size)
{
    switch (picture.type) {
    case 2:
        return QSize(6 * (size.height() / 2), size.height() / 2);
    case 1:
        return QSize(size.width(), size.height() / 2);
    default:
        return size;
    }
}

// Writes the pictures the cache lacks, several at a time.
bool fillCache(const QList<Picture> &list, const QSize &size)
{
    QDir().mkpath(QFileInfo(list.first().file).absolutePath());
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < std::max(1, QThread::idealThreadCount()); ++t) {
        workers.emplace_back([&] {
            for (int i = next++; i < list.size(); i = next++) {
                const Picture &picture = list.at(i);
                if (QFileInfo::exists(picture.file))
                    continue;
                const QSize own = pictureSize(picture, size);
                const QString partial = picture.file + QStringLiteral(".part");
                QImageWriter writer(partial, "jpg");
                writer.setQuality(90);
                if (!writer.write(texturedPicture(own.width(), own.height(), i))
                    || !QFile::rename(partial, picture.file))
                    failed = true;
            }
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    return !failed;
}

// Every picture decoded once, one a core at a time.
int decodeAll(const QList<Picture> &list)
{
    std::atomic<int> next{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < std::max(1, QThread::idealThreadCount()); ++t) {
        workers.emplace_back([&] {
            for (int i = next++; i < list.size(); i = next++) {
                if (QImageReader(list.at(i).file).read().isNull())
                    ++failures;
            }
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    return failures == 0 ? 0 : 1;
}

// The Publish command's run after its dialogs: the same publishers, in the
// same order, with the same progress dialog.
bool publishDocument(LxDocument &document)
{
    const QString output = QDir(QFileInfo(document.filePath).absolutePath()).absoluteFilePath(
        document.publishSettings.outputPath);
    document.publishSettings.outputPath = output;
    QDir().mkpath(output);
    QProgressDialog progress;
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setRange(0, 100);
    FlashPublisher flashPublisher(&document);
    const PublishSettings &settings = document.publishSettings;
    PreparedPanoramas prepared;
    if (settings.flashFormat && settings.html5Format)
        flashPublisher.setPreparedPanoramas(&prepared);
    const QString descriptionPath = output + QStringLiteral("/Flash/resources/bindata.lx");
    if (settings.flashFormat) {
        if (!flashPublisher.publish(descriptionPath, &progress) || !flashPublisher.scrambleFile(descriptionPath)) {
            std::fprintf(stderr, "Flash: %s\n", qPrintable(flashPublisher.errorString()));
            return false;
        }
    }
    if (settings.html5Format) {
        Html5Publisher html5Publisher(&document);
        html5Publisher.setPreparedPanoramas(&prepared);
        if (!html5Publisher.publish(output + QStringLiteral("/Html5/js/config.js"), &progress)) {
            std::fprintf(stderr, "HTML5: %s\n", qPrintable(html5Publisher.errorText()));
            return false;
        }
    }
    if (settings.flashFormat && !flashPublisher.testCreate()) {
        std::fprintf(stderr, "Flash packages: %s\n", qPrintable(flashPublisher.errorString()));
        return false;
    }
    progress.setValue(100);
    return true;
}

// --tiles: tiles of two levels; --slice or --levels alone: one of the two;
// --blur: blurred previews in place of grey ones; --html5: the HTML5 format
// alone.
void applyTiles(LxDocument &document, bool tiles)
{
    const QStringList args = QCoreApplication::arguments();
    PublishSettings &settings = document.publishSettings;
    if (args.contains(QStringLiteral("--html5"))) {
        settings.flashFormat = false;
        settings.html5Format = true;
    }
    settings.isSliceDisplay = settings.isSliceDisplay || tiles || args.contains(QStringLiteral("--slice"));
    settings.isPrePanoSize = settings.isPrePanoSize || tiles || args.contains(QStringLiteral("--levels"));
    settings.SliceBlur = settings.SliceBlur || args.contains(QStringLiteral("--blur"));
}

// A fresh project of the pictures, published into its own output folder.
int publishGenerated(const QList<Picture> &list, bool tiles, const QString &output)
{
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("publishtour-XXXXXX")));
    const QString projectFolder = dir.filePath(QStringLiteral("project"));
    QDir().mkpath(projectFolder + QStringLiteral("/pano"));
    LxDocument document(projectFolder + QStringLiteral("/Tour.lx"));
    document.publishSettings.ProjectName = QStringLiteral("Tour");
    document.publishSettings.outputPath =
        output.isEmpty() ? dir.filePath(QStringLiteral("out")) : QFileInfo(output).absoluteFilePath();
    applyTiles(document, tiles);
    for (const Picture &picture : list) {
        const QString name = QFileInfo(picture.file).fileName();
        // Linked where the file system allows it: the copy is no part of a publish.
        const QString inProject = projectFolder + QStringLiteral("/pano/") + name;
        if (!QFile::link(picture.file, inProject) && !QFile::copy(picture.file, inProject))
            return 1;
        auto *pano = new LxPanoInfo;
        pano->name = QFileInfo(name).completeBaseName();
        pano->path = QStringLiteral("pano/") + name;
        pano->type = picture.type;
        document.panoModel.appendPano(pano);
    }
    return publishDocument(document) ? 0 : 1;
}

int publishProject(const QString &projectFile, const QString &output, bool tiles)
{
    LxDocument document(QFileInfo(projectFile).absoluteFilePath());
    QString error;
    if (!document.open(&error)) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(projectFile), qPrintable(error));
        return 1;
    }
    document.publishSettings.outputPath = QFileInfo(output).absoluteFilePath();
    applyTiles(document, tiles);
    return publishDocument(document) ? 0 : 1;
}

struct Figures
{
    double wall = 0;
    double cpu = 0;
    double peakMiB = 0;
    bool ok = false;
};

// Runs this program again with the arguments and measures the process.
Figures measured(const QStringList &arguments)
{
    std::vector<QByteArray> storage;
    storage.push_back(QCoreApplication::applicationFilePath().toLocal8Bit());
    for (const QString &argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    Figures figures;
    QElapsedTimer timer;
    timer.start();
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return figures;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return figures;
    figures.wall = timer.nsecsElapsed() / 1e9;
    figures.cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec
                  + usage.ru_stime.tv_usec / 1e6;
    figures.peakMiB = usage.ru_maxrss / 1024.0;
    figures.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return figures;
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    putPartsInPlace();
    QApplication app(argc, argv);
    // As the program does at start-up: 8K panoramas exceed Qt's default limit.
    QImageReader::setAllocationLimit(2048);
    const QStringList args = app.arguments();
    const QSize size = sizeOption(args, QSize(8192, 4096));
    const int spheres = optionValue(args, "--panoramas", QStringLiteral("20")).toInt();
    const QString cache = optionValue(args, "--cache",
                                      QDir(app.applicationDirPath())
                                          .filePath(QStringLiteral("publishtour-cache/%1x%2")
                                                        .arg(size.width())
                                                        .arg(size.height())));
    const bool tiles = args.contains(QStringLiteral("--tiles"));
    const bool html5Only = args.contains(QStringLiteral("--html5"));
    const QList<Picture> list = pictures(cache, spheres);

    // Where the program finds its Resources folder, and a configuration of
    // this run's own.
    QTemporaryDir config;
    if (qEnvironmentVariableIsEmpty("SKYLOOM_CONFIG_DIR"))
        qputenv("SKYLOOM_CONFIG_DIR", config.path().toLocal8Bit());
    UserPreferences::instance()->Resources = QDir::cleanPath(app.applicationDirPath() + QStringLiteral("/../src/Resources"));

    const QString child = optionValue(args, "--child");
    if (child == QLatin1String("fill"))
        return fillCache(list, size) ? 0 : 1;
    if (child == QLatin1String("floor"))
        return decodeAll(list);
    if (child == QLatin1String("publish"))
        return publishGenerated(list, tiles, optionValue(args, "--output"));
    if (args.contains(QStringLiteral("--project")))
        return publishProject(optionValue(args, "--project"), optionValue(args, "--output", QStringLiteral("out")),
                              tiles);

    QStringList common = {QStringLiteral("--panoramas"), QString::number(spheres), QStringLiteral("--cache"), cache};
    // Made in a process of its own too: a process started from this one
    // would count this one's peak memory as its own.
    const Figures fill = measured(common + QStringList{QStringLiteral("--size"),
                                                       QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
                                                       QStringLiteral("--child"), QStringLiteral("fill")});
    if (!fill.ok) {
        std::fprintf(stderr, "cannot write the pictures into %s\n", qPrintable(cache));
        return 1;
    }
    qint64 bytes = 0;
    for (const Picture &picture : list)
        bytes += QFileInfo(picture.file).size();
    std::printf("%d pictures in %s (%.0f MB), ready in %.1f s; %d cores\n", int(list.size()), qPrintable(cache),
                bytes / 1e6, fill.wall, QThread::idealThreadCount());

    const int runs = std::max(1, optionValue(args, "--runs", QStringLiteral("1")).toInt());
    if (tiles)
        common << QStringLiteral("--tiles");
    if (html5Only)
        common << QStringLiteral("--html5");
    int failures = 0;
    for (int run = 0; run < runs; ++run) {
        const QString before = loadAverage();
        const Figures floor = measured(common + QStringList{QStringLiteral("--child"), QStringLiteral("floor")});
        const Figures publish = measured(common + QStringList{QStringLiteral("--child"), QStringLiteral("publish")});
        const QString after = loadAverage();
        if (!floor.ok || !publish.ok)
            ++failures;
        std::printf("run %d (load %s before, %s after)%s\n", run + 1, qPrintable(before), qPrintable(after),
                    floor.ok && publish.ok ? "" : " FAILED");
        std::printf("  %-26s wall %7.2f s  cpu %7.2f s  peak %7.0f MiB\n", "floor: decode all once", floor.wall,
                    floor.cpu, floor.peakMiB);
        std::printf("  %-26s wall %7.2f s  cpu %7.2f s  peak %7.0f MiB\n",
                    html5Only ? "publish HTML5 alone" : tiles ? "publish both, Flash tiled" : "publish both",
                    publish.wall, publish.cpu,
                    publish.peakMiB);
        std::printf("  publish / floor: wall %.2f x, cpu %.2f x (goal: wall within 4 x, peak under 1536 MiB)\n",
                    publish.wall / floor.wall, publish.cpu / floor.cpu);
        std::fflush(stdout);
    }
    return failures == 0 ? 0 : 1;
}
