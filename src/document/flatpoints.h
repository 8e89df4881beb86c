// Where a point that a project keeps on a flat picture (a floor plan, a
// flat panorama) lies on the picture as it is shown. The project keeps the
// points of its items and a flat panorama's views as points of the picture
// as its bytes lie, at the size of the picture they were taken on: the
// meaning they have always had, which every reader that ignores a photo's
// orientation tag gives them too. The program shows the picture turned as
// its tag says (PictureFile), and at the size its file has now (a plan
// drawn again larger): the viewers draw the points and read the author's
// new ones through this mapping, and the tours are written with the points
// where their pictures show them.
#pragma once

#include <QImageIOHandler>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QTransform>

class FlatPoints
{
public:
    // A flat view with its limits, in picture pixels: the x (yaw) and y
    // (pitch) of its centre and its field (pixels across), each with its
    // least and most.
    struct View
    {
        float yaw = 0;
        float minYaw = 0;
        float maxYaw = 0;
        float pitch = 0;
        float minPitch = 0;
        float maxPitch = 0;
        float fov = 0;
        float minFov = 0;
        float maxFov = 0;
    };

    // Points shown where they are kept.
    FlatPoints() = default;
    // storedSize: the size, as its bytes lie, of the picture the points were
    // taken on; an invalid or empty one is the picture's own now. shownSize:
    // the picture as it is shown, turned from its stored pixels as turn says
    // (mirrored or flipped first, then turned a quarter clockwise, as
    // PictureFile reads it). Without a shown size, points stay where they
    // are kept.
    FlatPoints(QSize storedSize, QSize shownSize, QImageIOHandler::Transformations turn);

    // A point of the picture, as kept and as shown: positions on the
    // picture, not pixel numbers (the right edge of a picture 10 wide is 10
    // either way).
    QPointF shown(QPointF stored) const { return m_toShown.map(stored); }
    QPointF stored(QPointF shown) const { return m_toStored.map(shown); }
    // A length across the view, as a flat view's field is: kept, in the
    // kept picture's pixels; shown, in those of the shown picture.
    double shownAcross(double stored) const;
    double storedAcross(double shown) const;
    // The rectangle of the points between two corners (a flat view's
    // limits: least and most x and y of its centre), normalised.
    QRectF shownRect(const QRectF &stored) const { return m_toShown.mapRect(stored.normalized()); }
    QRectF storedRect(const QRectF &shown) const { return m_toStored.mapRect(shown.normalized()); }

    // A view as kept and as shown: the limits of its centre as the
    // rectangle between them; a view shown where it is kept stays as it is.
    View shown(const View &stored) const;
    View stored(const View &shown) const;

    // Whether every point shows where it is kept.
    bool keepsPoints() const { return m_toShown.isIdentity(); }

private:
    // across: what a length across the view becomes.
    static View mapped(const View &view, const QTransform &transform, double across);

    QTransform m_toShown;
    QTransform m_toStored;
};
