/*
 * Fixes the kind code, element name and call text for the next scene; LxFixedAction does the rest.
 */
#include "actions/lxactnextscenebehavior.h"

LxActNextSceneBehavior::LxActNextSceneBehavior()
    : LxFixedAction(KindNextScene, "Go to the next scene", "NextScene", "nextScene()")
{
}

LxAction *LxActNextSceneBehavior::clone() const
{
    return new LxActNextSceneBehavior(*this);
}
