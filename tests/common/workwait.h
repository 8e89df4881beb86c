// How long a test waits for work done elsewhere: on another thread, in
// another process, by a timer or by the window system.
#pragma once

// A wait ends as soon as the work is done; this is only the deadline after
// which the test gives up. It is long enough that a machine busy with other
// work never decides a test's result.
constexpr int workWaitMs = 60000;
