/*
 * Stores a video item as a Video element and rebuilds it. Play options, file paths and the
 * anchoring flag go on the start tag; bounds, control bar style, coordinate and actions follow as
 * children. Reading depends on that order: the flag must be known before the bounds and coordinate
 * children are interpreted, and the bounds must come before the coordinate. The serializer
 * converts the file paths and handles the action set, while WidgetForms handles the placement.
 */
#include "projectfile/videoelement.h"

#include "document/colortext.h"
#include "projectfile/projectserializer.h"
#include "document/valuetext.h"
#include "projectfile/widgetforms.h"
#include "widgets/videoitem.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>

// The item must be a VideoItem, since the cast is not checked.
void VideoElement::write(ProjectSerializer &serializer, WidgetItem &item, QXmlStreamWriter &writer)
{
    auto &video = static_cast<VideoItem &>(item);
    writer.writeStartElement(QStringLiteral("Video"));
    writer.writeAttribute(QStringLiteral("Name"), video.name);
    writer.writeAttribute(QStringLiteral("Index"), QString::number(VideoItem::nameCounter));
    // Both file paths pass through rebasedPath and then relativePath; read turns them back with
    // absolutePath.
    writer.writeAttribute(QStringLiteral("VideoFileName"),
                          serializer.relativePath(serializer.rebasedPath(video.filePath)));
    writer.writeAttribute(QStringLiteral("Loc"), QString::number(video.anchor));
    writer.writeAttribute(QStringLiteral("AutoPlay"), ValueText::fromFlag(video.autoPlay));
    writer.writeAttribute(QStringLiteral("Loop"), ValueText::fromFlag(video.loop));
    writer.writeAttribute(QStringLiteral("BgColor"), colorToText(video.bgColor));
    writer.writeAttribute(QStringLiteral("InitEndImage"),
                          serializer.relativePath(serializer.rebasedPath(video.initEndFilePath)));
    writer.writeAttribute(QStringLiteral("InnerScene"), ValueText::fromFlag(video.anchoredToImage));

    writer.writeStartElement(QStringLiteral("bounds"));
    WidgetForms::writeSceneBounds(writer, video);
    writer.writeEndElement();
    writer.writeStartElement(QStringLiteral("Style"));
    writer.writeAttribute(QStringLiteral("StyleValue"), QString::number(video.style));
    writer.writeAttribute(QStringLiteral("TrackColor"), colorToText(video.trackColor));
    writer.writeAttribute(QStringLiteral("SlideColor"), colorToText(video.slideColor));
    writer.writeEndElement();
    // For a video that is not anchored to the image, the bounds hold the stage position, so this
    // child is the one place where its image point is kept. It must stay after the bounds, because
    // reading the bounds overwrites that point.
    WidgetForms::writeCoordinate(writer, video);
    serializer.writeActionSet(video.actionModel, writer);
    writer.writeEndElement();
}

WidgetItem *VideoElement::read(ProjectSerializer &serializer, QXmlStreamReader &reader)
{
    auto video = std::make_unique<VideoItem>();
    const QXmlStreamAttributes attributes = reader.attributes();
    video->name = attributes.value(QLatin1String("Name")).toString();
    VideoItem::nameCounter = ValueText::toInt(attributes.value(QLatin1String("Index")));
    video->anchor = ValueText::toInt(attributes.value(QLatin1String("Loc")));
    const QString file = attributes.value(QLatin1String("VideoFileName")).toString();
    // An empty path skips absolutePath and stays empty, so a video without a file does not gain
    // one on reading.
    video->filePath = file.isEmpty() ? QString() : serializer.absolutePath(file);
    video->autoPlay = ValueText::toFlag(attributes.value(QLatin1String("AutoPlay")));
    video->loop = ValueText::toFlag(attributes.value(QLatin1String("Loop")));
    // Set before the child loop because readSceneBounds and readCoordinate both branch on it.
    video->anchoredToImage = ValueText::toFlag(attributes.value(QLatin1String("InnerScene")));
    video->bgColor = colorFromText(attributes.value(QLatin1String("BgColor")).toString());
    // A poster that is missing or broken leaves the placeholder on show; the
    // path stays for the publisher and the next save.
    const QString poster = attributes.value(QLatin1String("InitEndImage")).toString();
    video->setInitEndFilePath(poster.isEmpty() ? QString() : serializer.absolutePath(poster));

    while (reader.readNextStartElement()) {
        if (reader.name() == u"bounds") {
            WidgetForms::readSceneBounds(reader.attributes(), *video);
        } else if (reader.name() == u"coordinate") {
            // With InnerScene 0, bounds X=300, Y=120 and a coordinate of lat=50, lng=60, the item
            // ends at position (300, 120) with image point (50, 60). With InnerScene 1 this call
            // changes nothing.
            WidgetForms::readCoordinate(reader.attributes(), *video);
        } else if (reader.name() == u"Style") {
            const QXmlStreamAttributes style = reader.attributes();
            video->style = ValueText::toInt(style.value(QLatin1String("StyleValue")));
            video->trackColor = colorFromText(style.value(QLatin1String("TrackColor")).toString());
            video->slideColor = colorFromText(style.value(QLatin1String("SlideColor")).toString());
            video->update();
        } else if (reader.name() == u"ActionSet") {
            serializer.readActionSet(video->actionModel, reader);
            // readActionSet is left to read its element through to the end. A further
            // skipCurrentElement would then run on to the end of the Video element and drop the
            // children that remain.
            continue;
        }
        reader.skipCurrentElement();
    }
    return video.release();
}
