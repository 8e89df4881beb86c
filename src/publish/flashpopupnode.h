// The node of the Flash tour description for a pop-up window: a container
// placed by its anchor, with a close button and the window's own items.
#pragma once

#include "publish/flashitemwriter.h"

FlashItemWriter::NodeKind flashPopupWindowNode();
