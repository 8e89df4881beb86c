// A widget item drawn as one of three pictures: the normal picture, the over
// picture while hovered and after a click, and the press picture while held.
// Buttons and image hotspots are such items; each kind keeps its default
// pictures in its own folder of the Resources folder.
#pragma once

#include "document/itempicture.h"
#include "items/widgetitem.h"

#include <QPixmap>
#include <QString>

class StatePictureItem : public WidgetItem
{
public:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Stores the path and shows its picture; an empty path keeps the picture
    // shown. Requests no repaint.
    void setNormalImage(const QString &path);
    // Copies the kind's three default state pictures from the Resources
    // folder into the project folder and takes them. A picture that cannot
    // be brought in leaves its field as it was, and is named in the result
    // when it is there to be copied. A kind may hand them out otherwise.
    QStringList importDefaultPictures(const QString &projectFolder, QString *error = nullptr,
                                      PictureImports *imports = nullptr) override;
    // The kind's three default state pictures in the Resources folder.
    QStringList defaultPictureFiles() const override;
    // Copies the kind's default picture of one state ("normal", "press" or
    // "over") into the project folder, leaving the item as it is: the copy's
    // path relative to the project folder, empty when it could not be
    // brought in (error, when given, says why).
    QString importDefaultPicture(const QString &projectFolder, const QString &state, QString *error = nullptr) const;
    // The kind's default picture of the state in the Resources folder.
    QString defaultPicture(const QString &state) const;
    // The normal picture the author chose. With takeItsSize the item takes
    // the picture's size, keeping its centre (an item without a picture
    // keeps its size): on the stage, the picture and the size one undo step.
    void chooseNormalPicture(const QString &path, bool takeItsSize);
    // The normal picture.
    QVariant sizingSettings() const override;
    void restoreSizingSettings(const QVariant &settings) override;
    // The picture drawn now (null while none, and while a publish has it
    // set aside).
    const QPixmap &shownPicture() const { return picture.pixmap(); }
    void showPointerState(PointerState state) override;
    void walkFilePaths(FilePathWalk &walk) override;
    // A picture path made absolute against the project folder.
    QString absolutePicturePath(const QString &path) const;
    // The kind's default normal picture in the Resources folder, which a
    // published tour shows for an item that has no normal picture.
    QString defaultNormalPicture() const;

    // Where the Resources folder keeps a kind's pictures, with the file.
    static QString resourcePicture(const QString &kind, const QString &fileName);

    // Paths are absolute or relative to the project folder.
    QString normalImage;
    QString pressImage;
    QString overImage;
    // The folder relative picture paths count from: the project's.
    QString projectFolder;

protected:
    // kind names the folder of the default pictures and starts their names
    // ("button" for button_normal.png).
    StatePictureItem(const QString &kind, QGraphicsItem *parent);
    StatePictureItem(const StatePictureItem &other);

    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    // Shows the state's picture; a path never assigned changes nothing.
    void showState(const QString &path);
    // Takes the size of the picture shown, keeping the item's centre.
    void fitToPicture();

    QString kind;
    ItemPicture picture;
};
