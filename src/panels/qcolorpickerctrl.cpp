/*
 * A click opens the colour dialog; its answer, like a caller's colour, goes through setColor,
 * which stores it, redraws the icon and emits colorChanged.
 */
#include "panels/qcolorpickerctrl.h"

#include "document/uiservices.h"

#include <QPainter>
#include <QPixmap>

QColorPickerCtrl::QColorPickerCtrl(QWidget *parent)
    : QToolButton(parent)
{
    connect(this, &QToolButton::clicked, this, &QColorPickerCtrl::pickColor);
    // mColor is still invalid here, so white passes the equality check and the first swatch gets
    // drawn.
    setColor(Qt::white);
}

QColorPickerCtrl::~QColorPickerCtrl() = default;

void QColorPickerCtrl::setColor(const QColor &color)
{
    // QColor's == compares the colour model (RGB, HSV, ...) too; the same components in
    // another notation are the same colour.
    if (!color.isValid() || (mColor.isValid() && color.rgba() == mColor.rgba()))
        return;
    mColor = color;

    // A 16 x 16 icon gives a 14 x 14 swatch; the 1 x 1 floor keeps the pixmap from being null.
    const QSize swatchSize = (iconSize() - QSize(2, 2)).expandedTo(QSize(1, 1));
    QPixmap swatch(swatchSize);
    swatch.fill(color);
    QPainter painter(&swatch);
    painter.setPen(QColor(0, 0, 0, 128));
    painter.setBrush(Qt::NoBrush);
    // The outline reaches one pixel past the size given, hence the - 1.
    painter.drawRect(0, 0, swatchSize.width() - 1, swatchSize.height() - 1);
    painter.end();
    setIcon(QIcon(swatch));

    emit colorChanged(color);
}

void QColorPickerCtrl::pickColor()
{
    const QColor picked = UiServices::instance().color(this, mColor);
    if (picked.isValid())
        setColor(picked);
}
