// The name, size and place fields that the widget kinds' panels share: how
// they show an item and how a finished edit moves and resizes it.
#pragma once

class QLineEdit;
class WidgetItem;

struct GeometryFields
{
    QLineEdit *name;
    QLineEdit *width;
    QLineEdit *height;
    QLineEdit *x;
    QLineEdit *y;

    // The item's name, the size of its rect and its position.
    void show(const WidgetItem &item) const;
    // As PanelFields::applyGeometry: a field its validator refuses keeps
    // the item's value.
    void apply(WidgetItem &item) const;
};
