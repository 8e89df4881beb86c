// Undo command for items moved by the arrow keys: a move (see CMoveCmd) of
// the items a key moved, which stand at their new places already. A key
// held down goes on moving them in the step its press began, so that one
// press is one step however long it is held, however the window system
// reports the repeats (see KeyRepeat); each new press is a step of its own,
// and no other step ever joins one.
#pragma once

#include "stage/cmovecmd.h"

class QUndoStack;

class CNudgeCmd : public CMoveCmd
{
public:
    CNudgeCmd(LxScene *scene, const std::vector<ItemSteps::Step> &steps);

    // The stack's last step when it is a nudge of the scene's items and
    // nothing was undone since; null otherwise.
    static CNudgeCmd *lastOn(QUndoStack *stack, const LxScene *scene);

    using CMoveCmd::goOn;
};
