// Pictures scaled and converted as Qt scales and converts them, on the
// calling thread: Qt does a large one on the threads of its pool, where the
// windows' painting waits its turn behind it.
#include "document/picturememory.h"
#include "heldqtpool.h"

#include <QColorSpace>
#include <QtTest>

namespace {

// Every pixel its own colour, half transparent where the format keeps it,
// with what a picture file brings besides its pixels.
QImage patterned(QImage::Format format)
{
    QImage image(1201, 601, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgba((x * 7 + y) % 256, (y * 5) % 256, (x * y) % 256, 100 + x % 156);
    }
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(3780);
    image.setText(QStringLiteral("Description"), QStringLiteral("the hall"));
    image.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    return image.convertToFormat(format);
}

bool sameDetails(const QImage &a, const QImage &b)
{
    return a.format() == b.format() && a.size() == b.size() && a.dotsPerMeterX() == b.dotsPerMeterX()
           && a.dotsPerMeterY() == b.dotsPerMeterY() && a.colorSpace() == b.colorSpace()
           && a.textKeys() == b.textKeys() && a.text() == b.text();
}

} // namespace

class TestPictureMemory : public QObject
{
    Q_OBJECT

private slots:
    void scalesAndConvertsWithoutQtsPool_data();
    void scalesAndConvertsWithoutQtsPool();
};

void TestPictureMemory::scalesAndConvertsWithoutQtsPool_data()
{
    QTest::addColumn<int>("format");
    // What the readers give for JPEG, PNG and TIFF files.
    QTest::newRow("32-bit RGB") << int(QImage::Format_RGB32);
    QTest::newRow("ARGB") << int(QImage::Format_ARGB32);
    QTest::newRow("premultiplied ARGB") << int(QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("grey") << int(QImage::Format_Grayscale8);
    QTest::newRow("16-bit grey") << int(QImage::Format_Grayscale16);
    QTest::newRow("palette") << int(QImage::Format_Indexed8);
    QTest::newRow("24-bit RGB") << int(QImage::Format_RGB888);
    QTest::newRow("16 bits a channel") << int(QImage::Format_RGBA64);
}

// While every thread of Qt's pool is taken (by the publishers' own work, or
// the windows' painting), the pictures come out all the same, as Qt's own
// scaling and conversions make them.
void TestPictureMemory::scalesAndConvertsWithoutQtsPool()
{
    QFETCH(int, format);
    const QImage picture = patterned(QImage::Format(format));
    const QList<QSize> sizes{{834, 417}, {768, 128}, {1700, 850}, {1201, 600}};
    QList<QImage> scaled;
    for (const QSize &size : sizes)
        scaled << picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QList<QImage::Format> targets{QImage::Format_RGB32, QImage::Format_RGB888,
                                        QImage::Format_ARGB32_Premultiplied};
    QList<QImage> converted;
    for (const QImage::Format target : targets)
        converted << picture.convertToFormat(target);

    HeldQtPool pool;
    QVERIFY(pool.holds());
    for (int i = 0; i < sizes.size(); ++i) {
        const QImage made = PictureMemory::scaled(picture, sizes.at(i));
        QVERIFY2(made == scaled.at(i) && sameDetails(made, scaled.at(i)),
                 qPrintable(QStringLiteral("scaled to %1 x %2").arg(sizes.at(i).width()).arg(sizes.at(i).height())));
    }
    for (int i = 0; i < targets.size(); ++i) {
        const QImage made = PictureMemory::converted(picture, targets.at(i), false, nullptr);
        QVERIFY2(made == converted.at(i) && sameDetails(made, converted.at(i)),
                 qPrintable(QStringLiteral("converted to format %1").arg(int(targets.at(i)))));
    }
    pool.letGo();
    QVERIFY(!pool.letGoLate());
}

QTEST_MAIN(TestPictureMemory)
#include "tst_picturememory.moc"
