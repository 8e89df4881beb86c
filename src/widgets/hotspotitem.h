// A clickable picture pinned to a panorama: it shows its normal picture, the
// over picture while hovered and after a click, and the press picture while
// held. It carries a hover hint and its click actions. On the web map a
// hotspot stands for a marker: it keeps the marker's index, its latitude and
// longitude in the first pair of its panorama anchor, and an empty rect.
#pragma once

#include "projectfile/widgetforms.h"
#include "stage/webmapmarker.h"
#include "stage/widgetitem.h"
#include "stage/widgettype.h"

#include <QPixmap>
#include <QPointer>
#include <QString>

class HotspotProWidget;

class HotspotItem : public WidgetItem, public WebMapMarker
{
public:
    enum { Type = WidgetType::typeId(WidgetType::Hotspot) };

    // An 80 x 80 hotspot without pictures; the factory and the project
    // reader bring the default pictures into the hotspot's own project.
    explicit HotspotItem(QGraphicsItem *parent = nullptr);
    // Every field but the actions, which the copy starts without, and the
    // yaw and pitch, which the copy takes when it is centred.
    HotspotItem(const HotspotItem &other);
    ~HotspotItem() override;

    int type() const override;

    QGraphicsItem *createAt(QPointF centre) override;
    WidgetItem *clone() override;
    void setCenter(QPointF centre) override;
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    QString normalPicture() const override { return normalImage; }
    QString overPicture() const override { return overImage; }
    QString pressPicture() const override { return pressImage; }
    QSize pictureSize() const override { return picture.size(); }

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

    // "Hotspot" and the counter, which then moves on. Open projects share it.
    static QString nextDefaultName();
    static int nameCounter;

    // Where the Resources folder keeps the hotspot pictures, with the file.
    static QString resourcePicture(const QString &fileName);

    // Paths are absolute or relative to the project folder.
    QString normalImage;
    QString pressImage;
    QString overImage;
    WidgetForms::Hint hint;
    // The panel showing this hotspot; a copy starts bound to it too.
    QPointer<HotspotProWidget> panel;
    // The folder relative picture paths count from: the project's.
    QString projectFolder;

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
