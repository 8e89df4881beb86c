// The one way this program turns a text into a JavaScript string literal.
#pragma once

#include <QString>

// Returns text as a double-quoted JavaScript string literal, encoded as JSON
// (quote, backslash and control characters escaped), with the line and
// paragraph separators U+2028 and U+2029 escaped as well, since older
// script engines end a literal on them. Pasting text between quotes by hand
// lets a quote or backslash in the text end the literal early; this does not.
QString jsStringLiteral(const QString &text);
