// Base of every widget kind placed on the stage: a rectangle with a name, one
// action list, a place in the panorama under it, and the shared editing
// behaviour (dotted frame, resize grips, dragging, raising while selected).
#pragma once

#include "actions/lxactionmodel.h"

#include <QColor>
#include <QGraphicsRectItem>
#include <QList>
#include <QPointF>
#include <QString>

class LxPlayer;
class ResizeHandle;

class WidgetItem : public QGraphicsRectItem
{
public:
    // Where the item's centre lies in the panorama or map under it.
    struct PanoAnchor
    {
        double imageX = 0; // image pixel
        double imageY = 0;
        double yaw = 0; // degrees
        double pitch = 0;
    };

    // The smallest width and height a drag on a grip gives.
    static constexpr double minimumResizeSize = 20.0;

    explicit WidgetItem(QGraphicsItem *parent = nullptr);
    ~WidgetItem() override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // The operations every kind supplies.
    // A new item of this kind, centred at the point and numbered by the kind.
    virtual QGraphicsItem *createAt(QPointF centre) = 0;
    virtual WidgetItem *clone() = 0;
    // Stores the centre and moves the item so that its rect is centred on it.
    virtual void setCenter(QPointF centre) = 0;
    // Draws the content with the origin at its top-left corner.
    virtual void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) = 0;

    // Moves the item through setCenter so that its top-left corner lands on
    // the point, in its parent's coordinates.
    void moveTopLeftTo(QPointF topLeft);

    // Switches stage editing of the item on or off.
    void setEditable(bool on);
    void setGripsVisible(bool visible);

    // True between a press on a grip and the release.
    bool isResizing() const { return rubberBand != nullptr; }

    double margin = 4.0;
    QList<ResizeHandle *> grips;
    ResizeHandle *activeGrip = nullptr;
    QPointF pressPos;
    double savedZ = 0;
    QGraphicsRectItem *rubberBand = nullptr;
    LxPlayer *player = nullptr;
    QPointF center;
    bool verticalResize = true;
    bool horizontalResize = true;
    QColor scrollBarColor;
    int scrollBarAlpha = 100;
    LxActionModel actionModel;
    QString name;
    PanoAnchor panoAnchor;
    bool anchoredToImage = false;
    bool resizable = true;
    bool showFrame = true;

protected:
    // For the kinds' copy constructors: a fresh item without parent that
    // takes the rect, the name and the viewer of the other.
    WidgetItem(const WidgetItem &other);

    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

    // Centres the item where a drag left it, so that it updates its anchor
    // in the panorama and its panel.
    void recenterAfterMove();

private:
    void createGrips();
    void deleteGrips();
    void setEditingFlags();
    QRectF resizedRect(QPointF scenePos) const;
    // This item and every other selected widget item of the scene: the
    // items a drag of this one moves together.
    QList<WidgetItem *> draggedItems();
};
