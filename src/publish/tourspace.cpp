#include "publish/tourspace.h"

#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/picturefile.h"
#include "document/userpreferences.h"
#include "publish/html5panoramaexport.h"
#include "publish/html5publisher.h"
#include "publish/outputfolder.h"
#include "publish/toursource.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace TourSpace {

namespace {

// A JPEG the runs write, at the library's default quality, holds at most
// this much a pixel: a picture of noise, which nothing compresses, takes
// about 0.6 bytes; a photograph a third of that, a drawing far less.
constexpr double mostJpegBytesPerPixel = 0.65;
// What a file takes beyond its bytes: the rest of its last block.
constexpr qint64 blockSlack = 4096;
// The preview size the Flash run takes when the settings give none.
constexpr int defaultPreviewRatio = 50;

// The page, the tour's description or configuration and the pictures drawn
// for items: a share of the rest and a little more.
qint64 withMargin(qint64 bytes)
{
    return bytes + bytes / 20 + 256 * 1024;
}

qint64 fileBytes(const QString &path)
{
    const QFileInfo file(path);
    return file.isFile() ? file.size() + blockSlack : 0;
}

// What the JPEGs made of a picture take a pixel: where the picture's own
// file is a JPEG, twice what it takes a pixel (it may be of a lower quality,
// and a smaller picture packs more detail into a pixel); at most the most
// any takes.
double jpegBytesPerPixel(const PictureFile &picture, qint64 fileBytes)
{
    const qint64 pixels = qint64(picture.size().width()) * picture.size().height();
    const bool jpeg = picture.format() == "jpg" || picture.format() == "jpeg";
    if (!jpeg || pixels <= 0)
        return mostJpegBytesPerPixel;
    return std::min(mostJpegBytesPerPixel, 2.0 * double(fileBytes) / double(pixels));
}

qint64 jpegBytes(qint64 pixels, double bytesPerPixel, qint64 files)
{
    return qint64(double(pixels) * bytesPerPixel) + files * blockSlack;
}

// What the run makes of one panorama's picture.
qint64 panoramaBytes(const LxPanoInfo &pano, const QString &path, const PublishSettings &settings, Tour tour)
{
    const PictureFile picture(path);
    // A picture no run takes is named in its closing message, not written.
    if (!picture.canOpen() || picture.size().isEmpty())
        return 0;
    const QSize size = picture.size();
    const double bytesPerPixel = jpegBytesPerPixel(picture, QFileInfo(path).size());
    if (tour == Html5)
        return jpegBytes(Html5PanoramaExport::writtenPixels(pano, size), bytesPerPixel, 13);
    if (!settings.isSliceDisplay && !settings.isPrePanoSize)
        return fileBytes(path);
    // Cut: every level (a half-size one too, with the preview size) and the
    // preview, in tiles of about a million pixels.
    const qint64 pixels = qint64(size.width()) * size.height();
    const double ratio = (settings.PrePanoSizeRatio > 0 ? settings.PrePanoSizeRatio : defaultPreviewRatio) / 100.0;
    return jpegBytes(qint64(double(pixels) * (1.25 + ratio * ratio)), bytesPerPixel, pixels / 250000 + 8);
}

} // namespace

qint64 newTourBytes(const LxDocument &document, Tour tour)
{
    const QString resources = UserPreferences::instance()->Resources + QLatin1Char('/');
    qint64 bytes = 0;
    const QStringList playerFiles = tour == Flash ? QStringList{QStringLiteral("LxViewer.swf"), QStringLiteral("swfobject.js")}
                                                  : Html5Publisher::supportFiles();
    for (const QString &name : playerFiles)
        bytes += fileBytes(resources + name);

    QSet<QString> panoramaPictures;
    for (const LxPanoInfo *pano : document.panoModel.records) {
        const QString picture = projectFilePath(document, pano->path);
        if (picture.isEmpty())
            continue;
        panoramaPictures.insert(picture);
        bytes += panoramaBytes(*pano, picture, document.publishSettings, tour);
    }
    // Every other file the project names: the Flash tour copies it, packs it
    // or both; the HTML5 tour copies the pictures.
    for (const QString &file : document.namedFiles()) {
        if (panoramaPictures.contains(file))
            continue;
        if (tour == Flash)
            bytes += 2 * fileBytes(file);
        else if (TourSource::pictureSize(file).isValid())
            bytes += fileBytes(file);
    }
    return withMargin(bytes);
}

qint64 freeBytes(const QString &folder)
{
    struct statvfs status = {};
    // A file system of no blocks at all does not know its room (the FAT
    // driver through FUSE says so of a small image): it is not full.
    if (::statvfs(QFile::encodeName(folder).constData(), &status) != 0 || status.f_blocks == 0)
        return -1;
    return qint64(status.f_bavail) * qint64(status.f_frsize);
}

qint64 bytesBelow(const QString &entry)
{
    struct stat top = {};
    if (::lstat(QFile::encodeName(entry).constData(), &top) != 0)
        return 0;
    qint64 bytes = qint64(top.st_blocks) * 512;
    if (!S_ISDIR(top.st_mode))
        return bytes;
    // Links are entries of their own; nothing below them is counted.
    QDirIterator below(entry, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (below.hasNext()) {
        struct stat status = {};
        // What another file system mounted inside holds is not given back.
        if (::lstat(QFile::encodeName(below.next()).constData(), &status) == 0 && status.st_dev == top.st_dev)
            bytes += qint64(status.st_blocks) * 512;
    }
    return bytes;
}

} // namespace TourSpace
