#include "actions/lxactnextscenebehavior.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "fakewebmappage.h"
#include "fakewidgetitem.h"
#include "projectfile/projectserializer.h"
#include "stage/cdeletecmd.h"
#include "stage/lxscene.h"
#include "stage/lxview.h"
#include "stage/scenevieweritem.h"
#include "items/widgettype.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "viewer/lxplayer.h"
#include "widgets/gmap2.h"
#include "widgets/radaritem.h"
#include "workwait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace {

QImage pictureOf(const QString &path)
{
    return QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage shown(const RadarItem &radar)
{
    return radar.shownPicture().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

// The radar on the stage: made by its tool on a map, its pictures, copies,
// deletion, and its element in the project file.
class TestRadar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void toolOnAMapMakesRadarWithDefaults();
    void newRadarTakesAnUnusedName();
    void picturesFollowTheMouse();
    void pictureIsCentredAndClipped_data();
    void pictureIsCentredAndClipped();
    void newRadarRoundTrips();
    void defaultsOnlyForRadarWithoutPictures();

private:
    // Enters the map state on the plan, shown in the stage's map viewer.
    void editPlan();
    QString resource(const QString &file) const
    {
        return m_resources.filePath(QStringLiteral("radar/") + file);
    }

    QTemporaryDir m_resources;
    QTemporaryDir m_project;
    StageFixture *m_stage = nullptr;
    FakeWebMapPage *m_page = nullptr;
    LxPanoInfo *m_plan = nullptr;
};

void TestRadar::initTestCase()
{
    TestSupport::isolateConfiguration();
    QVERIFY(TestSupport::installDefaultPictures(m_resources.path()));
}

void TestRadar::init()
{
    m_stage = new StageFixture;
    LxDocument *document = m_stage->document;
    document->filePath = m_project.filePath(QStringLiteral("tour.lx"));
    m_page = new FakeWebMapPage;
    m_stage->scene->webMapWidget()->setPage(m_page);
    document->setCurrentPano(m_stage->addPano(QStringLiteral("Hall")));
    m_plan = m_stage->addMap(QStringLiteral("Plan"));
    m_plan->type = 3;
    m_plan->path = TestSupport::writePicture(m_project.filePath(QStringLiteral("map/plan.png")), QSize(400, 300),
                                             Qt::darkGray);
    RadarItem::nameCounter = 1;
}

void TestRadar::cleanup()
{
    delete m_stage;
    m_stage = nullptr;
}

void TestRadar::editPlan()
{
    LxDocument *document = m_stage->document;
    // The map viewer shows over the map item while the map is edited.
    auto *mapItem = new FakeWidgetItem(WidgetType::Map);
    mapItem->setParentItem(m_stage->scene->stageFrame);
    mapItem->setPos(30, 30);
    mapItem->setRect(0, 0, 500, 400);
    document->stageItems.append(mapItem);
    document->enterEditStatus(LxDocument::MapItems);
    document->setCurrentMap(m_plan);
}

void TestRadar::toolOnAMapMakesRadarWithDefaults()
{
    editPlan();
    LxDocument *document = m_stage->document;
    LxScene *scene = m_stage->scene;
    emit document->setWidgetType(WidgetType::Radar);
    QGraphicsItem *container = scene->containerForEditState();
    QVERIFY(container);
    scene->createItem(container->mapToScene(100, 80));

    QCOMPARE(m_plan->items.size(), 1);
    auto *radar = dynamic_cast<RadarItem *>(m_plan->items.first());
    QVERIFY(radar);
    QCOMPARE(radar->name, QStringLiteral("Radar1"));
    QCOMPARE(radar->rect(), QRectF(0, 0, 40, 40));
    QCOMPARE(radar->pos(), QPointF(80, 60));
    QCOMPARE(radar->parentItem(), container);
    QCOMPARE(radar->player, scene->mapPlayer);
    // Its place on the map is the map viewer's mapping of its centre.
    const WidgetItem::PanoAnchor anchor = radar->panoAnchor;
    radar->panoAnchor = {};
    scene->mapPlayer->mapItemToPano(radar);
    QCOMPARE(radar->panoAnchor.imageX, anchor.imageX);
    QCOMPARE(radar->panoAnchor.imageY, anchor.imageY);
    QVERIFY(anchor.imageX > 0 && anchor.imageY > 0);

    // The defaults are copied into this project; the press state takes the
    // picture named "over" and the over state the one named "press".
    QCOMPARE(QDir::fromNativeSeparators(radar->normalImage), QStringLiteral("resource/image/radar_normal.png"));
    QCOMPARE(pictureOf(m_project.filePath(QDir::fromNativeSeparators(radar->pressImage))),
             pictureOf(resource(QStringLiteral("radar_over.png"))));
    QCOMPARE(pictureOf(m_project.filePath(QDir::fromNativeSeparators(radar->overImage))),
             pictureOf(resource(QStringLiteral("radar_press.png"))));
    QCOMPARE(shown(*radar), pictureOf(resource(QStringLiteral("radar_normal.png"))));

    // A copy has a picture object of its own and no actions.
    radar->actionModel.addAction(new LxActNextSceneBehavior);
    radar->startAngle = 100;
    radar->linkScene = 2;
    emit document->setWidgetType(WidgetType::PointerTool);
    scene->clearSelection();
    radar->setSelected(true);
    scene->copySelectedItem();
    QCOMPARE(m_plan->items.size(), 2);
    auto *copy = dynamic_cast<RadarItem *>(m_plan->items.last());
    QVERIFY(copy);
    QCOMPARE(copy->name, QStringLiteral("Radar2"));
    QCOMPARE(copy->pos(), QPointF(100, 80));
    QCOMPARE(copy->startAngle, 100);
    QCOMPARE(copy->linkScene, 2);
    QCOMPARE(copy->normalImage, radar->normalImage);
    QCOMPARE(copy->actionModel.rowCount(), 0);
    radar->setNormalImage(m_project.filePath(QDir::fromNativeSeparators(radar->pressImage)));
    QCOMPARE(shown(*copy), pictureOf(resource(QStringLiteral("radar_normal.png"))));

    // Deleting both and undoing restores the list and the places; a map's
    // radar stands for no marker on the web map.
    m_page->clearScripts();
    scene->clearSelection();
    radar->setSelected(true);
    copy->setSelected(true);
    QVERIFY(document->pushCommand(new CDeleteCmd(scene, container, &m_plan->items)));
    QVERIFY(m_plan->items.isEmpty());
    document->undoGroup->activeStack()->undo();
    QCOMPARE(m_plan->items, (QVector<WidgetItem *>{radar, copy}));
    QCOMPARE(radar->pos(), QPointF(80, 60));
    QCOMPARE(copy->pos(), QPointF(100, 80));
    QCOMPARE(copy->parentItem(), container);
    QVERIFY(m_page->scripts.isEmpty());
}

void TestRadar::newRadarTakesAnUnusedName()
{
    // Radar1 is taken already (read from a file, or made in another open
    // project, which shares the counter): a new radar never shares its hint
    // picture.
    m_plan->items.append(new RadarItem);
    m_plan->items.last()->name = QStringLiteral("Radar1");
    editPlan();
    emit m_stage->document->setWidgetType(WidgetType::Radar);
    m_stage->scene->createItem(m_stage->scene->containerForEditState()->mapToScene(100, 80));
    QCOMPARE(m_plan->items.size(), 2);
    QCOMPARE(m_plan->items.last()->name, QStringLiteral("Radar2"));
}

void TestRadar::picturesFollowTheMouse()
{
    editPlan();
    emit m_stage->document->setWidgetType(WidgetType::Radar);
    QGraphicsItem *container = m_stage->scene->containerForEditState();
    m_stage->scene->createItem(container->mapToScene(100, 80));
    auto *radar = static_cast<RadarItem *>(m_plan->items.first());
    LxView *view = m_stage->view;
    view->resize(1000, 800);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view, workWaitMs));
    QWidget *viewport = view->viewport();
    const QPoint centre = view->mapFromScene(radar->sceneBoundingRect().center());
    const QImage normal = pictureOf(resource(QStringLiteral("radar_normal.png")));
    const QImage over = pictureOf(resource(QStringLiteral("radar_press.png")));
    const QImage press = pictureOf(resource(QStringLiteral("radar_over.png")));

    QTest::mouseMove(viewport, QPoint(5, 5));
    QTest::mouseMove(viewport, centre);
    QTRY_COMPARE_WITH_TIMEOUT(shown(*radar), over, workWaitMs);
    QTest::mousePress(viewport, Qt::LeftButton, {}, centre);
    QCOMPARE(shown(*radar), press);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre);
    QCOMPARE(shown(*radar), over);
    QTest::mouseMove(viewport, QPoint(5, 5));
    QTRY_COMPARE_WITH_TIMEOUT(shown(*radar), normal, workWaitMs);
    // An empty normal path is stored and keeps the picture shown.
    radar->setNormalImage(QString());
    QCOMPARE(radar->normalImage, QString());
    QCOMPARE(shown(*radar), normal);
}

