// The scene set of the Flash tour description: one scene node per panorama,
// with the scene's images cut into the tour's scene folder.
#include "publish/flashpublisher.h"

#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/projectfolder.h"
#include "document/sanitizedfilename.h"
#include "document/xmlsafetext.h"
#include "publish/blockimage.h"
#include "publish/outputfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QXmlStreamWriter>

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
// the preview, "_<tile>" for a tile, "_<n>" to tell two names apart.
constexpr int sceneImageNameReserve = 24;
// And what a package adds to the panorama's name: ".zip" and "_<n>".
constexpr int packageNameReserve = 16;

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

    writer->writeStartElement(QStringLiteral("SceneSet"));
    const int step = int(20.0 / qMax(1, int(panoramas.size())));
    int value = 20 + step;
    // Packages are named by the panorama, made safe as a file name; names
    // that come out alike (on a file system that ignores case too) are
    // numbered. Scene images keep their file's name, numbered the same way
    // when another picture has it (two long names cut alike, or two folders'
    // hall.jpg); panoramas of one picture share its files.
    QSet<QString> packageNames;
    QHash<QString, QString> imageSources; // lower-case image name -> its picture
    for (LxPanoInfo *pano : panoramas) {
        // Names as written in the description are the files' names.
        const QString imageBase = sanitizedFileName(QFileInfo(QDir::fromNativeSeparators(pano->path)).fileName(),
                                                    sceneImageNameReserve);
        const QString imageSource = projectFilePath(*document, pano->path);
        QString imageName = imageBase;
        for (int number = 1; imageSources.contains(imageName.toLower())
                             && imageSources.value(imageName.toLower()) != imageSource;
             ++number)
            imageName = numberedName(imageBase, number);
        imageSources.insert(imageName.toLower(), imageSource);
        QString packageBase = sanitizedFileName(pano->name, packageNameReserve);
        if (packageBase.isEmpty())
            packageBase = QStringLiteral("scene");
        QString packageName = packageBase;
        for (int number = 1; packageNames.contains(packageName.toLower()); ++number)
            packageName = numberedName(packageBase, number);
        packageNames.insert(packageName.toLower());

        writer->writeStartElement(QStringLiteral("Scene"));
        writer->writeTextElement(QStringLiteral("className"), QStringLiteral("SceneNode"));
        writer->writeTextElement(QStringLiteral("name"), xmlSafeText(pano->name));
        writer->writeTextElement(QStringLiteral("alpha"), QStringLiteral("100"));
        QString sound;
        if (!pano->soundPath.isEmpty()) {
            const QString soundName =
                sanitizedFileName(QFileInfo(QDir::fromNativeSeparators(pano->soundPath)).fileName());
            if (writeFiles)
                copySource(projectFilePath(*document, pano->soundPath), resourcesFolder, soundName);
            sound = QStringLiteral("resources") + separator + soundName;
        }
        writer->writeTextElement(QStringLiteral("bgSound"), sound);
        writer->writeTextElement(QStringLiteral("soundLoop"), pano->isLoop ? QStringLiteral("true")
                                                                          : QStringLiteral("false"));
        writer->writeTextElement(QStringLiteral("SceneKind"), sceneKind(pano->type));
        writer->writeTextElement(QStringLiteral("SceneEffectType"), QStringLiteral("None"));
        writer->writeTextElement(QStringLiteral("effectTime"), QStringLiteral("2"));
        writer->writeTextElement(QStringLiteral("pan"), sceneNumber(pano->yaw));
        // The viewer reads the pitch upside down, its limits as they are.
        writer->writeTextElement(QStringLiteral("tilt"), sceneNumber(-pano->pitch));
        writer->writeTextElement(QStringLiteral("fov"), sceneNumber(pano->fov));
        writer->writeTextElement(QStringLiteral("maxPan"), sceneNumber(pano->maxYaw));
        writer->writeTextElement(QStringLiteral("minPan"), sceneNumber(pano->minYaw));
        writer->writeTextElement(QStringLiteral("maxTilt"), sceneNumber(pano->maxPitch));
        writer->writeTextElement(QStringLiteral("minTilt"), sceneNumber(pano->minPitch));
        writer->writeTextElement(QStringLiteral("maxFov"), sceneNumber(pano->maxFov));
        writer->writeTextElement(QStringLiteral("minFov"), sceneNumber(pano->minFov));
        writer->writeTextElement(QStringLiteral("speed"), QStringLiteral("10"));
        writer->writeTextElement(QStringLiteral("isBestfit"), QStringLiteral("false"));
        writer->writeTextElement(QStringLiteral("map"), QStringLiteral("Auto"));
        writer->writeTextElement(QStringLiteral("path"), QStringLiteral("scene/") + imageName);
        writer->writeTextElement(QStringLiteral("hfov"), sceneNumber(pano->hfov));
        writer->writeTextElement(QStringLiteral("aboveFov"), sceneNumber(pano->aboveFov));

        QStringList detailInfo;
        if (writeFiles && !writeSceneImages(*pano, imageName, sceneFolder, ratio, &detailInfo))
            return false;
        for (const QString &detail : detailInfo)
            writer->writeTextElement(QStringLiteral("detailInfo"), detail);

        writer->writeTextElement(QStringLiteral("enableYoyo"), QStringLiteral("true"));
        writer->writeTextElement(QStringLiteral("zipPath"),
                                 QStringLiteral("scene/") + packageName + QStringLiteral(".zip"));
        writer->writeStartElement(QStringLiteral("HotspotSet"));
        writeItems(pano->name, pano->items, writer);
        writer->writeEndElement();

        // The package holds what the items gathered, not the scene's images.
        if (writeFiles)
            archives.insert(sceneFolder + separator + packageName + QStringLiteral(".zip"), sceneFiles);
        sceneFiles.clear();
        writer->writeEndElement();

        if (!reached(progress, value))
            return false;
        value += step;
    }
    writer->writeEndElement();
    return true;
}

bool FlashPublisher::writeSceneImages(const LxPanoInfo &pano, const QString &imageName,
                                      const QString &sceneFolder, int ratio, QStringList *detailInfo)
{
    const PublishSettings &settings = document->publishSettings;
    const QString source = projectFilePath(*document, pano.path);
    // One image in memory at a time: this one goes when the scene is done.
    QImage image = BlockImage::readImage(source);
    if (image.isNull() && !source.isEmpty()) {
        if (!QFileInfo(source).isFile())
            noteMissingSource(source);
        else
            m_notices << QStringLiteral("The image %1 could not be read; its scene has no picture.")
                             .arg(QDir::toNativeSeparators(source));
    }

    if (!settings.isSliceDisplay && !settings.isPrePanoSize) {
        // Neither tiles nor levels: the viewer loads the file whole.
        if (QFileInfo(source).isFile() && !imageName.isEmpty()) {
            const QString copy = sceneFolder + QDir::separator() + imageName;
            // An existing copy is kept: two panoramas of one file name share it.
            QFile file(source);
            if (!QFileInfo(copy).isFile() && !file.copy(copy))
                return fail(copy, file.errorString());
        }
        *detailInfo << QStringLiteral("%1,%2,%3")
                           .arg(image.width())
                           .arg(image.height())
                           .arg(qMax(image.width(), image.height()));
        return true;
    }

    BlockImage tiler(sceneFolder, &image, ratio);
    // The viewer finds the files by the image's name without ".jpg".
    tiler.name = QString(imageName).remove(QStringLiteral(".jpg"));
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
    if (!tiler.process()) {
        m_errorString = tiler.errorString();
        return false;
    }
    *detailInfo = tiler.detailInfo;
    return true;
}
