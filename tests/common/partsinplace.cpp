// Every test program starts with the parts in place that the program puts
// in place at start-up, before its own main runs. This file is linked into
// each test whole, not taken from the support library, so that nothing has
// to name it.
#include "kinds/partsinplace.h"

namespace {

const bool partsInPlace = (putPartsInPlace(), true);

} // namespace
