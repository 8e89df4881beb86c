/*
 * Checks Flash and video items without any panel: their defaults, numbered names, copies and
 * painted content. The painting tests fill each part with its own flat colour, draw the item into
 * an image of its exact size and read single pixels at the edges of the expected rectangles. The
 * poster tests follow a path into the video item, which stores the path in any case but replaces
 * its placeholder picture only when the file can be read.
 */
#include "actions/lxactmutesoundbehavior.h"
#include "testsupport.h"
#include "widgets/flashitem.h"
#include "widgets/videoitem.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Three colours that differ from each other and from the white ground, so one pixel tells which
// part was painted there.
const QColor pictureColour(200, 0, 0);
const QColor trackColour(0, 160, 0);
const QColor slideColour(0, 0, 220);

// The item's content drawn alone as the skin's editor shows it, without
// outlines, over white.
QImage drawn(WidgetItem &item)
{
    // The image has the size of the item's rectangle and the painter isn't moved, so pixel
    // positions are item coordinates. The option and widget passed below are null, so neither
    // paint method may rely on them here.
    QImage image(int(item.rect().width()), int(item.rect().height()), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    item.paintContent(&painter, nullptr, nullptr);
    item.paintEditorMarks(&painter, nullptr, nullptr);
    return image;
}

// This has to stay a function, unlike the colour constants above: a QPixmap needs the application
// object, which doesn't exist yet when namespace-level constants are built.
QPixmap solidPixmap()
{
    // Small and oddly shaped, so it covers an item's corners only if it's stretched in both
    // directions.
    QPixmap pixmap(13, 7);
    pixmap.fill(pictureColour);
    return pixmap;
}

} // namespace

class TestMediaItems : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void newItemsAndNames();
    void copiesKeepFieldsNotActions();
    void standardBarRectangles_data();
    void standardBarRectangles();
    void pictureStretchesOverTheItem();
    void posterKeepsPlaceholderUnlessReadable();
};

void TestMediaItems::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestMediaItems::newItemsAndNames()
{
    FlashItem flash;
    QCOMPARE(flash.rect(), QRectF(0, 0, 80, 80));
    QCOMPARE(flash.name, QStringLiteral("Flash"));
    QVERIFY(flash.anchoredToImage);
    // A new Flash item has no background colour at all, which isn't the same as a transparent or
    // white one.
    QVERIFY(!flash.bgColor.isValid());
    QVERIFY(!flash.pixmap.isNull());

    VideoItem video;
    QCOMPARE(video.rect(), QRectF(0, 0, 80, 80));
    QCOMPARE(video.name, QStringLiteral("Video"));
    QVERIFY(video.anchoredToImage && video.autoPlay && video.loop);
    QCOMPARE(video.style, 0);
    QCOMPARE(video.trackColor, QColor(255, 255, 255, 255));
    QCOMPARE(video.slideColor, QColor(186, 186, 186, 120));
    QVERIFY(!video.pixmap.isNull());

    // Each class counts its own names. The counters are set to fixed starts, so the two Flash
    // items get 1 and 2 while the video item gets 5.
    FlashItem::nameCounter = 1;
    VideoItem::nameCounter = 5;
    std::unique_ptr<QGraphicsItem> first(flash.createAt(QPointF(100, 100)));
    std::unique_ptr<QGraphicsItem> second(flash.createAt(QPointF(100, 100)));
    std::unique_ptr<QGraphicsItem> clip(video.createAt(QPointF(50, 60)));
    QCOMPARE(static_cast<FlashItem *>(first.get())->name, QStringLiteral("Flash1"));
    QCOMPARE(static_cast<FlashItem *>(second.get())->name, QStringLiteral("Flash2"));
    auto *made = static_cast<VideoItem *>(clip.get());
    QCOMPARE(made->name, QStringLiteral("Video5"));
    // The point is the centre of an 80 x 80 item: 50 - 40 = 10 and 60 - 40 = 20.
    QCOMPARE(made->pos(), QPointF(10, 20));
    QCOMPARE(made->center, QPointF(50, 60));
}

