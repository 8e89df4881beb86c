#include "kinds/partsinplace.h"

#include "items/itemkind.h"
#include "kinds/itemkinds.h"

void putPartsInPlace()
{
    ItemKind::listRows = &itemKindRows;
}
