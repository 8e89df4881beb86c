// The text form of a colour in the program's files: "red,green,blue,alpha".
#pragma once

#include <QColor>
#include <QString>

// For example "255,228,251,245".
QString colorToText(const QColor &color);

// Reads the first four comma-separated parts as red, green, blue and alpha;
// a missing or non-numeric part gives 0 and a part outside 0..255 is clamped,
// so the result is always a valid colour ("10,20,30" is alpha 0).
QColor colorFromText(const QString &text);

// The form the published Flash tour reads: "alpha,red,green,blue", for
// example "150,255,255,255".
QString colorToArgbText(const QColor &color);
