// Image and polygon hotspots on the stage: the tool on a panorama and on a
// map, default pictures, names, state pictures and copies, the drawn polygon
// and both panels.
#include "../viewer/playerfixtures.h"
#include "actions/lxaction.h"
#include "actions/lxactionfactory.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "projectfile/projectserializer.h"
#include "fakeuiservices.h"
#include "fakewidgetitem.h"
#include "panels/qfilepickerctrl.h"
#include "panels/sliderctrl.h"
#include "stage/lxscene.h"
#include "stage/lxview.h"
#include "stage/scenevieweritem.h"
#include "items/widgettype.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "viewer/lxplayer.h"
#include "widgets/hotspotitem.h"
#include "widgets/hotspotprowidget.h"
#include "widgets/lxcustomhotspotprowidget.h"
#include "widgets/polyhotspotitem.h"
#include "workwait.h"

#include <QBuffer>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGraphicsSceneHoverEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace {

// The project file the document would be saved as.
QByteArray projectText(LxDocument *document)
{
    // Serialises into memory, so the document's state at two moments can be compared byte for byte
    // without a file on disk. The array returned is the caller's own and outlives the local
    // buffer.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ProjectSerializer(document).write(&buffer);
    return buffer.data();
}

} // namespace

// QtTest calls initTestCase once, then init and cleanup around every test function and every data
// row. So each test starts with an empty project folder and a new stage, while the default
// pictures are installed once and shared.
class TestHotspot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void toolMakesHotspotOnTheViewer_data();
    void toolMakesHotspotOnTheViewer();
    void newHotspotTakesAnUnusedName();
    void statePicturesAndCopies();
    void drawnPolygonBecomesAHotspot();
    void panelEditsGeometryAndPictures();
    void panelStandsAsItsFormGives();
    void polygonPanelEditsFills();

private:
    // Rebuilt by init for each test, and a pointer for that reason. m_resources below is a plain
    // member because its folder must last through the whole run.
    QTemporaryDir *m_dir = nullptr;
    StageFixture *m_stage = nullptr;
    QTemporaryDir m_resources;
};

void TestHotspot::initTestCase()
{
    // A failed check in this function stops QtTest from running the tests at all, which is right
    // here: new hotspots copy their pictures from the ones installed below.
    TestSupport::isolateConfiguration();
    QVERIFY(TestSupport::installDefaultPictures(m_resources.path()));
}

void TestHotspot::init()
{
    m_dir = new QTemporaryDir;
    m_stage = new StageFixture;
    // Nothing is saved under this name. It gives the project a folder, so that copied pictures are
    // expected in resource/image inside m_dir.
    m_stage->document->filePath = m_dir->filePath(QStringLiteral("tour.lx"));
    // The counter is static and outlives the stage. Without this reset the names expected below,
    // such as Hotspot1, would depend on which tests ran before.
    HotspotItem::nameCounter = 1;
}

void TestHotspot::cleanup()
{
    // The stage and its document go first, while the project folder still exists. Deleting the
    // QTemporaryDir removes the folder from disk.
    delete m_stage;
    m_stage = nullptr;
    delete m_dir;
    m_dir = nullptr;
}

void TestHotspot::toolMakesHotspotOnTheViewer_data()
{
    // The edit state is carried as an int because QFETCH needs a type the meta-type system knows.
    // The same test body then runs once on a panorama and once on a map.
    QTest::addColumn<int>("state");
    QTest::newRow("panorama") << int(LxDocument::PanoramaItems);
    QTest::newRow("map") << int(LxDocument::MapItems);
}

