// The item writer's rows for the video player and the Flash movie: each
// copies its media file into the tour's "resources" folder and is placed on
// the stage, in a pop-up window, or at its direction in a scene.
#pragma once

#include "publish/flashitemwriter.h"

FlashItemWriter::NodeKind flashVideoNode();
FlashItemWriter::NodeKind flashMovieNode();
