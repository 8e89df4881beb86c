// Where items stand on the viewers of panoramas and maps and on the skin: an
// item is drawn centred on its point at every zoom and a drop keeps the
// point under its drawn centre; keys that move nothing change nothing, and
// the arrow keys move a point their own way; a new item lands where it was
// asked for, inside what holds it.
#include "../viewer/panofixtures.h"
#include "authoredpictures.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/popwindow.h"
#include "items/itemkind.h"
#include "items/widgettype.h"
#include "projectfile/projectserializer.h"
#include "properties/propertydockwidget.h"
#include "stage/lxscene.h"
#include "stage/lxview.h"
#include "stage/scenevieweritem.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "viewer/lxpanoplayer.h"
#include "viewer/lxplayer.h"
#include "workwait.h"

#include <QBuffer>
#include <QGraphicsProxyWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

using StageInput::drag;
using StageInput::sendMouse;

namespace {

void pressKey(LxScene *scene, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(scene, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(scene, &release);
}

QString anchorText(const WidgetItem::PanoAnchor &a)
{
    return QStringLiteral("image %1,%2 yaw %3 pitch %4").arg(a.imageX).arg(a.imageY).arg(a.yaw).arg(a.pitch);
}

bool sameAnchor(const WidgetItem::PanoAnchor &a, const WidgetItem::PanoAnchor &b)
{
    return a.imageX == b.imageX && a.imageY == b.imageY && a.yaw == b.yaw && a.pitch == b.pitch;
}

// The middle of what the item draws, in its parent's coordinates.
QPointF drawnCentre(const WidgetItem &item)
{
    return item.mapToParent(item.boundingRect().center());
}

// The item's rect as it is shown in its parent, scaled or not.
QRectF shownRect(const WidgetItem &item)
{
    return item.mapRectToParent(QRectF(QPointF(), item.rect().size()));
}

QString pointText(QPointF point)
{
    return QStringLiteral("%1,%2").arg(point.x()).arg(point.y());
}

// The picture point under a pixel of the viewer.
QPoint imagePointUnder(LxPlayer *viewer, QPointF at)
{
    int x = 0;
    int y = 0;
    float yaw = 0;
    float pitch = 0;
    viewer->renderer()->screenToPano(int(at.x()), int(at.y()), &x, &y, &yaw, &pitch);
    return QPoint(x, y);
}

// A turned plan is a phone's photo of a plan, turned by its orientation
// tag, on the map viewer.
enum Viewer { Sphere, Cylinder, Cube, Flat, Plan, TurnedPlan };

bool onMapViewer(int which)
{
    return which == Plan || which == TurnedPlan;
}

// Writes the picture of a record of that viewer: a phone's photo of a
// turned plan, which lies in its file at that size turned back, or a PNG.
bool writePicture(int which, const QString &path, QSize shown)
{
    if (which != TurnedPlan)
        return PanoFixtures::gradientImage(shown.width(), shown.height()).save(path, "PNG");
    return AuthoredPictures::write(QStringLiteral("JPEG turned 6"),
                                   PanoFixtures::gradientImage(shown.height(), shown.width()), path);
}

// The colour of the picture under a pixel of the viewer, which tells the
// place on the picture whatever size it has.
QColor colourUnder(LxPlayer *viewer, QPointF at)
{
    return viewer->grab().toImage().pixelColor(at.toPoint());
}

// Shows the view of the viewer zoomed by the factor about its centre.
void zoom(LxPlayer *viewer, double factor)
{
    // A flat picture reports its centre's row negated.
    const bool flat = viewer->panoInfo()->type == 3;
    const int pitch = int(viewer->pitchDegrees());
    viewer->setView(int(viewer->yawDegrees()), flat ? -pitch : pitch, qMax(1, int(viewer->fovDegrees() * factor)));
}

// Types into a panel's field as the author does, ending with Return.
void typeInto(QLineEdit *field, int value)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, QString::number(value));
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

class TestItemPlace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void drawnAndDroppedOnItsPointAtEveryZoom_data();
    void drawnAndDroppedOnItsPointAtEveryZoom();
    void keysThatMoveNothingKeepTheFile_data();
    void keysThatMoveNothingKeepTheFile();
    void arrowKeysMoveThePointTheirWay_data();
    void arrowKeysMoveThePointTheirWay();
    void newItemLandsInsideWhatHoldsIt_data();
    void newItemLandsInsideWhatHoldsIt();
    void alignedAsShownUnderAZoomedView();
    void typedPlaceAndSizeStay_data();
    void typedPlaceAndSizeStay();
    void pictureOfAnotherSizeKeepsItemsOnTheirDirections_data();
    void pictureOfAnotherSizeKeepsItemsOnTheirDirections();

private:
    // A record of the projection, large enough that a pixel of the view
    // shows about one of the picture, made current and edited: panoramas
    // on the panorama viewer, the plan on the map viewer laid over a map
    // viewer item of the skin.
    LxPanoInfo *show(Viewer which);
    LxPlayer *viewerOf(Viewer which) const;
    QGraphicsItem *containerOf(Viewer which) const;
    WidgetItem *make(int tool, QPointF at, Viewer which);
    QByteArray file() const;
    QUndoStack *activeStack() const { return m_stage->undoGroup.activeStack(); }

