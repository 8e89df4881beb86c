// The pictures of the property dock and its editing controls (browse button,
// padlock) are compiled into the core library; a static library needs them
// registered before first use.
#pragma once

void initPropertyResources();
