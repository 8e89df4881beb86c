// The main window, map set, web map and tour set nodes of the Flash tour
// description.
#include "publish/flashpublisher.h"

#include "document/colortext.h"
#include "document/lxdocument.h"
#include "document/lxframeinfo.h"
#include "document/lxlayer.h"
#include "document/lxpanoinfo.h"
#include "document/lxtour.h"
#include "document/xmlsafetext.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamWriter>

namespace {

// Joins the parts of the archive paths: a backslash on Windows, a slash elsewhere. Paths written
// into the description use a literal slash instead, as in "map/map.zip", so their text is the same
// on every platform.
QString descriptionSeparator()
{
    return QString(QDir::separator());
}

// Keeps six significant digits, not six decimals, and drops trailing zeros: 12.3456789 becomes
// "12.3457" and 90.0 becomes "90". Large values turn to an exponent, so 1234567 becomes
// "1.23457e+06". The decimal mark is a point whatever the locale.
QString descriptionReal(double value)
{
    return QString::number(value, 'g', 6);
}

// Writes into the element opened last, so a caller opens its element first and adds its own fields
// after. The name is written as given: callers pass names from the document through xmlSafeText.
void writeDescriptionHead(QXmlStreamWriter *writer, const QString &className, const QString &name)
{
    writer->writeTextElement(QStringLiteral("className"), className);
    writer->writeTextElement(QStringLiteral("name"), name);
    writer->writeTextElement(QStringLiteral("alpha"), QStringLiteral("100"));
}

} // namespace

// LxMainWindow carries the stage's colour and size, and LxContainer inside it holds the scene
// viewer, then the items. Both elements stay open across the calls to writeSceneViewer and
// writeItems, so the closing calls at the end must match them.
void FlashPublisher::writeMainWindow(QXmlStreamWriter *writer)
{
    writer->writeStartElement(QStringLiteral("LxMainWindow"));
    writeDescriptionHead(writer, QStringLiteral("LxMainWindow"), QStringLiteral("LxMainWindow"));
    writer->writeTextElement(QStringLiteral("bgColor"), colorToArgbText(document->stageColor));
    writer->writeTextElement(QStringLiteral("stageWidth"), QString::number(document->stageWidth));
    writer->writeTextElement(QStringLiteral("stageHeight"), QString::number(document->stageHeight));

    writer->writeStartElement(QStringLiteral("LxContainer"));
    writeDescriptionHead(writer, QStringLiteral("LxContainer"), QStringLiteral("MainWindow"));
    writeSceneViewer(writer);
    // Pop-up windows come after every stage item, whenever they were made.
    QVector<WidgetItem *> items = document->stageItems;
    // The list is a copy, so appending the windows leaves the document's own stage items
    // unchanged.
    for (WidgetItem *window : document->popWndModel.records)
        items << window;
    writeItems(QString(), items, writer);
    writer->writeEndElement();

    writer->writeEndElement();
}

