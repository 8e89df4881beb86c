// The scene set of the Flash tour description: one scene node per panorama,
// with the scene's images cut into the tour's scene folder.
#include "publish/flashpublisher.h"

#include "document/atomicwrite.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/xmlsafetext.h"
#include "publish/blockimage.h"
#include "publish/html5panoramaexport.h"
#include "publish/outputfolder.h"
#include "publish/progresswait.h"
#include "publish/publishjobs.h"
#include "publish/toursource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>
#include <QXmlStreamWriter>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

namespace {

QString sceneNumber(float value)
{
    return QString::number(double(value), 'g', 6);
}

QString sceneKind(int type)
{
    switch (type) {
    case 1:
        return QStringLiteral("Cylindrical");
    case 2:
        return QStringLiteral("Cubic");
    case 3:
        return QStringLiteral("Flat");
    default:
        return QStringLiteral("Sphere");
    }
}

// The preview size the settings dialog offers when none is usable.
constexpr int defaultPreviewRatio = 50;

// Bytes a scene's file names add to its image's name: "pre_" and ".jpg" for
// the preview, "_<tile>" for a tile.
constexpr int sceneImageNameReserve = 16;
// And what a package adds to the panorama's name: ".zip".
constexpr int packageNameReserve = 4;

// The viewer finds a scene's tiles and preview by its picture's name
// without ".jpg": two pictures clash when those names do.
QString tileBaseName(const QString &imageName)
{
    return QString(imageName).remove(QStringLiteral(".jpg"));
}

} // namespace

// What a worker made of one scene's picture, for the run to write in scene
// order: only the files' bytes are kept, never the pixels.
struct FlashPublisher::SceneImages
{
    bool missing = false;
    // Why the picture could not be taken, when it is there.
    QString problem;
    // Where the picture read lies.
    QString canonicalPath;
    // Its data ends early.
    bool cutShort = false;
    // The picture's file as it was read, when the scene takes it whole.
    QByteArray bytes;
    QSize size;
    std::unique_ptr<BlockImage> tiler;
    bool cut = false;
};

namespace {

// The bytes a scene's picture is expected to hold at once while it is cut
// and its HTML5 pictures are made: the picture, what the cut makes of it,
// the HTML5 step's smaller copies.
qint64 sceneImageBytes(const QString &source, bool cut)
{
    const QSize size = TourSource::pictureSize(source);
    if (size.isEmpty())
        return qint64(64) << 20;
    const qint64 pixels = qint64(size.width()) * size.height();
    return pixels * (cut ? 7 : 5) + (qint64(48) << 20);
}

// Runs on a worker thread: reads the picture, cuts it as the settings ask
// without writing a file, and prepares the HTML5 pictures from the same
// decoded picture when another step wants them. Memory that runs out throws
// std::bad_alloc (see PublishJobs); a second run starts afresh.
// Once the run stops (stop set), it ends at its next step, leaving out what
// is still to do.
void prepareSceneImages(const LxPanoInfo &pano, const QString &source, const QString &imageName,
                        const QString &sceneFolder, const PublishSettings &settings, int ratio, int threads,
                        PreparedPanoramas *prepared, const std::atomic<bool> *stop,
                        FlashPublisher::SceneImages *out)
{
    *out = FlashPublisher::SceneImages();
    if (*stop)
        return;
    // Read once: a scene that takes its picture whole gets the bytes that
    // were decoded here, whatever becomes of the file meanwhile, or the
    // picture as it is shown (a TIFF as a JPEG).
    QImage image;
    if (!source.isEmpty()) {
        TourSource picture(source, TourSource::Picture);
        if (!settings.isSliceDisplay && !settings.isPrePanoSize)
            out->bytes = picture.tourPictureBytes(TourSource::PanoramaPicture);
        out->missing = picture.isMissing();
        out->problem = picture.problem();
        out->canonicalPath = picture.canonicalPath();
        out->cutShort = picture.isCutShort();
        if (picture.isUsable())
            image = picture.takePicture();
    }
    out->size = QSize(image.width(), image.height());
    if (*stop)
        return;

    if (settings.isSliceDisplay || settings.isPrePanoSize) {
        out->tiler = std::make_unique<BlockImage>(sceneFolder, &image, ratio);
        BlockImage &tiler = *out->tiler;
        tiler.name = tileBaseName(imageName);
        if (pano.type == 2)
            tiler.shape = BlockImage::CubeStrip;
        else if (pano.type == 0)
            tiler.shape = BlockImage::TwoToOne;
        if (settings.isSliceDisplay) {
            tiler.setMode(settings.isPrePanoSize ? BlockImage::TwoTiledLevels : BlockImage::OneTiledLevel);
            tiler.setEffect(settings.SliceBlur ? BlockImage::Blur : BlockImage::Grey);
        } else {
            tiler.setMode(BlockImage::TwoLevels);
        }
        tiler.setThreadCount(threads);
        tiler.setDeferredWrites(true);
        out->cut = tiler.process();
    }

    if (prepared && !image.isNull() && !*stop) {
        Html5PanoramaExport exporter(pano, QString(), QString());
        exporter.setImagePath(source);
        exporter.setThreadCount(threads);
        exporter.setProgressReport([stop](int) { return !*stop; }, 0, 0);
        if (exporter.prepare(std::move(image)))
            prepared->put(&pano, source, exporter.takePictures());
    }
}

} // namespace

