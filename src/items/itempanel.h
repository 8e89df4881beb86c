// A property panel as the item it shows sees it: the item tells the panel
// that last bound it when it moves, when its view changes and when it goes,
// without knowing the panel's class. The items the document keeps itself
// (the pop-up window, the map viewer, the web map) lie below the panels, and
// the polygon hotspot's panel already knows its item; the panels, with the
// kinds, implement it.
#pragma once

#include <QList>
#include <QScrollArea>

class QGraphicsItem;
class WidgetItem;

class ItemPanel : public QScrollArea
{
public:
    // Binds the items of the panel's kind among the items and shows the
    // first one's values.
    virtual void setItems(QList<QGraphicsItem *> items) = 0;
    // An item being deleted leaves the panel; the panel never reaches it
    // again.
    virtual void forgetShownItem(WidgetItem *item) = 0;
    // The item's view moved (the web map's start view): the panel shows it
    // again when it shows that item. Panels of kinds without a view do
    // nothing.
    virtual void showItemView(const WidgetItem *item);

protected:
    explicit ItemPanel(QWidget *parent = nullptr);
};