    QTemporaryDir m_resources;
    QTemporaryDir *m_dir = nullptr;
    StageFixture *m_stage = nullptr;
};

void TestItemPlace::initTestCase()
{
    TestSupport::isolateConfiguration();
    QVERIFY(TestSupport::installDefaultPictures(m_resources.path()));
}

void TestItemPlace::init()
{
    m_dir = new QTemporaryDir;
    m_stage = new StageFixture;
    m_stage->document->filePath = m_dir->filePath(QStringLiteral("tour.lx"));
    m_stage->view->resize(1000, 800);
    m_stage->view->show();
}

void TestItemPlace::cleanup()
{
    delete m_stage;
    m_stage = nullptr;
    delete m_dir;
    m_dir = nullptr;
}

LxPanoInfo *TestItemPlace::show(Viewer which)
{
    LxDocument *document = m_stage->document;
    const struct { const char *name; int type; QSize size; } forms[] = {
        {"Sphere", 0, {2048, 1024}}, {"Cylinder", 1, {2048, 640}}, {"Cube", 2, {3600, 600}},
        {"Flat", 3, {1600, 1200}}, {"Plan", 3, {800, 600}}, {"Turned", 3, {600, 800}}};
    const auto &form = forms[which];
    auto *record = new LxPanoInfo;
    record->name = QLatin1String(form.name);
    record->type = form.type;
    record->path = m_dir->filePath(record->name + (which == TurnedPlan ? QStringLiteral(".jpg") : QStringLiteral(".png")));
    writePicture(which, record->path, form.size);
    record->loadImage();
    record->computeDefaultView();
    if (!onMapViewer(which)) {
        document->panoModel.appendPano(record);
        document->setCurrentPano(record);
        document->enterEditStatus(LxDocument::PanoramaItems);
        return record;
    }
    document->mapModel.appendMap(record);
    WidgetItem *mapViewer = ItemKind::forType(WidgetType::Map)->stage.make();
    mapViewer->setRect(0, 0, 600, 450);
    mapViewer->setPos(60, 40);
    mapViewer->setParentItem(m_stage->scene->stageFrame);
    document->stageItems.append(mapViewer);
    document->enterEditStatus(LxDocument::MapItems);
    document->setCurrentMap(record);
    return record;
}

LxPlayer *TestItemPlace::viewerOf(Viewer which) const
{
    return onMapViewer(which) ? m_stage->scene->mapPlayer : m_stage->scene->panoPlayer;
}

QGraphicsItem *TestItemPlace::containerOf(Viewer which) const
{
    return onMapViewer(which) ? m_stage->scene->mapProxy : m_stage->scene->panoProxy;
}

WidgetItem *TestItemPlace::make(int tool, QPointF at, Viewer which)
{
    LxDocument *document = m_stage->document;
    QVector<WidgetItem *> *list = document->getWidgetItemArrayByEditStatus(tool);
    const qsizetype before = list ? list->size() : 0;
    emit document->setWidgetType(tool);
    m_stage->scene->createItem(containerOf(which)->mapToScene(at));
    emit document->setWidgetType(WidgetType::PointerTool);
    return list && list->size() == before + 1 ? list->last() : nullptr;
}

QByteArray TestItemPlace::file() const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ProjectSerializer(m_stage->document).write(&buffer);
    return buffer.data();
}

