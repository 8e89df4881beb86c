/*
 * Paints a circle with a gradient sector in it and turns mouse input into the sector's start angle
 * and the circle's radius. Press and drag take the same path: the centre is placed afresh, the
 * point is tested against the circle, aimSectorAt works out the start angle and a repaint follows.
 * Angles stay in 1/16 degree, the unit drawPie takes. A drag reports nothing until the button is
 * released, while the wheel reports at once.
 */
#include "widgets/lxradarsyn.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

LxRadarSyn::LxRadarSyn(QWidget *parent)
    : QWidget(parent)
{
    placeCentre();
}

void LxRadarSyn::placeCentre()
{
    centerX = int(0.5 * width()) - 30;
    centerY = int(0.5 * height());
}

void LxRadarSyn::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCentre();
}

void LxRadarSyn::paintEvent(QPaintEvent *)
{
    placeCentre();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(119, 121, 170, 255), 0));
    painter.setBrush(circleColor);
    const QRect circle(centerX - radius, centerY - radius, 2 * radius, 2 * radius);
    painter.drawEllipse(circle);

    QRadialGradient gradient(centerX, centerY, radius, centerX, centerY);
    gradient.setColorAt(0, QColor(scanColor.red(), scanColor.green(), scanColor.blue(), int(2.55 * alpha)));
    gradient.setColorAt(1, QColor(scanColor.red(), scanColor.green(), scanColor.blue(), 0));
    painter.setPen(Qt::CustomDashLine);
    painter.setBrush(gradient);
    painter.drawPie(circle, startAngle, spanAngle);

    if (!picture.isNull())
        painter.drawPixmap(centerX - picture.width() / 2, (height() - picture.height()) / 2, picture);
}

void LxRadarSyn::aimSectorAt(int x, int y)
{
    const int dx = x - centerX;
    // Widget y grows downwards; the flip makes angles run counter-clockwise, as drawPie counts
    // them.
    const int dy = centerY - y;
    float t = 0;
    if (dx == 0) {
        t = dy > 0 ? 90 : dy < 0 ? 270 : 0;
    } else {
        const float a = float(std::atan2(float(std::abs(dy)), float(std::abs(dx)))) * 180.0f / 3.1415926f;
        if (dx > 0)
            t = dy >= 0 ? a : 360 - a;
        else
            t = dy > 0 ? 180 - a : 180 + a;
    }
    // Steps back half the span from the pointer's direction. With a span of 1440, straight up
    // gives 1440 - 720 = 720, a sector from 45 to 135 degrees; straight right gives -720, which
    // wraps to 5040.
    startAngle = int(16 * t - 0.5 * spanAngle);
    if (startAngle < 0)
        startAngle += 5760;
}

bool LxRadarSyn::insideCircle(int x, int y) const
{
    const int dx = x - centerX;
    const int dy = centerY - y;
    return dx * dx + dy * dy <= (radius + 1) * (radius + 1);
}

void LxRadarSyn::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::OtherFocusReason);
    placeCentre();
    const QPoint point = event->position().toPoint();
    if (!insideCircle(point.x(), point.y()))
        return;
    aimSectorAt(point.x(), point.y());
    update();
    setCursor(Qt::ClosedHandCursor);
}

void LxRadarSyn::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() != Qt::LeftButton)
        return;
    placeCentre();
    const QPoint point = event->position().toPoint();
    if (!insideCircle(point.x(), point.y()))
        return;
    aimSectorAt(point.x(), point.y());
    update();
}

void LxRadarSyn::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    setCursor(Qt::ArrowCursor);
    emit ScanAngleChanged(startAngle, spanAngle);
}

void LxRadarSyn::wheelEvent(QWheelEvent *event)
{
    radius += event->angleDelta().y() > 0 ? 5 : -5;
    const double limit = 0.5 * std::min(width(), height());
    // The upper limit is tested first, so it wins in a widget too small for a radius of 6. In a
    // 200 x 100 widget, 48 grows to 53 and is cut to 50.
    if (radius >= limit)
        radius = int(limit);
    else if (radius <= 6)
        radius = 6;
    update();
    emit ScanRadiusChanged(radius);
    event->accept();
}
