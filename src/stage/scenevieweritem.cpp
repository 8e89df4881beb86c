/*
 * Paints a filled rectangle, an optional picture and a centred caption. The setters change the
 * state that paint reads and then ask for a repaint. The alpha of color is derived from
 * alphaDisplay, so setColor and setAlphaDisplay both work it out again, whichever is called last.
 */
#include "stage/scenevieweritem.h"

#include "document/sharedpictures.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>

SceneViewerItem::SceneViewerItem(QGraphicsItem *parent)
    : QGraphicsRectItem(parent)
    , color(255, 255, 255, translucentAlpha)
    , name(QCoreApplication::translate("SceneViewerItem", "SceneViewer"))
{
    setRect(0, 0, 800, 600);
}

SceneViewerItem::~SceneViewerItem() = default;

int SceneViewerItem::type() const
{
    return Type;
}

void SceneViewerItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const int width = int(rect().width());
    const int height = int(rect().height());

    painter->setBrush(QBrush(color, Qt::SolidPattern));
    // Only the size of the rect is used here: a rect whose corner is not at the origin would be
    // painted away from its bounds.
    painter->drawRect(0, 0, width, height);
    if (!backgroundPixmap.isNull() && !alphaDisplay)
        painter->drawPixmap(QRect(0, 0, width, height), backgroundPixmap);

    painter->setPen(QColor(0, 0, 0, 255));
    const QFont font(QStringLiteral("Arial"), 20, QFont::Normal);
    painter->setFont(font);
    const QString text = QCoreApplication::translate("SceneViewerItem", "Gobal Edit Status");
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);
    // The height given is the text's baseline, so the caption sits just above the middle. A text
    // 200 wide in a frame of 800 starts at 300.
    painter->drawText(int((width - textWidth) / 2.0), int(height / 2.0), text);
}

void SceneViewerItem::setColor(QColor colour)
{
    color = colour;
    color.setAlpha(alphaDisplay ? translucentAlpha : opaqueAlpha);
    update();
}

void SceneViewerItem::setBackgroundImage(const QString &path)
{
    if (path.isEmpty())
        return;
    backgroundPixmap = SharedPictures::load(path);
    update();
}

void SceneViewerItem::setAlphaDisplay(bool on)
{
    alphaDisplay = on;
    color.setAlpha(on ? translucentAlpha : opaqueAlpha);
    update();
}

void SceneViewerItem::setEditable(bool on)
{
    if (on)
        return;
    const GraphicsItemFlags editing = ItemIsMovable | ItemIsSelectable | ItemIsFocusable;
    if ((flags() & editing) == editing)
        setFlags(flags() & ~editing);
}