void TestItemPlace::drawnAndDroppedOnItsPointAtEveryZoom_data()
{
    QTest::addColumn<int>("viewer");
    QTest::addColumn<int>("tool");
    QTest::newRow("hotspot on a sphere") << int(Sphere) << int(WidgetType::Hotspot);
    QTest::newRow("Flash on a sphere") << int(Sphere) << int(WidgetType::Flash);
    QTest::newRow("video on a sphere") << int(Sphere) << int(WidgetType::Video);
    QTest::newRow("hotspot on a cylinder") << int(Cylinder) << int(WidgetType::Hotspot);
    QTest::newRow("hotspot on a cube") << int(Cube) << int(WidgetType::Hotspot);
    QTest::newRow("hotspot on a flat picture") << int(Flat) << int(WidgetType::Hotspot);
    QTest::newRow("video on a flat picture") << int(Flat) << int(WidgetType::Video);
    QTest::newRow("hotspot on a plan") << int(Plan) << int(WidgetType::Hotspot);
    QTest::newRow("radar on a plan") << int(Plan) << int(WidgetType::Radar);
    QTest::newRow("hotspot on a turned plan") << int(TurnedPlan) << int(WidgetType::Hotspot);
}

// Zoomed in by about a wheel notch, far in and all the way out: the
// item is drawn centred on where its point shows (half the margin off, as
// at every scale), a drop keeps the point under its drawn centre, and the
// drop undone and redone there stands on its points again.
void TestItemPlace::drawnAndDroppedOnItsPointAtEveryZoom()
{
    QFETCH(int, viewer);
    QFETCH(int, tool);
    const auto which = Viewer(viewer);
    LxPanoInfo *record = show(which);
    QVERIFY(QTest::qWaitForWindowExposed(m_stage->view, workWaitMs));
    LxPlayer *player = viewerOf(which);
    QGraphicsItem *container = containerOf(which);
    WidgetItem *item = make(tool, QPointF(0.45 * player->width(), 0.4 * player->height()), which);
    QVERIFY(item);
    const int index = int(record->items.indexOf(item));
    const QPointF halfMargin(item->margin / 2, item->margin / 2);

    // Under a new view the item is drawn where its point shows; where the
    // author put it, it may also stay anywhere over its point.
    const auto offItsPoint = [&](bool putThere) -> QString {
        player->grab();
        const QPointF point(player->renderer()->itemScreenX(index), player->renderer()->itemScreenY(index));
        const QPointF drawn = drawnCentre(*item);
        const QPointF off = drawn - (point + halfMargin);
        if (qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1)
            return QString();
        if (putThere && imagePointUnder(player, drawn - halfMargin)
                == QPoint(int(item->panoAnchor.imageX), int(item->panoAnchor.imageY)))
            return QString();
        return QStringLiteral("drawn centred at %1 at scale %2, its point shows at %3")
            .arg(pointText(drawn)).arg(item->scale()).arg(pointText(point));
    };

    const struct { const char *name; float factor; QPointF by; } zooms[] = {
        {"a notch in", 0.77f, {30, 20}}, {"far in", 0.25f, {-25, 15}}, {"all the way out", 5.0f, {20, -25}}};
    for (const auto &zoom : zooms) {
        const QString at = QLatin1String(zoom.name) + QStringLiteral(": ");
        player->setView(int(record->yaw), int(record->pitch), int(record->fov));
        ::zoom(player, zoom.factor);
        QString off = offItsPoint(false);
        QVERIFY2(off.isEmpty(), qPrintable(at + off));

        const WidgetItem::PanoAnchor before = item->panoAnchor;
        const QPointF from = container->mapToScene(drawnCentre(*item));
        drag(m_stage->view, from, from + zoom.by);
        const QPointF dropped = drawnCentre(*item);
        QCOMPARE(QPoint(int(item->panoAnchor.imageX), int(item->panoAnchor.imageY)),
                 imagePointUnder(player, dropped - halfMargin));
        const WidgetItem::PanoAnchor moved = item->panoAnchor;
        QVERIFY2(!sameAnchor(moved, before), qPrintable(at + anchorText(moved)));
        off = offItsPoint(true);
        QVERIFY2(off.isEmpty(), qPrintable(at + QStringLiteral("dropped: ") + off));

        activeStack()->undo();
        QVERIFY2(sameAnchor(item->panoAnchor, before), qPrintable(at + anchorText(item->panoAnchor)));
        off = offItsPoint(true);
        QVERIFY2(off.isEmpty(), qPrintable(at + QStringLiteral("undone: ") + off));
        activeStack()->redo();
        QVERIFY2(sameAnchor(item->panoAnchor, moved), qPrintable(at + anchorText(item->panoAnchor)));
        off = offItsPoint(true);
        QVERIFY2(off.isEmpty(), qPrintable(at + QStringLiteral("redone: ") + off));
    }
}

void TestItemPlace::keysThatMoveNothingKeepTheFile_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Shift") << int(Qt::Key_Shift) << int(Qt::ShiftModifier);
    QTest::newRow("Control") << int(Qt::Key_Control) << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+S") << int(Qt::Key_S) << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier);
    QTest::newRow("a letter") << int(Qt::Key_A) << int(Qt::NoModifier);
}

