// The hover hint of a stage item: a short text in a font and colour that the
// published tour shows after the trigger time and for the display time, and
// the picture it is rendered into.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

struct HoverHint
{
    float displayTime = 2.0f;   // seconds
    float triggerTime = 0.5f;   // seconds
    QString text;
    QColor color = QColor(255, 255, 255, 255);
    QFont font;
    QString imagePath;          // absolute in memory
};
