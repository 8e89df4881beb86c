#include "widgets/geometryfields.h"

#include "items/widgetitem.h"
#include "widgets/panelfields.h"

#include <QLineEdit>

void GeometryFields::show(const WidgetItem &item) const
{
    const auto number = [](double value) { return QString::number(value, 'g', 6); };
    name->setText(item.name);
    width->setText(number(item.rect().width()));
    height->setText(number(item.rect().height()));
    x->setText(number(item.pos().x()));
    y->setText(number(item.pos().y()));
}

void GeometryFields::apply(WidgetItem &item) const
{
    PanelFields::applyGeometry(item, width, height, x, y);
}