// With items on a panorama and a plan selected under a zoomed view, a key
// that moves nothing leaves the project's file as it was.
void TestItemPlace::keysThatMoveNothingKeepTheFile()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    LxDocument *document = m_stage->document;
    LxScene *scene = m_stage->scene;
    show(Sphere);
    QVERIFY(QTest::qWaitForWindowExposed(m_stage->view, workWaitMs));
    WidgetItem *spot = make(WidgetType::Hotspot, QPointF(420, 250), Sphere);
    WidgetItem *flash = make(WidgetType::Flash, QPointF(300, 330), Sphere);
    QVERIFY(spot && flash);
    LxPlayer *viewer = scene->panoPlayer;
    viewer->setView(int(viewer->yawDegrees()) + 3, int(viewer->pitchDegrees()) + 4, int(viewer->fovDegrees()));
    zoom(viewer, 0.6);
    viewer->grab();
    spot->setSelected(true);
    flash->setSelected(true);
    const QByteArray before = file();
    pressKey(scene, key, Qt::KeyboardModifiers(modifiers));
    viewer->grab();
    QCOMPARE(file(), before);

    // The same over a plan.
    scene->clearSelection();
    LxPanoInfo *plan = show(Plan);
    WidgetItem *radar = make(WidgetType::Radar, QPointF(250, 170), Plan);
    QVERIFY(radar);
    LxPlayer *map = scene->mapPlayer;
    map->setView(int(plan->yaw) + 7, int(plan->pitch) - 5, int(plan->fov));
    zoom(map, 0.7);
    map->grab();
    radar->setSelected(true);
    QCOMPARE(document->currentMap, plan);
    const QByteArray onPlan = file();
    pressKey(scene, key, Qt::KeyboardModifiers(modifiers));
    map->grab();
    QCOMPARE(file(), onPlan);
}

void TestItemPlace::arrowKeysMoveThePointTheirWay_data()
{
    QTest::addColumn<int>("viewer");
    QTest::addColumn<double>("factor");
    QTest::newRow("sphere, zoomed in") << int(Sphere) << 0.6;
    QTest::newRow("sphere, all the way in") << int(Sphere) << 0.01;
    QTest::newRow("cube, zoomed in") << int(Cube) << 0.6;
    QTest::newRow("plan, zoomed in") << int(Plan) << 0.5;
    QTest::newRow("turned plan, zoomed in") << int(TurnedPlan) << 0.5;
}

// Each arrow moves the item's point to the next place of the picture that
// way, where the item shows moved that way alone; the four arrows round
// give back the point the item had, to what it held between whole pixels.
void TestItemPlace::arrowKeysMoveThePointTheirWay()
{
    QFETCH(int, viewer);
    QFETCH(double, factor);
    const auto which = Viewer(viewer);
    show(which);
    QVERIFY(QTest::qWaitForWindowExposed(m_stage->view, workWaitMs));
    LxPlayer *player = viewerOf(which);
    WidgetItem *item = make(WidgetType::Hotspot, QPointF(0.45 * player->width(), 0.45 * player->height()), which);
    QVERIFY(item);
    zoom(player, factor);
    player->grab();
    item->setSelected(true);
    const WidgetItem::PanoAnchor start = item->panoAnchor;

    const struct { int key; QPoint way; } arrows[] = {
        {Qt::Key_Right, {1, 0}}, {Qt::Key_Down, {0, 1}}, {Qt::Key_Left, {-1, 0}}, {Qt::Key_Up, {0, -1}}};
    for (const auto &arrow : arrows) {
        const QPointF was = drawnCentre(*item);
        pressKey(m_stage->scene, arrow.key);
        player->grab();
        const QPointF moved = drawnCentre(*item) - was;
        const QString what = QStringLiteral("key %1 moved the item by %2").arg(arrow.key, 0, 16).arg(pointText(moved));
        // Along the arrow, and no further than the next picture pixel.
        const double along = QPointF::dotProduct(moved, QPointF(arrow.way));
        const double across = QPointF::dotProduct(moved, QPointF(arrow.way.y(), arrow.way.x()));
        QVERIFY2(along >= 1 && along <= 40 && qAbs(across) < 1, qPrintable(what));
    }
    QCOMPARE(item->panoAnchor.imageX, start.imageX);
    QCOMPARE(item->panoAnchor.imageY, start.imageY);
    QVERIFY2(qAbs(item->panoAnchor.yaw - start.yaw) < 1e-3 && qAbs(item->panoAnchor.pitch - start.pitch) < 1e-3,
             qPrintable(anchorText(item->panoAnchor) + QStringLiteral(" against ") + anchorText(start)));
}

