#include "stage/itemfactory.h"

#include "items/widgettype.h"

#include <QHash>

namespace {

QHash<int, ItemFactory::Maker> &overrides()
{
    static QHash<int, ItemFactory::Maker> makers;
    return makers;
}

ItemFactory::Maker makerFor(int tool)
{
    const auto found = overrides().constFind(tool);
    if (found != overrides().constEnd())
        return found.value();
    for (const ItemFactory::Kind &kind : ItemFactory::kinds()) {
        if (kind.tool == tool)
            return kind.make;
    }
    return nullptr;
}

} // namespace

int *ItemFactory::nameCounterOf(int itemType)
{
    for (const Kind &kind : kinds()) {
        if (WidgetType::typeId(kind.tool) == itemType)
            return kind.nameCounter;
    }
    return nullptr;
}

WidgetItem *ItemFactory::make(int tool)
{
    const Maker maker = makerFor(tool);
    return maker ? maker() : nullptr;
}

ItemFactory::Override::Override(int tool, Maker maker)
    : m_tool(tool)
    , m_previous(overrides().value(tool, nullptr))
{
    overrides().insert(tool, maker);
}

ItemFactory::Override::~Override()
{
    if (m_previous)
        overrides().insert(m_tool, m_previous);
    else
        overrides().remove(m_tool);
}
