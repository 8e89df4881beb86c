// Showing a large panorama on the stage's viewer: how long the window's
// thread is held when the viewer is asked for it, and how long until the
// panorama shows, against reading the picture on the window's thread; and
// how long until another panorama shows that the author chose a third of
// the way through the first one's read, which is withdrawn then.
//
//   pictureshow [--size WxH] [--runs N] [--folder F]
//
// The picture (a JPEG of 16384 x 8192 unless told) is made once in the
// folder (default: a folder in the system's temporary folder, kept for the
// next run) and read from the page cache afterwards. Each figure is the
// median of the runs, in milliseconds. Run it with QT_QPA_PLATFORM=offscreen
// where there is no display.

#include "document/lxpanoinfo.h"
#include "viewer/lxplayer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QString preparePicture(const QString &folder, const QSize &size)
{
    QDir().mkpath(folder);
    const QString path =
        QDir(folder).filePath(QStringLiteral("pano_%1x%2.jpg").arg(size.width()).arg(size.height()));
    if (QFileInfo::exists(path))
        return path;
    std::printf("making %s\n", qPrintable(path));
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb((x * 7 + y * 3) & 255, (x ^ y) & 255, ((x / 16 + y / 16) % 2) ? 200 : 40);
    }
    image.save(path, "JPG", 85);
    return path;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    // The program's own limit on a decoded picture, which main() sets.
    QImageReader::setAllocationLimit(2048);
    QSize size(16384, 8192);
    int runs = 5;
    QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                         .filePath(QStringLiteral("skyloom-bench-pictureshow"));
    const QStringList arguments = application.arguments();
    for (int i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == u"--size") {
            const QStringList sides = arguments.at(++i).split(QLatin1Char('x'));
            if (sides.size() == 2)
                size = QSize(sides.at(0).toInt(), sides.at(1).toInt());
        } else if (arguments.at(i) == u"--runs") {
            runs = std::max(1, arguments.at(++i).toInt());
        } else if (arguments.at(i) == u"--folder") {
            folder = arguments.at(++i);
        }
    }
    const QString path = preparePicture(folder, size);

    std::vector<double> heldByAsking;
    std::vector<double> untilShown;
    std::vector<double> readOnWindow;
    std::vector<double> nextUntilShown;
    for (int run = 0; run < runs; ++run) {
        LxPanoInfo pano;
        pano.name = QStringLiteral("pano");
        pano.path = path;
        pano.width = size.width();
        pano.height = size.height();
        pano.computeDefaultView();
        LxPlayer viewer;
        viewer.resize(1280, 720);
        viewer.show();
        QElapsedTimer clock;
        clock.start();
        viewer.setPanoInfo(&pano);
        heldByAsking.push_back(clock.nsecsElapsed() / 1e6);
        while (viewer.loadingPanorama())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        untilShown.push_back(clock.nsecsElapsed() / 1e6);
        viewer.setPanoInfo(nullptr);

        // Chosen, then another chosen a third of the way through.
        LxPanoInfo first(pano);
        LxPanoInfo next(pano);
        clock.restart();
        viewer.setPanoInfo(&first);
        while (clock.nsecsElapsed() / 1e6 < untilShown.back() / 3)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        clock.restart();
        viewer.setPanoInfo(&next);
        while (viewer.loadingPanorama())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        nextUntilShown.push_back(clock.nsecsElapsed() / 1e6);
        viewer.setPanoInfo(nullptr);

        LxPanoInfo again;
        again.path = path;
        clock.restart();
        again.loadImage();
        readOnWindow.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::printf("%d x %d, %d runs, median ms\n", size.width(), size.height(), runs);
    std::printf("  window's thread held by asking the viewer  %10.1f\n", median(heldByAsking));
    std::printf("  until the viewer shows it                  %10.1f\n", median(untilShown));
    std::printf("  reading it on the window's thread          %10.1f\n", median(readOnWindow));
    std::printf("  another chosen a third of the way through,\n"
                "  until the viewer shows that one            %10.1f\n", median(nextUntilShown));
    return 0;
}
