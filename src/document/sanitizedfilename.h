// Turns a name the author typed into something that is safe as one file name.
#pragma once

#include <QString>

// Path separators and control characters become "_", a run of dots becomes
// one dot and a leading dot becomes "_", so the result never leaves the
// folder it is put in and is never hidden. An empty name stays empty. Use the
// same result wherever the file is named again.
QString sanitizedFileName(const QString &name);