void TestRadar::pictureIsCentredAndClipped_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("corner");
    QTest::newRow("wider than the radar") << QSize(60, 30) << QPoint(-10, 5);
    QTest::newRow("smaller") << QSize(15, 15) << QPoint(12, 12);
}

void TestRadar::pictureIsCentredAndClipped()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, corner);
    RadarItem radar;
    radar.setNormalImage(TestSupport::writePicture(m_project.filePath(QStringLiteral("p.png")), size, Qt::red));
    const QImage painted = TestSupport::paintedContent(radar);
    const QRect expected = QRect(corner, size).intersected(QRect(0, 0, 40, 40));
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x)
            QCOMPARE(painted.pixelColor(x, y) == QColor(Qt::red), expected.contains(x, y));
    }
}

void TestRadar::newRadarRoundTrips()
{
    LxDocument *document = m_stage->document;
    auto *radar = new RadarItem;
    radar->name = QStringLiteral("New");
    radar->importDefaultPictures(document->projectFolder());
    radar->panoAnchor = {12.5, 40.25, 45.67891, -3};
    m_plan->items.append(radar);
    NameCounters::use(document);
    RadarItem::nameCounter = 6;
    QVERIFY(ProjectSerializer(document).save(document->filePath));

    LxDocument reopened(document->filePath);
    QVERIFY(reopened.open());
    auto *read = dynamic_cast<RadarItem *>(reopened.mapModel.records.at(0)->items.value(0));
    QVERIFY(read);
    QCOMPARE(read->name, QStringLiteral("New"));
    QCOMPARE(RadarItem::nameCounter, 6);
    // Unset colours are written as opaque black and read back as that.
    QCOMPARE(read->bgColor, QColor(0, 0, 0, 255));
    QCOMPARE(read->scanAreaColor, QColor(0, 0, 0, 255));
    QCOMPARE(read->startAngle, 2160);
    QCOMPARE(read->spanAngle, 1440);
    QCOMPARE(read->radius, 50);
    QCOMPARE(read->scanAreaAlpha, 100);
    QCOMPARE(read->linkScene, 0);
    QVERIFY(!read->bgColorCheck && read->bgImageCheck);
    QCOMPARE(read->viewYaw, 180);
    // The rectangle starts at the anchor's point; yaw keeps six digits.
    QCOMPARE(read->rect(), QRectF(12.5, 40.25, 40, 40));
    QCOMPARE(read->panoAnchor.yaw, 45.6789);
    QCOMPARE(read->panoAnchor.pitch, -3.0);
    QCOMPARE(read->normalImage, m_project.filePath(QStringLiteral("resource/image/radar_normal.png")));
    QCOMPARE(shown(*read), pictureOf(resource(QStringLiteral("radar_normal.png"))));
    // No hint: the picture path stays empty.
    QCOMPARE(read->hint.imagePath, QString());
}

