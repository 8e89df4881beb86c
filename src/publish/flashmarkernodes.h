// The nodes of the items pinned to a panorama, a map or the web map: the
// picture hotspot ("Hotspot"), the polygon hotspot ("CustomHotspot") and the
// radar ("Radar"), each a row of the Flash item writer's table.
#pragma once

#include "publish/flashitemwriter.h"

FlashItemWriter::NodeKind flashHotspotNode();
FlashItemWriter::NodeKind flashPolygonHotspotNode();
FlashItemWriter::NodeKind flashRadarNode();
