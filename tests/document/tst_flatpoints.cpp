// Points kept on a flat picture as its bytes lie, at the size they were
// taken on, and the same points on the picture as it shows: turned as its
// orientation tag says, at the size its file has now.
#include "authoredpictures.h"
#include "document/flatpoints.h"
#include "document/lxpanoinfo.h"
#include "document/picturefile.h"

#include <QTemporaryDir>
#include <QtTest>

class TestFlatPoints : public QObject
{
    Q_OBJECT

private slots:
    void everyPixelShowsWhereTheTagPutsIt_data();
    void everyPixelShowsWhereTheTagPutsIt();
    void aFlatViewIsKeptAsItsPointsAre_data();
    void aFlatViewIsKeptAsItsPointsAre();
};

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

QTEST_MAIN(TestFlatPoints)
#include "tst_flatpoints.moc"
