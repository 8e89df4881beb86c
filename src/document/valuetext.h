// How the project file writes numbers and flags as attribute text, and how it
// reads them back leniently: text that is missing or malformed reads as 0.
// Colours and fonts have forms of their own (document/colortext.h,
// document/fonttext.h).
#pragma once

#include <QString>
#include <QStringView>

namespace ValueText {

// Decimal digits with an optional sign; anything else (a fraction, an
// exponent, a number out of range, the empty text) reads as 0.
int toInt(QStringView text);

// A real in plain or exponent notation with "." as the decimal point; the
// empty text, malformed text and infinite or undefined values read as 0.
double toReal(QStringView text);

// As toReal, for a float field: a value beyond the range of a float reads
// as 0 too, so that it is never kept as an infinity.
float toFloat(QStringView text);

// Non-zero integer text is true.
bool toFlag(QStringView text);

// General format with the given number of significant digits, as printf's
// %g: 0.1, 100, 12.3457, 1.2345e-05.
QString fromReal(double value, int significantDigits = 6);

// "1" or "0".
QString fromFlag(bool value);

} // namespace ValueText
