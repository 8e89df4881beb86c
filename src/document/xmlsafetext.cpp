#include "document/xmlsafetext.h"

namespace {

bool isXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
        || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

QString xmlSafeText(const QString &text)
{
    // Nearly every text is safe as it is: it is then shared, not copied (a
    // whole project file passes through here on every save).
    const qsizetype length = text.size();
    qsizetype first = 0;
    while (first < length) {
        const QChar c = text.at(first);
        if (c.isHighSurrogate() && first + 1 < length && text.at(first + 1).isLowSurrogate())
            first += 2;
        else if (!c.isSurrogate() && isXmlCharacter(c.unicode()))
            ++first;
        else
            break;
    }
    if (first == length)
        return text;

    QString safe;
    safe.reserve(length);
    safe.append(QStringView(text).left(first));
    for (qsizetype i = first; i < length; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < length && text.at(i + 1).isLowSurrogate()) {
            safe.append(c);
            safe.append(text.at(++i));
        } else if (!c.isSurrogate() && isXmlCharacter(c.unicode())) {
            safe.append(c);
        }
    }
    return safe;
}
