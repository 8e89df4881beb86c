/*
 * Writes text areas and combo boxes into the Flash tour's XML and hands the pictures that show
 * them to the item writer. The two functions at the end return rows whose callbacks lead to the
 * code above: a text area supplies the body of its element, a combo box writes its whole element.
 * A text area first makes a fixed table of pictures, and its scroll bars then pick the resulting
 * files by position, so table and indexes have to change together. A combo box takes one list of
 * names from the document and uses it for its count, its items and its list pictures.
 */
#include "publish/flashtextnodes.h"

#include "document/lxdocument.h"
#include "document/xmlsafetext.h"
#include "publish/flashpublisher.h"
#include "widgets/comboxitem.h"
#include "widgets/textareaitem.h"

#include <QImage>
#include <QXmlStreamWriter>

#include <functional>

namespace {

// One picture the text area is shown with: its file name after the item's
// name, and how it is drawn (null when there is nothing to draw).
struct TextAreaPicture
{
    const char *suffix;
    std::function<QImage(const TextAreaItem &)> draw;
};

// In the order they are made and registered.
const QVector<TextAreaPicture> &textAreaPictures()
{
    // Built once, on the first call, and shared by all text areas; the lambdas capture nothing and
    // get the item as an argument. A row's position is the index writeTextAreaBody() uses: 0 is
    // the text, 1 to 6 the horizontal bar, 7 to 12 the vertical one. Within a bar the rows run
    // thumb, track, first normal, second normal, first pressed, second pressed. A row inserted in
    // the middle shifts the indexes of those after it.
    static const QVector<TextAreaPicture> pictures{
        {".png", [](const TextAreaItem &item) { return item.textImage(); }},
        {"_hsbarimg.png", [](const TextAreaItem &item) { return item.scrollBarThumbImage(Qt::Horizontal); }},
        {"_hsbgimg.png", [](const TextAreaItem &item) { return item.scrollBarTrackImage(Qt::Horizontal); }},
        {"scroll_left_normal_1.png", [](const TextAreaItem &item) { return item.leftButtonImage(); }},
        {"scroll_right_normal_1.png", [](const TextAreaItem &item) { return item.rightButtonImage(); }},
        {"scroll_left_press_1.png", [](const TextAreaItem &item) { return item.leftButtonPressedImage(); }},
        {"scroll_right_press_1.png", [](const TextAreaItem &item) { return item.rightButtonPressedImage(); }},
        {"_vsbarimg.png", [](const TextAreaItem &item) { return item.scrollBarThumbImage(Qt::Vertical); }},
        {"_vsbgimg.png", [](const TextAreaItem &item) { return item.scrollBarTrackImage(Qt::Vertical); }},
        {"scroll_up_normal_1.png", [](const TextAreaItem &item) { return item.upButtonImage(); }},
        {"scroll_down_normal_1.png", [](const TextAreaItem &item) { return item.downButtonImage(); }},
        {"scroll_up_press_1.png", [](const TextAreaItem &item) { return item.upButtonPressedImage(); }},
        {"scroll_down_press_1.png", [](const TextAreaItem &item) { return item.downButtonPressedImage(); }},
    };
    return pictures;
}

// The track comes before the thumb here, and each button's normal picture before its own pressed
// one. The table of pictures is ordered differently, so callers have to reorder. The pictures are
// all plain strings, and the compiler cannot tell a swapped pair.
void writeScrollBar(QXmlStreamWriter &xml, const char *element, const char *name, const char *direction,
                    const QString &track, const QString &thumb, const QString &firstNormal,
                    const QString &firstPressed, const QString &secondNormal, const QString &secondPressed)
{
    xml.writeStartElement(QLatin1String(element));
    xml.writeTextElement(QStringLiteral("className"), QStringLiteral("ScrollBar"));
    xml.writeTextElement(QStringLiteral("alpha"), QStringLiteral("100"));
    xml.writeTextElement(QStringLiteral("name"), QLatin1String(name));
    xml.writeTextElement(QStringLiteral("ScrollBarDirection"), QLatin1String(direction));
    xml.writeTextElement(QStringLiteral("bgImg"), track);
    xml.writeTextElement(QStringLiteral("barImg"), thumb);
    // Called twice below, before the bar's own element is closed, so both buttons are nested
    // inside the bar.
    const auto button = [&xml](const char *buttonName, const QString &normal, const QString &pressed) {
        xml.writeStartElement(QStringLiteral("ScrollbarButton"));
        xml.writeTextElement(QStringLiteral("className"), QStringLiteral("NormalButton"));
        xml.writeTextElement(QStringLiteral("name"), QLatin1String(buttonName));
        xml.writeTextElement(QStringLiteral("alpha"), QStringLiteral("100"));
        xml.writeTextElement(QStringLiteral("normalImg"), normal);
        xml.writeTextElement(QStringLiteral("pressImg"), pressed);
        xml.writeEndElement();
    };
    button("scrollbutton1", firstNormal, firstPressed);
    button("scrollbutton2", secondNormal, secondPressed);
    xml.writeEndElement();
}

void writeTextAreaBody(FlashItemWriter &writer, WidgetItem &item)
{
    // The cast is unchecked: this body must only be reached through the row made by
    // flashTextAreaNode(), with a TextAreaItem.
    const auto &area = static_cast<const TextAreaItem &>(item);
    QXmlStreamWriter &xml = writer.xml;
    xml.writeTextElement(QStringLiteral("bgColor"), FlashItemWriter::colorText(area.bgColor));
    xml.writeTextElement(QStringLiteral("borderColor"), FlashItemWriter::colorText(area.bdColor));
    xml.writeTextElement(QStringLiteral("align"), QString::number(area.alignStyle));
    xml.writeTextElement(QStringLiteral("BoxDataSourceType"), QStringLiteral("None"));
    xml.writeTextElement(QStringLiteral("isInitShow"), QStringLiteral("true"));

    // One entry is added for each table row, whatever generatedPicture() returns, so there are 13
    // entries and the fixed indexes 0 to 12 below stay in range.
    QStringList files;
    for (const TextAreaPicture &picture : textAreaPictures())
        files << writer.generatedPicture(picture.draw(area), area.name, QLatin1String(picture.suffix));

    // The whole text is a single item showing picture 0. Its data name is left empty, as the text
    // itself is not written to the XML.
    xml.writeStartElement(QStringLiteral("BoxItem"));
    xml.writeTextElement(QStringLiteral("className"), QStringLiteral("StillImage"));
    xml.writeTextElement(QStringLiteral("dataName"), QString());
    xml.writeTextElement(QStringLiteral("image"), files.at(0));
    xml.writeTextElement(QStringLiteral("alpha"), QStringLiteral("100"));
    xml.writeEndElement();
    // Track 2, thumb 1, then the left button with 3 normal and 5 pressed, and the right button
    // with 4 and 6.
    writeScrollBar(xml, "HScrollbar", "hbar", "horizontal", files.at(2), files.at(1), files.at(3), files.at(5),
                   files.at(4), files.at(6));
    // The same pattern six rows further on: track 2 becomes 8, thumb 1 becomes 7, the up button
    // takes 9 and 11, the down button 10 and 12.
    writeScrollBar(xml, "VScrollbar", "vbar", "vertical", files.at(8), files.at(7), files.at(9), files.at(11),
                   files.at(10), files.at(12));
}

// What a combo box of a list style shows and which change it follows.
struct ComboListing
{
    // Target and event go into the "listen" element as they are; they must belong to the same kind
    // of record as the entries.
    QString target;
    QString event;
    QStringList entries;
};

// Fits a model whose records are pointers to something with a name; none of them may be null.
// Order and duplicates are kept, so entry i is the name of record i.
template <typename Model>
QStringList recordNames(const Model &model)
{
    QStringList names;
    for (const auto *record : model.records)
        names << record->name;
    return names;
}

ComboListing comboListing(const LxDocument &document, int style)
{
    switch (style) {
    case ComboxItem::Panoramas:
        return {QStringLiteral("SceneViewer"), QStringLiteral("SCENE_CHANGE"), recordNames(document.panoModel)};
    case ComboxItem::Maps:
        return {QStringLiteral("MapViewer"), QStringLiteral("MAP_CHANGE"), recordNames(document.mapModel)};
    // Tours are also the fallback: a style number that is neither of the two above ends up here.
    default:
        return {QStringLiteral("MovieViewer"), QStringLiteral("MOVIE_CHANGE"), recordNames(document.tourModel)};
    }
}

// The combo box's head holds its item height before its place.
void writeComboBoxElement(FlashItemWriter &writer, WidgetItem &item)
{
    const auto &box = static_cast<const ComboxItem &>(item);
    QXmlStreamWriter &xml = writer.xml;
    // Opens the element that the last writeEndElement() of this function closes, so the starts and
    // ends in between must balance.
    writer.writeNodeStart(QStringLiteral("Combobox"), box.name);
    // Written here because the row from flashComboBoxNode() sets no z order.
    xml.writeTextElement(QStringLiteral("zOrder"), QStringLiteral("2"));
    xml.writeTextElement(QStringLiteral("itemHeight"), FlashItemWriter::sizeText(box.rect().height()));
    xml.writeTextElement(QStringLiteral("isShowAll"), QStringLiteral("true"));
    writer.writePlacement(box, box.anchor, false);

    // The names are collected once and then feed showItem, the items and the three list pictures,
    // so these agree in number and order. With three panoramas showItem is 3 and three items
    // follow; with none it is 0 and no item is written.
    const ComboListing listing = comboListing(*writer.publisher.document, box.dataStyle);
    xml.writeStartElement(QStringLiteral("listen"));
    xml.writeTextElement(QStringLiteral("target"), listing.target);
    xml.writeTextElement(QStringLiteral("type"), listing.event);
    xml.writeEndElement();
    xml.writeTextElement(QStringLiteral("bgColor"), FlashItemWriter::colorText(box.bgColor));
    xml.writeTextElement(QStringLiteral("borderColor"), FlashItemWriter::colorText(box.borderColor));
    xml.writeTextElement(QStringLiteral("showItem"), QString::number(listing.entries.size()));
    for (const QString &entry : listing.entries) {
        xml.writeStartElement(QStringLiteral("BoxItem"));
        xml.writeTextElement(QStringLiteral("dataName"), xmlSafeText(entry));
        xml.writeTextElement(QStringLiteral("alpha"), QStringLiteral("100"));
        xml.writeEndElement();
    }

    // The pictures are drawn from the names as they stand; only the names written as XML text go
    // through xmlSafeText().
    const QString normal =
        writer.generatedPicture(box.normalListImage(listing.entries), box.name, QStringLiteral("_normal.jpg"));
    const QString press =
        writer.generatedPicture(box.pressListImage(listing.entries), box.name, QStringLiteral("_press.jpg"));
    const QString over =
        writer.generatedPicture(box.overListImage(listing.entries), box.name, QStringLiteral("_over.jpg"));
    // The drop button has one picture, used below for both its normal and its pressed state.
    const QString drop = writer.generatedPicture(box.dropButtonImage(), box.name, QStringLiteral("_sbDown.jpg"));
    xml.writeTextElement(QStringLiteral("normalImg"), normal);
    xml.writeTextElement(QStringLiteral("selectImg"), press);
    xml.writeTextElement(QStringLiteral("overImg"), over);

    xml.writeStartElement(QStringLiteral("ScrollbarButton"));
    xml.writeTextElement(QStringLiteral("className"), QStringLiteral("NormalButton"));
    xml.writeTextElement(QStringLiteral("name"), xmlSafeText(box.name + QStringLiteral("_button")));
    xml.writeTextElement(QStringLiteral("alpha"), QStringLiteral("100"));
    xml.writeTextElement(QStringLiteral("normalImg"), drop);
    xml.writeTextElement(QStringLiteral("pressImg"), drop);
    xml.writeEndElement();
    // The list has no scroll bar pictures of its own, but both bar elements are still written.
    FlashItemWriter::writeEmptyScrollBar(xml, QStringLiteral("HScrollbar"));
    FlashItemWriter::writeEmptyScrollBar(xml, QStringLiteral("VScrollbar"));
    xml.writeEndElement();
}

} // namespace

FlashItemWriter::NodeKind flashTextAreaNode()
{
    FlashItemWriter::NodeKind kind;
    kind.element = QStringLiteral("TextArea");
    kind.zOrder = QStringLiteral("2");
    kind.anchor = [](const WidgetItem &item) { return static_cast<const TextAreaItem &>(item).anchor; };
    // Only the body is supplied; the element name, z order and anchor are handed over as data
    // beside it.
    kind.writeBody = writeTextAreaBody;
    return kind;
}

FlashItemWriter::NodeKind flashComboBoxNode()
{
    FlashItemWriter::NodeKind kind;
    kind.element = QStringLiteral("Combobox");
    // With writeElement the row needs neither a z order nor an anchor: writeComboBoxElement()
    // writes the one and passes box.anchor to writePlacement() itself.
    kind.writeElement = writeComboBoxElement;
    return kind;
}