bool FlashPublisher::writeSceneSet(QXmlStreamWriter *writer, QProgressDialog *progress)
{
    const QString separator = QString(QDir::separator());
    const QString sceneFolder = flashFolder + separator + QStringLiteral("scene");
    const QString resourcesFolder = flashFolder + separator + QStringLiteral("resources");
    // Without a tour folder (a node written on its own) only the
    // description is written.
    const bool writeFiles = !flashFolder.isEmpty();
    if (writeFiles && !makeFolder(sceneFolder))
        return false;
    ProgressWait wait(progress);
    const auto cancel = [this] {
        m_cancelled = true;
        return false;
    };

    const PublishSettings &settings = document->publishSettings;
    const bool cut = settings.isSliceDisplay || settings.isPrePanoSize;
    int ratio = settings.PrePanoSizeRatio;
    const QList<LxPanoInfo *> &panoramas = document->panoModel.records;
    if (ratio <= 0) {
        // Only a hand-edited settings file holds such a size; scenes without
        // any picture would be worse than the usual preview.
        if (cut && !panoramas.isEmpty())
            m_notices << QStringLiteral("The preview size %1% of the publish settings is not above 0; "
                                        "the scenes were published with %2%.")
                             .arg(ratio)
                             .arg(defaultPreviewRatio);
        ratio = defaultPreviewRatio;
    }

    // Packages are named by the panorama, scene images by their picture, as
    // every file of the tour is named (tourfilenames.h): two folders'
    // hall.jpg, or room.jpg and room.jpg.jpg, whose tiles would share names,
    // are numbered; panoramas of one picture share its files. A picture the
    // viewer cannot load is named as the JPEG the scene takes of it.
    struct SceneNames
    {
        QString imageName;
        QString imageSource;
        QString packageName;
    };
    QVector<SceneNames> names;
    TourFileNames packageNames;
    TourFileNames imageNames(QString(), tileBaseName);
    for (const LxPanoInfo *pano : panoramas) {
        const QString imageSource = projectFilePath(*document, pano->path);
        QString packageName = packageNames.reserve(pano->name, packageNameReserve);
        if (packageName.isEmpty())
            packageName = packageNames.reserve(QStringLiteral("scene"));
        const QString imageName = imageNames.nameAs(
            imageSource, TourSource::tourFileName(imageSource, TourSource::PanoramaPicture), sceneImageNameReserve);
        names.append(SceneNames{imageName, imageSource, packageName});
        if (!wait.answer())
            return cancel();
    }

    // The pictures are read and cut on worker threads, several scenes at
    // a time as memory allows, while the description is written in scene
    // order; their files are written here, in that order too. This thread
    // waits for them with the windows answering and Cancel seen at once.
    std::vector<SceneImages> images(size_t(panoramas.size()));
    std::atomic<bool> stopping{false};
    PublishJobs jobs;
    // However the set ends, what still runs stops at its next step, and is
    // waited for with the windows answering.
    const auto stopJobs = qScopeGuard([&] {
        stopping = true;
        wait.through([&jobs](std::chrono::milliseconds slice) { return jobs.end(slice); });
    });
    if (writeFiles) {
        std::vector<qint64> bytes;
        qint64 largest = 0;
        for (const SceneNames &scene : std::as_const(names)) {
            bytes.push_back(sceneImageBytes(scene.imageSource, cut));
            largest = std::max(largest, bytes.back());
            if (!wait.answer())
                return cancel();
        }
        const int threads = std::max(1, jobs.threadCount() / jobs.jobsAtOnce(largest));
        for (int i = 0; i < panoramas.size(); ++i) {
            const LxPanoInfo *pano = panoramas.at(i);
            const SceneNames &scene = names.at(i);
            SceneImages *out = &images[size_t(i)];
            PreparedPanoramas *prepared = m_prepared;
            const std::atomic<bool> *stop = &stopping;
            jobs.add(bytes[size_t(i)], [=, &settings] {
                prepareSceneImages(*pano, scene.imageSource, scene.imageName, sceneFolder, settings, ratio, threads,
                                   prepared, stop, out);
            });
        }
    }

    writer->writeStartElement(QStringLiteral("SceneSet"));
    // The set moves the dialog from 20 to 40 by a share a scene, however
    // many there are.
    const double count = double(panoramas.size());
    const QString step = settings.isSliceDisplay ? QObject::tr("Flash tour: cutting the scenes into tiles")
                         : settings.isPrePanoSize ? QObject::tr("Flash tour: the scenes and their previews")
                                                  : QObject::tr("Flash tour: the scenes' pictures");
    for (int i = 0; i < panoramas.size(); ++i) {
        LxPanoInfo *pano = panoramas.at(i);
        wait.name(step + QLatin1Char('\n')
                  + (m_prepared ? QObject::tr("Scene %1 of %2, and its HTML5 pictures") : QObject::tr("Scene %1 of %2"))
                        .arg(i + 1)
                        .arg(panoramas.size()));
        const QString &imageName = names.at(i).imageName;
        const QString &packageName = names.at(i).packageName;

        writer->writeStartElement(QStringLiteral("Scene"));
        writer->writeTextElement(QStringLiteral("className"), QStringLiteral("SceneNode"));
        writer->writeTextElement(QStringLiteral("name"), xmlSafeText(pano->name));
        writer->writeTextElement(QStringLiteral("alpha"), QStringLiteral("100"));
        const QString soundName = copyIntoTour(pano->soundPath, QStringLiteral("resources"), TourSource::Sound);
        writer->writeTextElement(QStringLiteral("bgSound"),
                                 soundName.isEmpty() ? QString() : QStringLiteral("resources") + separator + soundName);
        writer->writeTextElement(QStringLiteral("soundLoop"), pano->isLoop ? QStringLiteral("true")
                                                                          : QStringLiteral("false"));
        writer->writeTextElement(QStringLiteral("SceneKind"), sceneKind(pano->type));
        writer->writeTextElement(QStringLiteral("SceneEffectType"), QStringLiteral("None"));
        writer->writeTextElement(QStringLiteral("effectTime"), QStringLiteral("2"));
        // A flat scene's view is a place on its picture as the tour shows
        // it.
        const FlatPoints points = flatPoints.of(*pano);
        const FlatPoints::View view = points.shown(pano->view());
        writer->writeTextElement(QStringLiteral("pan"), sceneNumber(view.yaw));
        // The viewer reads the pitch upside down, its limits as they are.
        writer->writeTextElement(QStringLiteral("tilt"), sceneNumber(-view.pitch));
        writer->writeTextElement(QStringLiteral("fov"), sceneNumber(view.fov));
        writer->writeTextElement(QStringLiteral("maxPan"), sceneNumber(view.maxYaw));
        writer->writeTextElement(QStringLiteral("minPan"), sceneNumber(view.minYaw));
        writer->writeTextElement(QStringLiteral("maxTilt"), sceneNumber(view.maxPitch));
        writer->writeTextElement(QStringLiteral("minTilt"), sceneNumber(view.minPitch));
        writer->writeTextElement(QStringLiteral("maxFov"), sceneNumber(view.maxFov));
        writer->writeTextElement(QStringLiteral("minFov"), sceneNumber(view.minFov));
        writer->writeTextElement(QStringLiteral("speed"), QStringLiteral("10"));
        writer->writeTextElement(QStringLiteral("isBestfit"), QStringLiteral("false"));
        writer->writeTextElement(QStringLiteral("map"), QStringLiteral("Auto"));
        writer->writeTextElement(QStringLiteral("path"), QStringLiteral("scene/") + imageName);
        writer->writeTextElement(QStringLiteral("hfov"), sceneNumber(pano->hfov));
        writer->writeTextElement(QStringLiteral("aboveFov"), sceneNumber(pano->aboveFov));

        QStringList detailInfo;
        if (writeFiles) {
            if (!wait.until([&jobs, i](std::chrono::milliseconds slice) { return jobs.waitFor(i, slice); }))
                return cancel();
            if (jobs.ranOutOfMemory(i)) {
                m_errorString = TourSource::tooLargeForMemory(pano->name, names.at(i).imageSource);
                return false;
            }
            SceneImages done = std::move(images[size_t(i)]);
            if (done.size.isEmpty())
                m_scenesWithoutPicture << EarlierTour::LackingScene{pano->name, imageName};
            else
                m_scenesWithPicture << EarlierTour::WholeScene{pano->name, imageName};
            if (!writeSceneImages(names.at(i).imageSource, imageName, sceneFolder, done, wait, &detailInfo))
                return false;
        }
        for (const QString &detail : detailInfo)
            writer->writeTextElement(QStringLiteral("detailInfo"), detail);

        writer->writeTextElement(QStringLiteral("enableYoyo"), QStringLiteral("true"));
        writer->writeTextElement(QStringLiteral("zipPath"),
                                 QStringLiteral("scene/") + packageName + QStringLiteral(".zip"));
        writer->writeStartElement(QStringLiteral("HotspotSet"));
        writeItems(pano->name, pano->items, writer, points);
        writer->writeEndElement();

        // The package holds what the items gathered, not the scene's images.
        if (writeFiles)
            archives.insert(sceneFolder + separator + packageName + QStringLiteral(".zip"), sceneFiles);
        sceneFiles.clear();
        writer->writeEndElement();

        if (!reached(progress, 20.0 + 20.0 * double(i + 1) / count))
            return false;
    }
    writer->writeEndElement();
    return true;
}

