// The nodes of the Flash tour description for buttons and images: both are
// written as a "NormalButton", a clickable picture with three states.
#pragma once

#include "publish/flashitemwriter.h"

// A button: its state pictures, its hover hints and, for the toggle style,
// the toggled state's pictures and hint. States without a picture show the
// button's default picture, brought into the project on the way.
FlashItemWriter::NodeKind flashButtonNode();

// An image: its one picture for all three states, stretched over the item
// into a picture of its own in the project's generated folder.
FlashItemWriter::NodeKind flashImageNode();
