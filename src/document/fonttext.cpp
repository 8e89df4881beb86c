/*
 * Turns a font into one line of comma-separated fields and back, with its weight in the older
 * numbering. The two public weight conversions run the same table in opposite directions through
 * convertWeight. The round trip keeps only normal or bold: a DemiBold font is written with bold 1
 * and weight 63, and comes back Bold.
 */
#include "document/fonttext.h"

#include <QStringList>

#include <iterator>

namespace {

// Both columns must rise strictly: convertWeight stops at the first upper bound it meets, and
// equal neighbours would make it divide by zero.
struct WeightPair
{
    int qt4;
    int qt;
};

// The named weights on both scales, in rising order.
constexpr WeightPair namedWeights[] = {
    {0, QFont::Thin},     {12, QFont::ExtraLight}, {25, QFont::Light},
    {50, QFont::Normal},  {57, QFont::Medium},     {63, QFont::DemiBold},
    {75, QFont::Bold},    {81, QFont::ExtraBold},  {87, QFont::Black},
};

// Maps value from one scale onto the other, piecewise linear between the
// named weights and clamped at both ends.
int convertWeight(int value, int WeightPair::*from, int WeightPair::*to)
{
    const WeightPair *first = std::begin(namedWeights);
    const WeightPair *last = std::end(namedWeights) - 1;
    if (value <= first->*from)
        return first->*to;
    if (value >= last->*from)
        return last->*to;
    for (const WeightPair *upper = first + 1; upper <= last; ++upper) {
        if (value <= upper->*from) {
            const WeightPair *lower = upper - 1;
            // The cast keeps the fraction. Qt weight 450 lies between 400 and 500, so share is 0.5
            // and the result 50 + 0.5 * 7 = 53.5, rounded to 54.
            const double share = double(value - lower->*from) / (upper->*from - lower->*from);
            return qRound(lower->*to + share * (upper->*to - lower->*to));
        }
    }
    return last->*to;
}

int intField(const QStringList &fields, int index)
{
    return index < fields.size() ? fields.at(index).toInt() : 0;
}

} // namespace

int qt4FontWeight(int weight)
{
    return convertWeight(weight, &WeightPair::qt, &WeightPair::qt4);
}

QFont::Weight fontWeightFromQt4(int qt4Weight)
{
    // The table ends at 87, so 87 to 99 all give Black.
    return QFont::Weight(convertWeight(qBound(0, qt4Weight, 99), &WeightPair::qt4, &WeightPair::qt));
}

QString fontToText(const QFont &font)
{
    const int weight = qt4FontWeight(font.weight());
    return QStringList{font.family(),
                       QString::number(weight > 50 ? 1 : 0),
                       QString::number(font.pointSize()),
                       QString::number(font.style() != QFont::StyleNormal ? 1 : 0),
                       QString::number(font.underline() ? 1 : 0),
                       QString::number(weight)}
        .join(QLatin1Char(','));
}

QFont fontFromText(const QString &text)
{
    const QStringList fields = text.split(QLatin1Char(','));
    QFont font(fields.value(0), intField(fields, 2), fontWeightFromQt4(intField(fields, 5)),
               intField(fields, 3) != 0);
    // Replaces the weight given to the constructor above, so "Arial,0,12,0,0,75" reads as Normal
    // despite its last field.
    font.setWeight(fontWeightFromQt4(intField(fields, 1) != 0 ? 75 : 50));
    font.setUnderline(intField(fields, 4) != 0);
    return font;
}
