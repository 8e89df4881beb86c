/*
 * Registers the compiled-in record pictures once, however often called.
 */
#include "document/recordresources.h"

#include <QtGlobal>

void initRecordResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(records);
        return true;
    }();
    Q_UNUSED(registered);
}
