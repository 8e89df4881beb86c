// Small generated panoramas on disk for the viewer widget tests, and the
// events that drive the widget without a window system.
#pragma once

#include "document/lxpanoinfo.h"
#include "panofixtures.h"
#include "workwait.h"

#include <QCoreApplication>
#include <QImage>
#include <QList>
#include <QMouseEvent>
#include <QString>
#include <QTest>
#include <QTimerEvent>
#include <QWheelEvent>
#include <QWidget>

#include <memory>

namespace PlayerFixtures {

// A full spherical panorama (360 x 180 degrees) saved at the path, shown at
// yaw 0, pitch 0, field 90.
inline std::unique_ptr<LxPanoInfo> sphere(const QString &path, int width = 512)
{
    // Red grows along x and green along y.
    PanoFixtures::gradientImage(width, width / 2).save(path);
    auto pano = std::make_unique<LxPanoInfo>();
    pano->name = path;
    pano->path = path;
    pano->type = 0;
    pano->hfov = 360;
    pano->aboveFov = 90;
    pano->yaw = 0;
    pano->minYaw = -180;
    pano->maxYaw = 180;
    pano->pitch = 0;
    pano->minPitch = -90;
    pano->maxPitch = 90;
    pano->fov = 90;
    pano->minFov = 10;
    pano->maxFov = 120;
    return pano;
}

// A flat image saved at the path; the view is in image pixels.
inline std::unique_ptr<LxPanoInfo> flat(const QString &path, int width, int height,
                                        float centreX, float centreY, float viewWidth)
{
    PanoFixtures::gradientImage(width, height).save(path);
    auto pano = std::make_unique<LxPanoInfo>();
    pano->name = path;
    pano->path = path;
    pano->type = 3;
    pano->yaw = centreX;
    pano->pitch = centreY;
    pano->fov = viewWidth;
    return pano;
}

// One timer tick of the widget, whatever its timer id.
inline void tick(QObject *player)
{
    QTimerEvent event(0);
    QCoreApplication::sendEvent(player, &event);
}

inline bool sendMouse(QWidget *widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), widget->mapToGlobal(QPointF(pos)), button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

inline void sendWheel(QWidget *widget, int delta)
{
    const QPointF pos(widget->width() / 2, widget->height() / 2);
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
}

// Counts the timer events the objects receive.
class TickCounter : public QObject
{
public:
    explicit TickCounter(const QList<QObject *> &watched)
    {
        for (QObject *object : watched)
            object->installEventFilter(this);
    }
    int ticks = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            ++ticks;
        return false;
    }
};

// The ticks the object gets over a quarter of a second of the event loop.
inline int ticksWhileWaiting(QObject *watched)
{
    TickCounter counter({watched});
    QTest::qWait(250);
    return counter.ticks;
}

// Whether the object ticks: its first tick comes at once, or later where a
// busy machine holds the event loop, up to a minute.
inline bool ticks(QObject *watched)
{
    TickCounter counter({watched});
    return QTest::qWaitFor([&counter] { return counter.ticks > 0; }, workWaitMs);
}

} // namespace PlayerFixtures
