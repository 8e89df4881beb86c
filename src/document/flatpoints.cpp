#include "document/flatpoints.h"

#include <cmath>

FlatPoints::FlatPoints(QSize storedSize, QSize shownSize, QImageIOHandler::Transformations turn)
{
    if (shownSize.isEmpty())
        return;
    const bool across = turn & QImageIOHandler::TransformationRotate90;
    // The picture now as its bytes lie.
    const QSize lying = across ? shownSize.transposed() : shownSize;
    const QSize taken = storedSize.isEmpty() ? lying : storedSize;
    // Points of a picture stored again at another size keep their places
    // on it.
    QTransform toShown = QTransform::fromScale(double(lying.width()) / taken.width(),
                                               double(lying.height()) / taken.height());
    const double width = lying.width();
    const double height = lying.height();
    if (turn & QImageIOHandler::TransformationMirror)
        toShown *= QTransform(-1, 0, 0, 1, width, 0);
    if (turn & QImageIOHandler::TransformationFlip)
        toShown *= QTransform(1, 0, 0, -1, 0, height);
    // A quarter clockwise: the left edge becomes the top, the top the right.
    if (across)
        toShown *= QTransform(0, 1, -1, 0, height, 0);
    m_toShown = toShown;
    m_toStored = toShown.inverted();
}

double FlatPoints::shownAcross(double stored) const
{
    // The view's width runs along whichever kept axis shows across.
    return stored * (std::abs(m_toShown.m11()) + std::abs(m_toShown.m21()));
}

double FlatPoints::storedAcross(double shown) const
{
    // Across the view runs along whichever kept axis the shown x moves.
    return shown * (std::abs(m_toStored.m11()) + std::abs(m_toStored.m12()));
}

FlatPoints::View FlatPoints::shown(const View &stored) const
{
    return keepsPoints() ? stored : mapped(stored, m_toShown, shownAcross(1));
}

FlatPoints::View FlatPoints::stored(const View &shown) const
{
    return keepsPoints() ? shown : mapped(shown, m_toStored, storedAcross(1));
}

FlatPoints::View FlatPoints::mapped(const View &view, const QTransform &transform, double across)
{
    View to;
    const QPointF centre = transform.map(QPointF(view.yaw, view.pitch));
    to.yaw = float(centre.x());
    to.pitch = float(centre.y());
    const QRectF limits =
        transform.mapRect(QRectF(QPointF(view.minYaw, view.minPitch), QPointF(view.maxYaw, view.maxPitch)).normalized());
    to.minYaw = float(limits.left());
    to.maxYaw = float(limits.right());
    to.minPitch = float(limits.top());
    to.maxPitch = float(limits.bottom());
    to.fov = float(view.fov * across);
    to.minFov = float(view.minFov * across);
    to.maxFov = float(view.maxFov * across);
    return to;
}
