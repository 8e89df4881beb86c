// The panorama viewer widget: showing panoramas, turning and zooming with
// the mouse, placing items and reporting the view.
#include "badpictures.h"
#include "fakewidgetitem.h"
#include "manualtickclock.h"
#include "playerfixtures.h"
#include "testsupport.h"
#include "unopenablefiles.h"

#include "document/lxpanoinfo.h"
#include "items/itemkind.h"
#include "items/widgetitem.h"
#include "items/widgettype.h"
#include "viewer/lxplayer.h"
#include "workwait.h"

#include <QGraphicsScene>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace PlayerFixtures;

namespace {

const float pi = 3.1415927f;

// A shown, interactive viewer of 200 x 100 pixels on a spherical panorama,
// run by a clock that only moves when told.
struct ShownSphere
{
    ShownSphere()
    {
        pano = sphere(dir.filePath("sphere.png"));
        player = std::make_unique<LxPlayer>();
        player->setClock(&clock);
        player->resize(200, 100);
        player->show();
        player->setPanoInfo(pano.get());
    }

    // An item of 40 x 20 pixels anchored under the screen point.
    FakeWidgetItem *placeItem(QPointF centre)
    {
        auto *item = new FakeWidgetItem(WidgetType::Hotspot);
        item->setRect(0, 0, 40, 20);
        item->center = centre;
        pano->items.append(item);
        player->mapItemToPano(item);
        return item;
    }

    QTemporaryDir dir;
    ManualTickClock clock;
    std::unique_ptr<LxPanoInfo> pano;     // outlives the viewer
    std::unique_ptr<LxPlayer> player;
};

// A shown viewer on a flat image, its view given in image pixels.
struct ShownFlat
{
    ShownFlat(QSize image, QSize viewport, QPointF centre, float viewWidth)
    {
        map = flat(dir.filePath("map.png"), image.width(), image.height(), centre.x(),
                   centre.y(), viewWidth);
        player = std::make_unique<LxPlayer>();
        player->resize(viewport);
        player->show();
        player->setPanoInfo(map.get());
    }

    QTemporaryDir dir;
    std::unique_ptr<LxPanoInfo> map;   // outlives the viewer
    std::unique_ptr<LxPlayer> player;
};

bool near(QRgb pixel, int red, int green)
{
    return std::abs(qRed(pixel) - red) <= 4 && std::abs(qGreen(pixel) - green) <= 4;
}

} // namespace

class TestPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void showsSphericalPanorama();
    void showsFlatPanorama();
    void unshownPictureLeavesTheViewerEmpty_data();
    void unshownPictureLeavesTheViewerEmpty();
    void dragTurnsTheView();
    void dragTurnsOnlyWithLeftButtonAlone_data();
    void dragTurnsOnlyWithLeftButtonAlone();
    void pressNeedsPanoramaAndNavigation();
    void groupSelectToolLeavesPressToStage();
    void wheelZoomsOneStep_data();
    void wheelZoomsOneStep();
    void zoomOutReachesTheWholePlan();
    void ticksOnlyWhileTheViewMoves();
    void itemSitsAtProjectedPosition();
    void itemsArePlacedWhenNoFrameCanBeDrawn_data();
    void itemsArePlacedWhenNoFrameCanBeDrawn();
    void itemFollowsItsPointAlone();
    void itemScaleFollowsField_data();
    void itemScaleFollowsField();
    void itemsOnAPlanKeepTheirSize_data();
    void itemsOnAPlanKeepTheirSize();
    void onlyAnItemThePointerHoldsKeepsItsPlace();
    void itemStoredByStagePositionKeepsIt_data();
    void itemStoredByStagePositionKeepsIt();
    void mapItemToPanoFillsAnchor();
    void undecodablePictureKeepsAnchor_data();
    void undecodablePictureKeepsAnchor();
    void panoramaWithoutViewGivesNoPoint_data();
    void panoramaWithoutViewGivesNoPoint();
    void cylinderPointsStayOnItsPicture();
    void polygonMapsBothWays();
    void degreeReports_data();
    void degreeReports();
    void flatDegreesAreRaw();
    void resizeToZeroIsIgnored();
    void clearPaintsBlackWithoutReport();
    void shownRecordsAreLetGo();
    void setPanoInfoSameKeepsMotionOtherStopsIt();
};

void TestPlayer::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestPlayer::showsSphericalPanorama()
{
    ShownSphere view;
    QCOMPARE(view.player->panoInfo(), view.pano.get());
    QSignalSpy reports(view.player.get(), &LxPlayer::YawPitchFovChanged);

    const QImage shown = view.player->grab().toImage();
    // Yaw 0, pitch 0: the image's middle column and horizon in the centre.
    QVERIFY(near(shown.pixel(100, 50), 127, 127));
    // Left of the centre lies the left half of the image, above it the sky.
    QVERIFY(qRed(shown.pixel(10, 50)) < 120);
    QVERIFY(qGreen(shown.pixel(100, 5)) < 120);

    QVERIFY(!reports.isEmpty());
    const QList<QVariant> last = reports.last();
    QCOMPARE(last.at(0).value<LxPanoInfo *>(), view.pano.get());
    QCOMPARE(last.at(1).toInt(), 0);
    QCOMPARE(last.at(2).toInt(), 0);
    QCOMPARE(last.at(3).toInt(), 90);
}

