/*
 * Shows scroll bars only when the scene outgrows the view, keeps the view's centre fixed while its
 * transformation changes, and lets the chosen tool decide whether dragging draws a rubber band.
 */
#include "stage/lxview.h"

#include "items/widgettype.h"

LxView::LxView(QWidget *parent)
    : QGraphicsView(parent)
{
    setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setRenderHint(QPainter::Antialiasing);
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
}

LxView::~LxView() = default;

void LxView::setWidgetType(int wtType)
{
    setDragMode(wtType == WidgetType::GroupSelectTool ? QGraphicsView::RubberBandDrag
                                                      : QGraphicsView::NoDrag);
}