void TestHotspot::toolMakesHotspotOnTheViewer()
{
    QFETCH(int, state);
    LxDocument *document = m_stage->document;
    LxScene *scene = m_stage->scene;
    const bool onMap = state == LxDocument::MapItems;
    std::unique_ptr<LxPanoInfo> made = PlayerFixtures::sphere(m_dir->filePath(QStringLiteral("hall.png")));
    // The test gives up ownership here: the record goes to one of the document's two models and is
    // not deleted by the test.
    LxPanoInfo *record = made.release();
    if (onMap) {
        document->mapModel.appendMap(record);
        // Hotspots on a map need more set up than those on a panorama: a map widget on the stage,
        // a current panorama, and the record made current after the edit state is entered. In the
        // other branch the record is made current first.
        auto *mapArea = new FakeWidgetItem(WidgetType::Map);
        mapArea->setRect(0, 0, 400, 300);
        mapArea->setParentItem(scene->stageFrame);
        document->stageItems.append(mapArea);
        document->setCurrentPano(m_stage->addPano(QStringLiteral("Hall")));
        document->enterEditStatus(state);
        document->setCurrentMap(record);
    } else {
        document->panoModel.appendPano(record);
        document->setCurrentPano(record);
        document->enterEditStatus(state);
    }
    // The viewer's mapping between points and angles is compared below, so the view has to be
    // really on screen, with its final size, before an item is made.
    m_stage->view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_stage->view, workWaitMs));
    // Picks the tool through the document, with no toolbar involved. The createItem call below
    // then takes the place of the click on the stage.
    emit document->setWidgetType(WidgetType::Hotspot);

    // Held by reference, so the checks after undo and redo read the record's live list and not a
    // copy from before.
    QVector<WidgetItem *> &list = record->items;
    QGraphicsItem *container = scene->containerForEditState();
    QVERIFY(container);
    // createItem takes a scene point. Choosing the point in the container's own coordinates and
    // mapping it out makes the expected centre (120, 90) wherever the container stands.
    scene->createItem(container->mapToScene(120, 90));

    QCOMPARE(list.size(), 1);
    auto *hotspot = dynamic_cast<HotspotItem *>(list.first());
    QVERIFY(hotspot);
    QCOMPARE(hotspot->name, QStringLiteral("Hotspot1"));
    QCOMPARE(HotspotItem::nameCounter, 2);
    QCOMPARE(hotspot->rect(), QRectF(0, 0, 80, 80));
    QCOMPARE(hotspot->center, QPointF(120, 90));
    // The point clicked is the centre, not the corner. With a size of 80 by 80 the corner is at
    // 120 - 40 = 80 and 90 - 40 = 50.
    QCOMPARE(hotspot->pos(), QPointF(80, 50));
    QCOMPARE(hotspot->parentItem(), container);
    LxPlayer *viewer = onMap ? scene->mapPlayer : scene->panoPlayer;
    QCOMPARE(hotspot->player, viewer);
    QVERIFY(hotspot->actionModel.actions().isEmpty());

    // Its anchor is the viewer's own mapping of the centre.
    FakeWidgetItem probe(WidgetType::Hotspot);
    // The probe gets the same size and centre as the hotspot, so the viewer must give it the same
    // anchor.
    probe.setRect(hotspot->rect());
    probe.center = hotspot->center;
    viewer->mapItemToPano(&probe);
    // Guards the comparisons that follow: if the viewer mapped nothing, both anchors could be zero
    // and still compare equal.
    QVERIFY(probe.panoAnchor.imageX != 0 || probe.panoAnchor.imageY != 0);
    QCOMPARE(hotspot->panoAnchor.imageX, probe.panoAnchor.imageX);
    QCOMPARE(hotspot->panoAnchor.imageY, probe.panoAnchor.imageY);
    QCOMPARE(hotspot->panoAnchor.yaw, probe.panoAnchor.yaw);
    QCOMPARE(hotspot->panoAnchor.pitch, probe.panoAnchor.pitch);

    // The default pictures are copied into this project's own folder.
    for (const QString &picture : {hotspot->normalImage, hotspot->overImage, hotspot->pressImage}) {
        const QString path = hotspot->absolutePicturePath(picture);
        QCOMPARE(QFileInfo(path).absolutePath(), m_dir->filePath(QStringLiteral("resource/image")));
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    }
    QVERIFY(!hotspot->shownPicture().isNull());

    // Making the hotspot is a single undo step. The list is compared by pointer after redo, so
    // undo must keep the item alive and redo must put back that very object, not a new one.
    QUndoStack *stack = m_stage->undoGroup.activeStack();
    QCOMPARE(stack->count(), 1);
    stack->undo();
    QVERIFY(list.isEmpty());
    stack->redo();
    QCOMPARE(list, QVector<WidgetItem *>{hotspot});
}

