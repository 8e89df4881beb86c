// Threads that Qt's own painting waits for. Qt paints large areas, converts
// and scales large pictures on the threads of its global pool, and waits
// until each part is done; a thread the system refuses (a machine short of
// memory) never runs its part, and the program would wait for it for ever,
// at that paint and again at its end. The pool's threads are started while
// there is room for them, with small stacks, and kept: painting never waits
// on a thread that is still to start.
#pragma once

namespace PaintingThreads {

// Makes Qt's global pool ready as above, once for each pool (a new
// application object makes a new one); call it on the main thread, before
// pictures take the memory.
void prepare();

// The threads the pool has ready; 0 before prepare().
int ready();

} // namespace PaintingThreads
