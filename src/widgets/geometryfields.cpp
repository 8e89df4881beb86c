/*
 * Fills the shared name and geometry fields from an item and writes edited geometry back, never
 * the name.
 */
#include "widgets/geometryfields.h"

#include "items/widgetitem.h"
#include "widgets/panelfields.h"

#include <QLineEdit>

void GeometryFields::show(const WidgetItem &item) const
{
    name->setText(item.name);
    PanelFields::showGeometry(item, width, height, x, y);
}

void GeometryFields::apply(WidgetItem &item) const
{
    PanelFields::applyGeometry(item, width, height, x, y);
}
