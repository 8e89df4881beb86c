/*
 * Maps widget kinds to their stored form through one constant table. Saving looks a row up by item
 * type and calls its writer; loading looks it up by element name and calls its reader. Both
 * lookups scan from the top and return a pointer into the table, which stays valid for the whole
 * run, or null when no row fits, so callers must test the result before using it.
 */
#include "projectfile/widgetelementkind.h"

#include "projectfile/buttonelement.h"
#include "projectfile/comboxelement.h"
#include "projectfile/flashelement.h"
#include "projectfile/customhotspotelement.h"
#include "projectfile/gmapelement.h"
#include "projectfile/imageelement.h"
#include "projectfile/mapelement.h"
#include "projectfile/hotspotelement.h"
#include "projectfile/popwindowelement.h"
#include "projectfile/radarelement.h"
#include "projectfile/textareaelement.h"
#include "projectfile/thumbnailelement.h"
#include "projectfile/videoelement.h"
#include "widgets/buttonitem.h"
#include "widgets/comboxitem.h"
#include "widgets/flashitem.h"
#include "items/gmapitem.h"
#include "widgets/imageitem.h"
#include "items/mapitem.h"
#include "widgets/hotspotitem.h"
#include "widgets/polyhotspotitem.h"
#include "items/popwindow.h"
#include "widgets/radaritem.h"
#include "widgets/textareaitem.h"
#include "widgets/thumbnailitem.h"
#include "widgets/videoitem.h"

namespace {

// In each row the name must match the start tag its writer produces, or a saved element would not
// be found again on loading. The type must match the class its writer casts to, because the
// writers shown cast without a check. The first matching row wins, so a repeated name or type
// would hide the later row.
const WidgetElementKind kinds[] = {
    {QLatin1String("PopWindow"), PopWindow::Type, &PopWindowElement::write, &PopWindowElement::read},
    {QLatin1String("Thumbnail"), ThumbnailItem::Type, &ThumbnailElement::write, &ThumbnailElement::read},
    {QLatin1String("Map"), MapItem::Type, &MapElement::write, &MapElement::read},
    {QLatin1String("GMap"), GMapItem::Type, &GMapElement::write, &GMapElement::read},
    {QLatin1String("Flash"), FlashItem::Type, &FlashElement::write, &FlashElement::read},
    {QLatin1String("Video"), VideoItem::Type, &VideoElement::write, &VideoElement::read},
    {QLatin1String("ImageViewer"), ImageItem::Type, &ImageElement::write, &ImageElement::read},
    {QLatin1String("TextArea"), TextAreaItem::Type, &TextAreaElement::write, &TextAreaElement::read},
    {QLatin1String("Combox"), ComboxItem::Type, &ComboxElement::write, &ComboxElement::read},
    {QLatin1String("Button"), ButtonItem::Type, &ButtonElement::write, &ButtonElement::read},
    {QLatin1String("Hotspot"), HotspotItem::Type, &HotspotElement::write, &HotspotElement::read},
    {QLatin1String("CustomHotspot"), PolyHotspotItem::Type, &CustomHotspotElement::write,
     &CustomHotspotElement::read},
    {QLatin1String("Radar"), RadarItem::Type, &RadarElement::write, &RadarElement::read},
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

// The comparison is exact and case-sensitive: "Map" finds the map row, "map" gives null, and so
// does an empty name.
const WidgetElementKind *WidgetElementKind::forName(QStringView elementName)
{
    for (const WidgetElementKind &kind : kinds) {
        if (elementName == kind.elementName)
            return &kind;
    }
    return nullptr;
}
