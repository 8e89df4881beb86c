#include "widgets/buttonitem.h"

#include "document/projectfolder.h"
#include "document/userpreferences.h"
#include "widgets/buttonprowidget.h"
#include "widgets/lxfullscreenbar.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QPainter>

int ButtonItem::nameCounter = 1;

ButtonItem::ButtonItem(QGraphicsItem *parent)
    : WidgetItem(parent)
{
    setCursor(Qt::PointingHandCursor);
    setRect(0, 0, 32, 32);
    name = QObject::tr("Button");
}

ButtonItem::ButtonItem(const ButtonItem &other)
    : WidgetItem(other)
    , normalImage(other.normalImage)
    , pressImage(other.pressImage)
    , overImage(other.overImage)
    , toggleNormalImage(other.toggleNormalImage)
    , togglePressImage(other.togglePressImage)
    , toggleOverImage(other.toggleOverImage)
    , panel(other.panel)
    , hint(other.hint)
    , toggleHint(other.toggleHint)
    , style(other.style)
    , group(other.group)
    , anchor(other.anchor)
    , projectFolder(other.projectFolder)
{
    setCursor(Qt::PointingHandCursor);
    picture = QPixmap(absolutePicturePath(normalImage));
}

ButtonItem::~ButtonItem()
{
    if (panel)
        panel->forgetButton(this);
    if (bar)
        bar->release(this);
}

int ButtonItem::type() const
{
    return Type;
}

QGraphicsItem *ButtonItem::createAt(QPointF centre)
{
    WidgetItem *button = clone();
    button->setCenter(centre);
    button->name = nextDefaultName();
    return button;
}

WidgetItem *ButtonItem::clone()
{
    return new ButtonItem(*this);
}

void ButtonItem::setCenter(QPointF centre)
{
    center = centre;
    setPos(centre.x() - 0.5 * rect().width(), centre.y() - 0.5 * rect().height());
    if (panel)
        panel->setItems({this});
}

void ButtonItem::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (picture.isNull())
        return;
    const int x = int((rect().width() - picture.width()) * 0.5);
    const int y = int((rect().height() - picture.height()) * 0.5);
    painter->drawPixmap(x, y, picture);
}

void ButtonItem::setNormalImage(const QString &path)
{
    normalImage = path;
    if (path.isEmpty())
        return;
    picture = QPixmap(absolutePicturePath(path));
}

void ButtonItem::importDefaultPictures(const QString &folder)
{
    projectFolder = folder;
    const ProjectFolder project(folder);
    const QString normal = project.importImageFile(resourcePicture(QStringLiteral("button_normal.png")));
    const QString press = project.importImageFile(resourcePicture(QStringLiteral("button_press.png")));
    const QString over = project.importImageFile(resourcePicture(QStringLiteral("button_over.png")));
    if (!normal.isEmpty())
        setNormalImage(normal);
    if (!press.isEmpty())
        pressImage = press;
    if (!over.isEmpty())
        overImage = over;
    update();
}

QString ButtonItem::nextDefaultName()
{
    return QStringLiteral("Button") + QString::number(nameCounter++);
}

QString ButtonItem::resourcePicture(const QString &fileName)
{
    return UserPreferences::instance()->Resources + QDir::separator() + QStringLiteral("button")
        + QDir::separator() + fileName;
}

QString ButtonItem::absolutePicturePath(const QString &path) const
{
    if (path.isEmpty() || QFileInfo(path).isAbsolute() || projectFolder.isEmpty())
        return path;
    return QDir(projectFolder).filePath(QDir::fromNativeSeparators(path));
}

void ButtonItem::showState(const QString &path)
{
    if (path.isNull())
        return;
    picture = path.isEmpty() ? QPixmap() : QPixmap(absolutePicturePath(path));
    update();
}

void ButtonItem::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    WidgetItem::hoverEnterEvent(event);
    showState(overImage);
}

void ButtonItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    QGraphicsRectItem::hoverLeaveEvent(event);
    showState(normalImage);
}

void ButtonItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    WidgetItem::mousePressEvent(event);
    showState(pressImage);
}

void ButtonItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    WidgetItem::mouseReleaseEvent(event);
    showState(overImage);
}
