// Points kept on a flat picture as its bytes lie, at the size they were
// taken on, and the same points on the picture as it shows: turned as its
// orientation tag says, at the size its file has now.
#include "authoredpictures.h"
#include "document/flatpoints.h"
#include "document/lxpanoinfo.h"
#include "document/picturefile.h"

#include <QTemporaryDir>
#include <QtMath>
#include <QtTest>

#include <cmath>

class TestFlatPoints : public QObject
{
    Q_OBJECT

private slots:
    void everyPixelShowsWhereTheTagPutsIt_data();
    void everyPixelShowsWhereTheTagPutsIt();
    void aFlatViewIsKeptAsItsPointsAre_data();
    void aFlatViewIsKeptAsItsPointsAre();
    void aChangedPictureKeepsWhatTheAuthorSaw_data();
    void aChangedPictureKeepsWhatTheAuthorSaw();
    void aSectorTurnsWithItsPicture_data();
    void aSectorTurnsWithItsPicture();
    void everyOrientationTagHasItsTurn();
};

namespace {

// The picture each of whose pixels is that many pixels, side by side.
QImage enlarged(const QImage &picture, int scale)
{
    QImage large(picture.size() * scale, picture.format());
    for (int y = 0; y < large.height(); ++y) {
        for (int x = 0; x < large.width(); ++x)
            large.setPixel(x, y, picture.pixel(x / scale, y / scale));
    }
    return large;
}

} // namespace

void TestFlatPoints::everyPixelShowsWhereTheTagPutsIt_data()
{
    QTest::addColumn<int>("orientation"); // the tag's value
    QTest::addColumn<int>("grown");       // the picture stored again this many times as large

    for (int orientation = 1; orientation <= 8; ++orientation)
        QTest::addRow("tag %d", orientation) << orientation << 1;
    for (const int orientation : {1, 6, 7})
        QTest::addRow("tag %d, stored again twice as large", orientation) << orientation << 2;
}

// Each pixel of a photo, kept where it lies in the file, shows where the
// author's viewer shows it: every tag turns the points as it turns the
// picture, and points of a picture stored again larger grow with it.
void TestFlatPoints::everyPixelShowsWhereTheTagPutsIt()
{
    QFETCH(int, orientation);
    QFETCH(int, grown);
    // Each pixel holds its own place as it lies.
    const QSize lying(14, 8);
    QImage picture(lying, QImage::Format_RGB32);
    for (int y = 0; y < lying.height(); ++y) {
        for (int x = 0; x < lying.width(); ++x)
            picture.setPixel(x, y, qRgb(x, y, 0));
    }
    // The turn is the one the program reads from a phone's file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    QVERIFY(AuthoredPictures::write(QStringLiteral("JPEG turned %1").arg(orientation), picture, path));
    const PictureFile file(path);
    QVERIFY(file.canOpen());
    QCOMPARE(file.storedSize(), lying);
    const FlatPoints points(lying / grown, file.size(), file.turn());

    const QImage shown = AuthoredPictures::turned(picture, orientation);
    QCOMPARE(file.size(), shown.size());
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb from = shown.pixel(x, y);
            const QPointF kept = QPointF(qRed(from) + 0.5, qGreen(from) + 0.5) / grown;
            const QPointF at = points.shown(kept);
            QVERIFY2(qAbs(at.x() - (x + 0.5)) < 1e-9 && qAbs(at.y() - (y + 0.5)) < 1e-9,
                     qPrintable(QStringLiteral("kept %1,%2 shows at %3,%4, not at %5,%6")
                                    .arg(kept.x()).arg(kept.y()).arg(at.x()).arg(at.y()).arg(x + 0.5).arg(y + 0.5)));
            const QPointF back = points.stored(at);
            QVERIFY(qAbs(back.x() - kept.x()) < 1e-9 && qAbs(back.y() - kept.y()) < 1e-9);
        }
    }
    // A view's field grows with the picture, whichever way it turns.
    QCOMPARE(points.shownAcross(100), 100.0 * grown);
    QCOMPARE(points.storedAcross(points.shownAcross(37)), 37.0);
    QCOMPARE(points.keepsPoints(), orientation == 1 && grown == 1);
}

