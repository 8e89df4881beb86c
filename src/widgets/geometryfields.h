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
    // Gives the item the typed size (text that is no number counts as 0)
    // and puts its corner at the typed place through its setCenter, unless
    // the place is the origin with a size of 0 or nothing moved.
    void apply(WidgetItem &item) const;
};