void TestMediaItems::copiesKeepFieldsNotActions()
{
    FlashItem flash;
    flash.filePath = QStringLiteral("resource/video/intro.swf");
    flash.bgColor = QColor(1, 2, 3, 4);
    flash.anchor = 7;
    flash.anchoredToImage = false;
    // The source needs actions of its own, otherwise the empty model expected in the copy would
    // prove nothing.
    for (int i = 0; i < 3; ++i)
        flash.actionModel.addAction(new LxActMuteSoundBehavior);
    std::unique_ptr<WidgetItem> flashCopy(flash.clone());
    auto *f = static_cast<FlashItem *>(flashCopy.get());
    QCOMPARE(f->filePath, flash.filePath);
    QCOMPARE(f->bgColor, flash.bgColor);
    QCOMPARE(f->anchor, 7);
    QVERIFY(!f->anchoredToImage);
    QCOMPARE(f->actionModel.rowCount(), 0);

    QTemporaryDir folder;
    const QString poster = TestSupport::writePicture(folder.filePath("poster.png"), QSize(4, 4), Qt::green);
    VideoItem video;
    // Loads the green 4 x 4 picture as the source's pixmap, so a copied poster could be told from
    // the placeholder by its size.
    video.setInitEndFilePath(poster);
    video.filePath = QStringLiteral("resource/video/clip.flv");
    video.bgColor = Qt::red;
    video.trackColor = Qt::blue;
    video.slideColor = Qt::yellow;
    video.autoPlay = false;
    video.style = 1;
    video.anchor = 3;
    video.actionModel.addAction(new LxActMuteSoundBehavior);
    std::unique_ptr<WidgetItem> videoCopy(video.clone());
    auto *v = static_cast<VideoItem *>(videoCopy.get());
    QCOMPARE(v->filePath, video.filePath);
    // The poster's path is copied but its picture isn't loaded: the clone's pixmap keeps the
    // placeholder's 65 x 83.
    QCOMPARE(v->initEndFilePath, poster);
    QCOMPARE(v->trackColor, video.trackColor);
    QCOMPARE(v->slideColor, video.slideColor);
    QCOMPARE(v->bgColor, video.bgColor);
    QVERIFY(!v->autoPlay && v->loop);
    QCOMPARE(v->style, 1);
    QCOMPARE(v->anchor, 3);
    QCOMPARE(v->actionModel.rowCount(), 0);
    // The copy shows the placeholder, not the poster.
    QCOMPARE(v->pixmap.size(), QSize(65, 83));
}

void TestMediaItems::standardBarRectangles_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QRect>("picture");
    QTest::addColumn<QRect>("track");
    QTest::addColumn<QRect>("progress");
    QTest::addColumn<QRect>("knob");

    // The bar takes the bottom 20 pixels, so the picture gets 80 - 20 = 60. The progress bar
    // covers the left half, 10 high and 5 below the bar's top; the knob, 8 x 16, starts where it
    // ends, 2 below the top. At 100 x 50 the same rule puts the bar at y 30 and the knob at x 50.
    QTest::newRow("80 x 80") << QSizeF(80, 80) << QRect(0, 0, 80, 60) << QRect(0, 60, 80, 20)
                             << QRect(0, 65, 40, 10) << QRect(40, 62, 8, 16);
    QTest::newRow("100 x 50") << QSizeF(100, 50) << QRect(0, 0, 100, 30) << QRect(0, 30, 100, 20)
                              << QRect(0, 35, 50, 10) << QRect(50, 32, 8, 16);
}

