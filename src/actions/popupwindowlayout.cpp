/*
 * Anchors the interface's vtable here by defining its virtual destructor out of line.
 */
#include "actions/popupwindowlayout.h"

PopupWindowLayout::~PopupWindowLayout() = default;
