#include "document/sanitizedfilename.h"

#include <algorithm>

namespace {

// A suffix longer than this is part of the name, not a file type.
constexpr int LongestKeptSuffix = 16;
// However much a caller reserves, a cut name keeps this much of itself.
constexpr int ShortestBudget = 32;

qsizetype utf8Length(QStringView text)
{
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80)
            bytes += 1;
        else if (c < 0x800)
            bytes += 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            bytes += 4, ++i;
        else
            bytes += 3;
    }
    return bytes;
}

// The longest start of text that takes at most maxBytes in UTF-8, never
// ending between the two halves of a surrogate pair.
QString utf8Start(const QString &text, qsizetype maxBytes)
{
    qsizetype end = 0;
    qsizetype bytes = 0;
    while (end < text.size()) {
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate();
        const qsizetype step = pair ? 2 : 1;
        const qsizetype size = utf8Length(QStringView(text).mid(end, step));
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        end += step;
    }
    return text.left(end);
}

QString shortened(const QString &name, int reservedBytes)
{
    const qsizetype budget = std::max(LongestFileName - reservedBytes, ShortestBudget);
    if (utf8Length(name) <= budget)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    QString suffix;
    if (dot > 0 && utf8Length(QStringView(name).mid(dot)) <= LongestKeptSuffix)
        suffix = name.mid(dot);
    QString stem = utf8Start(name.left(name.size() - suffix.size()), budget - utf8Length(suffix));
    // "name..jpg" would be a run of dots.
    while (!suffix.isEmpty() && stem.endsWith(QLatin1Char('.')))
        stem.chop(1);
    return stem + suffix;
}

} // namespace

QString sanitizedFileName(const QString &name, int reservedBytes)
{
    QString result;
    result.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            result += c;
            result += name.at(++i);
        } else if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control
                   || c.isSurrogate() || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF) {
            result += QLatin1Char('_');
        } else if (c == QLatin1Char('.') && result.endsWith(QLatin1Char('.'))) {
            continue;
        } else {
            result += c;
        }
    }
    // A leading dot would hide the file (and "." names the folder itself).
    if (result.startsWith(QLatin1Char('.')))
        result[0] = QLatin1Char('_');
    return shortened(result, reservedBytes);
}

QString fittedFileName(const QString &name, int reservedBytes)
{
    return shortened(name, reservedBytes);
}