void TestMediaItems::standardBarRectangles()
{
    QFETCH(QSizeF, size);
    QFETCH(QRect, picture);
    QFETCH(QRect, track);
    QFETCH(QRect, progress);
    QFETCH(QRect, knob);

    VideoItem video;
    // The style stays at its default of 0, the one that draws the bar.
    video.setRect(QRectF(QPointF(), size));
    video.pixmap = solidPixmap();
    video.trackColor = trackColour;
    video.slideColor = slideColour;
    const QImage image = drawn(video);

    auto colourAt = [&](QPoint p) { return image.pixelColor(p); };
    QCOMPARE(colourAt(picture.topLeft()), pictureColour);
    // QRect's bottomRight() is the last pixel inside, (79, 59) for the first row, so both corners
    // together pin the rectangle's extent.
    QCOMPARE(colourAt(picture.bottomRight()), pictureColour);
    QCOMPARE(colourAt(progress.topLeft()), slideColour);
    QCOMPARE(colourAt(progress.bottomRight()), slideColour);
    QCOMPARE(colourAt(knob.topLeft()), slideColour);
    QCOMPARE(colourAt(knob.bottomRight()), slideColour);
    // The track shows above the progress bar and right of the knob, and its
    // corners are rounded.
    QCOMPARE(colourAt(QPoint(track.center().x() / 2, track.top() + 2)), trackColour);
    QCOMPARE(colourAt(QPoint(track.right() - 8, track.center().y())), trackColour);
    // One pixel past the knob, x 48 in the first row, has to be track again; this fixes the knob's
    // width.
    QCOMPARE(colourAt(QPoint(knob.right() + 1, knob.center().y())), trackColour);
    // Only the inequality is checked, as the exact colour on a rounded corner isn't part of the
    // rule.
    QVERIFY(colourAt(track.topLeft()) != trackColour);
    QVERIFY(colourAt(track.bottomRight()) != trackColour);
}

void TestMediaItems::pictureStretchesOverTheItem()
{
    VideoItem video;
    video.setRect(0, 0, 100, 50);
    video.style = VideoItem::NoBarStyle;
    video.pixmap = solidPixmap();
    const QImage noBar = drawn(video);
    // With a bar, (50, 45) would fall on the knob, which spans x 50 to 57 and y 32 to 47 at this
    // size.
    for (QPoint p : {QPoint(0, 0), QPoint(99, 49), QPoint(50, 45)})
        QCOMPARE(noBar.pixelColor(p), pictureColour);

    FlashItem flash;
    flash.setRect(0, 0, 200, 100);
    flash.pixmap = solidPixmap();
    const QImage stretched = drawn(flash);
    // Scaled with its proportions kept, 13 x 7 would be only about 186 wide at a height of 100 and
    // miss the right-hand corners.
    for (QPoint p : {QPoint(0, 0), QPoint(199, 99), QPoint(199, 0), QPoint(0, 99)})
        QCOMPARE(stretched.pixelColor(p), pictureColour);
}

void TestMediaItems::posterKeepsPlaceholderUnlessReadable()
{
    QTemporaryDir folder;
    QFile broken(folder.filePath("broken.png"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();

    VideoItem video;
    const QImage placeholder = video.pixmap.toImage();
    video.setInitEndFilePath(QString());
    QVERIFY(video.initEndFilePath.isEmpty());
    QCOMPARE(video.pixmap.toImage(), placeholder);
    // The first file exists but holds no picture, the second doesn't exist. Both paths are stored
    // as given while the placeholder stays.
    for (const QString &path : {broken.fileName(), folder.filePath("missing.png")}) {
        video.setInitEndFilePath(path);
        QCOMPARE(video.initEndFilePath, path);
        QCOMPARE(video.pixmap.toImage(), placeholder);
        // Still drawn: the bar shows under the placeholder.
        video.trackColor = trackColour;
        // Row 61 lies just inside the bar, above the knob at 62 and the progress bar at 65, and x
        // 40 is far from the rounded corners.
        QCOMPARE(drawn(video).pixelColor(40, 61), trackColour);
    }

    TestSupport::writePicture(folder.filePath("image/poster.png"), QSize(4, 4), Qt::green);
    // The second argument is the folder a relative path is read from. The item still stores the
    // relative path, not the joined one.
    video.setInitEndFilePath(QStringLiteral("image/poster.png"), folder.path());
    QCOMPARE(video.initEndFilePath, QStringLiteral("image/poster.png"));
    QCOMPARE(video.pixmap.size(), QSize(4, 4));
}

QTEST_MAIN(TestMediaItems)
#include "tst_mediaitems.moc"
