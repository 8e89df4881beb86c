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
// lie as before with another tag keeps them on its pixels. Where the sizes
// and turns cannot tell which of these happened, doubt() says why, and the
// points are carried over as no edit of the picture would distort them:
// turned, mirrored and scaled alike across and down, never stretched, so
// that a radar's sector keeps its angle. A picture the author has seen
// them on since and kept (Taken::match) leaves no doubt.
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

    // Whether the picture now is the one the points were last kept on, as
    // its MD5 tells beside the one the project recorded: unknown where the
    // project recorded none, or it was not looked at.
    enum class Match { Unknown, Same, Other };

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
        // Whether the picture now is the one the author last kept the
        // points on: the one they were taken on, or one the author has seen
        // them on since and kept.
        Match match = Match::Unknown;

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
        // turn or a mirror): the points are carried through the picture as
        // it showed.
        Turn,
        // It shows at another shape: stitched or cut again, perhaps turned.
        // The points keep their places around its middle, scaled alike
        // across and down by the side that changed least.
        Shape,
        // It shows at its shape turned a quarter: turned in an editor, one
        // way or the other. The points are turned a quarter clockwise with
        // it.
        QuarterTurn,
        // Its pixels lie turned a quarter from the way they lay, and the
        // project did not keep which way its tag turned it then: the points
        // are carried through the picture as if it showed then as it shows
        // now.
        UnrecordedTurn,
        // It is another picture than the one the points were taken on, of
        // the same shape with no tag now, and the project did not keep how
        // that one's tag turned it: a photo turned a half or mirrored by its
        // tag then, straightened since, looks the same as a picture saved
        // again. The points stay on its pixels, as if it showed then as it
        // shows now.
        UnrecordedChange,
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
    // The picture as it is shown now; empty where points stay where they
    // are kept for want of one.
    QSize shownSize() const { return m_shownSize; }

    // The same points on the same picture, with the same doubt.
    bool operator==(const FlatPoints &other) const
    {
        return m_toShown == other.m_toShown && m_taken.storedSize == other.m_taken.storedSize
            && m_taken.turn == other.m_taken.turn && m_doubt == other.m_doubt && m_shownSize == other.m_shownSize;
    }
    bool operator!=(const FlatPoints &other) const { return !(*this == other); }

private:
    // across: what a length across the view becomes.
    static View mapped(const View &view, const QTransform &transform, double across);
    static Sector mapped(const Sector &sector, const QTransform &transform);

    QTransform m_toShown;
    QTransform m_toStored;
    Taken m_taken;
    Doubt m_doubt = Doubt::None;
    QSize m_shownSize;
};
