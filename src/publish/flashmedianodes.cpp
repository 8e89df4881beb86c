/*
 * Describes a video player or a Flash movie as one XML element of the tour. flashVideoNode() and
 * flashMovieNode() return rows that carry a writer function as a pointer; that function opens the
 * element, writes its fields and ends through writeMediaActions(), which closes it. The media file
 * is copied into the tour in the midst of this, because the "path" text is built from the name the
 * copy received.
 */
#include "publish/flashmedianodes.h"

#include "widgets/flashitem.h"
#include "widgets/videoitem.h"

#include <QXmlStreamWriter>

namespace {

// "path": the copy in the tour's resources, under its name there; empty
// for a file the tour may not take.
void writeMediaPath(FlashItemWriter &writer, const QString &mediaPath, TourSource::Kind kind)
{
    // An empty name counts as a refusal only when there was a path to copy: a refused file writes
    // an empty element, while a file copied as clip.flv writes "resources/clip.flv".
    const QString name = writer.copyToResources(mediaPath, kind);
    const bool refused = name.isEmpty() && !mediaPath.isEmpty();
    writer.xml.writeTextElement(QStringLiteral("path"), refused ? QString() : QStringLiteral("resources/") + name);
}

// An item in a scene is placed at its direction; elsewhere it is placed as
// every node is.
void writeMediaPlacement(FlashItemWriter &writer, const WidgetItem &item, int anchor)
{
    if (item.anchoredToImage) {
        // Inside a pop-up window the location is 0 whatever the item's anchor; the bounds come
        // from the direction in both cases.
        writer.xml.writeTextElement(QStringLiteral("location"), QString::number(writer.inPopupWindow() ? 0 : anchor));
        writer.xml.writeTextElement(QStringLiteral("bounds"), FlashItemWriter::directionBounds(item));
    } else {
        writer.writePlacement(item, anchor, false);
    }
}

// The actions, those of an item in a scene turned to its direction, then the
// end of the element.
void writeMediaActions(FlashItemWriter &writer, WidgetItem &item)
{
    if (item.anchoredToImage)
        writer.writeActionsFacing(item, item.panoAnchor.yaw, item.panoAnchor.pitch);
    else
        writer.writeActions(item);
    // Closes the element that writeNodeStart() opened in the calling writer, so nothing more of
    // the item may be written after this call.
    writer.xml.writeEndElement();
}

void writeVideo(FlashItemWriter &writer, WidgetItem &item)
{
    // The cast is unchecked, so the row holding this function must be used for video items alone.
    auto &video = static_cast<VideoItem &>(item);
    QXmlStreamWriter &xml = writer.xml;
    writer.writeNodeStart(QStringLiteral("Video"), video.name);
    xml.writeTextElement(QStringLiteral("autoPlay"), FlashItemWriter::flagText(video.autoPlay));
    xml.writeTextElement(QStringLiteral("totalTime"), QStringLiteral("100"));
    xml.writeTextElement(QStringLiteral("loop"), FlashItemWriter::flagText(video.loop));
    writeMediaPath(writer, video.filePath, TourSource::Video);
    xml.writeTextElement(QStringLiteral("zOrder"), QStringLiteral("2"));
    writeMediaPlacement(writer, video, video.anchor);
    xml.writeTextElement(QStringLiteral("bgColor"), FlashItemWriter::colorText(video.bgColor));
    xml.writeTextElement(QStringLiteral("editedPoints"), QStringLiteral("false"));
    xml.writeTextElement(QStringLiteral("inScene"), FlashItemWriter::flagText(video.anchoredToImage));
    xml.writeTextElement(QStringLiteral("skintype"), QString::number(video.style));
    xml.writeTextElement(QStringLiteral("showTime"), QStringLiteral("true"));
    writeMediaActions(writer, video);
}

void writeMovie(FlashItemWriter &writer, WidgetItem &item)
{
    auto &movie = static_cast<FlashItem &>(item);
    QXmlStreamWriter &xml = writer.xml;
    writer.writeNodeStart(QStringLiteral("SWFContainer"), movie.name);
    xml.writeTextElement(QStringLiteral("zOrder"), QStringLiteral("2"));
    writeMediaPlacement(writer, movie, movie.anchor);
    xml.writeTextElement(QStringLiteral("bgColor"), FlashItemWriter::colorText(movie.bgColor));
    writeMediaPath(writer, movie.filePath, TourSource::Movie);
    xml.writeTextElement(QStringLiteral("editedPoints"), QStringLiteral("false"));
    xml.writeTextElement(QStringLiteral("inScene"), FlashItemWriter::flagText(movie.anchoredToImage));
    writeMediaActions(writer, movie);
}

FlashItemWriter::NodeKind mediaNode(const QString &element, void (*write)(FlashItemWriter &, WidgetItem &))
{
    FlashItemWriter::NodeKind kind;
    kind.element = element;
    // The same stacking order that writeVideo() and writeMovie() put into their elements
    // themselves; a change has to be made in all three places.
    kind.zOrder = QStringLiteral("2");
    kind.writeElement = write;
    return kind;
}

} // namespace

FlashItemWriter::NodeKind flashVideoNode()
{
    return mediaNode(QStringLiteral("Video"), writeVideo);
}

FlashItemWriter::NodeKind flashMovieNode()
{
    return mediaNode(QStringLiteral("SWFContainer"), writeMovie);
}
