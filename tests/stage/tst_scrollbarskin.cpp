/*
 * Checks how a widget item colours, sizes and paints its scroll bars. Setting a colour on an item
 * builds a set of pictures by tinting resource images, and the tests look at that at three levels:
 * the pixel blend itself, the finished button, thumb and track pictures, and the bars as they land
 * in a painted image. Painting goes through a small subclass whose flags choose the bars, drawn
 * into a transparent image so that alpha shows where something was painted. The last test follows
 * the pictures through cloning, release and recolouring. Each test makes its own items, so none
 * depends on another.
 */
#include "items/widgetitem.h"
#include "fakewidgetitem.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

#include <memory>

namespace {

// A widget kind that paints the bars it is told to.
class SkinnedItem : public FakeWidgetItem
{
public:
    bool horizontal = false;
    bool vertical = false;

    // Each bar is told whether the other one was asked for, because the two share a corner and
    // each must leave room there.
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        if (horizontal)
            paintHScrollBar(painter, vertical);
        if (vertical)
            paintVScrollBar(painter, horizontal);
    }
};

// The item painted as the stage paints it, unselected; content pixels sit at
// half the margin from the image's corner.
QImage rendered(WidgetItem &item)
{
    QImage image(item.boundingRect().size().toSize(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. The tests read alpha 0 as "nothing painted", so the
    // image has to be cleared first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    item.paint(&painter, &option, nullptr);
    return image;
}

QImage onePixel(QRgb pixel)
{
    // ARGB32 stores colour unmultiplied by alpha, so a pixel such as white at alpha 10 keeps its
    // full 255 channels.
    QImage image(1, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, pixel);
    return image;
}

using ButtonPicture = QImage (WidgetItem::*)() const;

} // namespace

// Lets the member pointer travel as a test data column. The macro specialises a Qt template, so it
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(ButtonPicture)

class TestScrollBarSkin : public QObject
{
    Q_OBJECT

private slots:
    void tintBlendsBaseTowardsShade_data();
    void tintBlendsBaseTowardsShade();
    void tintKeepsTheMaskSize();
    void barsNeedRoom_data();
    void barsNeedRoom();
    void trackTilesFromTheBarsCorner();
    void buttonPictures_data();
    void buttonPictures();
    void copiesAndReleasesKeepSkinsApart();
};

void TestScrollBarSkin::tintBlendsBaseTowardsShade_data()
{
    QTest::addColumn<QColor>("tint");
    QTest::addColumn<uint>("mask");
    QTest::addColumn<uint>("base");
    QTest::addColumn<uint>("expected");

    // The rows fit a blend where the shade is tint times mask, and each channel moves from the
    // base towards 255 by that share. For base (40, 90, 200) under a white mask and red tint, red
    // becomes 40 + 215 * 255 / 255 = 255, while green and blue have shade 0 and stay 90 and 200.
    // Alpha is not blended: the result is opaque unless the mask or the base pixel is fully
    // transparent.
    const QColor red(255, 0, 0);
    QTest::newRow("black mask keeps the base") << red << uint(qRgb(0, 0, 0)) << uint(qRgb(40, 90, 200))
                                               << uint(qRgb(40, 90, 200));
    QTest::newRow("white mask takes the red") << red << uint(qRgb(255, 255, 255)) << uint(qRgb(40, 90, 200))
                                              << uint(qRgb(255, 90, 200));
    QTest::newRow("black base takes the whole shade") << QColor(0, 0, 200) << uint(qRgb(255, 255, 255))
                                                      << uint(qRgb(0, 0, 0)) << uint(qRgb(0, 0, 200));
    QTest::newRow("white base stays white") << red << uint(qRgb(255, 255, 255)) << uint(qRgb(255, 255, 255))
                                            << uint(qRgb(255, 255, 255));
    QTest::newRow("faint alphas make an opaque pixel") << red << uint(qRgba(255, 255, 255, 10))
                                                       << uint(qRgba(0, 0, 0, 200)) << uint(qRgb(255, 0, 0));
    QTest::newRow("transparent mask pixel") << red << uint(qRgba(255, 255, 255, 0)) << uint(qRgb(0, 0, 0))
                                            << uint(qRgba(0, 0, 0, 0));
    QTest::newRow("transparent base pixel") << red << uint(qRgb(255, 255, 255)) << uint(qRgba(0, 0, 0, 0))
                                            << uint(qRgba(0, 0, 0, 0));
}

void TestScrollBarSkin::tintBlendsBaseTowardsShade()
{
    QFETCH(QColor, tint);
    QFETCH(uint, mask);
    QFETCH(uint, base);
    QFETCH(uint, expected);

    const QImage tinted = WidgetItem::tintImage(tint, onePixel(mask), onePixel(base));
    QCOMPARE(tinted.format(), QImage::Format_ARGB32);
    const QRgb pixel = tinted.pixel(0, 0);
    // QColor built from a QRgb ignores alpha, so alpha is compared on its own. For a fully
    // transparent result the colour channels are left open.
    QCOMPARE(qAlpha(pixel), qAlpha(expected));
    if (qAlpha(expected) != 0)
        QCOMPARE(QColor(pixel), QColor(expected));
}

void TestScrollBarSkin::tintKeepsTheMaskSize()
{
    // No mask means no size to produce, so the result is a null image.
    QVERIFY(WidgetItem::tintImage(Qt::red, QImage(), onePixel(qRgb(0, 0, 0))).isNull());

    // The mask decides the size; where the base picture ends, nothing shows.
    QImage mask(2, 1, QImage::Format_RGB32);
    mask.fill(Qt::white);
    const QImage tinted = WidgetItem::tintImage(Qt::red, mask, onePixel(qRgb(0, 0, 0)));
    QCOMPARE(tinted.size(), QSize(2, 1));
    QCOMPARE(tinted.pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(qAlpha(tinted.pixel(1, 0)), 0);
    // A null base acts like one that ends before the first pixel: the mask still sets the size,
    // and the pixel is transparent.
    QVERIFY(WidgetItem::tintImage(Qt::red, mask, QImage()).pixel(0, 0) == qRgba(0, 0, 0, 0));
}

void TestScrollBarSkin::barsNeedRoom_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("horizontalShown");
    QTest::addColumn<bool>("verticalShown");

    // A bar needs more than 62 pixels of length, which is two buttons of 18 and a thumb of 26, and
    // more than 17 across. With both bars asked for, the other's 17 pixels come off the length: 79
    // - 17 = 62 is too short, 80 - 17 = 63 is enough. The bar that does not fit is dropped alone;
    // its partner still shows.
    QTest::newRow("62 wide") << 62 << 100 << true << false << false << false;
    QTest::newRow("63 wide") << 63 << 100 << true << false << true << false;
    QTest::newRow("79 wide with both") << 79 << 100 << true << true << false << true;
    QTest::newRow("80 wide with both") << 80 << 100 << true << true << true << true;
    QTest::newRow("17 high") << 100 << 17 << true << false << false << false;
    QTest::newRow("18 high") << 100 << 18 << true << false << true << false;
    QTest::newRow("62 high") << 100 << 62 << false << true << false << false;
    QTest::newRow("63 high") << 100 << 63 << false << true << false << true;
    QTest::newRow("79 high with both") << 100 << 79 << true << true << true << false;
    QTest::newRow("80 high with both") << 100 << 80 << true << true << true << true;
    QTest::newRow("17 wide") << 17 << 100 << false << true << false << false;
}

void TestScrollBarSkin::barsNeedRoom()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);
    QFETCH(bool, horizontalShown);
    QFETCH(bool, verticalShown);

    SkinnedItem item;
    item.setRect(0, 0, width, height);
    item.horizontal = horizontal;
    item.vertical = vertical;
    // The pictures are null until a colour is set, so this has to come before painting.
    item.setScrollBarColor(QColor(213, 223, 233));
    const QImage image = rendered(item);
    // The image covers the bounding rectangle, so item coordinates are shifted by half the margin.
    // In the probes below, 9 pixels in from the far edge is the middle line of a 17-pixel bar.
    const int offset = int(item.margin / 2);

    // Inside the left and the up button, where no other bar reaches.
    if (horizontal)
        QCOMPARE(qAlpha(image.pixel(offset + 5, offset + height - 9)) != 0, horizontalShown);
    if (vertical)
        QCOMPARE(qAlpha(image.pixel(offset + width - 9, offset + 5)) != 0, verticalShown);
}

