// Helpers shared by the test executables.
#pragma once

#include <QString>

namespace TestSupport {

// Points the settings store and the publish settings file at a fresh
// temporary folder for the life of the process, so that tests never read
// or write the user's files and parallel runs never share one.
void isolateConfiguration();

// The folder of fixture files under tests/data.
QString dataPath(const QString &relative = QString());

} // namespace TestSupport
