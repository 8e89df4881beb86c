/*
 * Qt Test cases for the image, text area and combo box items, checked mostly without a scene: each
 * case builds an item on the stack, sets its fields, and looks at its geometry or at pixels of
 * what it paints. Painted items go through TestSupport::paintedContent, whose pixels match the
 * item's own coordinates, so expected colours are read at fixed points. The cases share nothing
 * but a temporary folder for picture files.
 */
#include "widgets/comboxitem.h"
#include "widgets/imageitem.h"
#include "widgets/textareaitem.h"
#include "testsupport.h"

#include <QFontMetrics>
#include <QGraphicsItem>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

class TestSkinItems : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void imageModes();
    void imageWithoutPictureKeepsItsSize_data();
    void imageWithoutPictureKeepsItsSize();
    void textMeasuresItsWidestLine();
    void scrollBarsFromTheMeasuredText_data();
    void scrollBarsFromTheMeasuredText();
    void opacityPercentages_data();
    void opacityPercentages();
    void newTextAreaIsReadable();
    void comboShowsNameUntilItHasEntries();
    void comboImages();

private:
    // Shared by the cases and removed at the end of the run. The file names differ between cases,
    // so none reads another's picture.
    QTemporaryDir m_dir;
};

void TestSkinItems::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestSkinItems::imageModes()
{
    const QString path = TestSupport::writePicture(m_dir.filePath(QStringLiteral("wide.png")), QSize(300, 200),
                                                   Qt::red);
    ImageItem image;
    image.setPos(40, 30);
    image.setFilePath(path);
    QVERIFY(image.hasPicture());
    QCOMPARE(image.rect().size(), QSizeF(160, 120));   // loading keeps the size

    // Stretched over the item.
    QImage shown = TestSupport::paintedContent(image);
    // Opposite corners of the 160 x 120 item are both red, so the 300 x 200 picture covers all of
    // it rather than a part.
    QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(shown.pixelColor(159, 119), QColor(Qt::red));

    // Actual size: the item takes the picture's size from its top-left
    // corner and cannot be resized.
    image.setDisplayMode(ImageItem::ActualSize);
    QCOMPARE(image.rect(), QRectF(0, 0, 300, 200));
    QCOMPARE(image.pos(), QPointF(40, 30));
    QVERIFY(!image.resizable);
    // Another picture keeps that size and is drawn centred.
    const QString small = TestSupport::writePicture(m_dir.filePath(QStringLiteral("small.png")), QSize(20, 10),
                                                    Qt::blue);
    image.setFilePath(small);
    QCOMPARE(image.rect().size(), QSizeF(300, 200));
    shown = TestSupport::paintedContent(image);
    // The 20 x 10 picture in the middle of 300 x 200 covers x 140 to 160 and y 95 to 105. The
    // centre is therefore blue, while (10, 10) stays transparent.
    QCOMPARE(shown.pixelColor(150, 100), QColor(Qt::blue));
    QCOMPARE(shown.pixelColor(10, 10).alpha(), 0);

    // A copy keeps mode, picture and size.
    std::unique_ptr<WidgetItem> copy(image.clone());
    auto *copied = static_cast<ImageItem *>(copy.get());
    QCOMPARE(copied->displayMode, int(ImageItem::ActualSize));
    QVERIFY(!copied->resizable);
    QCOMPARE(copied->picture.size(), QSize(20, 10));
    QCOMPARE(copied->rect().size(), QSizeF(300, 200));

    image.setDisplayMode(ImageItem::Stretched);
    QVERIFY(image.resizable);
}

void TestSkinItems::imageWithoutPictureKeepsItsSize_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("no path") << QString();
    QTest::newRow("missing file") << QStringLiteral("gone.png");
    QTest::newRow("not a picture") << QStringLiteral("notes.png");
}

