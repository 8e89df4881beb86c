#include "document/flatpoints.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

using Turn = QImageIOHandler::Transformations;

bool turnsAcross(Turn turn)
{
    return turn & QImageIOHandler::TransformationRotate90;
}

// The size a picture shows at, or lies at, from the other.
QSize turnedSize(QSize size, Turn turn)
{
    return turnsAcross(turn) ? size.transposed() : size;
}

// From the picture as its bytes lie, at that size, to the picture as it
// shows.
QTransform turning(QSize lying, Turn turn)
{
    QTransform toShown;
    const double width = lying.width();
    const double height = lying.height();
    if (turn & QImageIOHandler::TransformationMirror)
        toShown *= QTransform(-1, 0, 0, 1, width, 0);
    if (turn & QImageIOHandler::TransformationFlip)
        toShown *= QTransform(1, 0, 0, -1, 0, height);
    // A quarter clockwise: the left edge becomes the top, the top the right.
    if (turnsAcross(turn))
        toShown *= QTransform(0, 1, -1, 0, height, 0);
    return toShown;
}

QTransform scaling(QSize from, QSize to)
{
    return QTransform::fromScale(double(to.width()) / from.width(), double(to.height()) / from.height());
}

// Whether one picture is the other larger or smaller: a picture saved again
// at another size keeps its shape within its pixels' rounding, well within
// a hundredth.
bool sameShape(QSize a, QSize b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const qint64 across = qint64(a.width()) * b.height();
    const qint64 down = qint64(a.height()) * b.width();
    return std::abs(across - down) * 100 <= std::max(across, down);
}

} // namespace

FlatPoints::FlatPoints(QSize storedSize, QSize shownSize, QImageIOHandler::Transformations turn)
    : FlatPoints(Taken{storedSize, turn, true}, shownSize, turn)
{
}

FlatPoints::FlatPoints(const Taken &taken, QSize shownSize, QImageIOHandler::Transformations turn)
{
    if (shownSize.isEmpty())
        return;
    m_shownSize = shownSize;
    // The picture now as its bytes lie.
    const QSize lying = turnedSize(shownSize, turn);
    m_taken = taken;
    if (taken.storedSize.isEmpty()) {
        m_taken = {lying, turn, true, Match::Same};
    } else if (!taken.turnKnown) {
        // The version before kept points as the bytes lay, whatever the tag
        // said: a picture whose bytes lie at the same shape is taken to
        // have had the tag it has. So it had where it is the picture the
        // points were taken on; and a picture saved again with a tag
        // (larger, smaller) kept its tag, since an editor that puts a turn
        // into the pixels leaves none. One saved again without a tag may
        // be a photo its tag turned a half or mirrored, straightened since.
        m_taken.turnKnown = true;
        m_taken.turn = turn;
        if (sameShape(taken.storedSize, lying)) {
            if (taken.match == Match::Other && turn == QImageIOHandler::TransformationNone)
                m_doubt = Doubt::UnrecordedChange;
        } else if (sameShape(taken.storedSize, lying.transposed())) {
            // Turned a quarter in its pixels since, as an editor
            // straightens a phone's photo, which showed as it shows now.
            // Which way its tag turned it is not known: a phone held
            // upright tags a quarter clockwise.
            m_taken.turn = turnsAcross(turn) ? QImageIOHandler::TransformationNone
                                             : QImageIOHandler::TransformationRotate90;
            m_doubt = Doubt::UnrecordedTurn;
        } else {
            m_doubt = Doubt::Shape;
        }
    }

    const QSize takenShown = m_taken.shownSize();
    const bool shownKept = sameShape(takenShown, shownSize);
    const bool storedKept = sameShape(m_taken.storedSize, lying);
    // Points kept on the pixels, which are scaled and turned as they are
    // now; or carried through the picture as it showed, scaled to the
    // picture as it shows now. With the same turn the two are one.
    const QTransform toShownThen = turning(m_taken.storedSize, m_taken.turn);
    const QTransform throughPixels = scaling(m_taken.storedSize, lying) * turning(lying, turn);
    const QTransform throughShown = toShownThen * scaling(takenShown, shownSize);
    Doubt doubt = Doubt::None;
    QTransform toShown;
    if (shownKept && (m_taken.turn == turn || !storedKept)) {
        // The same picture, perhaps larger or smaller, its turn perhaps put
        // into its pixels since.
        toShown = m_taken.turn == turn ? throughPixels : throughShown;
    } else if (storedKept && !shownKept) {
        // A tag changed over pixels that lie as before turns them, and the
        // points on them.
        toShown = throughPixels;
    } else if (shownKept) {
        // Its tag turns it otherwise, and either way it keeps its shape.
        toShown = throughShown;
        doubt = Doubt::Turn;
    } else if (sameShape(takenShown.transposed(), shownSize)) {
        // Turned a quarter, which way its sizes do not tell.
        toShown = toShownThen * turning(takenShown, QImageIOHandler::TransformationRotate90)
            * scaling(takenShown.transposed(), shownSize);
        doubt = Doubt::QuarterTurn;
    } else {
        // Cut or stitched again: scaled alike across and down, by the side
        // that changed least (one a cut left as it was keeps its pixels'
        // size), around the middle.
        const double across = double(shownSize.width()) / takenShown.width();
        const double down = double(shownSize.height()) / takenShown.height();
        const double scale = std::abs(std::log(across)) <= std::abs(std::log(down)) ? across : down;
        toShown = toShownThen * QTransform::fromTranslate(-takenShown.width() / 2.0, -takenShown.height() / 2.0)
            * QTransform::fromScale(scale, scale)
            * QTransform::fromTranslate(shownSize.width() / 2.0, shownSize.height() / 2.0);
        doubt = Doubt::Shape;
    }
    if (m_doubt == Doubt::None)
        m_doubt = doubt;
    // The author has seen the points on this picture and kept them there.
    if (taken.match == Match::Same)
        m_doubt = Doubt::None;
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

FlatPoints::Sector FlatPoints::shown(const Sector &stored) const
{
    return keepsPoints() ? stored : mapped(stored, m_toShown);
}

FlatPoints::Sector FlatPoints::stored(const Sector &shown) const
{
    return keepsPoints() ? shown : mapped(shown, m_toStored);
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

FlatPoints::Sector FlatPoints::mapped(const Sector &sector, const QTransform &transform)
{
    constexpr int wholeTurn = 16 * 360;
    // Where a direction points once the picture is turned: the picture's y
    // runs down, the sector's angles counter-clockwise.
    const auto direction = [&transform](double sixteenths) {
        const double radians = qDegreesToRadians(sixteenths / 16);
        const double x = std::cos(radians);
        const double y = -std::sin(radians);
        const double toX = transform.m11() * x + transform.m21() * y;
        const double toY = transform.m12() * x + transform.m22() * y;
        return qRadiansToDegrees(std::atan2(-toY, toX)) * 16;
    };
    const double first = direction(sector.start);
    const double last = direction(double(sector.start) + sector.span);
    // A mirror runs the sector the other way round: it starts where it
    // ended.
    const bool mirrored = transform.determinant() < 0;
    const double from = mirrored ? last : first;
    const double to = mirrored ? first : last;
    double span = sector.span;
    if (sector.span != 0 && std::abs(sector.span) < wholeTurn) {
        span = std::fmod(to - from, double(wholeTurn));
        if (sector.span > 0 && span < 0)
            span += wholeTurn;
        else if (sector.span < 0 && span > 0)
            span -= wholeTurn;
    }
    const int start = qRound(from) % wholeTurn;
    return {start < 0 ? start + wholeTurn : start, qRound(span)};
}
