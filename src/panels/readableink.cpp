#include "panels/readableink.h"

#include <QColor>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace {

// The ground the editors were drawn with, kept wherever the ink reads on it.
const QColor editorGrey(60, 60, 60);

double luminance(const QColor &colour)
{
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

} // namespace

double contrastOf(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void showInkOnReadableGround(QTextEdit *editor, const QColor &ink)
{
    QColor shown = ink.isValid() ? ink.toRgb() : QColor(Qt::white);
    shown.setAlpha(255);
    QColor ground = editorGrey;
    if (contrastOf(shown, ground) < 4.5)
        ground = contrastOf(shown, Qt::white) >= contrastOf(shown, Qt::black) ? QColor(Qt::white) : QColor(Qt::black);
    // The style sheet wins over the palette and over no format of the text:
    // the text takes its colour from it as long as no part of it carries a
    // colour of its own. It names the editor alone: the editor's own menu
    // and its scroll bars, its children, keep the program's look.
    const QString sheet =
        QStringLiteral("QTextEdit { background-color: %1; color: %2; }").arg(ground.name(), shown.name());
    if (editor->styleSheet() != sheet)
        editor->setStyleSheet(sheet);
}
