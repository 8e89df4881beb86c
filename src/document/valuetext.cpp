/*
 * Turns attribute text into values and back; toFloat and toFlag build on toReal and toInt,
 * inheriting their fallback to 0.
 */
#include "document/valuetext.h"

#include <cmath>
#include <limits>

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

float toFloat(QStringView text)
{
    const double value = toReal(text);
    // Compared as double first, since narrowing an out-of-range value is undefined: "1e39" gives
    // 0.
    return std::fabs(value) <= double(std::numeric_limits<float>::max()) ? float(value) : 0.0f;
}

bool toFlag(QStringView text)
{
    // "true" and "0.5" both fail toInt, so read as false.
    return toInt(text) != 0;
}

QString fromReal(double value, int significantDigits)
{
    // At six digits 1234567 becomes "1.23457e+06", losing its last digit.
    return QString::number(value, 'g', significantDigits);
}

QString fromFlag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace ValueText