void TestFlatPoints::aFlatViewIsKeptAsItsPointsAre_data()
{
    QTest::addColumn<int>("turn");  // QImageIOHandler::Transformations
    QTest::addColumn<QSize>("kept"); // the size the record's points were taken on

    QTest::newRow("upright") << int(QImageIOHandler::TransformationNone) << QSize(3000, 2000);
    QTest::newRow("turned a quarter") << int(QImageIOHandler::TransformationRotate90) << QSize(3000, 2000);
    QTest::newRow("turned back a quarter") << int(QImageIOHandler::TransformationRotate270) << QSize(3000, 2000);
    QTest::newRow("turned, stored again larger") << int(QImageIOHandler::TransformationRotate90) << QSize(1500, 1000);
}

// A flat panorama's default view is the one of the picture as it shows (its
// middle, a field of a 640 pixel view and the limits that keep it on the
// picture), kept as the record keeps its points: shown again, it is that
// view, and it is what the file always meant to readers that ignore the tag.
void TestFlatPoints::aFlatViewIsKeptAsItsPointsAre()
{
    QFETCH(int, turn);
    QFETCH(QSize, kept);
    const auto turned = QImageIOHandler::Transformations(turn);
    const QSize shown = (turned & QImageIOHandler::TransformationRotate90) ? QSize(2000, 3000) : QSize(3000, 2000);

    LxPanoInfo upright;
    upright.type = 3;
    upright.width = shown.width();
    upright.height = shown.height();
    upright.computeDefaultView();

    LxPanoInfo record;
    record.type = 3;
    record.width = shown.width();
    record.height = shown.height();
    record.storedPictureSize = kept;
    record.notePicture(shown, turned);
    record.computeDefaultView();

    const FlatPoints::View expected = upright.view();
    const FlatPoints::View view = record.flatPoints().shown(record.view());
    const auto same = [](float a, float b) { return qAbs(a - b) < 0.01f; };
    QVERIFY2(same(view.yaw, expected.yaw) && same(view.pitch, expected.pitch) && same(view.fov, expected.fov),
             qPrintable(QStringLiteral("%1,%2 across %3").arg(view.yaw).arg(view.pitch).arg(view.fov)));
    QVERIFY(same(view.minYaw, expected.minYaw) && same(view.maxYaw, expected.maxYaw));
    QVERIFY(same(view.minPitch, expected.minPitch) && same(view.maxPitch, expected.maxPitch));
    QVERIFY(same(view.minFov, expected.minFov) && same(view.maxFov, expected.maxFov));
    // Kept as the picture lies at the size the points were taken on: its
    // middle there.
    QVERIFY(same(record.yaw, kept.width() / 2.0f) && same(record.pitch, kept.height() / 2.0f));
}