void TestRadar::defaultsOnlyForRadarWithoutPictures()
{
    // Read into a project of its own, while another project is active (its
    // folder the current one): the defaults go into the folder of the file
    // being read.
    QTemporaryDir active;
    m_stage->document->filePath = active.filePath(QStringLiteral("active.lx"));
    const QString previous = QDir::currentPath();
    QDir::setCurrent(active.path());
    QTemporaryDir other;
    const QString path = other.filePath(QStringLiteral("other.lx"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<Skyloom Version="1.0">
    <MapSet>
        <Map Name="Plan" Path="plan.png">
            <WidgetSet>
                <Radar Name="Bare" Index="2"/>
                <Radar Name="Given" Index="3">
                    <Image normal="" press="" over=""/>
                    <ActionSet><NextScene/></ActionSet>
                </Radar>
                <Radar Name="Odd" Index="1e3" BgColor="x" BgColorCheck="-1" BgImageCheck="0">
                    <bounds X="nan" Y="1e400" W="-20" H="abc"/>
                    <ScanArea Color="300,-1" Alpha="-5" StartAngle="99999999999" LinkScene="-7" Radius="1e3"/>
                    <Hint DisplayTime="inf"/>
                </Radar>
            </WidgetSet>
        </Map>
    </MapSet>
</Skyloom>
)");
    file.close();
    LxDocument document(path);
    QVERIFY(document.open());
    const QVector<WidgetItem *> &items = document.mapModel.records.at(0)->items;
    QCOMPARE(items.size(), 3);
    auto *bare = static_cast<RadarItem *>(items.at(0));
    auto *given = static_cast<RadarItem *>(items.at(1));
    QCOMPARE(QDir::fromNativeSeparators(bare->normalImage), QStringLiteral("resource/image/radar_normal.png"));
    QVERIFY(QFileInfo::exists(other.filePath(QStringLiteral("resource/image/radar_normal.png"))));
    QDir::setCurrent(previous);
    QVERIFY(QDir(active.path()).isEmpty());
    QCOMPARE(bare->shownPicture().size(), QSize(24, 24));
    // Empty stored paths stay empty rather than naming the project folder,
    // and an action list inside the element is skipped.
    QCOMPARE(given->normalImage, QString());
    QCOMPARE(given->pressImage, QString());
    QCOMPARE(given->overImage, QString());
    QVERIFY(given->shownPicture().isNull());
    QCOMPARE(given->actionModel.rowCount(), 0);
    // Numbers that are none read as 0; both background flags may be set or
    // neither, and a link below the panoramas is kept as read. A size below
    // a pixel is the smallest a grip gives.
    auto *odd = static_cast<RadarItem *>(items.at(2));
    QCOMPARE(RadarItem::nameCounter, 0);
    QCOMPARE(odd->bgColor, QColor(0, 0, 0, 0));
    QVERIFY(odd->bgColorCheck && !odd->bgImageCheck);
    QCOMPARE(odd->rect(), QRectF(0, 0, WidgetItem::minimumResizeSize, WidgetItem::minimumResizeSize));
    QCOMPARE(odd->scanAreaColor, QColor(255, 0, 0, 0));
    QCOMPARE(odd->scanAreaAlpha, -5);
    QCOMPARE(odd->startAngle, 0);
    QCOMPARE(odd->linkScene, -7);
    QCOMPARE(odd->radius, 0);
    QCOMPARE(odd->hint.displayTime, 0.0f);
}

QTEST_MAIN(TestRadar)
#include "tst_radar.moc"
