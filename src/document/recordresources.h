// The pictures of the records (the projection icons the panorama list and
// the stage menu show) are compiled into the core library, which as a static
// library needs them registered before first use.
#pragma once

void initRecordResources();