void TestHotspot::newHotspotTakesAnUnusedName()
{
    // Hint pictures are named after items: a name in use elsewhere in the
    // project is passed over.
    LxDocument *document = m_stage->document;
    LxPanoInfo *hall = m_stage->addPano(QStringLiteral("Hall"));
    document->setCurrentPano(hall);
    document->enterEditStatus(LxDocument::PanoramaItems);
    auto *taken = new FakeWidgetItem(WidgetType::Button);
    taken->name = QStringLiteral("Hotspot1");
    // One name is taken by a button on the stage and the other by an image in the panorama, so the
    // search has to cover both lists and every widget type. From 1 the counter passes Hotspot1 and
    // Hotspot2, uses 3 and is left at 4.
    document->stageItems.append(taken);
    auto *alsoTaken = new FakeWidgetItem(WidgetType::Image);
    alsoTaken->name = QStringLiteral("Hotspot2");
    hall->items.append(alsoTaken);
    alsoTaken->setParentItem(m_stage->scene->containerForEditState());

    emit document->setWidgetType(WidgetType::Hotspot);
    m_stage->scene->createItem(m_stage->scene->containerForEditState()->mapToScene(100, 100));
    QCOMPARE(hall->items.size(), 2);
    QCOMPARE(hall->items.last()->name, QStringLiteral("Hotspot3"));
    QCOMPARE(HotspotItem::nameCounter, 4);
}

void TestHotspot::statePicturesAndCopies()
{
    // The two pictures differ in size, so the size of the shown picture is enough to tell which
    // state the hotspot is in.
    const QString normal = TestSupport::writePicture(m_dir->filePath(QStringLiteral("n.png")), {100, 60}, Qt::red);
    const QString over = TestSupport::writePicture(m_dir->filePath(QStringLiteral("o.png")), {10, 10}, Qt::green);
    HotspotItem hotspot;
    QVERIFY(hotspot.shownPicture().isNull());
    hotspot.setNormalImage(normal);
    QCOMPARE(hotspot.shownPicture().size(), QSize(100, 60));
    hotspot.overImage = over;
    hotspot.markerId = 3;
    // The image position and the angles all get values other than zero, so the copy below shows
    // which are carried over: the image position is, the yaw starts again at 0.
    hotspot.panoAnchor = {31.5, 121.25, 7, 8};
    hotspot.resizable = false;
    hotspot.hint.text = QStringLiteral("Garden");
    hotspot.actionModel.addAction(LxActionFactory::create(QStringLiteral("LeftScene")).release());

    QGraphicsScene scene;
    // The scene takes ownership of the hotspot, though it is a local variable. Hence the
    // removeItem at the end of the test.
    scene.addItem(&hotspot);
    QGraphicsSceneHoverEvent enter(QEvent::GraphicsSceneHoverEnter);
    // Sent straight to the item, so no view or real mouse is needed. The same two event objects
    // are used again for the later hovers.
    scene.sendEvent(&hotspot, &enter);
    QCOMPARE(hotspot.shownPicture().size(), QSize(10, 10));
    QGraphicsSceneHoverEvent leave(QEvent::GraphicsSceneHoverLeave);
    scene.sendEvent(&hotspot, &leave);
    QCOMPARE(hotspot.shownPicture().size(), QSize(100, 60));
    // An empty path shows nothing; a path never set keeps the picture.
    hotspot.overImage = QStringLiteral("");
    scene.sendEvent(&hotspot, &enter);
    QVERIFY(hotspot.shownPicture().isNull());
    // QString() is null, while the QStringLiteral("") above is empty but not null, and the hotspot
    // tells the two apart. The leave event first brings the normal picture back, so that the next
    // enter has a picture to keep.
    hotspot.overImage = QString();
    scene.sendEvent(&hotspot, &leave);
    scene.sendEvent(&hotspot, &enter);
    QCOMPARE(hotspot.shownPicture().size(), QSize(100, 60));
    // An empty normal path keeps the picture shown.
    hotspot.setNormalImage(QString());
    QCOMPARE(hotspot.shownPicture().size(), QSize(100, 60));
    // The call above emptied the path though the picture stayed. It is set again because the
    // copy's path is compared with it.
    hotspot.setNormalImage(normal);

    // clone hands over a new item that the caller owns, so it is held in a unique_ptr. The copy
    // leaves out the action added above.
    std::unique_ptr<WidgetItem> copied(hotspot.clone());
    auto *copy = static_cast<HotspotItem *>(copied.get());
    QCOMPARE(copy->normalImage, normal);
    QCOMPARE(copy->shownPicture().size(), QSize(100, 60));
    QCOMPARE(copy->markerId, 3);
    QCOMPARE(copy->panoAnchor.imageX, 31.5);
    QCOMPARE(copy->panoAnchor.imageY, 121.25);
    QCOMPARE(copy->panoAnchor.yaw, 0.0);
    QVERIFY(!copy->resizable);
    QCOMPARE(copy->hint.text, QStringLiteral("Garden"));
    QVERIFY(copy->actionModel.actions().isEmpty());
    // The scene was declared after the hotspot and is destroyed before it. Left in the scene, the
    // hotspot would be deleted by it, although it lives on the stack.
    scene.removeItem(&hotspot);
}

