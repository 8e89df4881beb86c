#include "../viewer/panofixtures.h"

#include "document/lxpanoinfo.h"
#include "publish/cubestripconverter.h"
#include "viewer/lxcubeplayer.h"
#include "viewer/lxsphereplayer.h"

#include <QtTest>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

const uint32_t FaceColours[6] = {0xC02020, 0x20C020, 0x2020C0, 0xC0C020, 0x20C0C0, 0xC020C0};

// The cube face that a source pixel's direction falls in, as the strip is cut:
// face k's centre at column k x width / 4 - 1, rows from the zenith down.
int faceOfSourcePixel(int x, int y, int width, int height)
{
    const double scale = height / M_PI;
    const double theta = (x + 1) / scale;
    const double phi = y / scale;
    const double up = std::cos(phi);
    const double across = std::sin(phi) * std::max(std::fabs(std::cos(theta)), std::fabs(std::sin(theta)));
    if (std::fabs(up) > across)
        return up > 0 ? 4 : 5;
    return int(std::lround(theta / (M_PI / 2))) % 4;
}

std::unique_ptr<LxPanoInfo> panorama(int type, const QImage &image)
{
    auto pano = PanoFixtures::makePano(type, image);
    // The image lives only in memory: a renderer letting go must not drop it.
    pano->imageLock = 1;
    return pano;
}

// The colour at the centre of a small view of the panorama.
uint32_t centreColour(LxPanoPlayer &player, LxPanoInfo &pano, float pan, float tilt)
{
    std::vector<uint32_t> frame(64 * 48);
    player.setOutputBuffer(frame.data(), 64, 48);
    player.setPanoInfo(&pano);
    player.setFov(pano.fovToRadians(60));
    player.setPitch(pano.pitchToRadians(tilt));
    player.setYaw(pano.yawToRadians(pan), false);
    if (!player.render())
        return 0;
    return frame[24 * 64 + 32] & 0xFFFFFF;
}

} // namespace

// The strip the converter makes is read by the cube renderer as the source is
// by the spherical one: the same view shows the same face of a picture
// coloured by cube face.
class TestCubeConvention : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stripAndSourceShowTheSameFace_data();
    void stripAndSourceShowTheSameFace();

private:
    std::unique_ptr<LxPanoInfo> m_sphere;
    std::unique_ptr<LxPanoInfo> m_cube;
};

void TestCubeConvention::initTestCase()
{
    const int width = 512;
    const int height = 256;
    QImage source(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar *line = source.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const uint32_t colour = FaceColours[faceOfSourcePixel(x, y, width, height)];
            line[3 * x] = uchar(colour >> 16);
            line[3 * x + 1] = uchar(colour >> 8);
            line[3 * x + 2] = uchar(colour);
        }
    }
    CubeStripConverter converter(height * 3 / 5);
    uchar *bytes = nullptr;
    QVERIFY(converter.convert(source.constBits(), width, height, &bytes, nullptr, 0, 100));
    const std::unique_ptr<uchar, decltype(&std::free)> owned(bytes, &std::free);
    const QImage strip = QImage(bytes, converter.stripWidth(), converter.faceSize(),
                                converter.stripWidth() * 3, QImage::Format_RGB888)
                             .convertToFormat(QImage::Format_RGB32);
    m_sphere = panorama(0, source.convertToFormat(QImage::Format_RGB32));
    m_cube = panorama(2, strip);
}

void TestCubeConvention::stripAndSourceShowTheSameFace_data()
{
    QTest::addColumn<float>("pan");
    QTest::addColumn<float>("tilt");   // positive below the horizon
    QTest::addColumn<int>("face");
    QTest::newRow("picture's centre") << 0.0f << 0.0f << 2;
    QTest::newRow("right") << 90.0f << 0.0f << 3;
    QTest::newRow("behind") << 180.0f << 0.0f << 0;
    QTest::newRow("left") << -90.0f << 0.0f << 1;
    QTest::newRow("right of centre, above") << 30.0f << -20.0f << 2;
    QTest::newRow("left of behind, below") << -150.0f << 25.0f << 0;
    QTest::newRow("right, below") << 110.0f << 30.0f << 3;
    QTest::newRow("left, above") << -60.0f << -30.0f << 1;
    QTest::newRow("up, facing the centre") << 0.0f << -75.0f << 4;
    QTest::newRow("up, facing left") << -100.0f << -80.0f << 4;
    QTest::newRow("down, facing the centre") << 0.0f << 75.0f << 5;
    QTest::newRow("down, facing behind") << 170.0f << 80.0f << 5;
}

void TestCubeConvention::stripAndSourceShowTheSameFace()
{
    QFETCH(float, pan);
    QFETCH(float, tilt);
    QFETCH(int, face);
    LxSpherePlayer spherePlayer;
    LxCubePlayer cubePlayer;
    QCOMPARE(centreColour(spherePlayer, *m_sphere, pan, tilt), FaceColours[face]);
    QCOMPARE(centreColour(cubePlayer, *m_cube, pan, tilt), FaceColours[face]);
}

QTEST_MAIN(TestCubeConvention)
#include "tst_cubeconvention.moc"