// The viewer is as large as the stage; only its corner comes from anchorPosition, given a zero
// offset and the document's layout type.
void FlashPublisher::writeSceneViewer(QXmlStreamWriter *writer)
{
    int x = 0;
    int y = 0;
    anchorPosition(0, 0, document->viewLayType, document->stageWidth, document->stageHeight, &x, &y);

    writer->writeStartElement(QStringLiteral("LxSceneViewer"));
    writeDescriptionHead(writer, QStringLiteral("LxSceneViewer"), QStringLiteral("SceneViewer"));
    writer->writeTextElement(QStringLiteral("zOrder"), QStringLiteral("0"));
    writer->writeTextElement(QStringLiteral("location"), QString::number(document->viewLayType));
    // Left, top, width and height: with x and y at 0 on a stage of 1024 by 768 this gives
    // "0,0,1024,768".
    writer->writeTextElement(QStringLiteral("bounds"), QStringLiteral("%1,%2,%3,%4")
                                                            .arg(x)
                                                            .arg(y)
                                                            .arg(document->stageWidth)
                                                            .arg(document->stageHeight));
    writer->writeTextElement(QStringLiteral("bgColor"), colorToArgbText(document->stageColor));
    // The viewer's loading bar inside the scene viewer is fixed; the viewer
    // reads these colours with their blanks.
    writer->writeTextElement(QStringLiteral("DiffVisted"), QStringLiteral("false"));
    writer->writeTextElement(QStringLiteral("scaleWidth"), QStringLiteral("true"));
    writer->writeTextElement(QStringLiteral("scaleHeight"), QStringLiteral("true"));
    writer->writeTextElement(QStringLiteral("lwBarLoadingTextColor"), QStringLiteral("255, 0, 0, 0"));
    writer->writeTextElement(QStringLiteral("lwBarBgColor"), QStringLiteral("255, 255, 255, 255"));
    writer->writeTextElement(QStringLiteral("lwBarColor"), QStringLiteral("255, 0, 255, 0"));
    writer->writeTextElement(QStringLiteral("lwBarBounds"), QStringLiteral("260,309,504,25"));
    writer->writeTextElement(QStringLiteral("showLoadingPercent"), QStringLiteral("true"));
    writer->writeTextElement(QStringLiteral("progressType"), QStringLiteral("0"));
    writer->writeEndElement();
}

// Writes a Map element for each map and one archive for them all. sceneFiles is shared with
// writeGoogleMap, and whatever it holds after the loop goes into map.zip, so it must be empty on
// entry or files of an earlier node end up among the maps'.
void FlashPublisher::writeMapSet(QXmlStreamWriter *writer)
{
    writer->writeStartElement(QStringLiteral("MapSet"));
    for (LxPanoInfo *map : document->mapModel.records) {
        // Every map image goes into the tour's map folder under its name in
        // the tour, wherever the project keeps it, so that nothing is written
        // outside the tour and "mapImg" names the copy.
        const QString imageName = copyIntoTour(map->path, QStringLiteral("map"), TourSource::Picture);

        writer->writeStartElement(QStringLiteral("Map"));
        writeDescriptionHead(writer, QStringLiteral("MapNode"), xmlSafeText(map->name));
        writer->writeTextElement(QStringLiteral("MapEffectType"), map->effect == 0 ? QStringLiteral("FadeInFadeOut")
                                                                                   : QStringLiteral("None"));
        // A negative time, say -5, is written as 0.
        writer->writeTextElement(QStringLiteral("effectTime"), QString::number(qMax(0, map->transitionTime)));
        // Without a copy the element stays empty; the prefix alone would name the folder.
        writer->writeTextElement(QStringLiteral("mapImg"),
                                 imageName.isEmpty() ? QString() : QStringLiteral("map/") + imageName);

        writer->writeStartElement(QStringLiteral("ItemSet"));
        writeItems(map->name, map->items, writer, flatPoints.of(*map));
        writer->writeEndElement();
        writer->writeEndElement();
    }

    archives.insert(flashFolder + descriptionSeparator() + QStringLiteral("map") + descriptionSeparator() + QStringLiteral("map.zip"),
                    sceneFiles);
    // Decided after the loop, once the maps' items are written. With no files the path is empty,
    // though the archive entry above is still made with its empty list.
    writer->writeTextElement(QStringLiteral("zipPath"),
                             sceneFiles.isEmpty() ? QString() : QStringLiteral("map/map.zip"));
    // Emptied only after both uses above, so that googlemap.zip does not take in the maps' files.
    sceneFiles.clear();
    writer->writeEndElement();
}

