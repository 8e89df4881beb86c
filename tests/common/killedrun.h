// A test function run again, alone, in a process of its own that kills
// itself at a point the test chooses, as a crash or the author's kill stops
// the program there; the test then looks at what it left.
//
//     void TestX::killedSave()
//     {
//         if (TestSupport::KilledRun::isThisRun()) {
//             ... work on KilledRun::folder() that calls KilledRun::killNow() ...
//             return;
//         }
//         ... make the folder ...
//         TestSupport::KilledRun::run("killedSave", folder);
//         ... what is left in the folder, and what the next run makes of it ...
//     }
#pragma once

#include <QString>

namespace TestSupport::KilledRun {

// Whether this process is the run that is to be killed.
bool isThisRun();
// The folder the test handed to the run.
QString folder();
// Ends this process at once, as a kill does: nothing is tidied.
[[noreturn]] void killNow();

// Runs the test function of this executable again (the current row of its
// table alone) in a process of its own, with the folder, and fails the
// current test unless that process was killed.
void run(const char *testFunction, const QString &folder);

} // namespace TestSupport::KilledRun
