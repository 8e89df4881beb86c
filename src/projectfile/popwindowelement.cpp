/*
 * Stores a pop-up window together with the items on it, which go through the same widget set calls
 * as the skin's. On writing, the window is one more item in the Global set. On reading, it is not
 * given back to the caller: read() hands it to the serializer's window list itself and returns
 * null, so the caller has nothing to append.
 */
#include "projectfile/popwindowelement.h"

#include "actions/storedpath.h"
#include "document/colortext.h"
#include "document/lxdocument.h"
#include "document/popwindow.h"
#include "document/valuetext.h"
#include "projectfile/projectserializer.h"
#include "projectfile/widgetforms.h"

#include <QGraphicsWidget>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>

void PopWindowElement::write(ProjectSerializer &serializer, WidgetItem &item,
                             QXmlStreamWriter &writer)
{
    auto &window = static_cast<PopWindow &>(item);
    writer.writeStartElement(QStringLiteral("PopWindow"));
    writer.writeAttribute(QStringLiteral("WindowName"), window.name);
    writer.writeAttribute(QStringLiteral("Index"), QString::number(PopWindow::nameCounter));
    // bgImagePath is not made absolute on reading, so rebasedPath() has to move it when the
    // project is saved elsewhere: bg.png of /p/a saved into /p/b turns into ../a/bg.png.
    writer.writeAttribute(QStringLiteral("BGImagePath"), storedRelativePath(serializer.rebasedPath(window.bgImagePath)));
    writer.writeAttribute(QStringLiteral("ISClosedButton"), ValueText::fromFlag(window.hideClosedButton));
    writer.writeAttribute(QStringLiteral("Loc"), QString::number(window.anchor));

    writer.writeStartElement(QStringLiteral("bounds"));
    WidgetForms::writeStageBounds(writer, window);
    // These still belong to bounds, which works only as long as writeStageBounds() adds attributes
    // and no child or text, since either would close the start tag.
    writer.writeAttribute(QStringLiteral("BgColor"), colorToText(window.bgColor));
    writer.writeAttribute(QStringLiteral("Alpha"), QString::number(window.alpha));
    writer.writeEndElement();

    serializer.writeWidgetSet(window.items, writer);
    writer.writeEndElement();
}

WidgetItem *PopWindowElement::read(ProjectSerializer &serializer, QXmlStreamReader &reader)
{
    auto window = std::make_unique<PopWindow>();
    const QXmlStreamAttributes attributes = reader.attributes();
    PopWindow::nameCounter = ValueText::toInt(attributes.value(QLatin1String("Index")));
    window->name = attributes.value(QLatin1String("WindowName")).toString();
    window->bgImagePath = storedRelativePath(attributes.value(QLatin1String("BGImagePath")).toString());
    window->anchor = ValueText::toInt(attributes.value(QLatin1String("Loc")));
    window->hideClosedButton = ValueText::toFlag(attributes.value(QLatin1String("ISClosedButton")));
    // A set flag hides the button, despite the attribute's name, hence the negation.
    if (window->closeButton)
        window->closeButton->setVisible(!window->hideClosedButton);

    while (reader.readNextStartElement()) {
        if (reader.name() == u"bounds") {
            const QXmlStreamAttributes bounds = reader.attributes();
            WidgetForms::readStageBounds(bounds, *window);
            // The opacity decides the background's alpha.
            window->setOpacity(ValueText::toInt(bounds.value(QLatin1String("Alpha"))));
            window->setBackgroundColor(colorFromText(bounds.value(QLatin1String("BgColor")).toString()));
            window->update();
        } else if (reader.name() == u"WidgetSet") {
            // A pop-up window nested in this set goes to the document's list, not among these
            // items.
            serializer.readWidgetSet(window->items, reader);
            continue;
        }
        reader.skipCurrentElement();
    }
    // readWidgetSet() checks the size of the items it gets back, but from here it gets null, so
    // the window is checked before it is given away. A width of -5 becomes 0, or minimumResizeSize
    // if the window is resizable.
    serializer.bringSizeIntoRange(*window, false);

    if (serializer.document()) {
        // A second window of a listed name merges into the first and its
        // items are dropped: saving over the file would lose them.
        const QString name = window->name;
        // Taken before release(), like the name, since addPopWindow() may delete a repeated
        // window.
        const bool hasItems = !window->items.isEmpty();
        // The call has to stand first: with hasItems in front, a window without items would never
        // be listed.
        if (serializer.addPopWindow(window.release()) && hasItems)
            serializer.noteUnreadItems(QStringLiteral("PopWindow \"%1\" repeated").arg(name));
    }
    return nullptr;
}
