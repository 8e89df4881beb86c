// Turns a name the author typed into something that is safe as one file name.
#pragma once

#include <QString>

// The longest file name, in UTF-8 bytes, that the file systems a project or
// a tour lives on accept.
constexpr int LongestFileName = 255;

// Path separators and control characters become "_", a run of dots becomes
// one dot and a leading dot becomes "_", so the result never leaves the
// folder it is put in and is never hidden. Characters an XML file cannot
// hold (U+FFFE, U+FFFF, a lone surrogate) become "_" too, so that a tour
// description names the file exactly as it was written. An empty name stays
// empty. Use the same result wherever the file is named again.
//
// reservedBytes is what the caller adds to the result (a prefix, a number,
// an extension): a longer name is cut at a whole character, before its
// last short suffix (".jpg" stays), to fit LongestFileName with them. Names
// that differ only past the cut come out alike; callers that need distinct
// names number them.
QString sanitizedFileName(const QString &name, int reservedBytes = 0);

// The name cut as sanitizedFileName cuts it, to fit LongestFileName with
// reservedBytes, and otherwise left as it is.
QString fittedFileName(const QString &name, int reservedBytes = 0);
