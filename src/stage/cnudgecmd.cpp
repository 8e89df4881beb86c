#include "stage/cnudgecmd.h"

#include <QUndoStack>

CNudgeCmd::CNudgeCmd(LxScene *scene, const std::vector<ItemSteps::Step> &steps)
    : CMoveCmd(scene, steps)
{
}

CNudgeCmd *CNudgeCmd::lastOn(QUndoStack *stack, const LxScene *scene)
{
    if (!stack || stack->index() == 0 || stack->index() != stack->count())
        return nullptr;
    // The stack hands out its commands as const; this one is the scene's own.
    auto *nudge = dynamic_cast<CNudgeCmd *>(const_cast<QUndoCommand *>(stack->command(stack->index() - 1)));
    return nudge && nudge->scene == scene ? nudge : nullptr;
}
