#include "publish/flashpopupnode.h"

#include "actions/lxaction.h"
#include "document/popwindow.h"
#include "document/userpreferences.h"
#include "document/xmlsafetext.h"

#include <QDir>
#include <QXmlStreamWriter>

namespace {

// The close button's pictures, which the Resources folder keeps in "common".
QString closeButtonPicture(const QString &fileName)
{
    return UserPreferences::instance()->Resources + QDir::separator() + QStringLiteral("common")
        + QDir::separator() + fileName;
}

// A 15 x 15 button in the window's top-right corner that closes it the way
// the window actions do, with the window's own anchor and place.
void writeCloseButton(FlashItemWriter &writer, const PopWindow &window, QPoint corner)
{
    QXmlStreamWriter &xml = writer.xml;
    const double width = window.rect().width();
    const double height = window.rect().height();
    writer.writeNodeStart(QStringLiteral("NormalButton"), window.name + QStringLiteral("popButton"));
    xml.writeTextElement(QStringLiteral("zOrder"), QStringLiteral("9999"));
    xml.writeTextElement(QStringLiteral("location"), QStringLiteral("0"));
    xml.writeTextElement(QStringLiteral("bounds"),
                         QStringLiteral("%1,0,15,15").arg(FlashItemWriter::sizeText(width - 15)));
    xml.writeTextElement(QStringLiteral("ButtonType"), QStringLiteral("Default"));
    const char *const states[][2] = {{"normalImg", "close_normal_0.png"},
                                     {"overImg", "close_over_0.png"},
                                     {"pressImg", "close_press_0.png"}};
    for (const auto &state : states) {
        const QString picture = closeButtonPicture(QLatin1String(state[1]));
        xml.writeTextElement(QLatin1String(state[0]), writer.packedReference(picture));
        writer.registerResource(picture);
    }
    // One pass over the template: markers inside the name stay text, and a
    // name with "," or "_;" stays one argument of one call.
    const QString call = QStringLiteral("closePopupWindow(%1,3,2,2,%2,%3,%4,%5,%6)")
                             .arg(LxAction::nameArgument(window.name), QString::number(window.anchor),
                                  QString::number(corner.x()), QString::number(corner.y()),
                                  LxAction::numberText(width), LxAction::numberText(height));
    xml.writeTextElement(QStringLiteral("action"), xmlSafeText(call));
    xml.writeEndElement();
}

// The container's head holds its place before its stacking order; it is
// placed by its anchor wherever it is written.
void writePopupWindowElement(FlashItemWriter &writer, WidgetItem &item)
{
    const auto &window = static_cast<const PopWindow &>(item);
    QXmlStreamWriter &xml = writer.xml;
    writer.writeNodeStart(QStringLiteral("LxContainer"), window.name);
    xml.writeTextElement(QStringLiteral("location"), QString::number(window.anchor));
    xml.writeTextElement(QStringLiteral("zOrder"), QStringLiteral("1000"));
    const QPoint corner = writer.anchoredPosition(window, window.anchor);
    xml.writeTextElement(QStringLiteral("bounds"), FlashItemWriter::boundsText(corner, window));
    xml.writeTextElement(QStringLiteral("isInitShow"), QStringLiteral("false"));
    xml.writeTextElement(QStringLiteral("bgColor"), FlashItemWriter::colorText(window.bgColor));
    if (!window.hideClosedButton)
        writeCloseButton(writer, window, corner);
    FlashItemWriter(writer.publisher, xml, FlashItemWriter::popupWindowScope()).writeItems(window.items);
    xml.writeEndElement();
}

} // namespace

FlashItemWriter::NodeKind flashPopupWindowNode()
{
    FlashItemWriter::NodeKind kind;
    kind.element = QStringLiteral("LxContainer");
    kind.zOrder = QStringLiteral("1000");
    kind.alwaysAnchored = true;
    kind.writeElement = writePopupWindowElement;
    return kind;
}