void TestHotspot::drawnPolygonBecomesAHotspot()
{
    LxDocument *document = m_stage->document;
    LxScene *scene = m_stage->scene;
    LxPanoInfo *hall = PlayerFixtures::sphere(m_dir->filePath(QStringLiteral("hall.png"))).release();
    document->panoModel.appendPano(hall);
    document->setCurrentPano(hall);
    document->enterEditStatus(LxDocument::PanoramaItems);
    m_stage->view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_stage->view, workWaitMs));
    // Polygons count their names apart from image hotspots. Starting at 3 shows that the name is
    // taken from this counter.
    PolyHotspotItem::nameCounter = 3;

    QWidget *viewport = m_stage->view->viewport();
    // Turns a point of the viewer into a pixel of the view's viewport, through the scene. The
    // result is rounded to whole pixels.
    const auto at = [&](QPointF viewerPoint) {
        return m_stage->view->mapFromScene(scene->panoProxy->mapToScene(viewerPoint));
    };
    // Two points make nothing.
    emit document->setWidgetType(WidgetType::PolygonHotspot);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at({100, 50}));
    // The double click adds the last vertex and ends the drawing, so this makes two points. The
    // points must be cleared even when no item comes of them, or they would join the next polygon.
    TestSupport::doubleClickAt(viewport, at({200, 50}));
    QVERIFY(hall->items.isEmpty());
    QVERIFY(scene->polygonPoints.isEmpty());

    emit document->setWidgetType(WidgetType::PolygonHotspot);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at({100, 50}));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at({200, 50}));
    TestSupport::doubleClickAt(viewport, at({150, 120}));
    QCOMPARE(hall->items.size(), 1);
    auto *polygon = dynamic_cast<PolyHotspotItem *>(hall->items.first());
    QVERIFY(polygon);
    QCOMPARE(polygon->name, QStringLiteral("CustomHotspot3"));
    QCOMPARE(polygon->parentItem(), scene->panoProxy);
    // The item's rectangle is the bounding box of the three vertices: x runs from 100 to 200 and y
    // from 50 to 120, which gives the corner (100, 50) and the size 100 by 70.
    QCOMPARE(polygon->pos(), QPointF(100, 50));
    QCOMPARE(polygon->rect().size(), QSizeF(100, 70));
    QCOMPARE(polygon->flags(), QGraphicsItem::GraphicsItemFlags(QGraphicsItem::ItemIsSelectable));
    QVERIFY(!polygon->resizable);
    // The two lists describe the same outline, once in image points and once in angles, and must
    // stay equally long. There may be more points than were clicked.
    QCOMPARE(polygon->imagePolygon.size(), polygon->yawPitchPolygon.size());
    QVERIFY(polygon->imagePolygon.size() >= 3);

    // The viewer puts it back over its vertices, and moves it as the view turns.
    LxPlayer *viewer = scene->panoPlayer;
    // grab paints the viewer at once, without waiting for the event loop. The polygon's place is
    // read after a paint each time.
    viewer->grab();
    const QPointF placed = polygon->pos();
    QVERIFY(qAbs(placed.x() - 100) <= 2 && qAbs(placed.y() - 50) <= 2);
    // Taken after the first paint, so that placing the polygon is already in it and just the
    // turning and zooming that follow could make a difference.
    const QByteArray saved = projectText(document);
    viewer->setView(int(viewer->yawDegrees()) + 5, int(viewer->pitchDegrees()), int(viewer->fovDegrees()));
    viewer->grab();
    QVERIFY(qAbs(polygon->pos().x() - placed.x()) > 20);
    // Nearer the edge the projection stretches it a little.
    QVERIFY(polygon->rect().width() > 90 && polygon->rect().width() < 130);
    // Shows that the outline is projected anew for the turned view and not merely shifted.
    QVERIFY(polygon->rect().size() != QSizeF(100, 70));
    // Turning and zooming are no edits: the file stays as it was.
    viewer->setView(int(viewer->yawDegrees()) - 10, int(viewer->pitchDegrees()) + 4, int(viewer->fovDegrees()) - 15);
    viewer->grab();
    QCOMPARE(projectText(document), saved);
    // It keeps the size it was drawn at.
    QVERIFY2(saved.contains(" W=\"100\" H=\"70\" "), saved.mid(saved.indexOf("<bounds"), 80).constData());

    // Placed again by the stage it stays selectable only; on the skin it
    // cannot even be selected.
    document->enterEditStatus(LxDocument::GlobalSkin);
    QVERIFY(!(polygon->flags() & QGraphicsItem::ItemIsSelectable));
    document->enterEditStatus(LxDocument::PanoramaItems);
    QCOMPARE(polygon->flags(), QGraphicsItem::GraphicsItemFlags(QGraphicsItem::ItemIsSelectable));
}

