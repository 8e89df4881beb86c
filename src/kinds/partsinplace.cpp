#include "kinds/partsinplace.h"

#include "document/lxdocument.h"
#include "items/itemkind.h"
#include "kinds/itemkinds.h"
#include "projectfile/projectserializer.h"

void putPartsInPlace()
{
    ItemKind::listRows = &itemKindRows;
    LxDocument::readProjectFile = &ProjectSerializer::openDocument;
}
