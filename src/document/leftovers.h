// What the program makes for a moment beside the author's files (a file being
// written, a tour being built, an earlier tour set aside) carries in its name
// a stamp of the process that made it, so that a later run can tell what a
// killed process left from what a running one is still working on.
#pragma once

#include <QString>

// This process's stamp, "<machine>-<process id>-<start>": the machine as
// eight hexadecimal digits, the process's id and the moment it started, in
// the system's clock ticks since the machine started. Letters, digits and
// '-' only.
QString processStamp();

// Whether a name made as prefix + processStamp() + "-" + hexadecimal digits
// + suffix was made by a process of this machine that has ended, so that
// what it left is no one's work any more. False for this process, for a
// process still running, for one of another machine, when the system does
// not say, and for a name of another form (one that an earlier version of
// the program made without a stamp among them).
bool madeByEndedProcess(const QString &name, const QString &prefix, const QString &suffix = QString());