void TestHotspot::panelEditsGeometryAndPictures()
{
    // Stands in for the file dialog and the message box: the paths put in fileAnswers are what a
    // picker receives, and messages are collected for the checks.
    FakeUiServices ui;
    LxDocument *document = m_stage->document;
    LxPanoInfo *hall = m_stage->addPano(QStringLiteral("Hall"));
    document->setCurrentPano(hall);
    document->enterEditStatus(LxDocument::PanoramaItems);
    emit document->setWidgetType(WidgetType::Hotspot);
    m_stage->scene->createItem(m_stage->scene->containerForEditState()->mapToScene(100, 100));
    auto *hotspot = static_cast<HotspotItem *>(hall->items.first());

    HotspotProWidget panel;
    panel.setDocument(document);
    panel.setItems({hotspot});
    panel.show();
    QCOMPARE(hotspot->panel, &panel);
    // The hotspot is 80 wide with its centre at 100, so its left edge is at 60.
    QCOMPARE(panel.pXLineEdit->text(), QStringLiteral("60"));

    // X 100 and Y 40 put the corner there and the centre at (140, 80).
    panel.pXLineEdit->setText(QStringLiteral("100"));
    TestSupport::typeAndEnter(panel.pYLineEdit, QStringLiteral("40"));
    QCOMPARE(hotspot->pos(), QPointF(100, 40));
    QCOMPARE(hotspot->center, QPointF(140, 80));
    QCOMPARE(panel.pXLineEdit->text(), QStringLiteral("100"));
    hotspot->setCenter(QPointF(100, 100));

    // A new normal picture is copied into the project; the hotspot takes its
    // size around its centre.
    const QString wide = TestSupport::writePicture(m_dir->filePath(QStringLiteral("in/wide.png")), {120, 40}, Qt::blue);
    // The answer has to be queued before the click, since the picker asks for its file during the
    // click.
    ui.fileAnswers << wide;
    panel.pNormalFilePickerCtrl->findChild<QPushButton *>()->click();
    QCOMPARE(hotspot->rect().size(), QSizeF(120, 40));
    // At 120 by 40 around (100, 100) the corner moves to (40, 80). Keeping the corner instead
    // would shift the hotspot on the panorama.
    QCOMPARE(QRectF(hotspot->pos(), hotspot->rect().size()).center(), QPointF(100, 100));
    QCOMPARE(hotspot->absolutePicturePath(hotspot->normalImage), m_dir->filePath(QStringLiteral("resource/image/wide.png")));
    QCOMPARE(panel.pNormalFilePickerCtrl->filePath(), hotspot->normalImage);

    // A file that is no picture is refused with a message; picture and size stay.
    const QString bad = m_dir->filePath(QStringLiteral("in/bad.png"));
    QVERIFY(TestSupport::writeFile(bad, "not a picture"));
    const QString before = hotspot->normalImage;
    ui.fileAnswers << bad;
    panel.pNormalFilePickerCtrl->findChild<QPushButton *>()->click();
    QCOMPARE(ui.messages().size(), 1);
    QCOMPARE(hotspot->normalImage, before);
    QCOMPARE(hotspot->rect().size(), QSizeF(120, 40));
    QCOMPARE(hotspot->shownPicture().size(), QSize(120, 40));
    QCOMPARE(panel.pNormalFilePickerCtrl->filePath(), before);

    // The hint picture, named after the hotspot, stays in resource/image
    // whatever the name holds.
    hotspot->name = QStringLiteral("../a%1'");
    hotspot->hint.text = QStringLiteral("Garden");
    // The click on the hint button does not return until its dialog closes, so the first function
    // is run while the dialog is open and presses Ok there.
    const bool edited = TestSupport::whileModal(
        [](QWidget *dialog) {
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            QVERIFY(buttons);
            buttons->button(QDialogButtonBox::Ok)->click();
        },
        [&] { panel.mHintSet->click(); });
    QVERIFY(edited);
    QCOMPARE(QFileInfo(hotspot->hint.imagePath).absolutePath(), m_dir->filePath(QStringLiteral("resource/image")));
    QVERIFY(QFileInfo::exists(hotspot->hint.imagePath));
    QCOMPARE(panel.pTipsTextLineEdit->text(), QStringLiteral("Garden"));

    // A deleted hotspot leaves the panel.
    auto *gone = new HotspotItem;
    panel.setItems({gone});
    QCOMPARE(panel.boundHotspot(), gone);
    delete gone;
    QVERIFY(!panel.boundHotspot());
    // There is no hotspot left to edit. The test passes if the panel takes the input without
    // touching the deleted item.
    TestSupport::typeAndEnter(panel.pXLineEdit, QStringLiteral("200"));
}

