// The scan-sector editor of the radar panel: a circle with the radar's
// picture at its centre and a pie-shaped sector filled with a radial
// gradient. A press or a left-button drag inside the circle turns the sector
// towards the pointer; the wheel makes the circle larger or smaller. The
// panel reads and writes the fields directly and repaints afterwards.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

class LxRadarSyn : public QWidget
{
    Q_OBJECT

public:
    explicit LxRadarSyn(QWidget *parent = nullptr);

    // Turns the sector so that it is centred on the direction of the point
    // (widget coordinates) seen from the centre.
    void aimSectorAt(int x, int y);

    // The centre lies 30 pixels left of the widget's middle; it follows the
    // widget's size (a hidden widget's resize arrives only when shown, so
    // painting and the mouse handlers place it afresh).
    int centerX = 0;
    int centerY = 0;
    int radius = 50;         // pixels
    int startAngle = 2880;   // 1/16 degree, counter-clockwise from 3 o'clock
    int spanAngle = 1440;    // 1/16 degree
    QColor circleColor = QColor(255, 255, 255, 255);
    QColor scanColor;        // invalid paints as black
    int alpha = 100;         // percent, at the centre of the gradient
    QPixmap picture;

signals:
    // At every release of a press made on the editor, changed or not.
    void ScanAngleChanged(int startAngle, int spanAngle);
    // After every wheel step.
    void ScanRadiusChanged(int radius);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void placeCentre();
    bool insideCircle(int x, int y) const;
};
