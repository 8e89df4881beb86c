// The one list of the kinds' rows (ItemKind::listRows).
#pragma once

#include "items/itemkind.h"

#include <vector>

const std::vector<ItemKind> &itemKindRows();
