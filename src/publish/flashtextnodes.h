// The nodes of the Flash tour description for the text kinds, whose text the
// viewer only ever shows as pictures made at publish time.
#pragma once

#include "publish/flashitemwriter.h"

// A text area: a scrolling box over a picture of its text, with scroll bars
// built from its tinted skin.
FlashItemWriter::NodeKind flashTextAreaNode();

// A combo box: a drop-down list of the project's panoramas, maps or tours
// (by its list style), drawn as strips of entries in three states.
FlashItemWriter::NodeKind flashComboBoxNode();
