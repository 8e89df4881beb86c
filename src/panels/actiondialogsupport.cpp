#include "panels/actiondialogsupport.h"

#include "panels/readableink.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

void centreOnPrimaryScreen(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize desktop = screen->virtualGeometry().size();
    window->move((desktop.width() - window->width()) / 2, (desktop.height() - window->height()) / 2);
}

int timeFieldValue(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0 || value > std::numeric_limits<int>::max())
        return 0;
    return int(value);
}

QString pathInProject(const QString &projectFolder, const QString &path)
{
    if (path.isEmpty())
        return QString();
    if (QFileInfo(path).isAbsolute())
        return path;
    return projectFolder.isEmpty() ? QString() : QDir(projectFolder).absoluteFilePath(path);
}

namespace {

// The editors' disabled grey, moved in lightness only as far as the ground
// needs; a little above 3:1 so that rounding on screen keeps it readable.
QColor disabledInkOn(const QColor &ground, const QColor &shade)
{
    const QColor base(118, 116, 108);
    const double hue = base.hslHueF();
    const double saturation = base.hslSaturationF();
    const double lightness = base.lightnessF();
    for (int step = 0; step <= 1000; ++step) {
        for (const double shift : {step / 1000.0, -step / 1000.0}) {
            const double tried = lightness + shift;
            if (tried < 0.0 || tried > 1.0)
                continue;
            const QColor ink = QColor::fromHslF(hue, saturation, tried);
            if (contrastOf(ink, ground) >= 3.1 && contrastOf(ink, shade) >= 3.1)
                return ink.toRgb();
        }
    }
    return base;
}

// The colour the widget paints most while disabled, its text aside, where it
// paints a ground of its own over most of its area (a button's or combo
// box's bevel); invalid where it leaves most of it to its parent. A bevel is
// a gradient, one colour a row: large text would outnumber each of them.
QColor paintedGround(QWidget *widget)
{
    const bool forced = widget->testAttribute(Qt::WA_ForceDisabled);
    widget->setEnabled(false);
    const QImage shot = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QColor text = widget->palette().color(QPalette::Disabled, widget->foregroundRole());
    // Its text, as drawn: to within a step of rounding.
    const auto isText = [&text](QRgb pixel) {
        return std::abs(qRed(pixel) - text.red()) <= 2 && std::abs(qGreen(pixel) - text.green()) <= 2
               && std::abs(qBlue(pixel) - text.blue()) <= 2;
    };
    if (!forced)
        widget->setEnabled(true);
    QHash<QRgb, int> counts;
    int opaque = 0;
    for (int y = 0; y < shot.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x) {
            if (qAlpha(line[x]) == 255) {
                if (!isText(line[x]))
                    ++counts[line[x]];
                ++opaque;
            }
        }
    }
    QRgb most = 0;
    int count = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > count) {
            count = it.value();
            most = it.key();
        }
    }
    return opaque * 2 >= shot.width() * shot.height() && opaque > 0 ? QColor::fromRgb(most) : QColor();
}

// What the widget's palette says lies behind it, a translucent ground shown
// over its parent's.
QColor paletteGround(const QWidget *widget)
{
    QColor ground = widget->palette().color(widget->backgroundRole());
    if (ground.alpha() < 255 && widget->parentWidget()) {
        const QColor under = widget->parentWidget()->palette().color(widget->parentWidget()->backgroundRole());
        const double a = ground.alphaF();
        ground = QColor::fromRgbF(ground.redF() * a + under.redF() * (1 - a), ground.greenF() * a + under.greenF() * (1 - a),
                                  ground.blueF() * a + under.blueF() * (1 - a));
    }
    ground.setAlpha(255);
    return ground;
}

QString rgbText(const QColor &colour)
{
    return QStringLiteral("rgb(%1, %2, %3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

} // namespace

void giveDisabledInk(QWidget *window)
{
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : std::as_const(widgets)) {
        if (!qobject_cast<QLabel *>(widget) && !qobject_cast<QAbstractButton *>(widget)
            && !qobject_cast<QLineEdit *>(widget) && !qobject_cast<QAbstractItemView *>(widget)
            && !qobject_cast<QComboBox *>(widget))
            continue;
        widget->ensurePolished();
        QColor ground = paletteGround(widget);
        QColor shade = ground;
        auto *header = qobject_cast<QHeaderView *>(widget);
        if (header && header->parentWidget()) {
            // The sections are drawn in their table's grey, shaded lighter
            // towards the top.
            ground = paletteGround(header->parentWidget());
            shade = ground.lighter(124);
        } else if ((qobject_cast<QAbstractButton *>(widget) && !qobject_cast<QLabel *>(widget))
                   || qobject_cast<QComboBox *>(widget)) {
            // A button or combo box paints its own bevel, which its palette
            // does not always tell, in a gradient down to a shade darker.
            const QColor painted = paintedGround(widget);
            if (painted.isValid())
                ground = painted;
            shade = ground.darker(122);
        }
        const QColor ink = disabledInkOn(ground, shade);
        QString sheet = widget->styleSheet().trimmed();
        if (!sheet.isEmpty() && !sheet.contains(QLatin1Char('{')))
            sheet = QStringLiteral("* { %1 }").arg(sheet);
        sheet += QStringLiteral("\n*:disabled { color: %1; }").arg(rgbText(ink));
        // A section's own colour would win over the header's.
        if (header)
            sheet += QStringLiteral("\nQHeaderView::section:disabled { color: %1; }").arg(rgbText(ink));
        widget->setStyleSheet(sheet);
    }
}