void TestItemPlace::newItemLandsInsideWhatHoldsIt_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("tool");
    QTest::addColumn<QSize>("stage");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<double>("fov");
    QTest::addColumn<bool>("copy");
    const QSize usual(800, 600);
    QTest::newRow("text area at the skin's foot") << int(LxDocument::GlobalSkin) << int(WidgetType::TextArea) << usual
                                                  << QPointF(60, 580) << 0.0 << false;
    QTest::newRow("text area on a lower skin") << int(LxDocument::GlobalSkin) << int(WidgetType::TextArea)
                                               << QSize(480, 360) << QPointF(300, 170) << 0.0 << false;
    QTest::newRow("button off the skin") << int(LxDocument::GlobalSkin) << int(WidgetType::Button) << usual
                                         << QPointF(-40, 900) << 0.0 << false;
    QTest::newRow("copy of a button in the skin's corner") << int(LxDocument::GlobalSkin) << int(WidgetType::Button)
                                                           << usual << QPointF(780, 585) << 0.0 << true;
    QTest::newRow("button at a window's edge") << int(LxDocument::PopupWindowItems) << int(WidgetType::Button)
                                               << usual << QPointF(205, 10) << 0.0 << false;
    QTest::newRow("hotspot in the viewer's corner, zoomed in") << int(LxDocument::PanoramaItems)
                                                               << int(WidgetType::Hotspot) << usual
                                                               << QPointF(790, 5) << 50.0 << false;
    QTest::newRow("radar beside a plan zoomed out") << int(LxDocument::MapItems) << int(WidgetType::Radar) << usual
                                                    << QPointF(10, 200) << 2400.0 << false;
    QTest::newRow("radar off the map viewer") << int(LxDocument::MapItems) << int(WidgetType::Radar) << usual
                                              << QPointF(-300, -200) << 0.0 << false;
    QTest::newRow("hotspot under a plan zoomed out") << int(LxDocument::MapItems) << int(WidgetType::Hotspot)
                                                     << usual << QPointF(300, 440) << 2000.0 << false;
}

