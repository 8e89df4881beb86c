// The text form of a font in the program's files, and the one conversion
// between Qt's weights and the older weight numbers those files keep
// (50 normal, 75 bold).
#pragma once

#include <QFont>
#include <QString>

// The older number (0..99) of a weight on Qt's 100..900 scale: 400 is 50,
// 700 is 75; weights between the named ones are interpolated.
int qt4FontWeight(int weight);
// Qt's weight (100..900) of an older weight number, clamped to 0..99.
QFont::Weight fontWeightFromQt4(int qt4Weight);

// "family,bold,pointSize,italic,underline,weight", the weight as its older
// number and bold "1" above 50, for example "Arial,1,12,0,0,75".
QString fontToText(const QFont &font);

// Family, point size and italic from their fields; the weight is bold when
// the bold field is non-zero and normal otherwise, whatever the weight
// field says; underline from its field. Missing or malformed fields read
// as empty or 0.
QFont fontFromText(const QString &text);
