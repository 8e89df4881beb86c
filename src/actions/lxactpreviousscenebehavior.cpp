/*
 * Fixes the texts for the previous scene; the element name, previousScene, starts in lower case,
 * unlike NextScene.
 */
#include "actions/lxactpreviousscenebehavior.h"

LxActPreviousSceneBehavior::LxActPreviousSceneBehavior()
    : LxFixedAction(KindPreviousScene, "Go to the previous scene",
                    "previousScene", "previousScene()")
{
}

LxAction *LxActPreviousSceneBehavior::clone() const
{
    return new LxActPreviousSceneBehavior(*this);
}