// A new item, or a copy, clicked for off its edge or beyond it lies inside
// the skin, the pop-up window or the part of the viewer its picture covers,
// moved no further than that takes; one asked for well inside stands
// centred where it was asked for.
void TestItemPlace::newItemLandsInsideWhatHoldsIt()
{
    QFETCH(int, state);
    QFETCH(int, tool);
    QFETCH(QSize, stage);
    QFETCH(QPointF, at);
    QFETCH(double, fov);
    QFETCH(bool, copy);
    delete m_stage;
    m_stage = new StageFixture(stage.width(), stage.height());
    m_stage->view->resize(1000, 800);
    m_stage->view->show();
    LxDocument *document = m_stage->document;
    LxScene *scene = m_stage->scene;
    QGraphicsItem *container = nullptr;
    LxPlayer *viewer = nullptr;
    LxPanoInfo *record = nullptr;
    if (state == LxDocument::MapItems) {
        record = show(Plan);
        viewer = scene->mapPlayer;
        container = scene->mapProxy;
    } else {
        record = show(Sphere);
        viewer = scene->panoPlayer;
        container = scene->panoProxy;
    }
    if (state == LxDocument::GlobalSkin) {
        document->enterEditStatus(LxDocument::GlobalSkin);
        container = scene->stageFrame;
    } else if (state == LxDocument::PopupWindowItems) {
        auto *window = new PopWindow;
        window->name = QStringLiteral("Info");
        window->setRect(0, 0, 220, 160);
        window->setPos(100, 80);
        document->popWndModel.addPopWindow(window);
        document->setCurrentPopWnd(window);
        document->enterEditStatus(LxDocument::PopupWindowItems);
        container = window;
    }
    QVERIFY(QTest::qWaitForWindowExposed(m_stage->view, workWaitMs));
    if (fov > 0) {
        viewer->setView(int(record->yaw), int(record->pitch), int(fov));
        viewer->grab();
    }
    QVector<WidgetItem *> *list = document->getWidgetItemArrayByEditStatus(tool);
    QVERIFY(list);
    const auto makeAt = [&](QPointF point) -> WidgetItem * {
        const qsizetype before = list->size();
        emit document->setWidgetType(tool);
        scene->createItem(container->mapToScene(point));
        emit document->setWidgetType(WidgetType::PointerTool);
        return list->size() == before + 1 ? list->last() : nullptr;
    };

    // What holds the item, in the container's coordinates.
    QRectF holder;
    if (auto *frame = dynamic_cast<QGraphicsRectItem *>(container))
        holder = QRectF(QPointF(), frame->rect().size());
    else
        holder = QRectF(0, 0, viewer->width(), viewer->height());
    if (state == LxDocument::MapItems) {
        // The part of the view where the plan is drawn.
        float left = 0;
        float top = 0;
        float right = 0;
        float bottom = 0;
        viewer->renderer()->panoToScreen(0, 0, 0, 0, &left, &top);
        viewer->renderer()->panoToScreen(0, 0, float(record->width), float(record->height), &right, &bottom);
        holder &= QRectF(QPointF(left, top), QPointF(right, bottom));
    }

    // Well inside, it stands where it was asked for.
    WidgetItem *inside = makeAt(holder.center());
    QVERIFY(inside);
    if (container != scene->stageFrame && inside->placedAtAnchor())
        viewer->grab();
    const QSizeF insideSize = shownRect(*inside).size();
    if (insideSize.width() <= holder.width() && insideSize.height() <= holder.height()) {
        const QPointF centre = inside->pos() + QPointF(inside->rect().width() / 2, inside->rect().height() / 2);
        QVERIFY2(QLineF(centre, holder.center()).length() <= 2, qPrintable(pointText(centre)));
    }

    WidgetItem *item = nullptr;
    if (copy) {
        inside->moveTopLeftTo(at - QPointF(inside->rect().width() / 2, inside->rect().height() / 2));
        scene->clearSelection();
        inside->setSelected(true);
        const qsizetype before = list->size();
        scene->copySelectedItem();
        QCOMPARE(list->size(), before + 1);
        item = list->last();
    } else {
        item = makeAt(at);
    }
    QVERIFY(item);
    if (item->placedAtAnchor() && container != scene->stageFrame)
        viewer->grab();
    const QRectF shown = shownRect(*item);
    const QString where = QStringLiteral("%1 x %2 at %3 in %4 x %5 at %6")
                              .arg(shown.width()).arg(shown.height()).arg(pointText(shown.topLeft()))
                              .arg(holder.width()).arg(holder.height()).arg(pointText(holder.topLeft()));
    if (shown.height() <= holder.height()) {
        QVERIFY2(holder.adjusted(-2, -2, 2, 2).contains(shown), qPrintable(where));
        // Against the edge it was asked for beyond, not further in.
        const QPointF asked = at;
        const bool touches = qAbs(shown.left() - holder.left()) <= 2 || qAbs(shown.right() - holder.right()) <= 2
            || qAbs(shown.top() - holder.top()) <= 2 || qAbs(shown.bottom() - holder.bottom()) <= 2;
        QVERIFY2(touches || holder.contains(asked), qPrintable(where));
    } else {
        // Taller than what holds it: it starts at the top.
        QVERIFY2(qAbs(shown.top() - holder.top()) <= 1 && shown.left() >= holder.left() - 1
                     && shown.right() <= holder.right() + 1,
                 qPrintable(where));
    }
    if (item->placedAtAnchor() && record) {
        // Its point lies on the picture.
        QVERIFY2(item->panoAnchor.imageX >= 0 && item->panoAnchor.imageX < record->width
                     && item->panoAnchor.imageY >= 0 && item->panoAnchor.imageY < record->height,
                 qPrintable(anchorText(item->panoAnchor)));
    }
}

// Items of two sizes on a zoomed panorama line up by their edges and
// middles as they are drawn.
void TestItemPlace::alignedAsShownUnderAZoomedView()
{
    LxScene *scene = m_stage->scene;
    show(Sphere);
    QVERIFY(QTest::qWaitForWindowExposed(m_stage->view, workWaitMs));
    WidgetItem *spot = make(WidgetType::Hotspot, QPointF(300, 200), Sphere);
    WidgetItem *flash = make(WidgetType::Flash, QPointF(520, 380), Sphere);
    QVERIFY(spot && flash);
    flash->setRect(0, 0, 40, 30);
    flash->setCenter(QPointF(520, 380));
    LxPlayer *viewer = scene->panoPlayer;
    zoom(viewer, 0.6);
    viewer->grab();

    const struct { const char *name; void (LxScene::*align)(); double (*edge)(const QRectF &); } lines[] = {
        {"left", &LxScene::leftAlignItem, [](const QRectF &r) { return r.left(); }},
        {"bottom", &LxScene::bottomAlignItem, [](const QRectF &r) { return r.bottom(); }},
        {"middle", &LxScene::hCenterAlignItem, [](const QRectF &r) { return r.center().y(); }},
    };
    for (const auto &line : lines) {
        scene->clearSelection();
        spot->setSelected(true);
        flash->setSelected(true);
        (scene->*line.align)();
        viewer->grab();
        const double a = line.edge(shownRect(*spot));
        const double b = line.edge(shownRect(*flash));
        // A picture pixel of the panorama covers some pixels of the view.
        QVERIFY2(qAbs(a - b) <= 2.5, qPrintable(QStringLiteral("%1: %2 against %3").arg(line.name).arg(a).arg(b)));
    }
}

