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
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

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

// The colour counted most often; 0 for none.
QRgb commonest(const QHash<QRgb, int> &counts)
{
    QRgb most = 0;
    int count = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > count) {
            count = it.value();
            most = it.key();
        }
    }
    return most;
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
    const QRgb most = commonest(counts);
    return opaque * 2 >= shot.width() * shot.height() && opaque > 0 ? QColor::fromRgb(most) : QColor();
}

// The protected style options of the widgets whose bevel is drawn, taken as
// the widgets take them themselves.
struct PushButtonOption : QPushButton
{
    using QPushButton::initStyleOption;
};
struct ComboBoxOption : QComboBox
{
    using QComboBox::initStyleOption;
};

// The lightest and the darkest ground a push button's or combo box's bevel
// paints, disabled, behind the line of its text: the bevel is shaded a
// colour a row, and the text must read on every row of it. The outline
// around the bevel is no ground of the text, however much of the widget it
// takes (at a small size, most). Invalid colours for other widgets, and
// where the bevel leaves the text's ground to the widget's parent.
std::pair<QColor, QColor> bevelUnderText(QWidget *widget)
{
    auto *button = qobject_cast<QPushButton *>(widget);
    auto *combo = qobject_cast<QComboBox *>(widget);
    if (!button && !combo)
        return {};
    widget->ensurePolished();
    QStyle *style = widget->style();
    // A button a layout has not placed yet is drawn at the size it asks for.
    QImage bevel(widget->size().expandedTo(widget->sizeHint()).boundedTo(widget->maximumSize()),
                 QImage::Format_ARGB32_Premultiplied);
    if (bevel.isNull())
        return {};
    bevel.fill(Qt::transparent);
    QRect textRoom;
    {
        QPainter painter(&bevel);
        if (button) {
            QStyleOptionButton option;
            void (QPushButton::*init)(QStyleOptionButton *) const = &PushButtonOption::initStyleOption;
            (button->*init)(&option);
            option.rect = bevel.rect();
            option.state &= ~QStyle::State_Enabled;
            option.text.clear();
            option.icon = QIcon();
            // The whole button, as it paints itself, without its text and
            // icon: a style sheet's ground is drawn there, not in the bevel.
            style->drawControl(QStyle::CE_PushButton, &option, &painter, button);
            textRoom = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        } else {
            QStyleOptionComboBox option;
            void (QComboBox::*init)(QStyleOptionComboBox *) const = &ComboBoxOption::initStyleOption;
            (combo->*init)(&option);
            option.rect = bevel.rect();
            option.state &= ~QStyle::State_Enabled;
            option.currentText.clear();
            option.currentIcon = QIcon();
            style->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, combo);
            textRoom = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        }
    }
    // The rows of the line of text, centred in its room, and two more above
    // and below: placed by its layout, the widget may come out a little
    // taller than it asks to be, its shading spread over more rows. The
    // room's outer rows are its edge.
    const int line = widget->fontMetrics().height() + 4;
    textRoom = QRect(textRoom.left(), textRoom.top() + (textRoom.height() - line) / 2, textRoom.width(), line)
                   .intersected(textRoom.adjusted(0, 1, 0, -1))
                   .intersected(bevel.rect());
    const QImage shot = bevel.convertToFormat(QImage::Format_ARGB32);
    QColor lightest;
    QColor darkest;
    const auto luminance = [](const QColor &colour) { return contrastOf(colour, Qt::black); };
    for (int y = textRoom.top(); y <= textRoom.bottom(); ++y) {
        // The row's ground: its commonest colour (the outline's ends aside).
        QHash<QRgb, int> counts;
        const auto *pixels = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
        for (int x = textRoom.left(); x <= textRoom.right(); ++x)
            ++counts[pixels[x]];
        const QRgb most = commonest(counts);
        if (qAlpha(most) != 255)
            return {};
        const QColor ground = QColor::fromRgb(most);
        if (!lightest.isValid() || luminance(ground) > luminance(lightest))
            lightest = ground;
        if (!darkest.isValid() || luminance(ground) < luminance(darkest))
            darkest = ground;
    }
    return {lightest, darkest};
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
        } else if (const auto [light, dark] = bevelUnderText(widget); light.isValid()) {
            ground = light;
            shade = dark;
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
