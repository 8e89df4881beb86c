/*
 * Turns the backslashes of a relative path into slashes: "a\b.png" becomes "a/b.png", while
 * "/a\b.png" stays.
 */
#include "actions/storedpath.h"

QString storedRelativePath(const QString &path)
{
    if (path.startsWith(QLatin1Char('/')) || !path.contains(QLatin1Char('\\')))
        return path;
    QString portable = path;
    portable.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return portable;
}