void TestSkinItems::imageWithoutPictureKeepsItsSize()
{
    QFETCH(QString, file);
    // Written for every row, though one row alone reads it: a file with a picture's name whose
    // content cannot be decoded.
    QFile notes(m_dir.filePath(QStringLiteral("notes.png")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("plain text");
    notes.close();

    ImageItem image;
    // An empty name is passed on as an empty path, because joining it to the folder would name the
    // folder itself.
    image.setFilePath(file.isEmpty() ? QString() : m_dir.filePath(file));
    // Actual size normally takes the picture's size. Without a picture there is none to take, and
    // the item must not collapse from its default 160 x 120.
    image.setDisplayMode(ImageItem::ActualSize);
    QVERIFY(!image.hasPicture());
    QCOMPARE(image.rect().size(), QSizeF(160, 120));
    // The placeholder text is drawn, black, somewhere on the middle line.
    const QImage shown = TestSupport::paintedContent(image);
    // Fonts differ between machines, so no exact pixel is expected: anything not transparent
    // between y 40 and 59 counts.
    bool inked = false;
    for (int x = 0; x < shown.width() && !inked; ++x) {
        for (int y = 40; y < 60 && !inked; ++y)
            inked = shown.pixelColor(x, y).alpha() > 0;
    }
    QVERIFY(inked);
}

void TestSkinItems::textMeasuresItsWidestLine()
{
    TextAreaItem area;
    area.font = QFont(QStringLiteral("Arial"), 20);
    const QFontMetrics metrics(area.font);
    // The first line is wider in pixels, the second has more characters.
    area.text = QStringLiteral("WW\niiii");
    // Checks the premise with the font really in use, since a substitute with equal widths would
    // make the case prove nothing.
    QVERIFY(metrics.horizontalAdvance(QStringLiteral("WW")) > metrics.horizontalAdvance(QStringLiteral("iiii")));
    const QSize size(metrics.horizontalAdvance(QStringLiteral("WW")), 2 * metrics.lineSpacing());
    QCOMPARE(area.textSize(), size);
    const QImage picture = area.textImage();
    QCOMPARE(picture.size(), size);
    QCOMPARE(picture.format(), QImage::Format_ARGB32);
    QCOMPARE(picture.pixelColor(size.width() - 1, size.height() - 1).alpha(), 0);   // no background

    area.text.clear();
    // With no text there is no picture at all, yet the measured size keeps the height of a line.
    QVERIFY(area.textImage().isNull());
    QCOMPARE(area.textSize().height(), metrics.lineSpacing());   // one empty line
}

// The box must be larger than the text by at least a pixel to do without a bar: equal width
// already brings the horizontal one, equal height the vertical one. Each direction is judged on
// its own.
void TestSkinItems::scrollBarsFromTheMeasuredText_data()
{
    QTest::addColumn<int>("widthOffset");   // box width minus text width
    QTest::addColumn<int>("heightOffset");
    QTest::addColumn<int>("bars");

    QTest::newRow("fits") << 1 << 1 << 0;
    QTest::newRow("exactly as wide") << 0 << 1 << int(Qt::Horizontal);
    QTest::newRow("exactly as high") << 1 << 0 << int(Qt::Vertical);
    QTest::newRow("both") << -5 << -5 << int(Qt::Horizontal | Qt::Vertical);
}

void TestSkinItems::scrollBarsFromTheMeasuredText()
{
    QFETCH(int, widthOffset);
    QFETCH(int, heightOffset);
    QFETCH(int, bars);
    TextAreaItem area;
    area.text = QStringLiteral("a first line\nthe second, longer line\nthird");
    // Measured with the item's own font, so the offsets hit the exact limit whatever font the
    // machine supplies.
    const QSize needed = area.textSize();
    area.setRect(0, 0, needed.width() + widthOffset, needed.height() + heightOffset);
    QCOMPARE(int(area.scrollBarsNeeded()), bars);
}

// Percentages are first clamped to 0 to 100, then scaled to 255 and cut off: 50 gives 127.5, kept
// as 127.
void TestSkinItems::opacityPercentages_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("kept");
    QTest::addColumn<int>("alpha");
    QTest::newRow("half") << 50 << 50 << 127;
    QTest::newRow("full") << 100 << 100 << 255;
    QTest::newRow("none") << 0 << 0 << 0;
    QTest::newRow("above 100") << 150 << 100 << 255;
    QTest::newRow("below 0") << -5 << 0 << 0;
}

void TestSkinItems::opacityPercentages()
{
    QFETCH(int, percent);
    QFETCH(int, kept);
    QFETCH(int, alpha);
    TextAreaItem area;
    area.setBgAlpha(percent);
    area.setBdAlpha(percent);
    area.setScrollBarAlpha(percent);
    QCOMPARE(area.bgAlpha, kept);
    // Only the alpha follows the percentage; the red, green and blue of the background must
    // survive even an opacity of 0.
    QCOMPARE(area.bgColor, QColor(213, 223, 233, alpha));
    QCOMPARE(area.bdAlpha, kept);
    QCOMPARE(area.bdColor.alpha(), alpha);
    QCOMPARE(area.scrollBarAlpha, kept);
    QCOMPARE(area.scrollBarColor.alpha(), alpha);
}

// A text area as the tool places it shows its text readably: the ink
// against the ground it is painted on, at least 4.5:1.
void TestSkinItems::newTextAreaIsReadable()
{
    // Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted, with
    // green counting most.
    const auto luminance = [](const QColor &colour) {
        const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
    };
    TextAreaItem prototype;
    // createAt returns a new item made from the prototype, so the colours checked are those an
    // author gets. The pointer owns it.
    std::unique_ptr<QGraphicsItem> placed(prototype.createAt(QPointF(100, 200)));
    auto *area = static_cast<TextAreaItem *>(placed.get());
    area->text = QStringLiteral("WELCOME\nWELCOME");
    const QImage shown = TestSupport::paintedContent(*area);
    // The ground is what most of the box shows; the ink the pixel that
    // stands out most from it.
    const QColor ground = shown.pixelColor(shown.width() / 2, shown.height() - 20);
    // 1:1 is the contrast of two equal colours, the lowest possible, so a box whose text is
    // invisible fails the check.
    double most = 1.0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 120; ++x) {
            const double a = luminance(shown.pixelColor(x, y));
            const double b = luminance(ground);
            // The lighter colour goes on top whichever it is, so light ink on dark and dark ink on
            // light are judged alike.
            most = std::max(most, (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
        }
    }
    QVERIFY2(most >= 4.5, qPrintable(QStringLiteral("%1:1 on %2").arg(most).arg(ground.name())));
}

void TestSkinItems::comboShowsNameUntilItHasEntries()
{
    ComboxItem box;
    box.name = QStringLiteral("Rooms");
    QCOMPARE(box.shownText(), QStringLiteral("Rooms"));
    box.entries = QStringList{QStringLiteral("Hall"), QStringLiteral("Garden")};
    QCOMPARE(box.shownText(), QStringLiteral("Hall"));

    // A box 30 wide: a body of 10 and the button of 20 with its arrow.
    box.entries = QStringList{QString()};
    box.setRect(0, 0, 30, 20);
    const QImage shown = TestSupport::paintedContent(box);
    // The button takes the right 20 of the 30 pixels, from x 10 on, which puts the arrow's middle
    // at x 20.
    QCOMPARE(shown.pixelColor(25, 2), QColor(80, 80, 80));
    QCOMPARE(shown.pixelColor(20, 8), QColor(200, 200, 200));   // the arrow's middle
}

void TestSkinItems::comboImages()
{
    ComboxItem box;
    box.setRect(0, 0, 150, 20);
    const QStringList names{QStringLiteral("Hall"), QStringLiteral("Garden"), QStringLiteral("Tower")};
    // The colour for the entry under the pointer, found again in the list picture for that state
    // below.
    QCOMPARE(box.hoverColor(), QColor(147, 147, 147));

    // The names come in as an argument, so the box needs no entries of its own. Three rows of 20
    // make the height of 60.
    const QImage normal = box.normalListImage(names);
    QCOMPARE(normal.size(), QSize(150, 60));
    // The bottom right corner lies in the last row, far from the start of its text, so it shows
    // the plain row colour.
    QCOMPARE(normal.pixelColor(149, 59), QColor(110, 110, 110));
    QCOMPARE(box.pressListImage(names).pixelColor(149, 59), QColor(200, 200, 200));
    QCOMPARE(box.overListImage(names).pixelColor(149, 59), QColor(147, 147, 147));
    // An empty list must give a picture without height, not one blank row.
    QCOMPARE(box.normalListImage({}).height(), 0);

    const QImage button = box.dropButtonImage();
    QCOMPARE(button.size(), QSize(20, 20));
    // A corner shows the button's ground and (10, 8) the arrow, so the two colours cannot be
    // swapped unnoticed.
    QCOMPARE(button.pixelColor(1, 1), QColor(80, 80, 80));
    QCOMPARE(button.pixelColor(10, 8), QColor(200, 200, 200));
    QCOMPARE(button.pixelColor(10, 17), QColor(80, 80, 80));   // below the point at y 15
}

QTEST_MAIN(TestSkinItems)
#include "tst_skinitems.moc"
