// Where a point that a project keeps on a flat picture (a floor plan, a
// flat panorama) lies on the picture as it is shown. The project keeps the
// points of its items and a flat panorama's views as points of the picture
// as its bytes lie, on the picture they were taken on: the meaning they
// have always had, which every reader that ignores a photo's orientation
// tag gives them too. Beside them it keeps that picture's size as its bytes
// lay and how its tag turned it to show it (Taken). The program shows the
// picture as its file is now, turned as its tag says (PictureFile): the
// viewers draw the points and read the author's new ones through this
// mapping, and the tours are written with the points where their pictures
// show them.
//
// A picture that changed since keeps what the author saw on it. One that
// shows at the same shape (larger, smaller, or the same picture with its
// turn put into its pixels or taken out of them, as image editors save a
// photo) carries the points through the picture as shown; one whose pixels
// lie as before with another tag keeps them on its pixels; one of another
// shape (stitched or cut again) is scaled to it. Where the sizes and turns
// cannot tell which of these happened, the points are carried through the
// picture as shown, and doubt() says why.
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

    // A radar's scan sector on the picture: where it starts and how far it
    // reaches, in sixteenths of a degree counter-clockwise from the 3
    // o'clock direction.
    struct Sector
    {
        int start = 0;
        int span = 0;
    };

    // The picture the points were taken on.
    struct Taken
    {
        // Its size as its bytes lay; an invalid or empty one is the
        // picture's own now (turned as it is now).
        QSize storedSize;
        // How its orientation tag turned it to show it (mirrored or flipped
        // first, then turned a quarter clockwise, as PictureFile reads it).
        QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone;
        // False where the project kept the size alone, as the version
        // before kept it: the turn is then told from the picture now.
        bool turnKnown = true;

        // The size it showed at.
        QSize shownSize() const
        {
            return (turn & QImageIOHandler::TransformationRotate90) ? storedSize.transposed() : storedSize;
        }
    };

    // Why the points' place on a changed picture is in doubt.
    enum class Doubt {
        None,
        // Its tag turns it otherwise now, and it has the same shape whether
        // its pixels were turned with it or not (a square picture, a half
        // turn or a mirror).
        Turn,
        // It shows at another shape: stitched or cut again, perhaps turned.
        Shape,
        // Its pixels lie turned a quarter from the way they lay, and the
        // project did not keep which way its tag turned it then.
        UnrecordedTurn,
    };

    // Points shown where they are kept.
    FlatPoints() = default;
    // taken: the picture the points were taken on. shownSize: the picture
    // now as it is shown, turned from its stored pixels as turn says.
    // Without a shown size, points stay where they are kept.
    FlatPoints(const Taken &taken, QSize shownSize, QImageIOHandler::Transformations turn);
    // Points taken on the picture turned as it is now, its bytes lying at
    // storedSize then.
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

    // A sector as kept and as shown: turned and mirrored with the picture,
    // its start within one turn; a whole turn stays whole.
    Sector shown(const Sector &stored) const;
    Sector stored(const Sector &shown) const;

    // Whether every point shows where it is kept.
    bool keepsPoints() const { return m_toShown.isIdentity(); }

    // The picture the points were taken on, as these points take it: a turn
    // the project did not keep is the one the picture now tells.
    Taken taken() const { return m_taken; }
    // Whether the picture changed since in a way its sizes and turns cannot
    // tell, and why.
    Doubt doubt() const { return m_doubt; }

private:
    // across: what a length across the view becomes.
    static View mapped(const View &view, const QTransform &transform, double across);
    static Sector mapped(const Sector &sector, const QTransform &transform);

    QTransform m_toShown;
    QTransform m_toStored;
    Taken m_taken;
    Doubt m_doubt = Doubt::None;
};