void TestScrollBarSkin::trackTilesFromTheBarsCorner()
{
    // A height that is no multiple of the track's 17 pixels.
    SkinnedItem item;
    item.setRect(0, 0, 200, 100);
    item.horizontal = true;
    item.setScrollBarColor(QColor(200, 40, 40));
    const QImage image = rendered(item);
    const QImage track = item.scrollBarTrackImage(Qt::Horizontal);
    QCOMPARE(track.size(), QSize(1, 17));

    const int offset = int(item.margin / 2);
    // The bar starts at row 100 - 17 = 83. Tiles laid from the item's own corner would show track
    // row 83 % 17 = 15 there, so comparing from row 0 tells the two origins apart. Column 40 is
    // clear of the 18-pixel left button.
    for (int row = 0; row < track.height(); ++row)
        QCOMPARE(image.pixel(offset + 40, offset + 100 - 17 + row), track.pixel(0, row));
}

void TestScrollBarSkin::buttonPictures_data()
{
    QTest::addColumn<ButtonPicture>("picture");
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<int>("arrow");

    const Qt::Orientation h = Qt::Horizontal;
    const Qt::Orientation v = Qt::Vertical;
    // The last column indexes the arrow list in the test body: 0 for left or up, 1 for right or
    // down.
    QTest::newRow("left") << &WidgetItem::leftButtonImage << h << false << 0;
    QTest::newRow("left pressed") << &WidgetItem::leftButtonPressedImage << h << true << 0;
    QTest::newRow("right") << &WidgetItem::rightButtonImage << h << false << 1;
    QTest::newRow("right pressed") << &WidgetItem::rightButtonPressedImage << h << true << 1;
    QTest::newRow("up") << &WidgetItem::upButtonImage << v << false << 0;
    QTest::newRow("up pressed") << &WidgetItem::upButtonPressedImage << v << true << 0;
    QTest::newRow("down") << &WidgetItem::downButtonImage << v << false << 1;
    QTest::newRow("down pressed") << &WidgetItem::downButtonPressedImage << v << true << 1;
}

