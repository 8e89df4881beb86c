/*
 * Converts attribute text to numbers and flags and back; text that does not parse reads as zero or
 * false.
 */
#include "projectfile/valuetext.h"

#include <cmath>

namespace ValueText {

int toInt(QStringView text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

double toReal(QStringView text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

bool toFlag(QStringView text)
{
    return toInt(text) != 0;
}

QString fromReal(double value, int significantDigits)
{
    return QString::number(value, 'g', significantDigits);
}

QString fromFlag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace ValueText
