// The nodes of the areas where the tour shows its floor-plan maps
// ("MapViewer") and its web map ("GoogleMapViewer"), each a row of the Flash
// item writer's table.
#pragma once

#include "publish/flashitemwriter.h"

FlashItemWriter::NodeKind flashMapViewerNode();
FlashItemWriter::NodeKind flashWebMapViewerNode();
