/*
 * Points static hooks at the functions that fulfil them; setting them again just stores the same
 * addresses.
 */
#include "kinds/partsinplace.h"

#include "document/lxdocument.h"
#include "items/itemkind.h"
#include "kinds/itemkinds.h"
#include "panels/actmenu.h"
#include "projectfile/projectserializer.h"
#include "stage/itemfactory.h"
#include "stage/livewebmap.h"
#include "stage/stageactionmenu.h"
#include "widgets/gmap2.h"
#include "widgets/lxprogressbar.h"

void putPartsInPlace()
{
    ItemKind::listRows = &itemKindRows;
    LxDocument::readProjectFile = &ProjectSerializer::openDocument;
    // Unlike the other hooks, this calls forStage now and hands over its result.
    StageActionMenu::provide(ActMenu::forStage());
    LiveWebMap::maker = &GMap2::makeLive;
    ItemFactory::loadingBarMaker = &LxProgressBar::makeForStage;
}
