#include "document/sanitizedfilename.h"

QString sanitizedFileName(const QString &name)
{
    QString result;
    result.reserve(name.size());
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            result += QLatin1Char('_');
        else if (c == QLatin1Char('.') && result.endsWith(QLatin1Char('.')))
            continue;
        else
            result += c;
    }
    // A leading dot would hide the file (and "." names the folder itself).
    if (result.startsWith(QLatin1Char('.')))
        result[0] = QLatin1Char('_');
    return result;
}
