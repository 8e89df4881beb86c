/*
 * Finds the row of a kind by scanning the table from its start, so the first match wins. The rows
 * come through a function pointer, and while that is null each look-up ends in null.
 */
#include "items/itemkind.h"

#include "items/widgettype.h"

const std::vector<ItemKind> &(*ItemKind::listRows)() = nullptr;

const std::vector<ItemKind> &ItemKind::all()
{
    static const std::vector<ItemKind> none;
    return listRows ? listRows() : none;
}

int ItemKind::itemType() const
{
    return WidgetType::typeId(type);
}

const ItemKind *ItemKind::forType(int kind)
{
    for (const ItemKind &row : all()) {
        if (row.type == kind)
            return &row;
    }
    return nullptr;
}

const ItemKind *ItemKind::forItemType(int itemType)
{
    return forType(itemType - QGraphicsItem::UserType);
}

const ItemKind *ItemKind::forElementName(QStringView elementName)
{
    // Kinds without an element have an empty name, so an empty search would match the first of
    // them.
    if (elementName.isEmpty())
        return nullptr;
    for (const ItemKind &row : all()) {
        if (elementName == row.element.name)
            return &row;
    }
    return nullptr;
}
