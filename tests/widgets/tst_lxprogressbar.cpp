/*
 * Checks the progress bar without a viewer or a loading project: each test builds its own bar, and
 * two of them paint it into an image and read single pixels. The preview is expected to be half
 * loaded, with the text in a band above the bar. The last test sets clone, which keeps the changed
 * settings, against createAt, which starts from the defaults but takes over the size.
 */
#include "testsupport.h"
#include "widgets/lxprogressbar.h"

#include <QtTest>

namespace {

// Equal up to the rounding of a translucent colour.
bool sameColour(QColor a, QColor b)
{
    // The colour channels may differ by 2, but alpha must match exactly.
    return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2
        && a.alpha() == b.alpha();
}

} // namespace

class TestLxProgressBar : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void previewIsHalfLoaded();
    void textBandAboveBar();
    void copiesKeepLookNotPlace();
};

void TestLxProgressBar::defaults()
{
    LxProgressBar bar;
    QCOMPARE(bar.type(), 65553);
    QCOMPARE(bar.rect(), QRectF(0, 0, 400, 10));
    QCOMPARE(bar.name, QStringLiteral("ProgressBar"));
    QCOMPARE(bar.anchor, 0);
    QCOMPARE(bar.showText, 0);
    QCOMPARE(bar.backgroundColor, QColor(255, 228, 251, 245));
    QCOMPARE(bar.barColor, QColor(255, 76, 169, 210));
    QCOMPARE(bar.textColor, QColor(1, 1, 1, 255));
    QCOMPARE(bar.cursor().shape(), Qt::PointingHandCursor);
}

void TestLxProgressBar::previewIsHalfLoaded()
{
    LxProgressBar bar;
    const QImage image = TestSupport::paintedContent(bar);
    QVERIFY(sameColour(image.pixelColor(100, 5), bar.barColor));
    // The bar is 400 wide, so the colours meet at x = 200. Sampling at 198 and 202 pins the
    // boundary while leaving room for a blended pixel on it.
    QVERIFY(sameColour(image.pixelColor(198, 5), bar.barColor));
    QVERIFY(sameColour(image.pixelColor(202, 5), bar.backgroundColor));
    QVERIFY(sameColour(image.pixelColor(300, 5), bar.backgroundColor));
}

void TestLxProgressBar::textBandAboveBar()
{
    LxProgressBar bar;
    bar.setRect(0, 0, 200, 40);
    bar.showText = 2;
    bar.textColor = QColor(0, 0, 255);
    const QImage image = TestSupport::paintedContent(bar);

    // Half of 200 is 100, so 50 is loaded and 150 is not. Row 30 lies below the text band, row 10
    // inside it.
    QVERIFY(sameColour(image.pixelColor(50, 30), bar.barColor));
    QVERIFY(sameColour(image.pixelColor(150, 30), bar.backgroundColor));
    // The bar starts below the band; the band shows only the text.
    QCOMPARE(image.pixelColor(150, 10).alpha(), 0);
    bool textDrawn = false;
    for (int y = 0; y < LxProgressBar::textBandHeight && !textDrawn; ++y) {
        // Looks for one clearly blue, mostly opaque pixel near the left end, so the test does not
        // depend on the font's exact shapes.
        for (int x = 0; x < 60 && !textDrawn; ++x)
            textDrawn = image.pixelColor(x, y).blue() > 128 && image.pixelColor(x, y).alpha() > 128;
    }
    QVERIFY(textDrawn);
}

void TestLxProgressBar::copiesKeepLookNotPlace()
{
    LxProgressBar bar;
    bar.setRect(0, 0, 300, 12);
    bar.setPos(40, 50);
    bar.name = QStringLiteral("Renamed");
    bar.anchor = 7;
    bar.showText = 2;
    bar.barColor = QColor(1, 2, 3);

    std::unique_ptr<WidgetItem> clone(bar.clone());
    auto *copy = dynamic_cast<LxProgressBar *>(clone.get());
    QVERIFY(copy);
    QCOMPARE(copy->rect(), bar.rect());
    QCOMPARE(copy->name, QStringLiteral("Renamed"));
    QCOMPARE(copy->anchor, 7);
    QCOMPARE(copy->showText, 2);
    QCOMPARE(copy->barColor, QColor(1, 2, 3));
    // A clone starts at the origin, not at the source's (40, 50).
    QCOMPARE(copy->pos(), QPointF());

    std::unique_ptr<QGraphicsItem> made(bar.createAt(QPointF(200, 100)));
    auto *placed = dynamic_cast<LxProgressBar *>(made.get());
    QVERIFY(placed);
    QCOMPARE(placed->name, QStringLiteral("ProgressBar"));
    QCOMPARE(placed->center, QPointF(200, 100));
    // The new bar is centred on the point with the source's size of 300 by 12: 200 - 150 = 50 and
    // 100 - 6 = 94. The name, by contrast, is the default one.
    QCOMPARE(placed->pos(), QPointF(50, 94));
}

QTEST_MAIN(TestLxProgressBar)
#include "tst_lxprogressbar.moc"
