// The item writer's row for the thumbnail strip: its cells with their scene
// names and pictures, and the name strip and scroll-button pictures made for
// the tour in the project's folder of generated pictures.
#pragma once

#include "publish/flashitemwriter.h"

FlashItemWriter::NodeKind flashThumbnailNode();