bool FlashPublisher::writeSceneImages(const QString &source, const QString &imageName, const QString &sceneFolder,
                                      SceneImages &images, ProgressWait &wait, QStringList *detailInfo)
{
    if (images.missing)
        noteMissingSource(source);
    else if (!images.problem.isEmpty())
        m_notices << QStringLiteral("The image %1 could not be read (%2); its scene has no picture.")
                         .arg(QDir::toNativeSeparators(source), images.problem);
    else
        m_sources.noteTaken(images.canonicalPath);
    if (images.cutShort)
        m_sources.noteCutShort(source);

    if (!images.tiler) {
        // Neither tiles nor levels: the viewer loads the file whole, as it
        // was read.
        if (!images.bytes.isNull() && !imageName.isEmpty()) {
            const QString copy = sceneFolder + QDir::separator() + imageName;
            // An existing copy is kept: two panoramas of one file name share it.
            QString error;
            bool written = true;
            wait.run([&] { written = QFileInfo(copy).isFile() || writeFileAtomically(copy, images.bytes, &error); });
            if (!written)
                return fail(copy, error);
        }
        *detailInfo << QStringLiteral("%1,%2,%3")
                           .arg(images.size.width())
                           .arg(images.size.height())
                           .arg(qMax(images.size.width(), images.size.height()));
        return true;
    }

    // Many files, written away from this thread, which answers meanwhile.
    bool written = false;
    if (images.cut)
        wait.run([&images, &written] { written = images.tiler->writeDeferredFiles(); });
    if (!written) {
        m_errorString = images.tiler->errorString();
        return false;
    }
    *detailInfo = images.tiler->detailInfo;
    return true;
}
