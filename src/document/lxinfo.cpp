/*
 * Deletes the items still listed; one taken out beforehand outlives its container.
 */
#include "document/lxinfo.h"

#include "items/widgetitem.h"

LxInfo::LxInfo() = default;

LxInfo::~LxInfo()
{
    for (WidgetItem *&item : items) {
        delete item;
        item = nullptr;
    }
    items.clear();
}
