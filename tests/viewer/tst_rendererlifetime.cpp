// A renderer and the panorama record it draws may be destroyed in either
// order: the author can delete a panorama while a viewer still holds it. A
// renderer draws the record's picture however its rows lie.
#include "panofixtures.h"

#include "document/lxpanoinfo.h"
#include "document/picturememory.h"
#include "viewer/lxcubeplayer.h"
#include "viewer/lxcylinderplayer.h"
#include "viewer/lxflatplayer.h"
#include "viewer/lxsphereplayer.h"

#include <QtTest>

#include <functional>
#include <memory>

using namespace PanoFixtures;

namespace {

using RendererMaker = std::function<std::unique_ptr<LxPanoPlayer>()>;

// A data row has to copy its values, which a unique_ptr does not allow, so the rows carry a
// factory instead. Each call makes a fresh renderer, and rendererDeletedFirst draws two from the
// same row.
template <typename Renderer>
RendererMaker maker()
{
    return [] { return std::unique_ptr<LxPanoPlayer>(new Renderer); };
}

} // namespace

// Qt Test keeps column values by their metatype, so RendererMaker must be declared here before
// addColumn and QFETCH use it.
Q_DECLARE_METATYPE(RendererMaker)

class TestRendererLifetime : public QObject
{
    Q_OBJECT

private slots:
    void renderers_data();
    // Qt Test finds a test's table by the suffix _data, so both lifetime tests forward to the
    // shared one.
    void recordDeletedFirst_data() { renderers_data(); }
    void recordDeletedFirst();
    void rendererDeletedFirst_data() { renderers_data(); }
    void rendererDeletedFirst();
    void spreadRowsDrawTheSameFrame_data();
    void spreadRowsDrawTheSameFrame();
};

// The type number goes into the record and has to match the renderer of its row. The cubic picture
// is 600 x 100, six squares side by side.
void TestRendererLifetime::renderers_data()
{
    QTest::addColumn<RendererMaker>("makeRenderer");
    QTest::addColumn<int>("type");
    QTest::addColumn<QSize>("imageSize");
    QTest::newRow("spherical") << maker<LxSpherePlayer>() << 0 << QSize(400, 200);
    QTest::newRow("cylindrical") << maker<LxCylinderPlayer>() << 1 << QSize(400, 100);
    QTest::newRow("cubic") << maker<LxCubePlayer>() << 2 << QSize(600, 100);
    QTest::newRow("flat") << maker<LxFlatPlayer>() << 3 << QSize(200, 100);
}

void TestRendererLifetime::recordDeletedFirst()
{
    QFETCH(RendererMaker, makeRenderer);
    QFETCH(int, type);
    QFETCH(QSize, imageSize);

    std::unique_ptr<LxPanoPlayer> renderer = makeRenderer();
    Frame frame(64, 48);
    frame.attach(*renderer);
    auto pano = makePano(type, gradientImage(imageSize.width(), imageSize.height()));
    renderer->setPanoInfo(pano.get());
    // The renderer must have drawn from the record once, or deleting the record would prove
    // little.
    QVERIFY(renderer->render());
    QCOMPARE(renderer->panoInfo(), pano.get());

    pano.reset();
    QCOMPARE(renderer->panoInfo(), nullptr);
    QVERIFY(!renderer->render());
    renderer->releaseImage();
    renderer.reset();   // must not reach the deleted record
}

void TestRendererLifetime::rendererDeletedFirst()
{
    QFETCH(RendererMaker, makeRenderer);
    QFETCH(int, type);
    QFETCH(QSize, imageSize);

    auto pano = makePano(type, gradientImage(imageSize.width(), imageSize.height()));
    std::unique_ptr<LxPanoPlayer> renderer = makeRenderer();
    Frame frame(64, 48);
    frame.attach(*renderer);
    renderer->setPanoInfo(pano.get());
    QVERIFY(renderer->render());

    // The renderer lets the record's image go with it, unless it is locked.
    renderer.reset();
    QVERIFY(!pano->image);

    // The first round took the image away, so the record gets a new one, locked this time, before
    // a second renderer is bound and destroyed.
    pano->image = QSharedPointer<QImage>::create(gradientImage(imageSize.width(), imageSize.height()));
    pano->imageLock = 1;
    renderer = makeRenderer();
    frame.attach(*renderer);
    renderer->setPanoInfo(pano.get());
    renderer.reset();
    QVERIFY(pano->image);
}

void TestRendererLifetime::spreadRowsDrawTheSameFrame_data()
{
    // Rows a multiple of 4 KB long, which loading spreads.
    QTest::addColumn<RendererMaker>("makeRenderer");
    QTest::addColumn<int>("type");
    QTest::addColumn<QSize>("imageSize");
    // At 4 bytes a pixel, 1024 pixels make rows of 4096 bytes; the cubic picture's 6144 pixels
    // make 24576, six times as much.
    QTest::newRow("spherical") << maker<LxSpherePlayer>() << 0 << QSize(1024, 512);
    QTest::newRow("cylindrical") << maker<LxCylinderPlayer>() << 1 << QSize(1024, 256);
    QTest::newRow("cubic") << maker<LxCubePlayer>() << 2 << QSize(6144, 1024);
    QTest::newRow("flat") << maker<LxFlatPlayer>() << 3 << QSize(1024, 512);
}

// A picture loaded with its rows spread draws the frame its packed copy
// draws.
void TestRendererLifetime::spreadRowsDrawTheSameFrame()
{
    QFETCH(RendererMaker, makeRenderer);
    QFETCH(int, type);
    QFETCH(QSize, imageSize);

    const QImage packed = gradientImage(imageSize.width(), imageSize.height());
    const QImage spread = PictureMemory::withSpreadRows(packed);
    // Without longer rows the two drawings would read the same layout and the comparison would
    // show nothing.
    QVERIFY(spread.bytesPerLine() > packed.bytesPerLine());
    // Each drawing gets its own record, renderer and buffer, so nothing carries over. The flat
    // picture stays level, the others are tilted by 40 degrees. A failed render comes back as an
    // empty vector.
    const auto draw = [&](const QImage &picture) {
        auto pano = makePano(type, picture);
        pano->pitch = type == 3 ? 0 : -40;
        std::unique_ptr<LxPanoPlayer> renderer = makeRenderer();
        Frame frame(160, 120);
        frame.attach(*renderer);
        renderer->setPanoInfo(pano.get());
        return renderer->render() ? frame.pixels : std::vector<uint32_t>();
    };
    const std::vector<uint32_t> fromPacked = draw(packed);
    // Two failed drawings would also compare equal.
    QVERIFY(!fromPacked.empty());
    QVERIFY(draw(spread) == fromPacked);
}

QTEST_MAIN(TestRendererLifetime)
#include "tst_rendererlifetime.moc"