void TestPlayer::showsFlatPanorama()
{
    ShownFlat view({400, 200}, {200, 100}, {200, 100}, 200);
    LxPlayer &player = *view.player;
    QCOMPARE(player.panoInfo(), view.map.get());

    // The middle 200 x 100 pixels of the image, at their own size.
    const QImage shown = player.grab().toImage();
    QVERIFY(near(shown.pixel(100, 50), 127, 128));
    QVERIFY(near(shown.pixel(0, 0), 63, 64));
    QCOMPARE(player.yawDegrees(), 200.f);
    QCOMPARE(player.pitchDegrees(), -100.f);
    QCOMPARE(player.fovDegrees(), 200.f);
}

void TestPlayer::unshownPictureLeavesTheViewerEmpty_data()
{
    BadPictures::addRows();
}

// A panorama whose picture cannot be shown is held without it: nothing of
// the panorama shown before stays, the frame says why, and the items that
// stand on points of the picture are off the viewer. The next picture that
// loads is shown as ever.
void TestPlayer::unshownPictureLeavesTheViewerEmpty()
{
    QFETCH(int, kind);
    const BadPictures::ProgramDecodeLimit limit;
    ShownSphere view;
    LxPanoInfo unshown;
    unshown.path = view.dir.filePath(QStringLiteral("hall.jpg"));
    QVERIFY(BadPictures::make(kind, unshown.path));
    auto *item = new FakeWidgetItem(WidgetType::Hotspot);
    item->setRect(0, 0, 40, 20);
    item->setPos(80, 40);
    unshown.items.append(item);
    const TestSupport::PipeEnd watch(unshown.path);
    {
        const TestSupport::PermissionsHonoured honoured(kind == BadPictures::Unreadable);
        view.player->setPanoInfo(&unshown);
    }
    QVERIFY(!watch.wasOpened());
    QVERIFY(!view.player->panoInfo());
    QCOMPARE(view.player->unshownPanorama(), &unshown);
    for (const QString &words : BadPictures::expectedWords(kind, unshown.path))
        QVERIFY2(view.player->unshownNotice().contains(words), qPrintable(view.player->unshownNotice()));
    QVERIFY(!view.player->rect().intersects(item->mapRectToScene(item->rect()).toRect()));
    const QImage shown = view.player->grab().toImage();
    for (int x = 0; x < shown.width(); ++x)
        QCOMPARE(shown.pixel(x, 5), qRgb(0, 0, 0));

    view.player->setPanoInfo(view.pano.get());
    QCOMPARE(view.player->panoInfo(), view.pano.get());
    QVERIFY(!view.player->unshownPanorama());
    QVERIFY(near(view.player->grab().toImage().pixel(100, 50), 127, 127));
}

