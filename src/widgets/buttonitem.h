// An image button of the skin: it shows its normal picture, the over picture
// while hovered and the press picture while held, like the published button.
// It also carries the toggled state's pictures, two hover hints, its anchor
// in the viewer window and whether it belongs to the navigation bar.
#pragma once

#include "projectfile/widgetforms.h"
#include "stage/widgetitem.h"
#include "stage/widgettype.h"

#include <QPixmap>
#include <QPointer>
#include <QString>

class ButtonProWidget;
class LxFullScreenBar;

class ButtonItem : public WidgetItem
{
public:
    enum { Type = WidgetType::typeId(WidgetType::Button) };
    enum Style { Default = 0, Toggle = 1 };

    // A 32 x 32 button without pictures; the factory and the project reader
    // bring the default pictures into the button's own project.
    explicit ButtonItem(QGraphicsItem *parent = nullptr);
    // Every field but the actions, which the copy starts without.
    ButtonItem(const ButtonItem &other);
    ~ButtonItem() override;

    int type() const override;

    QGraphicsItem *createAt(QPointF centre) override;
    WidgetItem *clone() override;
    void setCenter(QPointF centre) override;
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Stores the path and shows its picture; an empty path keeps the picture
    // shown. Requests no repaint.
    void setNormalImage(const QString &path);
    // Copies the three default state pictures from the Resources folder into
    // the project folder and takes them. A picture that cannot be brought
    // in leaves its field as it was.
    void importDefaultPictures(const QString &projectFolder);
    // The picture drawn now (null while none).
    const QPixmap &shownPicture() const { return picture; }

    // A picture path made absolute against the project folder.
    QString absolutePicturePath(const QString &path) const;

    // "Button" and the counter, which then moves on. Open projects share it.
    static QString nextDefaultName();
    static int nameCounter;

    // Where the Resources folder keeps the button pictures, with the file.
    static QString resourcePicture(const QString &fileName);

    // Paths are absolute or relative to the project folder.
    QString normalImage;
    QString pressImage;
    QString overImage;
    QString toggleNormalImage;
    QString togglePressImage;
    QString toggleOverImage;
    QPointer<ButtonProWidget> panel;
    WidgetForms::Hint hint;
    WidgetForms::Hint toggleHint;
    int style = Default;
    int group = 0;  // non-zero: one of the navigation bar's buttons
    int anchor = 0; // 0..8, row by row from the top-left of the viewer window

    // The folder relative picture paths count from: the project's.
    QString projectFolder;
    // The navigation bar holding this button in one of its slots, or null.
    // Not copied.
    LxFullScreenBar *bar = nullptr;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    // Shows the state's picture; a path never assigned changes nothing.
    void showState(const QString &path);

    QPixmap picture;
};
