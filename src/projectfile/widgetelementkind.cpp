#include "projectfile/widgetelementkind.h"

#include "projectfile/gmapelement.h"
#include "projectfile/popwindowelement.h"
#include "widgets/gmapitem.h"
#include "widgets/popwindow.h"

namespace {

const WidgetElementKind kinds[] = {
    {QLatin1String("PopWindow"), PopWindow::Type, &PopWindowElement::write, &PopWindowElement::read},
    {QLatin1String("GMap"), GMapItem::Type, &GMapElement::write, &GMapElement::read},
};

} // namespace

const WidgetElementKind *WidgetElementKind::forType(int itemType)
{
    for (const WidgetElementKind &kind : kinds) {
        if (kind.itemType == itemType)
            return &kind;
    }
    return nullptr;
}

const WidgetElementKind *WidgetElementKind::forName(QStringView elementName)
{
    for (const WidgetElementKind &kind : kinds) {
        if (elementName == kind.elementName)
            return &kind;
    }
    return nullptr;
}
