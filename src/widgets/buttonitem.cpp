/*
 * Builds, copies, names and places a skin button, and keeps the objects that point back at it
 * informed. The property panel is refreshed when the button is centred anew, and both the panel
 * and the navigation bar are told when it is destroyed. A copy shares the original's panel but
 * starts in no bar.
 */
#include "widgets/buttonitem.h"

#include "widgets/buttonprowidget.h"
#include "items/lxfullscreenbar.h"
#include "items/filepathwalk.h"

#include <QObject>

int ButtonItem::nameCounter = 1;

ButtonItem::ButtonItem(QGraphicsItem *parent)
    : StatePictureItem(QStringLiteral("button"), parent)
{
    setRect(0, 0, 32, 32);
    name = QObject::tr("Button");
}

ButtonItem::ButtonItem(const ButtonItem &other)
    : StatePictureItem(other)
    , toggleNormalImage(other.toggleNormalImage)
    , togglePressImage(other.togglePressImage)
    , toggleOverImage(other.toggleOverImage)
    , panel(other.panel)
    , hint(other.hint)
    , toggleHint(other.toggleHint)
    , style(other.style)
    , group(other.group)
    , anchor(other.anchor)
{
}

ButtonItem::~ButtonItem()
{
    // The panel pointer clears itself when the panel goes; bar is a plain pointer, so a bar that
    // goes first must reset it through setHoldingBar.
    if (panel)
        panel->forgetButton(this);
    if (bar)
        bar->release(this);
}

int ButtonItem::type() const
{
    return Type;
}

void ButtonItem::setHoldingBar(LxFullScreenBar *holder)
{
    bar = holder;
}

int ButtonItem::barSlot() const
{
    // Outside the bar's group the name is not looked up, whatever it is.
    return group != 0 ? LxFullScreenBar::slotOfName(name) : -1;
}

void ButtonItem::walkFilePaths(FilePathWalk &walk)
{
    // The toggle pictures count from the button's folder, as its others do.
    for (QString *path : {&toggleNormalImage, &togglePressImage, &toggleOverImage}) {
        if (!path->isEmpty())
            walk.visit(*path, &projectFolder);
    }
    for (QString *path : {&hint.imagePath, &toggleHint.imagePath}) {
        if (!path->isEmpty())
            walk.visit(*path);
    }
    StatePictureItem::walkFilePaths(walk);
}

QGraphicsItem *ButtonItem::createAt(QPointF centre)
{
    return cloneAt(centre, nextDefaultName());
}

WidgetItem *ButtonItem::clone()
{
    return new ButtonItem(*this);
}

void ButtonItem::setCenter(QPointF centre)
{
    center = centre;
    // A 32 x 32 button centred on (100, 50) is placed at (84, 34).
    setPos(centre.x() - 0.5 * rect().width(), centre.y() - 0.5 * rect().height());
    if (panel)
        panel->setItems({this});
}

QString ButtonItem::nextDefaultName()
{
    return QStringLiteral("Button") + QString::number(nameCounter++);
}
