/*
 * Registers the compiled-in property pictures once, however often it is called.
 */
#include "panels/propertyresources.h"

#include <QtGlobal>

void initPropertyResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(properties);
        return true;
    }();
    Q_UNUSED(registered);
}
