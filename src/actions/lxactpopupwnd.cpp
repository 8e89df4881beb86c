/*
 * Stores a list of window names with one effect setting and turns them into viewer calls. The
 * names are only matched when callString runs: it walks the windows of the document given by
 * setDocument, so positions, sizes and anchors are the current ones and nothing about them is
 * stored here. readXml does not set the document, so setDocument has to be called separately
 * before a call text can be made. anchorOffset converts each window's position for the call.
 */
#include "actions/lxactpopupwnd.h"

#include "actions/popupwindowlayout.h"

#include <QDebug>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

LxActPopupWnd::LxActPopupWnd()
{
    type = KindShowPopupWindow;
    description = QStringLiteral("Popup Windows");
}

LxAction *LxActPopupWnd::clone() const
{
    // The copy gets its own list of names but points to the same document, which must outlive
    // both.
    return new LxActPopupWnd(*this);
}

void LxActPopupWnd::setType(int code)
{
    // Any code is kept, but one other than these three leaves the description as it was.
    type = code;
    switch (code) {
    case KindShowPopupWindow: description = QStringLiteral("Show PopupWindow"); break;
    case KindHidePopupWindow: description = QStringLiteral("Hide PopupWindow"); break;
    case KindShowHidePopupWindow: description = QStringLiteral("Show and Hide PopupWindow"); break;
    default: break;
    }
}

void LxActPopupWnd::setDocument(const PopupWindowLayout *newDocument)
{
    document = newDocument;
}

void LxActPopupWnd::readXml(QXmlStreamReader *reader)
{
    // Goes through setType rather than assigning the code, so that the description follows the
    // stored kind.
    setType(intAttribute(reader, QStringLiteral("Type")));
    popupWndList = textAttribute(reader, QStringLiteral("PopupWndList")).split(QLatin1Char(';'));
    effectTime = intAttribute(reader, QStringLiteral("EffectTime"));
    effect = intAttribute(reader, QStringLiteral("Effect"));
    flyEnterPoint = intAttribute(reader, QStringLiteral("FlyEnterPoint"));
}

void LxActPopupWnd::writeXml(QXmlStreamWriter *writer) const
{
    writer->writeStartElement(QStringLiteral("PopWindow"));
    writer->writeAttribute(QStringLiteral("Type"), QString::number(type));
    writer->writeAttribute(QStringLiteral("PopupWndList"), popupWndList.join(QLatin1Char(';')));
    writer->writeAttribute(QStringLiteral("EffectTime"), QString::number(effectTime));
    writer->writeAttribute(QStringLiteral("Effect"), QString::number(effect));
    writer->writeAttribute(QStringLiteral("FlyEnterPoint"), QString::number(flyEnterPoint));
    writer->writeEndElement();
}

QString LxActPopupWnd::callString()
{
    if (popupWndList.isEmpty() || !document)
        return QString();

    QString callName;
    switch (type) {
    case KindShowPopupWindow: callName = QStringLiteral("openPopupWindow"); break;
    case KindHidePopupWindow: callName = QStringLiteral("closePopupWindow"); break;
    case KindShowHidePopupWindow: callName = QStringLiteral("showHidePopupWindow"); break;
    default: break;
    }

    // The viewer's effect list has no entry 2, and road 4 would be the
    // centre of its 3 x 3 grid of entry points.
    const int effectCode = effect <= 2 ? effect - 1 : effect;
    // Roads 0 to 3 pass unchanged and 4 to 7 become 5 to 8. The effect above shifts the other way:
    // 0, 1 and 2 become -1, 0 and 1, while 3 stays 3.
    const int entryCode = flyEnterPoint > 3 ? flyEnterPoint + 1 : flyEnterPoint;
    const QSize stage = document->stageSize();

    QStringList calls;
    const QVector<PopupWindowLayout::Window> windows = document->popupWindows();
    for (const PopupWindowLayout::Window &window : windows) {
        // Listed names that match no window are never reached by this loop and so add no call.
        const int count = int(popupWndList.count(window.name));
        if (count == 0)
            continue;
        // The conversion drops the fraction, so 12.9 becomes 12.
        const int x = int(window.position.x());
        const int y = int(window.position.y());
        // Start from the plain position, because anchorOffset writes nothing for an anchor outside
        // 0 to 8.
        int ox = x;
        int oy = y;
        anchorOffset(x, y, window.anchor, stage.width(), stage.height(), &ox, &oy);
        // One pass over the template: markers inside the window name stay text.
        const QString call = callName
            + QStringLiteral("(%1,%2,%3,%4,%5,%6,%7,%8,%9)")
                  .arg(nameArgument(window.name), QString::number(effectCode),
                       QString::number(effectTime), QString::number(entryCode),
                       QString::number(window.anchor), QString::number(ox), QString::number(oy),
                       numberText(window.size.width()),
                       numberText(window.size.height()));
        // A name listed twice yields the same call twice in a row.
        for (int i = 0; i < count; ++i)
            calls << call;
    }
    return calls.join(QLatin1String("_;"));
}

bool LxActPopupWnd::removeWindows(const QStringList &names)
{
    qDebug() << "pop-up window action lists" << popupWndList;
    qDebug() << "removing pop-up windows" << names;
    // removeOne drops just the first match, so a name listed twice stays once unless it is also
    // given twice. Names not in the list are ignored.
    for (const QString &name : names)
        popupWndList.removeOne(name);
    qDebug() << "pop-up window action now lists" << popupWndList;
    // Also true when the list was already empty before the call.
    return popupWndList.isEmpty();
}

void LxActPopupWnd::anchorOffset(int x, int y, int anchor, int stageWidth, int stageHeight,
                                 int *outX, int *outY)
{
    if (anchor < 0 || anchor > 8)
        return;
    // The remainder picks the column and the quotient below the row. On an 800 x 600 stage, anchor
    // 5 is column 2, row 1, so the position (700, 300) becomes (-100, 0).
    switch (anchor % 3) {
    case 0: *outX = x; break;
    // Half of an odd width leaves a fraction that is cut towards zero: width 801 and x 400 give
    // -0.5, hence 0.
    case 1: *outX = int(-0.5 * stageWidth + x); break;
    default: *outX = x - stageWidth; break;
    }
    switch (anchor / 3) {
    case 0: *outY = y; break;
    case 1: *outY = int(-0.5 * stageHeight + y); break;
    default: *outY = y - stageHeight; break;
    }
}
