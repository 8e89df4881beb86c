/*
 * Writes the body of a thumbnail strip's node in the Flash tour's XML. The function at the end
 * returns the row that ties the element name, z order, anchor and body writer together. The body
 * goes from colours and cell size through the optional name picture and the scroll-button pictures
 * to one item per thumbnail file, and closes with a single scroll bar. The button pictures are
 * made early but used last, by their position in a list.
 */
#include "publish/flashthumbnailnode.h"

#include "document/lxdocument.h"
#include "document/xmlsafetext.h"
#include "publish/flashpublisher.h"
#include "widgets/thumbnailitem.h"

#include <QXmlStreamWriter>

namespace {

// Takes the normal picture before the pressed one, the reverse of the order in which the strip
// delivers them.
void writeScrollButton(QXmlStreamWriter &xml, const QString &name, const QString &normal, const QString &press)
{
    xml.writeStartElement(QStringLiteral("ScrollbarButton"));
    xml.writeTextElement(QStringLiteral("className"), QStringLiteral("NormalButton"));
    xml.writeTextElement(QStringLiteral("name"), name);
    xml.writeTextElement(QStringLiteral("alpha"), QStringLiteral("100"));
    xml.writeTextElement(QStringLiteral("normalImg"), normal);
    xml.writeTextElement(QStringLiteral("pressImg"), press);
    xml.writeEndElement();
}

void writeThumbnail(FlashItemWriter &writer, WidgetItem &item)
{
    auto &strip = static_cast<ThumbnailItem &>(item);
    QXmlStreamWriter &xml = writer.xml;
    xml.writeTextElement(QStringLiteral("bgColor"), QStringLiteral("255, 255, 255, 255"));
    xml.writeTextElement(QStringLiteral("normalColor"), FlashItemWriter::colorText(strip.normalColor));
    xml.writeTextElement(QStringLiteral("mouseOverColor"), FlashItemWriter::colorText(strip.overColor));
    xml.writeTextElement(QStringLiteral("itemSelectedColor"), FlashItemWriter::colorText(strip.clickColor));
    xml.writeTextElement(QStringLiteral("boxWidth"), QString::number(strip.cellWidth));
    xml.writeTextElement(QStringLiteral("boxHeight"), QString::number(strip.cellHeight));
    // Without names the three picture elements are left out altogether, but the flag below is
    // written either way.
    if (strip.isShowName) {
        // Each strip its own names: "tbSceneName.png" for the first, a
        // numbered name for the next.
        const QString names =
            writer.generatedPicture(strip.sceneNameImage(), QStringLiteral("tbSceneName"), QStringLiteral(".png"));
        // One picture serves all three states, so the names look the same in each.
        for (const char *state : {"normalImg", "overImg", "selectImg"})
            xml.writeTextElement(QLatin1String(state), names);
    }
    xml.writeTextElement(QStringLiteral("IsShowSceneName"), FlashItemWriter::flagText(strip.isShowName));
    xml.writeTextElement(QStringLiteral("itemHeight"), QStringLiteral("17"));

    // "_scroll1", "_scroll2", "_normal_scroll1", "_normal_scroll2".
    QStringList scroll;
    // The order of this list matters: the scroll bar at the end picks from it by index.
    for (const auto &[end, picture] : strip.scrollButtonPictures())
        scroll << writer.generatedPicture(picture, strip.name, end);

    // Style 0 is horizontal and any other value vertical. The flag here and the choice of scroll
    // bar below both follow from this one test.
    const bool horizontal = strip.style == 0;
    xml.writeTextElement(QStringLiteral("isHortizontalThumb"), FlashItemWriter::flagText(horizontal));
    xml.writeTextElement(QStringLiteral("isShowAll"), QStringLiteral("true"));
    xml.writeStartElement(QStringLiteral("listen"));
    xml.writeTextElement(QStringLiteral("target"), QStringLiteral("SceneViewer"));
    xml.writeTextElement(QStringLiteral("type"), QStringLiteral("SCENE_CHANGE"));
    xml.writeEndElement();

    const LxDocument &document = *writer.publisher.document;
    // The file names set the number of cells. A scene name missing at the end becomes an empty
    // string through value(): with three files and two names the third cell has no name. The
    // slashes are changed in a copy, so the strip keeps its own paths.
    for (int i = 0; i < strip.fileNames.size(); ++i) {
        // Older projects separate the parts with backslashes.
        const QString entry = QString(strip.fileNames.at(i)).replace(QLatin1Char('\\'), QLatin1Char('/'));
        xml.writeStartElement(QStringLiteral("BoxItem"));
        xml.writeTextElement(QStringLiteral("dataName"), xmlSafeText(strip.sceneNames.value(i)));
        // Thumbnails are made inside the project; one named outside it is
        // never packed.
        const QString picture = ThumbnailItem::thumbnailPath(&document, entry);
        // A thumbnail without a usable path is noted as missing, yet its item is still written
        // with a reference made from the entry. The later cells therefore keep their positions.
        if (picture.isEmpty()) {
            writer.noteMissing(entry);
            xml.writeTextElement(QStringLiteral("image"), FlashItemWriter::fileReference(entry));
        } else {
            // Registration and reference use the same resolved path, not the entry from the
            // project.
            writer.registerResource(picture);
            xml.writeTextElement(QStringLiteral("image"), writer.packedReference(picture));
        }
        xml.writeTextElement(QStringLiteral("alpha"), QStringLiteral("100"));
        xml.writeEndElement();
    }

    xml.writeStartElement(horizontal ? QStringLiteral("HScrollbar") : QStringLiteral("VScrollbar"));
    // Index 2 is "_normal_scroll1" and 0 is "_scroll1", so the first button rests on 2 and is
    // pressed with 0; the second uses 3 and 1. A shorter list gives empty names here instead of an
    // index out of range.
    writeScrollButton(xml, QStringLiteral("scrollbutton1"), scroll.value(2), scroll.value(0));
    writeScrollButton(xml, QStringLiteral("scrollbutton2"), scroll.value(3), scroll.value(1));
    xml.writeEndElement();
}

// Valid only for a ThumbnailItem, as the cast is not checked.
int thumbnailAnchor(const WidgetItem &item)
{
    return static_cast<const ThumbnailItem &>(item).anchor;
}

} // namespace

FlashItemWriter::NodeKind flashThumbnailNode()
{
    FlashItemWriter::NodeKind kind;
    kind.element = QStringLiteral("Thumbnail");
    kind.zOrder = QStringLiteral("2");
    kind.anchor = thumbnailAnchor;
    kind.writeBody = writeThumbnail;
    return kind;
}
