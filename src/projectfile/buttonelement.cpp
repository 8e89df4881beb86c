/*
 * Turns a ButtonItem into a Button element and back, and joins the buttons read to the navigation
 * bar. write puts the button's own attributes first, then bounds, image, both hints and the action
 * set; read takes these children in whatever order they come and skips unknown ones.
 * ButtonItem::nameCounter is shared by all buttons, yet it is saved with each of them.
 * joinFullScreenBar walks document.stageItems, so the buttons must be in that list before it is
 * called.
 */
#include "projectfile/buttonelement.h"

#include "document/lxdocument.h"
#include "projectfile/projectserializer.h"
#include "document/valuetext.h"
#include "projectfile/widgetforms.h"
#include "widgets/buttonitem.h"
#include "items/lxfullscreenbar.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>

void ButtonElement::write(ProjectSerializer &serializer, WidgetItem &item, QXmlStreamWriter &writer)
{
    // Only a button item has the fields below; another item of the button's
    // type (a stand-in) is left out.
    auto *buttonItem = dynamic_cast<ButtonItem *>(&item);
    if (!buttonItem)
        return;
    ButtonItem &button = *buttonItem;
    writer.writeStartElement(QStringLiteral("Button"));
    // The stream writer takes attributes only directly after a start element, so the button's own
    // must all be written before bounds is opened.
    writer.writeAttribute(QStringLiteral("Name"), button.name);
    writer.writeAttribute(QStringLiteral("Group"), QString::number(button.group));
    writer.writeAttribute(QStringLiteral("Index"), QString::number(ButtonItem::nameCounter));
    writer.writeAttribute(QStringLiteral("Loc"), QString::number(button.anchor));
    WidgetForms::writeConstantAttributes(writer);
    writer.writeAttribute(QStringLiteral("Style"), QString::number(button.style));

    writer.writeStartElement(QStringLiteral("bounds"));
    WidgetForms::writeStageBounds(writer, button);
    writer.writeEndElement();

    // Paths kept relative to the button's project are made absolute first.
    auto stored = [&](const QString &path) {
        return serializer.relativePath(button.absolutePicturePath(path));
    };
    writer.writeStartElement(QStringLiteral("image"));
    WidgetForms::writeStatePictures(serializer, writer, button);
    writer.writeAttribute(QStringLiteral("toggle_normal"), stored(button.toggleNormalImage));
    writer.writeAttribute(QStringLiteral("toggle_press"), stored(button.togglePressImage));
    writer.writeAttribute(QStringLiteral("toggle_over"), stored(button.toggleOverImage));
    writer.writeEndElement();

    WidgetForms::writeHint(serializer, writer, QStringLiteral("Hint"), QStringLiteral("HintFilePath"),
                           button.hint);
    WidgetForms::writeHint(serializer, writer, QStringLiteral("ToggleHint"),
                           QStringLiteral("ToggleHintFilePath"), button.toggleHint);
    serializer.writeActionSet(button.actionModel, writer);
    writer.writeEndElement();
}

WidgetItem *ButtonElement::read(ProjectSerializer &serializer, QXmlStreamReader &reader)
{
    auto button = std::make_unique<ButtonItem>();
    LxDocument *document = serializer.document();
    // Without a document the folder stays empty, and the import of default pictures at the end is
    // then left out.
    const QString folder = document ? document->projectFolder() : QString();
    button->projectFolder = folder;
    const QXmlStreamAttributes attributes = reader.attributes();
    button->name = attributes.value(QLatin1String("Name")).toString();
    // This sets the shared counter, not a field of this button. After buttons with Index 5 and
    // then 7 are read, it stands at 7.
    ButtonItem::nameCounter = ValueText::toInt(attributes.value(QLatin1String("Index")));
    button->style = ValueText::toInt(attributes.value(QLatin1String("Style")));
    button->group = ValueText::toInt(attributes.value(QLatin1String("Group")));
    button->anchor = ValueText::toInt(attributes.value(QLatin1String("Loc")));

    bool hasImages = false;
    // Each call moves to the next direct child and returns false at the end of Button. That holds
    // only if every pass leaves the reader at the end of its child.
    while (reader.readNextStartElement()) {
        const QXmlStreamAttributes child = reader.attributes();
        if (reader.name() == u"bounds") {
            WidgetForms::readStageBounds(child, *button, WidgetForms::RectOrigin::AtZero);
        } else if (reader.name() == u"image") {
            // The presence of the element counts, not its content: an image element with empty
            // paths also keeps the default pictures from being imported.
            hasImages = true;
            WidgetForms::readStatePictures(serializer, child, *button);
            const QString toggleNormal = WidgetForms::readPath(serializer, child, QStringLiteral("toggle_normal"));
            const QString togglePress = WidgetForms::readPath(serializer, child, QStringLiteral("toggle_press"));
            const QString toggleOver = WidgetForms::readPath(serializer, child, QStringLiteral("toggle_over"));
            // An empty path does not overwrite the field, which keeps the value the new ButtonItem
            // started with.
            if (!toggleNormal.isEmpty())
                button->toggleNormalImage = toggleNormal;
            if (!togglePress.isEmpty())
                button->togglePressImage = togglePress;
            if (!toggleOver.isEmpty())
                button->toggleOverImage = toggleOver;
        } else if (reader.name() == u"Hint") {
            WidgetForms::readHint(serializer, child, QStringLiteral("HintFilePath"), button->hint);
        } else if (reader.name() == u"ToggleHint") {
            WidgetForms::readHint(serializer, child, QStringLiteral("ToggleHintFilePath"), button->toggleHint);
        } else if (reader.name() == u"ActionSet") {
            // readActionSet has to consume its element up to the end tag. The continue then passes
            // over skipCurrentElement, which would otherwise run through the remaining children to
            // the end of Button.
            serializer.readActionSet(button->actionModel, reader);
            continue;
        }
        reader.skipCurrentElement();
    }
    // A button stored without pictures takes the defaults, brought into the
    // project being read.
    if (!hasImages && !folder.isEmpty())
        serializer.importDefaultPicturesWhenRead(button.get(), folder);
    // The caller owns the button from here on; until this point the unique_ptr would delete it on
    // an early exit.
    return button.release();
}

void ButtonElement::joinFullScreenBar(LxDocument &document)
{
    for (WidgetItem *item : std::as_const(document.stageItems)) {
        auto *button = dynamic_cast<ButtonItem *>(item);
        // Group 0 means that the button belongs to no bar.
        if (!button || button->group == 0)
            continue;
        // A bar the document already has is used again. As every adopted button passes on its
        // anchor, the last one decides: anchors 7 and then 8 leave the bar at 8.
        if (!document.fullScreenBar)
            document.fullScreenBar = new LxFullScreenBar;
        // The bar's anchor is not stored; its buttons carry it.
        if (document.fullScreenBar->adopt(button))
            document.fullScreenBar->anchor = button->anchor;
    }
}