void TestPlayer::dragTurnsTheView()
{
    ShownSphere view;
    LxPanoPlayer *renderer = view.player->renderer();
    const float yaw = renderer->yaw();
    const float pitch = renderer->pitch();

    sendMouse(view.player.get(), QEvent::MouseButtonPress, {100, 50}, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(view.player->isMoving());
    sendMouse(view.player.get(), QEvent::MouseMove, {150, 50}, Qt::NoButton, Qt::LeftButton);

    // 50 pixels right of the press point in a 200-pixel view: a speed of
    // 15 x 50 x (pi/4) / 200 radians a second. The first tick counts 10 ms.
    const float speed = 15.f * 50 * (pi / 4) / 200 / 1000;
    view.clock.advance(500);
    tick(view.player.get());
    QVERIFY(qAbs(renderer->yaw() - (yaw + 10 * speed)) < 1e-4f);
    view.clock.advance(40);
    tick(view.player.get());
    QVERIFY(qAbs(renderer->yaw() - (yaw + 50 * speed)) < 1e-4f);
    QCOMPARE(renderer->pitch(), pitch);

    // Holding the pointer still keeps turning; releasing stops at once.
    view.clock.advance(40);
    tick(view.player.get());
    QVERIFY(qAbs(renderer->yaw() - (yaw + 90 * speed)) < 1e-4f);
    sendMouse(view.player.get(), QEvent::MouseButtonRelease, {150, 50}, Qt::LeftButton, Qt::NoButton);
    QVERIFY(!view.player->isMoving());
    const float stopped = renderer->yaw();
    view.clock.advance(40);
    tick(view.player.get());
    QCOMPARE(renderer->yaw(), stopped);

    // Dragging down looks down.
    sendMouse(view.player.get(), QEvent::MouseButtonPress, {100, 50}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(view.player.get(), QEvent::MouseMove, {100, 80}, Qt::NoButton, Qt::LeftButton);
    tick(view.player.get());
    QVERIFY(renderer->pitch() > pitch);
}

void TestPlayer::dragTurnsOnlyWithLeftButtonAlone_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("held");
    QTest::newRow("right") << int(Qt::RightButton) << int(Qt::RightButton);
    QTest::newRow("left and right") << int(Qt::LeftButton) << int(Qt::LeftButton | Qt::RightButton);
}

void TestPlayer::dragTurnsOnlyWithLeftButtonAlone()
{
    QFETCH(int, button);
    QFETCH(int, held);
    ShownSphere view;
    const float yaw = view.player->renderer()->yaw();

    sendMouse(view.player.get(), QEvent::MouseButtonPress, {100, 50}, Qt::MouseButton(button),
              Qt::MouseButtons(held));
    sendMouse(view.player.get(), QEvent::MouseMove, {180, 50}, Qt::NoButton, Qt::MouseButtons(held));
    tick(view.player.get());
    QCOMPARE(view.player->renderer()->yaw(), yaw);
}

void TestPlayer::pressNeedsPanoramaAndNavigation()
{
    LxPlayer empty;
    empty.resize(200, 100);
    sendMouse(&empty, QEvent::MouseButtonPress, {100, 50}, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(!empty.isMoving());

    ShownSphere view;
    view.player->setInteractive(false);
    sendMouse(view.player.get(), QEvent::MouseButtonPress, {100, 50}, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(!view.player->isMoving());
    const float fov = view.player->renderer()->fov();
    sendWheel(view.player.get(), 120);
    QVERIFY(!view.player->isMoving());
    QCOMPARE(view.player->renderer()->fov(), fov);

    // The stage's viewer starts without navigation.
    LxPlayer stageViewer(nullptr, nullptr);
    QVERIFY(!stageViewer.isInteractive());
}

void TestPlayer::groupSelectToolLeavesPressToStage()
{
    ShownSphere view;
    view.player->setWidgetType(WidgetType::GroupSelectTool);
    const bool accepted = sendMouse(view.player.get(), QEvent::MouseButtonPress, {100, 50},
                                    Qt::LeftButton, Qt::LeftButton);
    QVERIFY(!accepted);
    QVERIFY(view.player->isMoving());
}

void TestPlayer::wheelZoomsOneStep_data()
{
    QTest::addColumn<bool>("plan");
    QTest::addColumn<int>("delta");
    QTest::addColumn<double>("factor");   // of the field
    QTest::newRow("a notch in on a panorama") << false << 120 << 1 / 1.5;
    QTest::newRow("a notch out on a panorama") << false << -120 << 1.5;
    QTest::newRow("half a notch in, from a touchpad") << false << 60 << 1 / std::sqrt(1.5);
    QTest::newRow("no turn zooms out") << false << 0 << 1.5;
    QTest::newRow("a notch in on a plan") << true << 120 << 1 / 1.5;
    QTest::newRow("a notch out on a plan") << true << -120 << 1.5;
    QTest::newRow("two notches at once") << true << 240 << 1 / 2.25;
}

// A notch of the wheel zooms by one step at once, and the view then stands
// still however long the clock runs, until the next notch.
void TestPlayer::wheelZoomsOneStep()
{
    QFETCH(bool, plan);
    QFETCH(int, delta);
    QFETCH(double, factor);
    ManualTickClock clock;
    QTemporaryDir dir;
    const std::unique_ptr<LxPanoInfo> pano = plan ? flat(dir.filePath("plan.png"), 2000, 1500, 1000, 750, 800)
                                                  : sphere(dir.filePath("sphere.png"));
    // A step either way stays within the panorama's fields of 10 to 120.
    if (!plan)
        pano->fov = 60;
    LxPlayer player;
    player.setClock(&clock);
    player.resize(400, 300);
    player.show();
    player.setPanoInfo(pano.get());
    const float fov = player.renderer()->fov();

    sendWheel(&player, delta);
    const float zoomed = player.renderer()->fov();
    // A plan's field is a whole number of pixels.
    QVERIFY2(qAbs(zoomed - fov * factor) <= (plan ? 1 : 1e-4),
             qPrintable(QStringLiteral("%1 zoomed to %2").arg(fov).arg(zoomed)));
    QVERIFY(!player.isMoving());
    for (int i = 0; i < 5; ++i) {
        clock.advance(500);
        tick(&player);
    }
    QCOMPARE(player.renderer()->fov(), zoomed);
}

// From the smallest field a plan of a phone's photo shows whole again in a
// few notches of the wheel, and there the wheel stops: it does not shrink
// the plan into a speck.
void TestPlayer::zoomOutReachesTheWholePlan()
{
    ShownFlat view({4032, 3024}, {640, 400}, {2016, 1512}, 640);
    QTRY_VERIFY_WITH_TIMEOUT(view.player->showsView(), workWaitMs);
    const auto *renderer = dynamic_cast<const LxFlatPlayer *>(view.player->renderer());
    QVERIFY(renderer);
    const QRect whole(0, 0, 4032, 3024);
    const auto notchesOutToWhole = [&] {
        int notches = 0;
        while (renderer->sourceRect() != whole && notches < 100) {
            sendWheel(view.player.get(), -120);
            ++notches;
        }
        return notches;
    };

    view.player->SetFov(119);
    QVERIFY(notchesOutToWhole() <= 10);
    view.player->SetFov(1);
    QCOMPARE(view.player->renderer()->fov(), renderer->fovMin());
    QVERIFY(notchesOutToWhole() <= 20);
    // The whole plan fills the view across or down.
    const QRect shown = renderer->targetRect();
    QVERIFY2(shown.width() >= 639 || shown.height() >= 399,
             qPrintable(QStringLiteral("%1 x %2").arg(shown.width()).arg(shown.height())));
    const float field = view.player->renderer()->fov();
    sendWheel(view.player.get(), -120);
    QCOMPARE(view.player->renderer()->fov(), field);
    // A view that showed more already stays.
    view.player->SetFov(9000);
    sendWheel(view.player.get(), -120);
    QCOMPARE(view.player->renderer()->fov(), 9000.0f);
}

void TestPlayer::ticksOnlyWhileTheViewMoves()
{
    ShownSphere view;
    QCOMPARE(ticksWhileWaiting(view.player.get()), 0);

    // A zoom is over at once: nothing ticks after it.
    sendWheel(view.player.get(), 120);
    QCOMPARE(ticksWhileWaiting(view.player.get()), 0);
    // A press moves the view until it is let go.
    sendMouse(view.player.get(), QEvent::MouseButtonPress, {100, 50}, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(ticks(view.player.get()));
    sendMouse(view.player.get(), QEvent::MouseButtonRelease, {100, 50}, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(ticksWhileWaiting(view.player.get()), 0);

    // A motion stopped from outside, or by a change of panorama, as well.
    sendMouse(view.player.get(), QEvent::MouseButtonPress, {100, 50}, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(ticks(view.player.get()));
    view.player->StopAutoPan();
    QCOMPARE(ticksWhileWaiting(view.player.get()), 0);
    sendMouse(view.player.get(), QEvent::MouseButtonPress, {100, 50}, Qt::LeftButton, Qt::LeftButton);
    view.player->setPanoInfo();
    QCOMPARE(ticksWhileWaiting(view.player.get()), 0);
    // So does a zoom in the middle of a drag.
    view.player->setPanoInfo(view.pano.get());
    sendMouse(view.player.get(), QEvent::MouseButtonPress, {100, 50}, Qt::LeftButton, Qt::LeftButton);
    view.player->zoomOut();
    QVERIFY(!view.player->isMoving());
    QCOMPARE(ticksWhileWaiting(view.player.get()), 0);

    // The first tick of a new motion counts its usual 10 ms, not the time
    // since the last motion ended.
    const float pitch = view.player->renderer()->pitch();
    view.clock.advance(5000);
    sendMouse(view.player.get(), QEvent::MouseButtonPress, {100, 50}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(view.player.get(), QEvent::MouseMove, {100, 60}, Qt::NoButton, Qt::LeftButton);
    tick(view.player.get());
    // 15 x 10 pixels x a quarter turn over the view's 100 pixels a second.
    QVERIFY(qAbs(view.player->renderer()->pitch() - (pitch + 10 * 15 * 10 * (pi / 4) / 100 / 1000)) < 1e-5f);
}

void TestPlayer::itemSitsAtProjectedPosition()
{
    ShownSphere view;
    FakeWidgetItem *item = view.placeItem({150, 40});
    view.player->grab();

    const int x = view.player->renderer()->itemScreenX(0);
    const int y = view.player->renderer()->itemScreenY(0);
    QCOMPARE(item->pos(), QPointF(x - 20, y - 10));
    // The panorama point under the centre is drawn back under it.
    QVERIFY(qAbs(x - 150) <= 1);
    QVERIFY(qAbs(y - 40) <= 1);

    // Turning the view carries the item along.
    view.player->setView(10, 0, 90);
    view.player->grab();
    QVERIFY(item->pos().x() < x - 20 - 10);
}

void TestPlayer::itemsArePlacedWhenNoFrameCanBeDrawn_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<float>("minYaw");
    QTest::addColumn<float>("maxYaw");
    // Limits an edit may leave that no view fits in.
    QTest::newRow("cylinder, yaw range turned round") << 1 << 36.0f << -42.0f;
    QTest::newRow("sphere, no yaw range") << 0 << 20.0f << 20.0f;
}

void TestPlayer::itemsArePlacedWhenNoFrameCanBeDrawn()
{
    QFETCH(int, type);
    QFETCH(float, minYaw);
    QFETCH(float, maxYaw);
    QTemporaryDir dir;
    auto pano = sphere(dir.filePath("pano.png"));
    pano->type = type;
    pano->minYaw = minYaw;
    pano->maxYaw = maxYaw;
    auto item = std::make_unique<FakeWidgetItem>(WidgetType::Hotspot);
    // The panorama lists the item no longer than it lives.
    const auto unlist = qScopeGuard([&] { pano->items.clear(); });
    item->setRect(0, 0, 40, 20);
    item->panoAnchor.imageX = 260;
    item->panoAnchor.imageY = 128;
    pano->items.append(item.get());
    LxPlayer player;
    player.resize(200, 100);
    player.show();
    player.setPanoInfo(pano.get());
    player.grab();
    const QPointF shown = item->pos();

    // Listed anew (a deletion undone), the item is placed from its point:
    // where it stood when the panorama was first shown.
    pano->items.removeAll(item.get());
    player.grab();
    pano->items.append(item.get());
    player.grab();
    QCOMPARE(shown, item->pos());
}

// An item's point changed by whatever path (a panel, a step) with its list
// and the view as they were: the viewer places it over its new point.
void TestPlayer::itemFollowsItsPointAlone()
{
    ShownSphere view;
    FakeWidgetItem *item = view.placeItem({150, 40});
    FakeWidgetItem *other = view.placeItem({60, 70});
    view.player->grab();
    const QPointF was = item->pos();
    item->panoAnchor = other->panoAnchor;
    view.player->grab();
    QVERIFY(item->pos() != was);
    QCOMPARE(item->pos(), other->pos());
}

void TestPlayer::itemScaleFollowsField_data()
{
    QTest::addColumn<int>("fov");
    QTest::addColumn<qreal>("scale");
    QTest::newRow("90 degrees") << 90 << 1.0;
    QTest::newRow("45 degrees") << 45 << 2.0;
    QTest::newRow("120 degrees") << 120 << 0.75;
}

void TestPlayer::itemScaleFollowsField()
{
    QFETCH(int, fov);
    QFETCH(qreal, scale);
    ShownSphere view;
    FakeWidgetItem *item = view.placeItem({100, 50});

    view.player->setView(0, 0, fov);
    view.player->grab();
    QCOMPARE(item->scale(), scale);
}

void TestPlayer::itemsOnAPlanKeepTheirSize_data()
{
    QTest::addColumn<int>("notches");
    QTest::newRow("the plan shown whole") << 0;
    QTest::newRow("zoomed in") << 6;
    QTest::newRow("zoomed out") << -3;
}

// On a plan of a phone's photo, shown whole in a view narrower than the
// plan by six, an item keeps its own size, as the published tours show it
// over the plan: large enough to see and to grab. It keeps it zoomed in.
void TestPlayer::itemsOnAPlanKeepTheirSize()
{
    QFETCH(int, notches);
    // Imported at the field of 640 pixels a plan starts at, and shown whole.
    ShownFlat view({4032, 3024}, {640, 480}, {2016, 1512}, 640);
    QTRY_VERIFY_WITH_TIMEOUT(view.player->showsView(), workWaitMs);
    view.player->SetFov(4032);
    auto *item = new FakeWidgetItem(WidgetType::Hotspot);
    item->setRect(0, 0, 40, 20);
    view.map->items.append(item);
    for (int i = 0; i < std::abs(notches); ++i)
        sendWheel(view.player.get(), notches > 0 ? 120 : -120);
    view.player->grab();

    const QRectF drawn = item->mapRectToParent(item->rect());
    QVERIFY2(drawn.width() >= 40 && drawn.height() >= 20,
             qPrintable(QStringLiteral("drawn %1 x %2").arg(drawn.width()).arg(drawn.height())));
    QCOMPARE(view.player->itemScale(), 1.0);
}

// Selected or not, an item stands over its point as the view turns and
// zooms; only one the pointer holds (dragged, with the selection it belongs
// to) stays where the pointer has it.
void TestPlayer::onlyAnItemThePointerHoldsKeepsItsPlace()
{
    ShownSphere view;
    FakeWidgetItem *item = view.placeItem({150, 40});
    FakeWidgetItem *other = view.placeItem({60, 70});
    QGraphicsScene stage;
    // The panorama deletes its items, not the scene.
    const auto leaveStage = qScopeGuard([&] {
        stage.removeItem(item);
        stage.removeItem(other);
    });
    for (FakeWidgetItem *placed : {item, other}) {
        stage.addItem(placed);
        placed->setFlags(QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsMovable);
        placed->setSelected(true);
        placed->setPos(7, 9);
    }
    view.player->setView(20, 0, 45);
    view.player->grab();
    QVERIFY(item->pos() != QPointF(7, 9));
    QVERIFY(other->pos() != QPointF(7, 9));
    QCOMPARE(item->scale(), 2.0);

    // A press on one of the selected items drags them all: both stay where
    // the pointer has them; their size still follows the field.
    const QPointF itemShown = item->pos();
    const QPointF otherShown = other->pos();
    other->grabMouse();
    QCOMPARE(stage.mouseGrabberItem(), other);
    view.player->setView(-10, 5, 60);
    view.player->grab();
    QCOMPARE(item->pos(), itemShown);
    QCOMPARE(other->pos(), otherShown);
    QCOMPARE(item->scale(), 1.5);

    // Let go, they follow the view again.
    other->ungrabMouse();
    view.player->grab();
    QVERIFY(item->pos() != itemShown);
    QVERIFY(other->pos() != otherShown);
}

void TestPlayer::itemStoredByStagePositionKeepsIt_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("inScene");
    QTest::addColumn<bool>("followsView");
    QTest::newRow("hotspot") << int(WidgetType::Hotspot) << false << true;
    QTest::newRow("radar") << int(WidgetType::Radar) << false << true;
    QTest::newRow("Flash in the scene") << int(WidgetType::Flash) << true << true;
    QTest::newRow("Flash out of the scene") << int(WidgetType::Flash) << false << false;
    QTest::newRow("video out of the scene") << int(WidgetType::Video) << false << false;
    QTest::newRow("text area") << int(WidgetType::TextArea) << false << false;
    QTest::newRow("button") << int(WidgetType::Button) << false << false;
    QTest::newRow("thumbnail strip") << int(WidgetType::Thumbnail) << false << false;
}

// Kinds stored by their stage position keep it over the panorama (a project
// file may put them there), unscaled, as they are saved and published.
void TestPlayer::itemStoredByStagePositionKeepsIt()
{
    QFETCH(int, kind);
    QFETCH(bool, inScene);
    QFETCH(bool, followsView);
    ShownSphere view;
    WidgetItem *item = ItemKind::forType(kind)->stage.make();
    item->anchoredToImage = inScene;
    item->setRect(0, 0, 40, 20);
    item->setPos(7, 9);
    view.pano->items.append(item);

    view.player->setView(20, 0, 45);
    view.player->grab();
    QCOMPARE(item->pos() != QPointF(7, 9), followsView);
    QCOMPARE(item->scale(), followsView ? 2.0 : 1.0);
}

void TestPlayer::mapItemToPanoFillsAnchor()
{
    ShownSphere view;
    FakeWidgetItem *item = view.placeItem({100.7, 50.9});   // truncated to (100, 50)

    // The view's centre: the middle of the 512-pixel turn, on the horizon.
    QCOMPARE(item->panoAnchor.imageX, 256.0);
    QCOMPARE(item->panoAnchor.imageY, 128.0);
    QCOMPARE(item->panoAnchor.yaw, 180.0);
    QCOMPARE(item->panoAnchor.pitch, 0.0);

    // Without a panorama the anchor keeps its last place.
    view.player->setPanoInfo(nullptr);
    item->center = QPointF(10, 10);
    view.player->mapItemToPano(item);
    QCOMPARE(item->panoAnchor.imageX, 256.0);
}

void TestPlayer::undecodablePictureKeepsAnchor_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("spherical") << 0;
    QTest::newRow("cylindrical") << 1;
    QTest::newRow("cubic") << 2;
    QTest::newRow("flat") << 3;
}

void TestPlayer::undecodablePictureKeepsAnchor()
{
    QFETCH(int, type);
    ShownSphere view;
    FakeWidgetItem *item = view.placeItem({100, 50});
    const WidgetItem::PanoAnchor placed = item->panoAnchor;

    // The file is there, but it holds no picture.
    const QString broken = view.dir.filePath(QStringLiteral("broken.jpg"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    LxPanoInfo record;
    record.path = broken;
    record.type = type;
    view.player->setPanoInfo(&record);

    item->center = QPointF(10, 10);
    view.player->mapItemToPano(item);
    QCOMPARE(item->panoAnchor.imageX, placed.imageX);
    QCOMPARE(item->panoAnchor.imageY, placed.imageY);
    QCOMPARE(item->panoAnchor.yaw, placed.yaw);
    QCOMPARE(item->panoAnchor.pitch, placed.pitch);
    view.player->setPanoInfo(nullptr);
}

void TestPlayer::panoramaWithoutViewGivesNoPoint_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("recordDefaults");
    // A cylinder left on the record's defaults reaches 90 degrees above its
    // horizon, which no cylinder has.
    QTest::newRow("cylinder on the record's defaults") << 1 << true;
    QTest::newRow("sphere without a yaw range") << 0 << false;
}

// A panorama whose view values leave no view of its picture: nothing of the
// panorama shown before stays on the frame, the viewer says it shows no
// view, and an item placed or moved there keeps the point it had instead
// of one its picture does not have.
void TestPlayer::panoramaWithoutViewGivesNoPoint()
{
    QFETCH(int, type);
    QFETCH(bool, recordDefaults);
    ShownSphere view;
    QVERIFY(view.player->showsView());
    LxPanoInfo viewless;
    viewless.path = view.dir.filePath(QStringLiteral("viewless.png"));
    QVERIFY(PanoFixtures::gradientImage(512, 128).save(viewless.path));
    viewless.type = type;
    if (!recordDefaults) {
        viewless.width = 512;
        viewless.height = 128;
        viewless.computeDefaultView();
        viewless.minYaw = viewless.maxYaw = 20;
    }
    auto *item = new FakeWidgetItem(WidgetType::Hotspot);
    item->setRect(0, 0, 40, 20);
    item->panoAnchor = {7, 9, 1, 2};
    item->player = view.player.get();
    viewless.items.append(item);
    const auto unbind = qScopeGuard([&] { view.player->setPanoInfo(nullptr); });

    view.player->setPanoInfo(&viewless);
    QCOMPARE(view.player->panoInfo(), &viewless);
    QVERIFY(!view.player->showsView());
    const QImage shown = view.player->grab().toImage();
    for (int x = 0; x < shown.width(); x += 7)
        QCOMPARE(shown.pixel(x, 50), qRgb(0, 0, 0));

    item->center = QPointF(100, 50);
    view.player->mapItemToPano(item);
    QCOMPARE(item->panoAnchor.imageX, 7.0);
    QCOMPARE(item->panoAnchor.imageY, 9.0);
    QCOMPARE(item->panoAnchor.yaw, 1.0);
    QCOMPARE(item->panoAnchor.pitch, 2.0);
    QVERIFY(view.player->nudgeItem(item, QPoint(1, 0)));
    QCOMPARE(item->panoAnchor.imageX, 7.0);
}

// An item whose centre lies off the view above or below a cylinder's
// picture stands on the picture's edge row, facing that edge.
void TestPlayer::cylinderPointsStayOnItsPicture()
{
    QTemporaryDir dir;
    LxPanoInfo cylinder;
    cylinder.path = dir.filePath(QStringLiteral("cylinder.png"));
    QVERIFY(PanoFixtures::gradientImage(512, 128).save(cylinder.path));
    cylinder.type = 1;
    cylinder.width = 512;
    cylinder.height = 128;
    cylinder.computeDefaultView();
    LxPlayer player;
    player.resize(200, 100);
    player.show();
    player.setPanoInfo(&cylinder);
    QVERIFY(player.showsView());
    auto item = std::make_unique<FakeWidgetItem>(WidgetType::Hotspot);
    item->setRect(0, 0, 40, 20);

    item->center = QPointF(100, 50);
    player.mapItemToPano(item.get());
    QVERIFY(item->panoAnchor.imageY > 0 && item->panoAnchor.imageY < 127);

    item->center = QPointF(100, -3000);
    player.mapItemToPano(item.get());
    QCOMPARE(item->panoAnchor.imageY, 0.0);
    QVERIFY2(qAbs(item->panoAnchor.pitch - cylinder.aboveFov) < 0.5, qPrintable(QString::number(item->panoAnchor.pitch)));

    item->center = QPointF(100, 3000);
    player.mapItemToPano(item.get());
    QCOMPARE(item->panoAnchor.imageY, 127.0);
    QVERIFY2(qAbs(item->panoAnchor.pitch + cylinder.aboveFov) < 0.5, qPrintable(QString::number(item->panoAnchor.pitch)));
    player.setPanoInfo(nullptr);
}

void TestPlayer::polygonMapsBothWays()
{
    ShownSphere view;
    const QVector<QPointF> screen{{60, 30}, {140, 30}, {120, 70}};
    QVector<QPointF> image{{1, 2}};
    const QVector<QPointF> yawPitch = view.player->mapPolygonToPano(screen, image);

    QCOMPARE(yawPitch.size(), 3);
    QCOMPARE(image.size(), 4);   // appended, not replaced
    QCOMPARE(image.first(), QPointF(1, 2));
    QVERIFY(yawPitch.at(0).x() < 180 && yawPitch.at(1).x() > 180);   // left and right of centre
    QVERIFY(yawPitch.at(0).y() > 0 && yawPitch.at(2).y() < 0);       // above and below the horizon

    const QVector<QPointF> back = view.player->mapPolygonToScreen(yawPitch, image.mid(1));
    QCOMPARE(back.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(qAbs(back.at(i).x() - screen.at(i).x()) <= 1.5
                     && qAbs(back.at(i).y() - screen.at(i).y()) <= 1.5,
                 qPrintable(QString("point %1").arg(i)));
    }
}

void TestPlayer::degreeReports_data()
{
    QTest::addColumn<float>("yaw");
    QTest::addColumn<float>("pitch");
    QTest::addColumn<float>("fov");
    QTest::addColumn<int>("yawDegrees");
    QTest::addColumn<int>("pitchDegrees");
    QTest::addColumn<int>("fovDegrees");

    QTest::newRow("yaw pi is 0") << pi << 0.f << 1.5708f << 0 << 0 << 90;
    QTest::newRow("three quarter turn") << 3 * pi / 2 << 0.f << 1.5708f << 90 << 0 << 90;
    QTest::newRow("below the horizon") << pi << 0.1f << 1.5708f << 0 << 6 << 90;
    QTest::newRow("above the horizon, half away from 0") << pi << -0.1f << 1.5708f << 0 << -6 << 90;
    QTest::newRow("left of 0, half away from 0") << pi - 0.1f << 0.f << 1.5708f << -6 << 0 << 90;
    QTest::newRow("narrow field") << pi << 0.f << 0.5f << 0 << 0 << 29;
}

void TestPlayer::degreeReports()
{
    QFETCH(float, yaw);
    QFETCH(float, pitch);
    QFETCH(float, fov);
    QFETCH(int, yawDegrees);
    QFETCH(int, pitchDegrees);
    QFETCH(int, fovDegrees);

    ShownSphere view;
    view.player->SetFov(fov);
    view.player->SetPitch(pitch);
    view.player->SetYaw(yaw);
    QCOMPARE(view.player->yawDegrees(), float(yawDegrees));
    QCOMPARE(view.player->pitchDegrees(), float(pitchDegrees));
    QCOMPARE(view.player->fovDegrees(), float(fovDegrees));

    QSignalSpy reports(view.player.get(), &LxPlayer::YawPitchFovChanged);
    view.player->refresh();   // the renderer's own report
    QVERIFY(!reports.isEmpty());
    QCOMPARE(reports.last().at(1).toInt(), yawDegrees);
    QCOMPARE(reports.last().at(2).toInt(), pitchDegrees);
    QCOMPARE(reports.last().at(3).toInt(), fovDegrees);
}

void TestPlayer::flatDegreesAreRaw()
{
    ShownFlat view({2000, 1000}, {400, 200}, {1000, 500}, 400);
    LxPlayer &player = *view.player;

    // Image pixels, not angles: no half turn, no rounding to degrees.
    player.SetYaw(1234);
    player.SetPitch(600);
    QCOMPARE(player.yawDegrees(), 1234.f);
    QCOMPARE(player.pitchDegrees(), -600.f);
    QSignalSpy reports(&player, &LxPlayer::YawPitchFovChanged);
    player.grab();
    QVERIFY(!reports.isEmpty());
    QCOMPARE(reports.last().at(1).toInt(), 1234);
    QCOMPARE(reports.last().at(2).toInt(), -600);
}

void TestPlayer::resizeToZeroIsIgnored()
{
    ShownSphere view;
    const float fov = view.player->renderer()->fov();
    const QRect viewport = view.player->viewport();
    QCOMPARE(viewport.size(), QSize(200, 100));

    view.player->resize(0, 100);
    view.player->resize(200, 0);
    QCOMPARE(view.player->viewport(), viewport);
    QCOMPARE(view.player->renderer()->fov(), fov);

    // A real resize draws the panorama again at the new size.
    view.player->resize(300, 100);
    QCOMPARE(view.player->viewport().size(), QSize(300, 100));
    const QImage shown = view.player->grab().toImage();
    QCOMPARE(shown.size(), QSize(300, 100));
    QVERIFY(near(shown.pixel(150, 50), 127, 127));

    // A stage size out of a damaged project file draws at most 8192 pixels a
    // side instead of asking for a frame buffer of tens of gigabytes.
    view.player->resize(100000, 100000);
    QCOMPARE(view.player->viewport().size(), QSize(8192, 8192));
    view.player->resize(300, 100);
    QCOMPARE(view.player->viewport().size(), QSize(300, 100));
}

void TestPlayer::clearPaintsBlackWithoutReport()
{
    ShownSphere view;
    view.player->clear();
    QSignalSpy reports(view.player.get(), &LxPlayer::YawPitchFovChanged);
    const QImage shown = view.player->grab().toImage();
    QCOMPARE(shown.pixel(100, 50), qRgb(0, 0, 0));
    QCOMPARE(shown.pixel(5, 5), qRgb(0, 0, 0));
    QVERIFY(reports.isEmpty());
    QVERIFY(!view.player->panoInfo());

    // Nothing drawn by a later refresh either.
    view.player->refresh();
    QCOMPARE(view.player->grab().toImage().pixel(100, 50), qRgb(0, 0, 0));
}

void TestPlayer::shownRecordsAreLetGo()
{
    // Switching to another projection lets the previous record's image go,
    // and clearing lets every record go, so that the document may delete
    // them while the viewer lives on.
    ShownSphere view;
    QVERIFY(view.pano->image);
    auto map = flat(view.dir.filePath("map.png"), 400, 200, 200, 100, 200);
    view.player->setPanoInfo(map.get());
    QVERIFY(map->image);
    QVERIFY(!view.pano->image);

    view.player->clear();
    QVERIFY(!map->image);
    map.reset();
    view.pano.reset();
    view.player->refresh();
    view.player->resize(220, 110);
    QCOMPARE(view.player->grab().toImage().pixel(100, 50), qRgb(0, 0, 0));
}

void TestPlayer::setPanoInfoSameKeepsMotionOtherStopsIt()
{
    QTemporaryDir dir;
    auto other = sphere(dir.filePath("other.png"), 256);   // outlives the viewer
    ShownSphere view;
    sendMouse(view.player.get(), QEvent::MouseButtonPress, {100, 50}, Qt::LeftButton, Qt::LeftButton);
    view.player->setPanoInfo(view.pano.get());
    QVERIFY(view.player->isMoving());

    view.player->setPanoInfo(other.get());
    QVERIFY(!view.player->isMoving());
    QCOMPARE(view.player->panoInfo(), other.get());

    view.player->setPanoInfo();
    QVERIFY(!view.player->panoInfo());
}

QTEST_MAIN(TestPlayer)
#include "tst_player.moc"
