/*
 * Finds how to make a tool's item: a maker put in place by an Override wins, otherwise the tool's
 * row in the table of kinds decides. Name counters and record links come from the same table.
 */
#include "stage/itemfactory.h"

#include "items/itemkind.h"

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
    const ItemKind *kind = ItemKind::forType(tool);
    return kind ? kind->stage.make : nullptr;
}

} // namespace

int *ItemFactory::nameCounterOf(int itemType)
{
    const ItemKind *kind = ItemKind::forItemType(itemType);
    return kind ? kind->stage.nameCounter : nullptr;
}

void ItemFactory::keepRecordLinks(LxDocument *document, QObject *owner)
{
    for (const ItemKind &kind : ItemKind::all()) {
        if (kind.stage.keepRecordLinks)
            kind.stage.keepRecordLinks(document, owner);
    }
}

ItemFactory::LoadingBar (*ItemFactory::loadingBarMaker)(LxDocument *document) = nullptr;

ItemFactory::LoadingBar ItemFactory::makeLoadingBar(LxDocument *document)
{
    return loadingBarMaker ? loadingBarMaker(document) : LoadingBar{nullptr, nullptr};
}

WidgetItem *ItemFactory::make(int tool)
{
    const Maker maker = makerFor(tool);
    return maker ? maker() : nullptr;
}

// The earlier override is read before the new one replaces it, so overrides of one tool nest: with
// A then B, destroying B brings A back, and destroying A then leaves the table of kinds in charge.
// They must go in reverse order.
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
