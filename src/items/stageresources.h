// The stage's pictures (tool icons, lock and close buttons, the scroll-bar
// skin) are compiled into the core library; a static library needs them
// registered before first use.
#pragma once

void initStageResources();
