/*
 * Keeps the paths of an item's normal, press and over pictures and one loaded picture, which
 * pointer events switch between them. Paths may be relative to projectFolder and are resolved only
 * when a picture is loaded, so the folder has to be set before that. The normal picture can also
 * give the item its size, which is why its path serves as the sizing setting that
 * restoreSizingSettings puts back.
 */
#include "widgets/statepictureitem.h"

#include "document/pictureimports.h"
#include "document/projectfolder.h"
#include "document/userpreferences.h"
#include "items/filepathwalk.h"
#include "stage/lxscene.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QPainter>

StatePictureItem::StatePictureItem(const QString &kind, QGraphicsItem *parent)
    : WidgetItem(parent)
    , kind(kind)
    , picture(this, [this] { return name; })
{
    setCursor(Qt::PointingHandCursor);
}

// picture is built anew instead of copied, because its callback captures this and has to return
// the copy's own name. The copy therefore starts with the normal picture, even if the other item
// shows its over picture.
StatePictureItem::StatePictureItem(const StatePictureItem &other)
    : WidgetItem(other)
    , normalImage(other.normalImage)
    , pressImage(other.pressImage)
    , overImage(other.overImage)
    , projectFolder(other.projectFolder)
    , kind(other.kind)
    , picture(this, [this] { return name; })
{
    setCursor(Qt::PointingHandCursor);
    if (!normalImage.isEmpty())
        picture.load(absolutePicturePath(normalImage));
}

void StatePictureItem::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (picture.isNull())
        return;
    // The picture is centred at its own size, not scaled. In a rect 100 wide, a picture 60 wide
    // starts at 20 and one 140 wide at -20, reaching out on both sides.
    const int x = int((rect().width() - picture.width()) * 0.5);
    const int y = int((rect().height() - picture.height()) * 0.5);
    picture.draw(painter, QRectF(QPointF(x, y), QSizeF(picture.size())));
}

void StatePictureItem::setNormalImage(const QString &path)
{
    // An empty path is stored, but the picture already loaded stays; restoreSizingSettings clears
    // it instead.
    normalImage = path;
    if (path.isEmpty())
        return;
    picture.load(absolutePicturePath(path));
}

QStringList StatePictureItem::importDefaultPictures(const QString &folder, QString *error, PictureImports *imports)
{
    projectFolder = folder;
    QStringList notCopied;
    const auto bring = [&](const QString &state) {
        QString why;
        const QString source = defaultPicture(state);
        const QString copy = imports ? imports->importImageFile(folder, source, &why)
                                     : importDefaultPicture(folder, state, &why);
        // A default the Resources folder lacks is the installation's to
        // mend, not the project's.
        if (copy.isEmpty() && QFileInfo(source).isFile()) {
            notCopied << source;
            // The first reason is kept; later failures only add to the list.
            if (error && error->isEmpty())
                *error = why;
        }
        return copy;
    };
    const QString normal = bring(QStringLiteral("normal"));
    const QString press = bring(QStringLiteral("press"));
    const QString over = bring(QStringLiteral("over"));
    // A state whose import failed keeps the path it had.
    if (!normal.isEmpty())
        setNormalImage(normal);
    if (!press.isEmpty())
        pressImage = press;
    if (!over.isEmpty())
        overImage = over;
    update();
    return notCopied;
}

QStringList StatePictureItem::defaultPictureFiles() const
{
    return {defaultPicture(QStringLiteral("normal")), defaultPicture(QStringLiteral("press")),
            defaultPicture(QStringLiteral("over"))};
}

QString StatePictureItem::importDefaultPicture(const QString &folder, const QString &state, QString *error) const
{
    return ProjectFolder(folder).importImageFile(defaultPicture(state), error);
}

QString StatePictureItem::defaultPicture(const QString &state) const
{
    // For kind K and state press this names K_press.png in the Resources subfolder K.
    return resourcePicture(kind, kind + QLatin1Char('_') + state + QStringLiteral(".png"));
}

void StatePictureItem::chooseNormalPicture(const QString &path, bool takeItsSize)
{
    if (!takeItsSize) {
        setNormalImage(path);
        return;
    }
    // Path and size change inside one reshape step. path is captured by reference, so the function
    // must run before this call returns.
    LxScene::reshape(*this, [this, &path] {
        setNormalImage(path);
        fitToPicture();
    });
}

void StatePictureItem::fitToPicture()
{
    // Without a picture the item would become 0 x 0 and impossible to pick.
    if (picture.isNull())
        return;
    // Around its centre, placed as the kind places a moved item, which also
    // shows the new size in the panel that shows the item.
    const QPointF centre = QRectF(pos(), rect().size()).center();
    // The centre was read first because the new size would shift it. At position (100, 100) a 40 x
    // 20 item has its centre at (120, 110), and setCenter gets that point whatever the picture's
    // size.
    setRect(QRectF(rect().topLeft(), QSizeF(picture.size())));
    setCenter(centre);
}

QVariant StatePictureItem::sizingSettings() const
{
    return normalImage;
}

void StatePictureItem::restoreSizingSettings(const QVariant &settings)
{
    const QString path = settings.toString();
    // An unchanged path needs no reload from disk.
    if (path == normalImage)
        return;
    normalImage = path;
    if (path.isEmpty())
        picture.clear();
    else
        picture.load(absolutePicturePath(path));
    update();
}

QString StatePictureItem::resourcePicture(const QString &kind, const QString &fileName)
{
    return UserPreferences::instance()->Resources + QDir::separator() + kind + QDir::separator() + fileName;
}

QString StatePictureItem::defaultNormalPicture() const
{
    return defaultPicture(QStringLiteral("normal"));
}

QString StatePictureItem::absolutePicturePath(const QString &path) const
{
    // An absolute path, or one with no folder to read it against, is used as it is.
    if (path.isEmpty() || QFileInfo(path).isAbsolute() || projectFolder.isEmpty())
        return path;
    return QDir(projectFolder).filePath(QDir::fromNativeSeparators(path));
}

void StatePictureItem::showState(const QString &path)
{
    // Null and empty differ: a path that was never set leaves the shown picture alone, so an item
    // without an over picture does not change under the pointer. An empty path that is not null
    // goes to load as a null string.
    if (path.isNull())
        return;
    picture.load(path.isEmpty() ? QString() : absolutePicturePath(path));
    update();
}

void StatePictureItem::walkFilePaths(FilePathWalk &walk)
{
    // The pictures are visited before the folder, because a relative path is read against it.
    for (QString *path : {&normalImage, &pressImage, &overImage}) {
        if (!path->isEmpty())
            walk.visit(*path, &projectFolder);
    }
    walk.visitOwnFolder(projectFolder);
    WidgetItem::walkFilePaths(walk);
}

void StatePictureItem::showPointerState(PointerState state)
{
    showState(state == Over ? overImage : state == Pressed ? pressImage : normalImage);
}

void StatePictureItem::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    WidgetItem::hoverEnterEvent(event);
    showState(overImage);
}

void StatePictureItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    QGraphicsRectItem::hoverLeaveEvent(event);
    showState(normalImage);
}

void StatePictureItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    WidgetItem::mousePressEvent(event);
    showState(pressImage);
}

void StatePictureItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    WidgetItem::mouseReleaseEvent(event);
    // After a press the over picture is shown; the normal one returns in hoverLeaveEvent.
    showState(overImage);
}
