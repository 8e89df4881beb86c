#include "projectfile/widgetelementkind.h"

#include "projectfile/comboxelement.h"
#include "projectfile/imageelement.h"
#include "projectfile/popwindowelement.h"
#include "projectfile/textareaelement.h"
#include "widgets/comboxitem.h"
#include "widgets/imageitem.h"
#include "widgets/popwindow.h"
#include "widgets/textareaitem.h"

namespace {

const WidgetElementKind kinds[] = {
    {QLatin1String("PopWindow"), PopWindow::Type, &PopWindowElement::write, &PopWindowElement::read},
    {QLatin1String("ImageViewer"), ImageItem::Type, &ImageElement::write, &ImageElement::read},
    {QLatin1String("TextArea"), TextAreaItem::Type, &TextAreaElement::write, &TextAreaElement::read},
    {QLatin1String("Combox"), ComboxItem::Type, &ComboxElement::write, &ComboxElement::read},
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
