#include "document/colortext.h"

#include <QStringList>

#include <cstdio>

QString colorToText(const QColor &color)
{
    // Written for every coloured item of a saved project: formatted in one
    // step, the same text as four arguments put in one by one.
    char text[4 * 12];
    const int length = std::snprintf(text, sizeof text, "%d,%d,%d,%d", color.red(), color.green(),
                                     color.blue(), color.alpha());
    return QString::fromLatin1(text, length);
}

QColor colorFromText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    int channels[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        channels[i] = qBound(0, parts.at(i).toInt(), 255);
    return QColor(channels[0], channels[1], channels[2], channels[3]);
}

QString colorToArgbText(const QColor &color)
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(color.alpha())
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue());
}
