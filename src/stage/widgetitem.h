// Base of every widget kind the author places on the stage: a rectangle item
// with a name and the four operations each kind supplies for itself.
#pragma once

#include <QGraphicsRectItem>
#include <QPointF>
#include <QString>

class LxPlayer;
class QPainter;
class QStyleOptionGraphicsItem;
class QWidget;

class WidgetItem : public QGraphicsRectItem
{
public:
    explicit WidgetItem(QGraphicsItem *parent = nullptr);
    ~WidgetItem() override;

    // Makes a new item of the same kind from this one used as a prototype,
    // centred at the given point and named with the kind's counter.
    virtual QGraphicsItem *createAt(QPointF centre) = 0;
    // A copy made by the kind's copy constructor (the position is not copied).
    virtual WidgetItem *clone() = 0;
    // Stores the centre and moves the item so that its rect is centred on it.
    virtual void setCenter(QPointF c) = 0;
    // Draws the content with the origin at the content's top-left corner.
    virtual void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option,
                              QWidget *widget) = 0;

    double margin = 4.0;
    LxPlayer *player = nullptr;   // the viewer the item sits on, not owned
    QPointF center;
    bool verticalResize = true;
    bool horizontalResize = true;
    QString name;
    bool resizable = true;
    bool showFrame = true;
};
