// A clickable polygon drawn on a panorama. Its vertices are kept in panorama
// terms (yaw and pitch, and the image point), so it stays on the scene while
// the view turns: the viewer places and sizes it over their screen points
// whenever it places its items. The fill has a colour and an opacity in
// percent for each state: normal, over (hovered and after a click) and click
// (while held). It carries a hover hint and its click actions.
#pragma once

#include "items/hoverhint.h"
#include "items/widgetitem.h"
#include "items/widgettype.h"

#include <QBrush>
#include <QColor>
#include <QPointer>
#include <QPolygonF>
#include <QSizeF>
#include <QVector>

class ItemPanel;

class PolyHotspotItem : public WidgetItem
{
public:
    enum { Type = WidgetType::typeId(WidgetType::PolygonHotspot) };

    explicit PolyHotspotItem(QGraphicsItem *parent = nullptr);
    // Every field but the actions, which the copy starts without.
    PolyHotspotItem(const PolyHotspotItem &other);
    ~PolyHotspotItem() override;

    int type() const override;
    bool copiedOnStage() const override { return false; }
    bool fixedWhereDrawn() const override { return true; }
    bool placedAtAnchor() const override { return true; }
    void walkFilePaths(FilePathWalk &walk) override;

    QGraphicsItem *createAt(QPointF centre) override;
    WidgetItem *clone() override;
    void setCenter(QPointF centre) override;
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Takes the colour, with the normal opacity, and fills with it.
    void setNormalColor(const QColor &colour);
    // The drawn vertices, in the viewer's coordinates, mapped into the
    // panorama through the viewer; without a viewer nothing is kept.
    void setPolygon(const QPolygonF &viewerPoints);
    bool takeDrawnOutline(const QPolygonF &outline, bool onPanorama) override;
    // Places the item over the vertices' screen points in a viewer of the
    // size given: a vertex off the viewer leaves the item where it is, 0 x 0
    // and undrawn.
    void placeOnScreen(const QVector<QPointF> &screenPoints, QSizeF viewerSize);
    // Over the viewer the item follows its vertices, unscaled.
    bool placeOnViewer(LxPlayer *viewer, QSizeF viewSize) override;
    // The vertices as drawn now, in the item's coordinates.
    const QPolygonF &shownPolygon() const { return shown; }

    // The alpha of an opacity in percent: 50 gives 127, 100 gives 255;
    // held to 0..255.
    static int alphaOf(int percent);
    // Sets the colour's alpha from the percent and fills with it; repaints.
    void showFill(QColor &colour, int percent);

    // "CustomHotspot" and the counter, which then moves on.
    static QString nextDefaultName();
    static int nameCounter;

    QColor normalColor = QColor(0, 255, 0, 128);
    int normalAlpha = 50;
    QColor clickColor = QColor(0, 200, 0, 128);
    int clickAlpha = 50;
    QColor overColor = QColor(0, 128, 0, 128);
    int overAlpha = 50;
    HoverHint hint;
    // The panel showing this polygon; a copy starts bound to it too.
    QPointer<ItemPanel> panel;
    QVector<QPointF> yawPitchPolygon; // degrees
    QVector<QPointF> imagePolygon;    // panorama image pixels
    // The size the polygon was drawn at, which the project file keeps. The
    // rect follows the view and changes whenever the view turns or zooms;
    // the file changes only with an edit.
    QSizeF drawnSize = QSizeF(80, 80);
    QBrush fillBrush;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QPolygonF shown;
};