void TestFlatPoints::aChangedPictureKeepsWhatTheAuthorSaw_data()
{
    QTest::addColumn<QSize>("upright");   // the plan as the author sees it
    QTest::addColumn<int>("before");      // the tag of the picture the points were taken on
    QTest::addColumn<bool>("turnKept");   // false: kept by the version before, its size alone
    QTest::addColumn<int>("keptScale");   // the points were taken on the picture this many times as large
    QTest::addColumn<QString>("now");     // what became of the picture
    QTest::addColumn<bool>("seenSince");  // the author has seen the points on it since and kept them
    QTest::addColumn<int>("doubt");       // FlatPoints::Doubt
    QTest::addColumn<bool>("sameRooms");  // every point shows on what it showed on

    const QSize wide(14, 8);
    const auto none = int(FlatPoints::Doubt::None);
    const auto turn = int(FlatPoints::Doubt::Turn);
    const auto shape = int(FlatPoints::Doubt::Shape);
    const auto quarter = int(FlatPoints::Doubt::QuarterTurn);
    const auto unrecorded = int(FlatPoints::Doubt::UnrecordedTurn);
    const auto unrecordedChange = int(FlatPoints::Doubt::UnrecordedChange);
    QTest::newRow("unchanged") << wide << 1 << true << 1 << "same" << false << none << true;
    // An image editor saves a photo with its turn in its pixels and no tag.
    // A quarter turn changes the shape its pixels lie at, and tells; a half
    // turn or a mirror does not, and the program says so.
    for (int tag = 2; tag <= 8; ++tag)
        QTest::addRow("tag %d straightened", tag) << wide << tag << true << 1 << "straightened" << false
                                                  << (tag < 5 ? turn : none) << true;
    QTest::newRow("turn put into the pixels and tagged back")
        << wide << 1 << true << 1 << "lying, tagged 6" << false << none << true;
    QTest::newRow("tag 6 straightened, half as large") << wide << 6 << true << 2 << "straightened" << false << none
                                                       << true;
    QTest::newRow("tag 6 stored again twice as large") << wide << 6 << true << 1 << "twice as large" << false << none
                                                       << true;
    // Its pixels lie as they lay: the rooms turn with them.
    QTest::newRow("tag 6 taken off, pixels as they lay") << wide << 6 << true << 1 << "untagged" << false << none
                                                         << true;
    QTest::newRow("tag 3 taken off, pixels as they lay") << wide << 3 << true << 1 << "untagged" << false << turn
                                                         << false;
    QTest::newRow("tag 6 straightened and cut") << wide << 6 << true << 1 << "straightened and cut" << false << shape
                                                << false;
    QTest::newRow("untagged, cut") << wide << 1 << true << 1 << "cut" << false << shape << false;
    // Turned a quarter to put north up: clockwise, as the program turns
    // the points, or the other way.
    QTest::newRow("untagged, turned a quarter clockwise") << wide << 1 << true << 1 << "turned clockwise" << false
                                                          << quarter << true;
    QTest::newRow("untagged, turned a quarter anticlockwise") << wide << 1 << true << 1 << "turned anticlockwise"
                                                              << false << quarter << false;
    QTest::newRow("square, tag 6 straightened") << QSize(8, 8) << 6 << true << 1 << "straightened" << false << turn
                                                << true;
    QTest::newRow("square, tag 6 taken off") << QSize(8, 8) << 6 << true << 1 << "untagged" << false << turn << false;
    // Once the author has seen the points on the changed picture and kept
    // them, they stay where they showed, without a doubt.
    QTest::newRow("tag 3 taken off, seen since") << wide << 3 << true << 1 << "untagged" << true << none << false;
    QTest::newRow("untagged, cut, seen since") << wide << 1 << true << 1 << "cut" << true << none << false;
    // The version before kept points as the pixels lay, whatever the tag;
    // the picture's MD5 tells whether it is the one they were taken on.
    QTest::newRow("kept before, unchanged") << wide << 6 << false << 1 << "same" << false << none << true;
    QTest::newRow("kept before, tag 3, unchanged") << wide << 3 << false << 1 << "same" << false << none << true;
    QTest::newRow("kept before, twice as large") << wide << 6 << false << 1 << "twice as large" << false << none
                                                 << true;
    QTest::newRow("kept before, tag 6 straightened") << wide << 6 << false << 1 << "straightened" << false
                                                     << unrecorded << true;
    QTest::newRow("kept before, tag 8 straightened") << wide << 8 << false << 1 << "straightened" << false
                                                     << unrecorded << false;
    // Another picture of the same shape with no tag: a tag then that turned
    // it a half or mirrored it cannot be told from none.
    for (int tag = 2; tag <= 4; ++tag)
        QTest::addRow("kept before, tag %d straightened", tag) << wide << tag << false << 1 << "straightened" << false
                                                               << unrecordedChange << false;
    QTest::newRow("kept before, untagged, saved again") << wide << 1 << false << 1 << "untagged" << false
                                                        << unrecordedChange << true;
    QTest::newRow("kept before, tag 3 straightened, seen since") << wide << 3 << false << 1 << "straightened" << true
                                                                 << none << false;
    QTest::newRow("kept before, cut") << wide << 6 << false << 1 << "cut" << false << shape << false;
}

