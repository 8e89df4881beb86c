/*
 * Hands LxFixedAction a constant call whose arguments, Tour and false, are the same for each
 * action of this kind.
 */
#include "actions/lxactplaypausemoviebehavior.h"

LxActPlayPauseMovieBehavior::LxActPlayPauseMovieBehavior()
    : LxFixedAction(KindPlayPauseMovie, "Play/Pause Movie",
                    "PlayPauseMovie", "playPauseMovie(Tour,false)")
{
}

LxAction *LxActPlayPauseMovieBehavior::clone() const
{
    return new LxActPlayPauseMovieBehavior(*this);
}