// Writes a single Map and fills in two archives. It has to run after writeMainWindow and
// writeMapSet, because the resources package takes resourceFiles as it stands here and a file
// registered later would not be in it.
void FlashPublisher::writeGoogleMap(QXmlStreamWriter *writer)
{
    writer->writeStartElement(QStringLiteral("GoogleMap"));
    writer->writeStartElement(QStringLiteral("Map"));
    writeDescriptionHead(writer, QStringLiteral("GoogleMap"), QStringLiteral("GoogleMap"));
    writer->writeTextElement(QStringLiteral("zOrder"), QStringLiteral("2"));
    writer->writeTextElement(QStringLiteral("MapEffectType"), QStringLiteral("None"));
    // Written before the items, so the path is there whether or not they bring files, unlike the
    // zipPath of writeMapSet.
    writer->writeTextElement(QStringLiteral("zipPath"), QStringLiteral("map/googlemap.zip"));
    writer->writeStartElement(QStringLiteral("ItemSet"));
    writeItems(QStringLiteral("Googlemap"), document->webMapInfo.items, writer);
    writer->writeEndElement();
    writer->writeEndElement();
    writer->writeEndElement();

    archives.insert(flashFolder + descriptionSeparator() + QStringLiteral("map") + descriptionSeparator() + QStringLiteral("googlemap.zip"),
                    sceneFiles);
    sceneFiles.clear();
    // The one place the package of every other widget's media is known whole.
    archives.insert(flashFolder + descriptionSeparator() + QStringLiteral("resources") + descriptionSeparator() + QStringLiteral("res_")
                        + packageProjectName() + QStringLiteral(".zip"),
                    resourceFiles);
}

// Tours, layers and key frames nest as MoivePlayer, FrameSet and Frame, in the order of the
// document's lists.
void FlashPublisher::writeTourSet(QXmlStreamWriter *writer)
{
    writer->writeStartElement(QStringLiteral("TourSet"));
    for (LxTour *tour : document->tourModel.records) {
        writer->writeStartElement(QStringLiteral("MoivePlayer"));
        writeDescriptionHead(writer, QStringLiteral("Movie"), xmlSafeText(tour->name));
        writer->writeTextElement(QStringLiteral("time"), QString::number(tour->duration()));
        writer->writeTextElement(QStringLiteral("isLoop"), QStringLiteral("true"));
        writer->writeTextElement(QStringLiteral("soundLoop"), QStringLiteral("true"));
        for (const LxLayer *layer : tour->layers) {
            writer->writeStartElement(QStringLiteral("FrameSet"));
            for (const LxFrameInfo *frame : layer->frames) {
                writer->writeStartElement(QStringLiteral("Frame"));
                writer->writeTextElement(QStringLiteral("className"), QStringLiteral("KeyFrame"));
                writer->writeTextElement(QStringLiteral("scene"), frame->pano ? xmlSafeText(frame->pano->name)
                                                                               : QString());
                // On a flat scene the view is a place on its picture as the
                // tour shows it.
                const FlatPoints points = frame->pano ? flatPoints.of(*frame->pano) : FlatPoints();
                // The yaw goes in as x and the pitch as y, and the elements below rely on that
                // order.
                const QPointF centre = points.shown(QPointF(frame->yaw, frame->pitch));
                // The viewer reads a key frame's yaw as "tilt" and its pitch
                // as "pan", the other way round from a scene's.
                writer->writeTextElement(QStringLiteral("tilt"), descriptionReal(float(centre.x())));
                writer->writeTextElement(QStringLiteral("pan"), descriptionReal(float(centre.y())));
                // The field of view is one extent and not a point, so it goes through shownAcross.
                writer->writeTextElement(QStringLiteral("fov"), descriptionReal(float(points.shownAcross(frame->fov))));
                // Divided by 1000, so 3000 is written as 3; the tour's own time above is written
                // as duration() returns it.
                writer->writeTextElement(QStringLiteral("time"), QString::number(frame->time / 1000));
                writer->writeTextElement(QStringLiteral("FrameDirection"), QStringLiteral("ClockWise"));
                writer->writeEndElement();
            }
            writer->writeEndElement();
        }
        writer->writeEndElement();
    }
    writer->writeEndElement();
}