void TestItemPlace::typedPlaceAndSizeStay_data()
{
    QTest::addColumn<int>("viewer");
    QTest::addColumn<int>("tool");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QRect>("typed");
    const struct { const char *name; int viewer; } viewers[] = {
        {"sphere", Sphere}, {"cylinder", Cylinder}, {"cube", Cube}, {"flat picture", Flat}, {"plan", Plan}};
    const struct { const char *name; double factor; } zooms[] = {
        {"as shown", 1.0}, {"far in", 0.25}, {"all the way out", 5.0}};
    for (const auto &viewer : viewers) {
        for (const auto &zoom : zooms) {
            QTest::addRow("hotspot on a %s, %s", viewer.name, zoom.name)
                << viewer.viewer << int(WidgetType::Hotspot) << zoom.factor << QRect(300, 220, 41, 37);
        }
    }
    QTest::newRow("Flash on a sphere, a notch in")
        << int(Sphere) << int(WidgetType::Flash) << 0.77 << QRect(301, 219, 60, 45);
    QTest::newRow("video on a flat picture, far in")
        << int(Flat) << int(WidgetType::Video) << 0.25 << QRect(123, 457, 91, 63);
}

// The size and place the author types into an item's panel over a
// panorama or a plan are where the item stands and what the panel shows,
// also once the viewer has drawn again and the fields lost the focus.
void TestItemPlace::typedPlaceAndSizeStay()
{
    QFETCH(int, viewer);
    QFETCH(int, tool);
    QFETCH(double, zoom);
    QFETCH(QRect, typed);
    const auto which = Viewer(viewer);
    PropertyDockWidget dock;
    dock.setDocument(m_stage->document);
    dock.show();
    LxPanoInfo *record = show(which);
    QVERIFY(QTest::qWaitForWindowExposed(m_stage->view, workWaitMs));
    LxPlayer *player = viewerOf(which);
    if (zoom != 1.0)
        ::zoom(player, zoom);
    player->grab();
    WidgetItem *item = make(tool, QPointF(0.45 * player->width(), 0.4 * player->height()), which);
    QVERIFY(item);
    m_stage->scene->clearSelection();
    item->setSelected(true);
    QWidget *panel = dock.shownPanel();
    QVERIFY(panel);
    const struct { const char *name; int value; } fields[] = {
        {"pWidthLineEdit", typed.width()}, {"pHeightLineEdit", typed.height()},
        {"pXLineEdit", typed.x()}, {"pYLineEdit", typed.y()}};
    const auto shown = [&]() {
        QStringList texts;
        for (const auto &field : fields)
            texts << panel->findChild<QLineEdit *>(QLatin1String(field.name))->text();
        return QStringLiteral("%1 x %2 at %3,%4, panel %5")
            .arg(item->rect().width()).arg(item->rect().height())
            .arg(item->pos().x()).arg(item->pos().y()).arg(texts.join(QLatin1Char(' ')));
    };
    const QString asTyped = QStringLiteral("%1 x %2 at %3,%4, panel %1 %2 %3 %4")
                                .arg(typed.width()).arg(typed.height()).arg(typed.x()).arg(typed.y());
    for (const auto &field : fields) {
        auto *edit = panel->findChild<QLineEdit *>(QLatin1String(field.name));
        QVERIFY2(edit, field.name);
        typeInto(edit, field.value);
        player->grab();
    }
    QCOMPARE(shown(), asTyped);
    // The focus leaves the panel for a dialog that shows the same picture
    // in a viewer of its own, and both viewers draw.
    panel->findChild<QLineEdit *>(QStringLiteral("pYLineEdit"))->clearFocus();
    LxPlayer preview;
    preview.resize(320, 180);
    preview.setPanoInfo(record);
    preview.show();
    preview.setFocus();
    preview.grab();
    player->refresh();
    player->grab();
    QCoreApplication::processEvents();
    QCOMPARE(shown(), asTyped);
}