// A plan whose points were taken on a photo as its tag turned it, its
// picture changed since on disk: each point shows on the same part of the
// plan as the author saw it, through every change that keeps the picture
// the author sees (a turn put into the pixels or taken out of them, the
// picture larger or smaller), and on its pixels where only the tag
// changed. Where the change cannot be told, the doubt is named, and the
// points are carried over as no edit of a picture distorts it: a radar's
// sector keeps its angle. Every point shown is kept again where it was.
void TestFlatPoints::aChangedPictureKeepsWhatTheAuthorSaw()
{
    QFETCH(QSize, upright);
    QFETCH(int, before);
    QFETCH(bool, turnKept);
    QFETCH(int, keptScale);
    QFETCH(QString, now);
    QFETCH(bool, seenSince);
    QFETCH(int, doubt);
    QFETCH(bool, sameRooms);
    // Each pixel of the plan as the author sees it holds its own place.
    QImage plan(upright, QImage::Format_RGB32);
    for (int y = 0; y < upright.height(); ++y) {
        for (int x = 0; x < upright.width(); ++x)
            plan.setPixel(x, y, qRgb(x, y, 0));
    }
    // The picture the points were taken on, and the picture now: its
    // pixels as they lie, its tag, and the picture it shows.
    const QImage lay = AuthoredPictures::turned(plan, AuthoredPictures::undoing(before));
    QCOMPARE(AuthoredPictures::turned(lay, before), plan);
    QImage pixels = plan;
    int tag = 1;
    if (now == u"same") {
        pixels = lay;
        tag = before;
    } else if (now == u"lying, tagged 6") {
        pixels = AuthoredPictures::turned(plan, 8);
        tag = 6;
    } else if (now == u"twice as large") {
        pixels = enlarged(lay, 2);
        tag = before;
    } else if (now == u"untagged") {
        pixels = lay;
    } else if (now == u"straightened and cut" || now == u"cut") {
        pixels = plan.copy(0, 0, upright.width() - 4, upright.height());
    } else if (now == u"turned clockwise") {
        pixels = plan.transformed(QTransform().rotate(90));
    } else if (now == u"turned anticlockwise") {
        pixels = plan.transformed(QTransform().rotate(-90));
    }
    const QImage shows = AuthoredPictures::turned(pixels, tag);

    QTemporaryDir dir;
    const QString takenPath = dir.filePath(QStringLiteral("taken.jpg"));
    const QString nowPath = dir.filePath(QStringLiteral("now.jpg"));
    QVERIFY(AuthoredPictures::write(QStringLiteral("JPEG turned %1").arg(before), lay, takenPath));
    QVERIFY(AuthoredPictures::write(QStringLiteral("JPEG turned %1").arg(tag), pixels, nowPath));
    const PictureFile taken(takenPath);
    const PictureFile file(nowPath);
    QVERIFY(taken.canOpen() && file.canOpen());
    QCOMPARE(file.size(), shows.size());

    FlatPoints::Taken kept{lay.size() * keptScale, turnKept ? taken.turn() : QImageIOHandler::TransformationNone,
                           turnKept};
    // The picture the points were taken on has the same bytes, or the
    // author kept them on this one since; else another picture.
    kept.match = now == u"same" || seenSince ? FlatPoints::Match::Same : FlatPoints::Match::Other;
    const FlatPoints points(kept, file.size(), file.turn());
    QCOMPARE(int(points.doubt()), doubt);
    // The version before kept the size alone: a picture that tells the
    // turn for sure gives it.
    QVERIFY(points.taken().turnKnown);
    if (doubt == int(FlatPoints::Doubt::None) && !seenSince)
        QCOMPARE(int(points.taken().turn), int(taken.turn()));
    // What the author kept is what the doubt showed.
    if (seenSince) {
        kept.match = FlatPoints::Match::Other;
        const FlatPoints inDoubt(kept, file.size(), file.turn());
        QVERIFY(inDoubt.doubt() != FlatPoints::Doubt::None);
        QCOMPARE(points.shown(QPointF(3, 5)), inDoubt.shown(QPointF(3, 5)));
    }

    const bool quarterTurned = now.startsWith(u"turned");
    const double scale = quarterTurned ? double(shows.height()) / plan.width()
                                       : double(shows.width()) / (now == u"untagged" ? lay.width() : plan.width());
    for (int y = 0; y < lay.height(); ++y) {
        for (int x = 0; x < lay.width(); ++x) {
            const QPointF point = QPointF(x + 0.5, y + 0.5) * keptScale;
            const QPointF at = points.shown(point);
            const QPointF back = points.stored(at);
            QVERIFY(qAbs(back.x() - point.x()) < 1e-9 && qAbs(back.y() - point.y()) < 1e-9);
            if (!sameRooms)
                continue;
            const QPoint pixel(int(std::floor(at.x())), int(std::floor(at.y())));
            QVERIFY2(shows.rect().contains(pixel), qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
            QVERIFY2(shows.pixel(pixel) == lay.pixel(x, y),
                     qPrintable(QStringLiteral("kept %1,%2 shows over %3,%4, not over %5,%6")
                                    .arg(x).arg(y).arg(qRed(shows.pixel(pixel))).arg(qGreen(shows.pixel(pixel)))
                                    .arg(qRed(lay.pixel(x, y))).arg(qGreen(lay.pixel(x, y)))));
        }
    }
    // A view's field follows the picture's scale.
    QVERIFY(qAbs(points.shownAcross(10 * keptScale) - 10 * scale) < 1e-9 || !sameRooms);
    // No change stretches the picture: a sector keeps its angle.
    const FlatPoints::Sector sector = points.shown(FlatPoints::Sector{700, 960});
    QVERIFY2(qAbs(sector.span - 960) <= 1, qPrintable(QString::number(sector.span)));

    // Where the change cannot be told, the plan as it showed is carried
    // onto the plan as it shows: its corners stay its corners, or turn a
    // quarter clockwise with it; one cut or stitched again keeps its middle
    // and is scaled alike across and down.
    if (doubt == int(FlatPoints::Doubt::None))
        return;
    const FlatPoints showedThen(kept.storedSize, points.taken().shownSize(), points.taken().turn);
    const QSize then = points.taken().shownSize();
    const auto keptAt = [&showedThen, then](QPointF part) {
        return showedThen.stored(QPointF(part.x() * then.width(), part.y() * then.height()));
    };
    const auto near = [](QPointF a, QPointF b) { return qAbs(a.x() - b.x()) < 1e-9 && qAbs(a.y() - b.y()) < 1e-9; };
    if (doubt == int(FlatPoints::Doubt::Shape)) {
        QVERIFY(near(points.shown(keptAt({0.5, 0.5})), QPointF(shows.width() / 2.0, shows.height() / 2.0)));
        const QPointF across = points.shown(keptAt({1, 0})) - points.shown(keptAt({0, 0}));
        const QPointF down = points.shown(keptAt({0, 1})) - points.shown(keptAt({0, 0}));
        QVERIFY(qAbs(across.x() / then.width() - down.y() / then.height()) < 1e-9);
        QVERIFY(across.y() == 0 && down.x() == 0);
        return;
    }
    for (const QPointF corner : {QPointF(0, 0), QPointF(1, 0), QPointF(0, 1), QPointF(1, 1)}) {
        const QPointF to = doubt == int(FlatPoints::Doubt::QuarterTurn) ? QPointF(1 - corner.y(), corner.x()) : corner;
        const QPointF at = points.shown(keptAt(corner));
        QVERIFY2(near(at, QPointF(to.x() * shows.width(), to.y() * shows.height())),
                 qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
    }
}

void TestFlatPoints::aSectorTurnsWithItsPicture_data()
{
    QTest::addColumn<int>("orientation"); // the tag of the picture
    QTest::addColumn<int>("wider");       // the picture stored again this many times as wide
    QTest::addColumn<int>("span");        // of the sector, in sixteenths of a degree

    for (int orientation = 1; orientation <= 8; ++orientation)
        QTest::addRow("tag %d", orientation) << orientation << 1 << 960;
    QTest::newRow("tag 6, wide sector") << 6 << 1 << 4000;
    QTest::newRow("tag 7, clockwise sector") << 7 << 1 << -800;
    QTest::newRow("tag 6, stored again twice as wide") << 6 << 2 << 960;
    QTest::newRow("tag 2, stored again twice as wide, wide sector") << 2 << 2 << 5000;
}

// A radar's sector kept as the picture's pixels lie, its edges reaching
// towards two places of the plan: shown, its edges reach towards the same
// places of the plan as the picture shows, its start within a turn; kept
// again, it is what it was.
void TestFlatPoints::aSectorTurnsWithItsPicture()
{
    QFETCH(int, orientation);
    QFETCH(int, wider);
    QFETCH(int, span);
    const QSize lying(40, 30);
    QImage picture(lying.width() * wider, lying.height(), QImage::Format_RGB32);
    picture.fill(Qt::gray);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.jpg"));
    QVERIFY(AuthoredPictures::write(QStringLiteral("JPEG turned %1").arg(orientation), picture, path));
    const PictureFile file(path);
    const FlatPoints points(lying, file.size(), file.turn());

    const QPointF radar(12, 9);
    const auto angleOf = [](QPointF towards) {
        // Counter-clockwise on a picture whose y runs down.
        return qRadiansToDegrees(std::atan2(-towards.y(), towards.x()));
    };
    const auto reach = [&radar](double sixteenths) {
        const double radians = qDegreesToRadians(sixteenths / 16);
        return radar + 5 * QPointF(std::cos(radians), -std::sin(radians));
    };
    const auto sameAngle = [](double a, double b) {
        const double off = std::fmod(std::abs(a - b), 360.0);
        return std::min(off, 360 - off) < 0.1;
    };
    for (const int start : {0, 700, 2160, 5000}) {
        const FlatPoints::Sector kept{start, span};
        const FlatPoints::Sector shown = points.shown(kept);
        QVERIFY2(shown.start >= 0 && shown.start < 5760, qPrintable(QString::number(shown.start)));
        const QPointF at = points.shown(radar);
        const double shownFrom = angleOf(points.shown(reach(start)) - at);
        const double shownTo = angleOf(points.shown(reach(start + span)) - at);
        // A mirror runs the sector the other way round.
        const bool mirrored = orientation == 2 || orientation == 4 || orientation == 5 || orientation == 7;
        QVERIFY2(sameAngle(shown.start / 16.0, mirrored ? shownTo : shownFrom)
                     && sameAngle((shown.start + shown.span) / 16.0, mirrored ? shownFrom : shownTo),
                 qPrintable(QStringLiteral("from %1 by %2: shown from %3 by %4, edges towards %5 and %6")
                                .arg(start).arg(span).arg(shown.start).arg(shown.span).arg(shownFrom).arg(shownTo)));
        QVERIFY((shown.span > 0) == (span > 0));
        if (wider == 1)
            QCOMPARE(shown.span, span);
        const FlatPoints::Sector back = points.stored(shown);
        const int startOff = qAbs(back.start - start) % 5760;
        QVERIFY2(std::min(startOff, 5760 - startOff) <= 1 && qAbs(back.span - span) <= 1,
                 qPrintable(QStringLiteral("%1 by %2").arg(back.start).arg(back.span)));
    }
}

// The file keeps a picture's turn as the tag's value, which the program
// reads back as the turn the picture has.
void TestFlatPoints::everyOrientationTagHasItsTurn()
{
    QTemporaryDir dir;
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    for (int tag = 1; tag <= 8; ++tag) {
        const QString path = dir.filePath(QStringLiteral("%1.jpg").arg(tag));
        QVERIFY(AuthoredPictures::write(QStringLiteral("JPEG turned %1").arg(tag), picture, path));
        const PictureFile file(path);
        QCOMPARE(PictureFile::orientationTag(file.turn()), tag);
        QCOMPARE(int(PictureFile::turnOfTag(tag).value_or(QImageIOHandler::Transformations(-1))), int(file.turn()));
    }
    for (const int tag : {0, 9, -1})
        QVERIFY(!PictureFile::turnOfTag(tag));
}

QTEST_MAIN(TestFlatPoints)
#include "tst_flatpoints.moc"