void TestScrollBarSkin::buttonPictures()
{
    QFETCH(ButtonPicture, picture);
    QFETCH(Qt::Orientation, orientation);
    QFETCH(bool, pressed);
    QFETCH(int, arrow);

    FakeWidgetItem item;
    QVERIFY((item.*picture)().isNull());
    QVERIFY(item.scrollBarThumbImage(orientation).isNull());

    const QColor colour(30, 120, 60);
    item.setScrollBarColor(colour);
    QCOMPARE(item.scrollBarColor, colour);
    const bool horizontal = orientation == Qt::Horizontal;
    // Buttons measure 18 along the bar and 17 across it, so the sizes swap with the orientation.
    const QSize buttonSize = horizontal ? QSize(18, 17) : QSize(17, 18);
    QCOMPARE(item.scrollBarThumbImage(orientation).size(), horizontal ? QSize(26, 17) : QSize(17, 26));

    const QImage button = (item.*picture)();
    QCOMPARE(button.size(), buttonSize);
    QCOMPARE(button.format(), QImage::Format_ARGB32);

    // Where the arrow is opaque it covers the background; elsewhere the
    // tinted background shows as it is.
    const QString prefix = horizontal ? QStringLiteral(":/ScrollBar/hsb") : QStringLiteral(":/ScrollBar/vsb");
    const QStringList arrows = horizontal ? QStringList{QStringLiteral("LeftArrow"), QStringLiteral("RightArrow")}
                                          : QStringList{QStringLiteral("UpArrow"), QStringLiteral("DownArrow")};
    const QImage arrowPicture = QImage(prefix + arrows[arrow] + QStringLiteral(".png"))
                                    .convertToFormat(QImage::Format_ARGB32);
    const QString background = pressed ? QStringLiteral("BtnBGPressed") : QStringLiteral("BtnBGNormal");
    // The picture ending in 0 is the mask and the one ending in 1 the base, following the argument
    // order of tintImage.
    const QImage tinted = WidgetItem::tintImage(colour, QImage(prefix + background + QStringLiteral("0.png")),
                                                QImage(prefix + background + QStringLiteral("1.png")));
    // Stops the test before the loop could read arrow pixels outside the picture.
    QCOMPARE(arrowPicture.size(), buttonSize);
    int arrowPixels = 0, backgroundPixels = 0;
    for (int y = 0; y < buttonSize.height(); ++y) {
        for (int x = 0; x < buttonSize.width(); ++x) {
            const QRgb arrowPixel = arrowPicture.pixel(x, y);
            // Partly transparent arrow pixels mix both layers and are skipped; only the two
            // clear-cut cases are compared.
            if (qAlpha(arrowPixel) == 255) {
                QCOMPARE(button.pixel(x, y), arrowPixel);
                ++arrowPixels;
            } else if (qAlpha(arrowPixel) == 0) {
                QCOMPARE(button.pixel(x, y), tinted.pixel(x, y));
                ++backgroundPixels;
            }
        }
    }
    // Without these counts, an arrow picture lacking opaque or fully transparent pixels would
    // leave one branch untested and still pass.
    QVERIFY(arrowPixels > 0);
    QVERIFY(backgroundPixels > 0);
}

void TestScrollBarSkin::copiesAndReleasesKeepSkinsApart()
{
    auto original = std::make_unique<FakeWidgetItem>();
    original->setScrollBarColor(Qt::blue);
    // This QImage shares its data by reference count, so it stays valid for comparison after the
    // item releases its own pictures.
    const QImage before = original->upButtonImage();

    // A copy starts without a skin of its own and gets one only when asked.
    std::unique_ptr<WidgetItem> copy(original->clone());
    QVERIFY(copy->upButtonImage().isNull());
    copy->setScrollBarColor(Qt::red);
    QCOMPARE(original->upButtonImage(), before);
    QVERIFY(copy->upButtonImage() != before);

    original->releaseScrollBarImages();
    // Releasing twice must do no harm, and the item is then destroyed with its pictures already
    // gone.
    original->releaseScrollBarImages();
    QVERIFY(original->upButtonImage().isNull());
    QVERIFY(original->scrollBarTrackImage(Qt::Vertical).isNull());
    original.reset();
    // The copy's pictures must outlive both the release and the destruction of the item it was
    // cloned from.
    QCOMPARE(copy->upButtonImage().size(), QSize(17, 18));

    // A new colour replaces the whole skin.
    copy->setScrollBarColor(Qt::blue);
    // Going from red to blue must equal the original's blue picture exactly, so nothing of the red
    // may remain.
    QCOMPARE(copy->upButtonImage(), before);
}

QTEST_MAIN(TestScrollBarSkin)
#include "tst_scrollbarskin.moc"
