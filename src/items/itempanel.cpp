/*
 * Base of the property panels, with a view notice that does nothing until overridden.
 */
#include "items/itempanel.h"

ItemPanel::ItemPanel(QWidget *parent)
    : QScrollArea(parent)
{
}

void ItemPanel::showItemView(const WidgetItem *)
{
}