void TestItemPlace::pictureOfAnotherSizeKeepsItemsOnTheirDirections_data()
{
    QTest::addColumn<int>("viewer");
    QTest::addColumn<bool>("straightened"); // the picture saved again with its turn in its pixels
    QTest::newRow("sphere") << int(Sphere) << false;
    QTest::newRow("cylinder") << int(Cylinder) << false;
    QTest::newRow("cube") << int(Cube) << false;
    QTest::newRow("flat picture") << int(Flat) << false;
    QTest::newRow("plan") << int(Plan) << false;
    QTest::newRow("turned plan") << int(TurnedPlan) << false;
    QTest::newRow("turned plan, straightened") << int(TurnedPlan) << true;
}

// The author stitches a panorama again, larger, over its file: its items
// keep their directions, where the tours show them, and the viewer draws
// them there too, each over the point of the new picture its direction
// falls on. A flat picture's items and view keep their places on the
// picture, which the view shows at the same scale, also once an image
// editor has saved a phone's photo upright, its turn in its pixels. Showing
// changes nothing the project holds.
void TestItemPlace::pictureOfAnotherSizeKeepsItemsOnTheirDirections()
{
    QFETCH(int, viewer);
    QFETCH(bool, straightened);
    const auto which = Viewer(viewer);
    LxPanoInfo *record = show(which);
    QVERIFY(QTest::qWaitForWindowExposed(m_stage->view, workWaitMs));
    LxPlayer *player = viewerOf(which);
    WidgetItem *item = make(WidgetType::Hotspot, QPointF(0.45 * player->width(), 0.4 * player->height()), which);
    QVERIFY(item);
    player->grab();
    const WidgetItem::PanoAnchor placed = item->panoAnchor;
    const QPointF drawn = drawnCentre(*item);
    const QSize size(record->width, record->height);
    const QByteArray saved = file();
    const QPointF halfMargin(item->margin / 2, item->margin / 2);
    const QColor over = colourUnder(player, drawn - halfMargin);

    const auto readAgain = [&](const QSize &pictureSize) {
        player->setPanoInfo(nullptr);
        QVERIFY(!record->image);
        if (straightened) {
            const QImage upright = AuthoredPictures::turned(
                PanoFixtures::gradientImage(pictureSize.height(), pictureSize.width()), 6);
            QVERIFY(AuthoredPictures::write(QStringLiteral("JPEG turned 1"), upright, record->path));
        } else {
            QVERIFY(writePicture(which, record->path, pictureSize));
        }
        player->setPanoInfo(record);
        // A large picture is read away from the window's thread.
        QTRY_COMPARE_WITH_TIMEOUT(player->panoInfo(), record, workWaitMs);
        QCOMPARE(QSize(record->width, record->height), pictureSize);
        player->grab();
    };

    for (const int scale : {1, 2}) {
        readAgain(size * scale);
        const QPointF off = drawnCentre(*item) - drawn;
        QVERIFY2(qAbs(off.x()) <= 2 && qAbs(off.y()) <= 2,
                 qPrintable(QStringLiteral("picture %1 x: drawn at %2, before at %3")
                                .arg(scale).arg(pointText(drawnCentre(*item)), pointText(drawn))));
        // Over the same place of the picture, as its colours tell.
        const QColor now = colourUnder(player, drawnCentre(*item) - halfMargin);
        QVERIFY2(qAbs(now.red() - over.red()) <= 4 && qAbs(now.green() - over.green()) <= 4,
                 qPrintable(QStringLiteral("picture %1 x: over %2, before over %3").arg(scale).arg(now.name(), over.name())));
        // A direction falls on the point of the new picture; a flat
        // picture's point is kept as it was taken, which that place gives.
        const QPoint under = imagePointUnder(player, drawnCentre(*item) - halfMargin);
        const int grown = which < Flat ? scale : 1;
        QVERIFY2(qAbs(under.x() - grown * placed.imageX) <= 2 * scale && qAbs(under.y() - grown * placed.imageY) <= 2 * scale,
                 qPrintable(QStringLiteral("picture %1 x: over %2 of %3").arg(scale).arg(pointText(under), anchorText(placed))));
        QVERIFY2(sameAnchor(item->panoAnchor, placed), qPrintable(anchorText(item->panoAnchor)));
        QCOMPARE(file(), saved);
    }
    // A step moves it from where it is drawn.
    QVERIFY(player->nudgeItem(item, QPoint(1, 0)));
    player->grab();
    const QPointF stepped = drawnCentre(*item) - drawn;
    QVERIFY2(stepped.x() > 0 && stepped.x() <= 3 && qAbs(stepped.y()) <= 1, qPrintable(pointText(stepped)));
}

QTEST_MAIN(TestItemPlace)
#include "tst_itemplace.moc"