// The image hotspot's panel has a form of its own, not the button's: its
// captions and places.
void TestHotspot::panelStandsAsItsFormGives()
{
    HotspotProWidget panel;
    QCOMPARE(panel.widget()->minimumSize(), QSize(224, 228));
    // Each place is relative to the parent named in its row, so a control moved to another group
    // box fails on the parent check before its numbers are compared.
    const struct
    {
        const char *name;
        const char *parent;
        QRect place;
        const char *text; // a caption's, or null
    } controls[] = {
        {"groupBox_2", "centralWidget", {10, 5, 241, 101}, nullptr},
        {"pNameLabel", "groupBox_2", {10, 10, 31, 20}, "Name:"},
        {"pNameLineEdit", "groupBox_2", {50, 10, 171, 20}, nullptr},
        {"pWidthLabel", "groupBox_2", {20, 40, 16, 20}, "W"},
        {"pWidthLineEdit", "groupBox_2", {50, 40, 61, 20}, nullptr},
        {"pXLabel", "groupBox_2", {140, 40, 16, 20}, "X"},
        {"pXLineEdit", "groupBox_2", {160, 40, 61, 20}, nullptr},
        {"pHeightLabel", "groupBox_2", {20, 70, 16, 20}, "H"},
        {"pHeightLineEdit", "groupBox_2", {50, 70, 61, 20}, nullptr},
        {"pYLabel", "groupBox_2", {140, 70, 16, 20}, "Y"},
        {"pYLineEdit", "groupBox_2", {160, 70, 61, 20}, nullptr},
        {"groupBox", "centralWidget", {10, 110, 241, 161}, nullptr},
        {"pNormalLabel", "groupBox", {10, 30, 42, 20}, "Normal:"},
        {"pNormalFilePickerCtrl", "groupBox", {54, 22, 171, 32}, nullptr},
        {"pOverLabel", "groupBox", {10, 60, 30, 20}, "Over:"},
        {"pOverFilePickerCtrl", "groupBox", {54, 57, 171, 32}, nullptr},
        {"pClickLabel", "groupBox", {10, 100, 36, 20}, "click:"},
        {"pClickFilePickerCtrl", "groupBox", {54, 92, 171, 32}, nullptr},
        {"label_2", "groupBox", {10, 130, 41, 20}, "Hint"},
        {"pTipsTextLineEdit", "groupBox", {60, 130, 131, 24}, nullptr},
        {"mHintSet", "groupBox", {195, 130, 24, 24}, nullptr},
        {"pLxActWidget", "centralWidget", {10, 290, 241, 251}, nullptr},
    };
    for (const auto &control : controls) {
        // The search goes through all levels below the panel. A missing control is reported by its
        // name, which matters in a loop where the line number is the same for every row.
        const auto *widget = panel.findChild<QWidget *>(QLatin1String(control.name));
        QVERIFY2(widget, control.name);
        QCOMPARE(widget->parentWidget()->objectName(), QLatin1String(control.parent));
        QCOMPARE(widget->geometry(), control.place);
        if (control.text)
            QCOMPARE(qobject_cast<const QLabel *>(widget)->text(), QLatin1String(control.text));
    }
    QCOMPARE(panel.findChild<QGroupBox *>(QStringLiteral("groupBox"))->title(), QStringLiteral("Image"));
}

