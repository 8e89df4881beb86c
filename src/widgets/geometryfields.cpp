#include "widgets/geometryfields.h"

#include "stage/widgetitem.h"

#include <QLineEdit>

#include <cmath>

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
    const int w = width->text().toInt();
    const int h = height->text().toInt();
    const QRectF old = item.rect();
    item.setRect(old.x(), old.y(), w, h);

    const float left = x->text().toFloat();
    const float top = y->text().toFloat();
    const QPointF centre(left + 0.5 * w, top + 0.5 * h);
    if (centre == QPointF(0, 0))
        return;
    // Nothing moved: the typed corner is where the item stands and its
    // centre did not change with its size.
    const bool sameCorner
        = std::abs(left - item.pos().x()) <= 1e-12 && std::abs(top - item.pos().y()) <= 1e-12;
    if (sameCorner && item.center == centre)
        return;
    item.setCenter(centre);
}
