/*
 * Registers the stage's compiled-in resources on the first call; later calls do nothing.
 */
#include "items/stageresources.h"

#include <QtGlobal>

void initStageResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(stage);
        return true;
    }();
    Q_UNUSED(registered);
}
