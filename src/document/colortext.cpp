#include "document/colortext.h"

#include <QStringList>

QString colorToText(const QColor &color)
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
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
