#include "kinds/partsinplace.h"

#include "document/lxdocument.h"
#include "items/itemkind.h"
#include "kinds/itemkinds.h"
#include "panels/actmenu.h"
#include "projectfile/projectserializer.h"
#include "stage/stageactionmenu.h"

void putPartsInPlace()
{
    ItemKind::listRows = &itemKindRows;
    LxDocument::readProjectFile = &ProjectSerializer::openDocument;
    StageActionMenu::provide(ActMenu::forStage());
}