void TestHotspot::polygonPanelEditsFills()
{
    // The polygon is put in no scene, so the test owns it and deletes it itself further down.
    auto *polygon = new PolyHotspotItem;
    polygon->normalColor = QColor(10, 20, 30, 127);
    LxCustomHotspotProwidget panel;
    panel.setDocument(m_stage->document);
    panel.setItems({polygon});
    // Filling the form changes nothing in the polygon.
    QCOMPARE(polygon->normalColor, QColor(10, 20, 30, 127));
    // The fill is still the one a new polygon has: loading the colours into the form must not
    // start a preview.
    QCOMPARE(polygon->fillBrush.color(), QColor(Qt::black));
    QVERIFY(!panel.pNameLineEdit->isEnabled());
    QVERIFY(!panel.pXLineEdit->isEnabled());

    // Opacity 33 gives alpha 84 and previews the fill.
    panel.pNormalAlphaSliderCtrl->slider()->setValue(33);
    QCOMPARE(polygon->normalAlpha, 33);
    QCOMPARE(polygon->fillBrush.color(), QColor(10, 20, 30, 84));
    panel.pOverAlphaSliderCtrl->slider()->setValue(100);
    QCOMPARE(polygon->overColor.alpha(), 255);
    // The fill previews whichever state was edited last, here the hover colour at full opacity.
    QCOMPARE(polygon->fillBrush.color(), polygon->overColor);

    // A polygon moved by the stage refreshes the panel; a deleted one leaves it.
    polygon->setCenter(QPointF(140, 80));
    // The field shows the left edge, not the centre: 140 less half a width of 80.
    QCOMPARE(panel.pXLineEdit->text(), QStringLiteral("100"));
    delete polygon;
    QVERIFY(!panel.boundPolygon());
    // 10 differs from the 33 set before, so the slider really emits its signal, now with no
    // polygon bound.
    panel.pNormalAlphaSliderCtrl->slider()->setValue(10);
}

// Supplies main with a QApplication, which widgets need. The moc file is included after it because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestHotspot)
#include "tst_hotspot.moc"
