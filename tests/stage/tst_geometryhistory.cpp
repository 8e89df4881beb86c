// An item's size and place through undo and redo, as the author changes
// them on the real stage: its grips, drags, the arrow keys, its panel's
// fields, the sizes a picture or a display mode chosen in its panel gives
// it, and switches of the current panorama, whose histories share the
// skin's items. Every undo and redo gives back a size and place the author
// gave the item, in the order given, with the file as it was then (the
// picture or mode that gave a size with it); a grip
// on a zoomed view follows the pointer; a grip let go where it was leaves
// the item's point; on a map that shows no view of its picture, items stay
// where they stand.
#include "../viewer/panofixtures.h"
#include "actions/lxactionmodel.h"
#include "actions/lxactpopupimage.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/popwindow.h"
#include "fakewidgetitem.h"
#include "items/resizehandle.h"
#include "items/widgettype.h"
#include "panels/actmenu.h"
#include "panels/actpopimagedlg.h"
#include "panels/qfilepickerctrl.h"
#include "projectfile/projectserializer.h"
#include "properties/propertydockwidget.h"
#include "stage/lxscene.h"
#include "stage/lxview.h"
#include "stage/scenevieweritem.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "viewer/lxplayer.h"
#include "widgets/imageitem.h"

#include "ui_actpopimagedlg.h"
#include "workwait.h"

#include <QBuffer>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QGraphicsProxyWidget>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

using StageInput::sendMouse;

namespace {

// One thing the author does to the item.
struct Act
{
    enum Kind { Grip, Drag, Nudge, Field, Picture, Row, Panorama, Elsewhere, Undo, Redo };
    Kind kind = Undo;
    int grip = 0;     // Grip: the grip's kind; Panorama, Row: the row made current; Nudge: the key
    QPointF by;       // Grip, Drag, Elsewhere: the pointer's move on the stage; Picture: its size
    QString field;    // Field, Picture, Row: the panel's field, picker or list by object name
    QString text;     // Field: what is typed into it
    int edit = 0;     // Undo, Redo: the edit whose result the item shows again (0: as made);
                      // Picture: 1 when the item keeps its size and place;
                      // Nudge: how many times the key repeats while held down
};

Act gripBy(int grip, QPointF by) { return {Act::Grip, grip, by, {}, {}, 0}; }
Act dragBy(QPointF by) { return {Act::Drag, 0, by, {}, {}, 0}; }
Act nudge(int key, int repeats = 0) { return {Act::Nudge, key, {}, {}, {}, repeats}; }
Act typeIn(const QString &field, const QString &text) { return {Act::Field, 0, {}, field, text, 0}; }
Act panorama(int row) { return {Act::Panorama, row, {}, {}, {}, 0}; }
// A new picture of the size chosen in the panel's picker, which gives the
// item its size, or leaves the item as it is.
Act pictureIn(const QString &picker, QSize size) { return {Act::Picture, 0, QPointF(size.width(), size.height()), picker, {}, 0}; }
Act pictureKeepingSize(const QString &picker, QSize size)
{
    return {Act::Picture, 0, QPointF(size.width(), size.height()), picker, {}, 1};
}
// A row chosen in the panel's list.
Act rowIn(const QString &list, int row) { return {Act::Row, row, {}, list, {}, 0}; }
// A drag of another item, a step of the current history that is none of
// the item's.
Act elsewhere(QPointF by) { return {Act::Elsewhere, 0, by, {}, {}, 0}; }
Act undoTo(int edit) { return {Act::Undo, 0, {}, {}, {}, edit}; }
Act redoTo(int edit) { return {Act::Redo, 0, {}, {}, {}, edit}; }

} // namespace

Q_DECLARE_METATYPE(QVector<Act>)

class TestGeometryHistory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void undoGivesBackWhatTheAuthorHad_data();
    void undoGivesBackWhatTheAuthorHad();
    void gripOnZoomedViewFollowsThePointer();
    void undoUnderAnotherViewGivesBackThePoint_data();
    void undoUnderAnotherViewGivesBackThePoint();
    void itemsMovedTogetherOnTwoPanoramas();
    void gripLetGoWhereItWasKeepsThePoint_data();
    void gripLetGoWhereItWasKeepsThePoint();
    void undoOnViewWithoutPictureKeepsThePlace();
    void popImageSizesItsWindowInAStep();
    void actualSizeUndoneReopensAsShown();

private:
    // Three panoramas (a sphere of the width, a cylinder, a cube) that zoom
    // to a field of 10 degrees, the first current, a map and a pop-up
    // window; the stage editing the state, on show.
    void makeProject(int state, int sphereWidth = 512);
    // An item of the tool's kind placed at the point of what the state
    // edits, as the tool places it.
    WidgetItem *place(int tool, QPointF at);
    QByteArray file() const;
    // What the item is once the viewer under it has drawn.
    QString shape(WidgetItem *item) const;
    void select(WidgetItem *item);
    QLineEdit *panelField(WidgetItem *item, const QString &name);

    QTemporaryDir m_resources;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<StageFixture> m_stage;
    std::unique_ptr<PropertyDockWidget> m_dock;
};

void TestGeometryHistory::initTestCase()
{
    TestSupport::isolateConfiguration();
    QVERIFY(TestSupport::installDefaultPictures(m_resources.path()));
}

void TestGeometryHistory::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_stage = std::make_unique<StageFixture>();
    m_stage->document->filePath = m_dir->filePath(QStringLiteral("tour.lx"));
    m_dock = std::make_unique<PropertyDockWidget>();
    m_dock->setDocument(m_stage->document);
    m_dock->resize(280, 640);
    m_dock->show();
}

void TestGeometryHistory::cleanup()
{
    m_dock.reset();
    m_stage.reset();
    m_dir.reset();
}

void TestGeometryHistory::makeProject(int state, int sphereWidth)
{
    LxDocument *document = m_stage->document;
    const struct { const char *name; int type; QSize size; } panoramas[] = {
        {"Sphere", 0, {sphereWidth, sphereWidth / 2}}, {"Cylinder", 1, {512, 160}}, {"Cube", 2, {600, 100}}};
    for (const auto &row : panoramas) {
        auto *pano = new LxPanoInfo;
        pano->name = QLatin1String(row.name);
        pano->type = row.type;
        pano->path = m_dir->filePath(pano->name + QStringLiteral(".png"));
        QVERIFY(PanoFixtures::gradientImage(row.size.width(), row.size.height()).save(pano->path));
        pano->loadImage();
        pano->computeDefaultView();
        // Zoomed in as far as the viewer goes, items show at 9 times.
        pano->minFov = 10;
        document->panoModel.appendPano(pano);
    }
    auto *plan = new LxPanoInfo;
    plan->name = QStringLiteral("Plan");
    plan->type = 3;
    plan->path = m_dir->filePath(QStringLiteral("Plan.png"));
    QVERIFY(PanoFixtures::gradientImage(400, 300).save(plan->path));
    plan->loadImage();
    plan->computeDefaultView();
    document->mapModel.appendMap(plan);
    auto *window = new PopWindow;
    window->name = QStringLiteral("Info");
    window->setRect(0, 0, 400, 300);
    window->setPos(100, 80);
    document->popWndModel.addPopWindow(window);
    document->setCurrentPano(document->panoModel.records.first());
    document->enterEditStatus(LxDocument::PanoramaItems);
    if (state == LxDocument::PopupWindowItems)
        document->setCurrentPopWnd(window);
    if (state == LxDocument::MapItems)
        document->setCurrentMap(plan);
    document->enterEditStatus(state);
    m_stage->view->resize(1000, 800);
    m_stage->view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_stage->view, workWaitMs));
}

WidgetItem *TestGeometryHistory::place(int tool, QPointF at)
{
    LxDocument *document = m_stage->document;
    QGraphicsItem *container = m_stage->scene->containerForEditState();
    QVector<WidgetItem *> *list = document->getWidgetItemArrayByEditStatus(tool);
    if (!container || !list)
        return nullptr;
    emit document->setWidgetType(tool);
    m_stage->scene->createItem(container->mapToScene(at));
    emit document->setWidgetType(WidgetType::PointerTool);
    return list->value(list->size() - 1);
}

QByteArray TestGeometryHistory::file() const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ProjectSerializer(m_stage->document).write(&buffer);
    return buffer.data();
}

QString TestGeometryHistory::shape(WidgetItem *item) const
{
    if (item->player && item->placedAtAnchor())
        item->player->grab();
    return StageInput::shapeText(*item);
}

void TestGeometryHistory::select(WidgetItem *item)
{
    m_stage->scene->clearSelection();
    item->setSelected(true);
    // The grips show once the item is painted.
    item->setGripsVisible(true);
    m_stage->view->centerOn(item);
}

QLineEdit *TestGeometryHistory::panelField(WidgetItem *item, const QString &name)
{
    select(item);
    QWidget *panel = m_dock->shownPanel();
    return panel ? panel->findChild<QLineEdit *>(name) : nullptr;
}

void TestGeometryHistory::undoGivesBackWhatTheAuthorHad_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("pano");
    QTest::addColumn<int>("tool");
    QTest::addColumn<QVector<Act>>("acts");

    const QString width = QStringLiteral("pWidthLineEdit");
    const QString height = QStringLiteral("pHeightLineEdit");
    const QString x = QStringLiteral("pXLineEdit");
    const int right = ResizeHandle::Right;
    const int skin = LxDocument::GlobalSkin;
    const int panoramaItems = LxDocument::PanoramaItems;

    // A text area 200 wide: 450 by its grip, 100 typed, both undone.
    QTest::newRow("grip, then the panel's width")
        << skin << 0 << int(WidgetType::TextArea)
        << QVector<Act>{gripBy(right, {250, 0}), typeIn(width, QStringLiteral("100")), undoTo(1), undoTo(0),
                        redoTo(1), redoTo(2)};
    QTest::newRow("the panel's place between a drag and its undo")
        << skin << 0 << int(WidgetType::Image)
        << QVector<Act>{dragBy({60, 40}), typeIn(x, QStringLiteral("500")), undoTo(1), undoTo(0), redoTo(1),
                        redoTo(2)};
    QTest::newRow("shrunk by a grip, then the panel's width")
        << skin << 0 << int(WidgetType::Image)
        << QVector<Act>{gripBy(ResizeHandle::BottomRight, {-200, -200}), typeIn(width, QStringLiteral("300")),
                        undoTo(1), undoTo(0), redoTo(1), redoTo(2)};
    // A skin item changed on two panoramas' histories: the undos on either
    // take its changes back last first, the redos bring them again.
    QTest::newRow("grips on two panoramas")
        << skin << 0 << int(WidgetType::Image)
        << QVector<Act>{gripBy(right, {240, 0}), panorama(1), gripBy(right, {-340, 0}), panorama(0), undoTo(1),
                        panorama(1), undoTo(0), redoTo(1), panorama(0), redoTo(2)};
    QTest::newRow("drags on two panoramas")
        << skin << 0 << int(WidgetType::Image)
        << QVector<Act>{dragBy({300, 20}), panorama(1), dragBy({-350, 30}), panorama(0), undoTo(1), panorama(1),
                        undoTo(0), redoTo(1), panorama(0), redoTo(2)};
    // The undone step on the first panorama's history goes with the next
    // step made there: every undo then still leads back to the start.
    QTest::newRow("an undo out of order, then a drag on its panorama")
        << skin << 0 << int(WidgetType::Image)
        << QVector<Act>{dragBy({120, 20}), panorama(1), dragBy({-90, 40}), panorama(0), undoTo(1), dragBy({30, -60}),
                        panorama(1), undoTo(1), panorama(0), undoTo(0), redoTo(1), panorama(1), redoTo(3)};
    // A step on the first panorama passes over the step undone on the
    // second; that step's command going later, with the next edit there,
    // takes nothing from the steps the first panorama's redo brings back.
    QTest::newRow("a passed-over step's command goes after an undo elsewhere")
        << skin << 0 << int(WidgetType::Image)
        << QVector<Act>{gripBy(right, {140, 0}), panorama(1), gripBy(right, {100, 0}), undoTo(1), panorama(0),
                        gripBy(right, {60, 0}), undoTo(1), panorama(1), elsewhere({30, 20}), panorama(0), redoTo(3),
                        undoTo(1), undoTo(0)};
    QTest::newRow("drag, grip and width on three panoramas")
        << skin << 0 << int(WidgetType::TextArea)
        << QVector<Act>{dragBy({-80, 30}), panorama(1), gripBy(ResizeHandle::Left, {-60, 0}), panorama(2),
                        typeIn(width, QStringLiteral("120")), panorama(0), undoTo(2), panorama(2), undoTo(1),
                        panorama(1), undoTo(0), redoTo(1), panorama(0), redoTo(2), panorama(2), redoTo(3)};
    QTest::newRow("hotspot on a cube, grip then the panel's width")
        << panoramaItems << 2 << int(WidgetType::Hotspot)
        << QVector<Act>{gripBy(ResizeHandle::BottomRight, {30, 20}), typeIn(width, QStringLiteral("40")), undoTo(1),
                        undoTo(0), redoTo(1), redoTo(2)};
    QTest::newRow("video on a sphere, drag, width and grip")
        << panoramaItems << 0 << int(WidgetType::Video)
        << QVector<Act>{dragBy({40, -30}), typeIn(width, QStringLiteral("150")), gripBy(ResizeHandle::TopLeft, {-20, -15}),
                        undoTo(2), undoTo(1), undoTo(0), redoTo(1), redoTo(2), redoTo(3)};
    QTest::newRow("radar on a map, drag, width and grip")
        << int(LxDocument::MapItems) << 0 << int(WidgetType::Radar)
        << QVector<Act>{dragBy({50, 20}), typeIn(QStringLiteral("p_mRadarWidthValue"), QStringLiteral("70")),
                        gripBy(ResizeHandle::BottomRight, {25, 30}), undoTo(2), undoTo(1), undoTo(0), redoTo(1),
                        redoTo(2), redoTo(3)};
    QTest::newRow("button in a pop-up window, height, grip and drag")
        << int(LxDocument::PopupWindowItems) << 0 << int(WidgetType::Button)
        << QVector<Act>{typeIn(height, QStringLiteral("60")), gripBy(right, {30, 0}), dragBy({-40, 25}), undoTo(2),
                        undoTo(1), undoTo(0), redoTo(1), redoTo(2), redoTo(3)};

    // The size a picture or a display mode gives an item is a step of its
    // own: undone and redone between the author's steps, the item has the
    // sizes it had, never the picture's size at a place it never had it
    // nor the old size around the new picture.
    const QString normal = QStringLiteral("pNormalFilePickerCtrl");
    QTest::newRow("button's picture between grips")
        << skin << 0 << int(WidgetType::Button)
        << QVector<Act>{gripBy(right, {40, 0}), pictureIn(normal, {54, 22}), gripBy(ResizeHandle::Bottom, {0, 30}),
                        undoTo(2), undoTo(1), undoTo(0), redoTo(1), redoTo(2), redoTo(3)};
    QTest::newRow("hotspot's picture after a drag, on a sphere")
        << panoramaItems << 0 << int(WidgetType::Hotspot)
        << QVector<Act>{dragBy({60, 30}), pictureIn(normal, {46, 30}), undoTo(1), undoTo(0), redoTo(1), redoTo(2)};
    QTest::newRow("hotspot's picture on a map")
        << int(LxDocument::MapItems) << 0 << int(WidgetType::Hotspot)
        << QVector<Act>{pictureIn(normal, {30, 50}), dragBy({-40, 20}), undoTo(1), undoTo(0), redoTo(1), redoTo(2)};
    QTest::newRow("radar's picture on a map")
        << int(LxDocument::MapItems) << 0 << int(WidgetType::Radar)
        << QVector<Act>{dragBy({50, 20}), pictureIn(normal, {36, 24}), undoTo(1), undoTo(0), redoTo(1), redoTo(2)};
    // A stretched image keeps its size with a new picture; at Actual Size
    // it takes the picture's, and a later picture's. Undone, the mode or
    // picture goes back with the size it gave.
    const QString mode = QStringLiteral("pButtonTyleComboBox");
    QTest::newRow("image set to Actual Size, undone and redone")
        << skin << 0 << int(WidgetType::Image)
        << QVector<Act>{pictureKeepingSize(normal, {36, 24}), typeIn(x, QStringLiteral("200")), rowIn(mode, 0),
                        undoTo(1), redoTo(2), undoTo(1), typeIn(x, QStringLiteral("260")), rowIn(mode, 0),
                        undoTo(3), undoTo(1), redoTo(3), redoTo(4)};
    QTest::newRow("image at Actual Size, then another picture")
        << skin << 0 << int(WidgetType::Image)
        << QVector<Act>{pictureKeepingSize(normal, {90, 60}), dragBy({30, 20}), rowIn(mode, 0),
                        pictureIn(normal, {40, 70}), undoTo(2), undoTo(1), undoTo(0), redoTo(1), redoTo(2),
                        redoTo(3)};
    // An arrow key's press moves the selection in a step of its own, one
    // for as long as the key is held down, and never the step of another
    // item's drag.
    const int left = Qt::Key_Left;
    const int up = Qt::Key_Up;
    const int down = Qt::Key_Down;
    const int rightKey = Qt::Key_Right;
    QTest::newRow("a nudge after another item's drag")
        << skin << 0 << int(WidgetType::Image)
        << QVector<Act>{elsewhere({40, 30}), nudge(rightKey), undoTo(0), redoTo(1)};
    QTest::newRow("a drag, then a key held down")
        << skin << 0 << int(WidgetType::Button)
        << QVector<Act>{dragBy({60, 40}), nudge(down, 5), undoTo(1), undoTo(0), redoTo(1), redoTo(2)};
    QTest::newRow("two presses on a sphere")
        << panoramaItems << 0 << int(WidgetType::Hotspot)
        << QVector<Act>{nudge(left, 2), nudge(up), undoTo(1), undoTo(0), redoTo(1), redoTo(2)};
    QTest::newRow("a nudge between a grip and the panel's width, on a cube")
        << panoramaItems << 2 << int(WidgetType::Hotspot)
        << QVector<Act>{gripBy(ResizeHandle::BottomRight, {30, 20}), nudge(rightKey, 3),
                        typeIn(width, QStringLiteral("40")), undoTo(2), undoTo(1), undoTo(0), redoTo(1), redoTo(2),
                        redoTo(3)};
    QTest::newRow("radar on a map, held key and drag")
        << int(LxDocument::MapItems) << 0 << int(WidgetType::Radar)
        << QVector<Act>{nudge(rightKey, 3), dragBy({50, 20}), undoTo(1), undoTo(0), redoTo(1), redoTo(2)};
    QTest::newRow("button in a pop-up window, nudge and grip")
        << int(LxDocument::PopupWindowItems) << 0 << int(WidgetType::Button)
        << QVector<Act>{nudge(down), gripBy(right, {30, 0}), undoTo(1), undoTo(0), redoTo(1), redoTo(2)};
    QTest::newRow("nudges on two panoramas")
        << skin << 0 << int(WidgetType::Image)
        << QVector<Act>{nudge(rightKey, 2), panorama(1), nudge(down, 1), panorama(0), undoTo(1), panorama(1),
                        undoTo(0), redoTo(1), panorama(0), redoTo(2)};
    QTest::newRow("thumbnail strip turned into a column")
        << skin << 0 << int(WidgetType::Thumbnail)
        << QVector<Act>{dragBy({-30, 40}), rowIn(QStringLiteral("mThumbnailStyle"), 1), undoTo(1), undoTo(0), redoTo(1),
                        redoTo(2)};
}

void TestGeometryHistory::undoGivesBackWhatTheAuthorHad()
{
    QFETCH(int, state);
    QFETCH(int, pano);
    QFETCH(int, tool);
    QFETCH(QVector<Act>, acts);
    makeProject(state);
    LxDocument *document = m_stage->document;
    document->setCurrentPano(document->panoModel.records.at(pano));
    // The other item stands apart; a drag of it changes the file but not
    // the item, whose file is compared up to the first such drag.
    WidgetItem *other = place(tool, QPointF(700, 500));
    QVERIFY(other);
    bool otherMoved = false;
    // The first edit whose file the undos give back whole: a picture that
    // gives no size (a stretched image's) is no step, and stays through the
    // undos of the edits before it.
    int keptFrom = 0;
    WidgetItem *item = place(tool, QPointF(300, 200));
    QVERIFY(item);

    // What the item and the file were after each edit, the item as made first.
    QStringList shapes{shape(item)};
    QList<QByteArray> files{file()};
    for (int index = 0; index < acts.size(); ++index) {
        const Act &act = acts.at(index);
        const QString what = QStringLiteral("act %1").arg(index + 1);
        switch (act.kind) {
        case Act::Grip: {
            select(item);
            const ResizeHandle *grip = gripOfKind(*item, act.grip);
            QVERIFY2(grip, qPrintable(what));
            const QPointF from = grip->sceneBoundingRect().center();
            StageInput::drag(m_stage->view, from, from + act.by);
            break;
        }
        case Act::Drag: {
            select(item);
            const QPointF from = item->sceneBoundingRect().center();
            StageInput::drag(m_stage->view, from, from + act.by);
            break;
        }
        case Act::Nudge:
            select(item);
            StageInput::holdKey(*m_stage, act.grip, act.edit);
            break;
        case Act::Field: {
            QLineEdit *field = panelField(item, act.field);
            QVERIFY2(field, qPrintable(what));
            TestSupport::typeAndEnter(field, act.text);
            break;
        }
        case Act::Picture: {
            select(item);
            QWidget *panel = m_dock->shownPanel();
            QFilePickerCtrl *picker = nullptr;
            // The panel's own, not one of the action editors' it keeps.
            for (QFilePickerCtrl *candidate : panel->findChildren<QFilePickerCtrl *>(act.field)) {
                if (candidate->window() == panel->window())
                    picker = candidate;
            }
            auto *pickerField = picker ? picker->findChild<QLineEdit *>() : nullptr;
            QVERIFY2(pickerField, qPrintable(what));
            const QString path = m_dir->filePath(QStringLiteral("picture%1.png").arg(index));
            QVERIFY(PanoFixtures::gradientImage(int(act.by.x()), int(act.by.y())).save(path));
            TestSupport::typeAndEnter(pickerField, path);
            if (act.edit == 1)
                keptFrom = int(files.size());
            break;
        }
        case Act::Row: {
            select(item);
            QWidget *panel = m_dock->shownPanel();
            auto *list = panel ? panel->findChild<QComboBox *>(act.field) : nullptr;
            QVERIFY2(list && act.grip < list->count(), qPrintable(what));
            list->setCurrentIndex(act.grip);
            break;
        }
        case Act::Panorama:
            document->setCurrentPano(document->panoModel.records.at(act.grip));
            break;
        case Act::Elsewhere: {
            select(other);
            const QPointF from = other->sceneBoundingRect().center();
            StageInput::drag(m_stage->view, from, from + act.by);
            otherMoved = true;
            break;
        }
        case Act::Undo:
        case Act::Redo: {
            QUndoStack *stack = m_stage->undoGroup.activeStack();
            QVERIFY2(stack && (act.kind == Act::Undo ? stack->canUndo() : stack->canRedo()), qPrintable(what));
            if (act.kind == Act::Undo)
                stack->undo();
            else
                stack->redo();
            QVERIFY2(act.edit < shapes.size(), qPrintable(what));
            QCOMPARE(shape(item), shapes.at(act.edit));
            QVERIFY2(otherMoved || act.edit < keptFrom || file() == files.at(act.edit),
                     qPrintable(what + QStringLiteral(": the file differs")));
            break;
        }
        }
        if (act.kind == Act::Picture && act.edit == 1) {
            QCOMPARE(shape(item), shapes.last());
            continue;
        }
        if (act.kind == Act::Grip || act.kind == Act::Drag || act.kind == Act::Nudge || act.kind == Act::Field
            || act.kind == Act::Picture || act.kind == Act::Row) {
            const QString now = shape(item);
            QVERIFY2(now != shapes.last(), qPrintable(what + QStringLiteral(" changed nothing")));
            // Never below the smallest size a grip gives.
            QVERIFY2(item->rect().width() >= WidgetItem::minimumResizeSize
                         && item->rect().height() >= WidgetItem::minimumResizeSize,
                     qPrintable(what + QStringLiteral(": ") + now));
            shapes << now;
            files << file();
        }
        // The panel still bound shows the size the program gave the item.
        if (act.kind == Act::Picture || act.kind == Act::Row) {
            QWidget *panel = m_dock->shownPanel();
            QVERIFY2(panel, qPrintable(what));
            const QSizeF size = item->rect().size();
            const QList<QPair<const char *, qreal>> fields{{"pWidthLineEdit", size.width()},
                                                          {"pHeightLineEdit", size.height()}};
            for (const auto &[name, value] : fields) {
                const auto *field = panel->findChild<QLineEdit *>(QLatin1String(name));
                if (!field)
                    continue;
                QVERIFY2(qAbs(field->text().toDouble() - value) < 0.5,
                         qPrintable(QStringLiteral("%1: %2 shows %3 for %4").arg(what, QLatin1String(name), field->text())
                                        .arg(value)));
            }
        }
    }
}

// At the largest zoom a drag of a hotspot's right grip moves its right edge
// with the pointer: the left edge stays, and its point moves sideways only.
// The viewer shows an item over its picture's pixel: within half a pixel.
void TestGeometryHistory::gripOnZoomedViewFollowsThePointer()
{
    makeProject(LxDocument::PanoramaItems, 2048);
    const LxPanoInfo *sphere = m_stage->document->currentPano;
    LxPlayer *viewer = m_stage->scene->panoPlayer;
    WidgetItem *spot = place(WidgetType::Hotspot, QPointF(400, 300));
    QVERIFY(spot);
    viewer->setView(int(viewer->yawDegrees()), int(viewer->pitchDegrees()), 10);
    viewer->grab();
    QCOMPARE(spot->scale(), 9.0);
    // Screen pixels to a picture pixel: 360 degrees over the picture's
    // width, 10 degrees over the view's.
    const double slack = 0.5 * (360.0 / sphere->width) * (viewer->width() / 10.0) + 1;
    const auto drawn = [spot] {
        const double half = spot->margin / 2;
        return spot->mapRectToScene(QRectF(half, half, spot->rect().width(), spot->rect().height()));
    };
    select(spot);
    const QRectF before = drawn();
    const WidgetItem::PanoAnchor point = spot->panoAnchor;
    const ResizeHandle *grip = gripOfKind(*spot, ResizeHandle::Right);
    QVERIFY(grip);
    const QPointF from = grip->sceneBoundingRect().center();
    StageInput::drag(m_stage->view, from, from + QPointF(20, 0));
    viewer->grab();

    const QRectF after = drawn();
    const QString text = QStringLiteral("%1..%2 x %3..%4 became %5..%6 x %7..%8, width %9")
                             .arg(before.left()).arg(before.right()).arg(before.top()).arg(before.bottom())
                             .arg(after.left()).arg(after.right()).arg(after.top()).arg(after.bottom())
                             .arg(spot->rect().width());
    QVERIFY2(qAbs(after.left() - before.left()) <= slack, qPrintable(text));
    QVERIFY2(qAbs(after.right() - (before.right() + 20)) <= slack, qPrintable(text));
    QVERIFY2(qAbs(after.top() - before.top()) <= slack && qAbs(after.bottom() - before.bottom()) <= slack,
             qPrintable(text));
    QCOMPARE(spot->panoAnchor.imageY, point.imageY);
}

void TestGeometryHistory::gripLetGoWhereItWasKeepsThePoint_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<QPointF>("pull");
    QTest::newRow("pressed and let go") << false << QPointF();
    QTest::newRow("double-clicked") << true << QPointF();
    QTest::newRow("double-clicked and pulled") << true << QPointF(18, 12);
}

// A hotspot whose point was taken under one zoom, shown under another: a
// press on its grip let go where it began leaves its point as it is. A
// double-click's second press takes the grip as a press does, and what it
// pulls is an undo step of its own.
void TestGeometryHistory::gripLetGoWhereItWasKeepsThePoint()
{
    QFETCH(bool, doubleClick);
    QFETCH(QPointF, pull);
    makeProject(LxDocument::PanoramaItems);
    LxPlayer *viewer = m_stage->scene->panoPlayer;
    WidgetItem *spot = place(WidgetType::Hotspot, QPointF(300, 250));
    QVERIFY(spot);
    viewer->setView(int(viewer->yawDegrees()), int(viewer->pitchDegrees()), int(viewer->fovDegrees() * 77 / 100));
    select(spot);
    const QString before = shape(spot);
    const QByteArray fileBefore = file();
    QUndoStack *stack = m_stage->undoGroup.activeStack();
    const int steps = stack->count();

    const ResizeHandle *grip = gripOfKind(*spot, ResizeHandle::BottomRight);
    QVERIFY(grip);
    LxView *view = m_stage->view;
    QWidget *viewport = view->viewport();
    const QPoint at = view->mapFromScene(grip->sceneBoundingRect().center());
    sendMouse(viewport, QEvent::MouseButtonPress, at, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseButtonRelease, at, Qt::NoButton);
    if (doubleClick) {
        sendMouse(viewport, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        const QPoint to = view->mapFromScene(view->mapToScene(at) + pull);
        if (to != at)
            sendMouse(viewport, QEvent::MouseMove, to, Qt::LeftButton);
        sendMouse(viewport, QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    if (pull.isNull()) {
        QCOMPARE(shape(spot), before);
        QCOMPARE(stack->count(), steps);
    } else {
        QVERIFY(shape(spot) != before);
        QCOMPARE(stack->count(), steps + 1);
        stack->undo();
        QCOMPARE(shape(spot), before);
    }
    QVERIFY(file() == fileBefore);
}

// On a map whose view values leave no view of its picture no point of it
// shows anywhere: a radar placed before stays where it stood, and so does
// one deleted and the deletion undone.
void TestGeometryHistory::undoOnViewWithoutPictureKeepsThePlace()
{
    makeProject(LxDocument::MapItems);
    LxDocument *document = m_stage->document;
    LxPlayer *viewer = m_stage->scene->mapPlayer;
    WidgetItem *radar = place(WidgetType::Radar, QPointF(120, 90));
    QVERIFY(radar);
    const QString before = shape(radar);
    LxPanoInfo *plan = document->mapModel.records.first();
    // Wider than the view can show a pixel of.
    plan->fov = plan->maxFov = 1e8f;
    viewer->setPanoInfo(nullptr);
    viewer->setPanoInfo(plan);
    QVERIFY(!viewer->showsView());
    viewer->grab();
    QCOMPARE(StageInput::shapeText(*radar), before);

    select(radar);
    QUndoStack *stack = m_stage->undoGroup.activeStack();
    QVERIFY(stack);
    const int index = stack->index();
    m_stage->scene->deleteSelection();
    QCOMPARE(stack->index(), index + 1);
    stack->undo();
    viewer->grab();
    QCOMPARE(StageInput::shapeText(*radar), before);
    stack->redo();
    stack->undo();
    viewer->grab();
    QCOMPARE(StageInput::shapeText(*radar), before);
}

// A pop-up image action gives the window of its name the picture's size: a
// step of the window's own, which undo takes back and redo gives again.
void TestGeometryHistory::popImageSizesItsWindowInAStep()
{
    makeProject(LxDocument::PopupWindowItems);
    LxDocument *document = m_stage->document;
    PopWindow *window = document->popWndModel.popWindowAt(0);
    WidgetItem *button = place(WidgetType::Button, QPointF(60, 60));
    QVERIFY(button);
    auto *action = new LxActPopupImage;
    action->windowName = window->name;
    button->actionModel.addAction(action);
    const QString photo = m_dir->filePath(QStringLiteral("photo.png"));
    QVERIFY(PanoFixtures::gradientImage(150, 90).save(photo));
    const QString before = shape(window);
    QUndoStack *stack = m_stage->undoGroup.activeStack();
    QVERIFY(stack);
    const int index = stack->index();

    ActMenu menu;
    menu.setDocument(document);
    QVERIFY(TestSupport::whileModal(
        [&](QWidget *modal) {
            auto *dialog = qobject_cast<ActPopImageDlg *>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            // Typed, as Return in a dialog would press its OK button.
            auto *field = dialog->form()->pFilePickerCtrl->findChild<QLineEdit *>();
            field->setText(photo);
            emit field->editingFinished();
            // The scale takes the picture's size for the window.
            dialog->form()->pImageScaleSlider->setValue(150);
            dialog->form()->buttonBox->button(QDialogButtonBox::Ok)->click();
        },
        [&] { menu.editAction(action, LxAction::KindPopImage); }));
    QCOMPARE(window->rect().size(), QSizeF(150, 90));
    QCOMPARE(stack->index(), index + 1);
    const QString after = shape(window);
    stack->undo();
    QCOMPARE(shape(window), before);
    stack->redo();
    QCOMPARE(shape(window), after);
}

void TestGeometryHistory::undoUnderAnotherViewGivesBackThePoint_data()
{
    QTest::addColumn<int>("pano");
    QTest::addColumn<int>("tool");
    QTest::newRow("hotspot on a sphere") << 0 << int(WidgetType::Hotspot);
    QTest::newRow("hotspot on a cube") << 2 << int(WidgetType::Hotspot);
    QTest::newRow("video on a cylinder") << 1 << int(WidgetType::Video);
}

// Steps taken under one view of the panorama, undone and redone under
// others: the item takes back the point and size it had, and the file
// what it held then.
void TestGeometryHistory::undoUnderAnotherViewGivesBackThePoint()
{
    QFETCH(int, pano);
    QFETCH(int, tool);
    makeProject(LxDocument::PanoramaItems);
    LxDocument *document = m_stage->document;
    document->setCurrentPano(document->panoModel.records.at(pano));
    LxPlayer *viewer = m_stage->scene->panoPlayer;
    WidgetItem *spot = place(tool, QPointF(300, 250));
    QVERIFY(spot);
    const int yaw = int(viewer->yawDegrees());
    const int pitch = int(viewer->pitchDegrees());
    const int fov = int(viewer->fovDegrees());
    const auto view = [&](int turn, int percent) { viewer->setView(yaw + turn, pitch, fov * percent / 100); };
    // Its place on the stage follows the view; its size and point do not.
    const auto had = [&] {
        viewer->grab();
        const WidgetItem::PanoAnchor &a = spot->panoAnchor;
        return QStringLiteral("%1x%2, image %3,%4 yaw %5 pitch %6")
            .arg(spot->rect().width()).arg(spot->rect().height()).arg(a.imageX).arg(a.imageY).arg(a.yaw).arg(a.pitch);
    };
    QStringList shapes{had()};
    QList<QByteArray> files{file()};
    const auto dragFrom = [&](QPointF from, QPointF by) {
        StageInput::drag(m_stage->view, from, from + by);
        shapes << had();
        files << file();
    };
    select(spot);
    dragFrom(spot->sceneBoundingRect().center(), {40, 10});
    view(5, 60);
    select(spot);
    const ResizeHandle *grip = gripOfKind(*spot, ResizeHandle::Right);
    QVERIFY(grip);
    dragFrom(grip->sceneBoundingRect().center(), {30, 0});
    view(-3, 80);
    select(spot);
    dragFrom(spot->sceneBoundingRect().center(), {-25, 15});
    view(4, 90);
    select(spot);
    StageInput::holdKey(*m_stage, Qt::Key_Right, 2);
    shapes << had();
    files << file();

    QUndoStack *stack = m_stage->undoGroup.activeStack();
    const struct { bool undo; int turn; int percent; int edit; } moves[] = {
        {true, -6, 60, 3}, {true, 0, 100, 2}, {true, 8, 50, 1}, {true, 8, 50, 0}, {false, -8, 70, 1},
        {false, -8, 70, 2}, {false, 0, 100, 3}, {false, 7, 75, 4}};
    for (const auto &move : moves) {
        view(move.turn, move.percent);
        if (move.undo)
            stack->undo();
        else
            stack->redo();
        QCOMPARE(had(), shapes.at(move.edit));
        QVERIFY2(file() == files.at(move.edit), qPrintable(QStringLiteral("edit %1: the file differs").arg(move.edit)));
    }
}

// Two skin items dragged together on one panorama, one of them dragged
// again and both lined up on another, one deleted there: the undos on
// either history, in any order, leave each item at a place it had, and all
// of them give back the file as it began.
void TestGeometryHistory::itemsMovedTogetherOnTwoPanoramas()
{
    makeProject(LxDocument::GlobalSkin);
    LxDocument *document = m_stage->document;
    WidgetItem *first = place(WidgetType::Image, QPointF(200, 150));
    WidgetItem *second = place(WidgetType::Image, QPointF(500, 350));
    QVERIFY(first && second);
    const QByteArray start = file();
    QSet<QString> hadFirst{shape(first)};
    QSet<QString> hadSecond{shape(second)};
    const auto note = [&] {
        hadFirst << shape(first);
        hadSecond << shape(second);
    };
    const auto selectBoth = [&] {
        m_stage->scene->clearSelection();
        first->setSelected(true);
        second->setSelected(true);
    };
    const auto panorama = [&](int row) { document->setCurrentPano(document->panoModel.records.at(row)); };

    selectBoth();
    QPointF from = first->sceneBoundingRect().center();
    StageInput::drag(m_stage->view, from, from + QPointF(50, 0));
    note();
    panorama(1);
    select(first);
    from = first->sceneBoundingRect().center();
    StageInput::drag(m_stage->view, from, from + QPointF(0, 40));
    note();
    selectBoth();
    m_stage->scene->leftAlignItem();
    note();
    select(second);
    QTest::keyRelease(m_stage->view->viewport(), Qt::Key_Delete);
    QVERIFY(!second->scene());

    // Undos and redos on either panorama, ending with every step undone.
    const struct { int panorama; bool undo; } moves[] = {
        {0, true}, {1, true}, {1, true}, {1, true}, {1, false}, {1, false},
        {0, false}, {1, false}, {1, true}, {1, true}, {1, true}, {0, true}};
    for (int index = 0; index < int(std::size(moves)); ++index) {
        panorama(moves[index].panorama);
        QUndoStack *stack = m_stage->undoGroup.activeStack();
        moves[index].undo ? stack->undo() : stack->redo();
        const QString what = QStringLiteral("move %1: ").arg(index + 1);
        QVERIFY2(hadFirst.contains(shape(first)), qPrintable(what + shape(first)));
        QVERIFY2(hadSecond.contains(shape(second)), qPrintable(what + shape(second)));
    }
    QVERIFY(second->scene());
    QVERIFY(file() == start);
}

// An image set to Actual Size and undone is the stretched image it was, as
// its panel shows; saved and opened again, it keeps the mode and the size
// that the undo, and then the redo, gave it.
void TestGeometryHistory::actualSizeUndoneReopensAsShown()
{
    makeProject(LxDocument::GlobalSkin);
    LxDocument *document = m_stage->document;
    auto *image = dynamic_cast<ImageItem *>(place(WidgetType::Image, QPointF(300, 200)));
    QVERIFY(image);
    image->choosePicture(TestSupport::writePicture(m_dir->filePath(QStringLiteral("badge.png")), {36, 24}, Qt::red));
    QCOMPARE(image->rect().size(), QSizeF(160, 120));
    const QPointF corner = image->pos();
    select(image);
    QWidget *panel = m_dock->shownPanel();
    auto *mode = panel ? panel->findChild<QComboBox *>(QStringLiteral("pButtonTyleComboBox")) : nullptr;
    auto *width = panel ? panel->findChild<QLineEdit *>(QStringLiteral("pWidthLineEdit")) : nullptr;
    QVERIFY(mode && width);
    mode->setCurrentIndex(0);
    QCOMPARE(image->displayMode, int(ImageItem::ActualSize));
    QCOMPARE(image->rect().size(), QSizeF(36, 24));
    QVERIFY(width->isReadOnly());

    const auto reopened = [&](int displayMode, QSizeF size) {
        const QString path = m_dir->filePath(QStringLiteral("saved.lx"));
        QVERIFY(ProjectSerializer(document).save(path));
        LxDocument again(path);
        QVERIFY(again.open());
        QCOMPARE(again.stageItems.size(), document->stageItems.size());
        const auto *read = dynamic_cast<const ImageItem *>(again.stageItems.last());
        QVERIFY(read);
        QCOMPARE(read->displayMode, displayMode);
        QCOMPARE(read->rect().size(), size);
        QCOMPARE(read->pos(), corner);
    };
    QUndoStack *stack = m_stage->undoGroup.activeStack();
    QVERIFY(stack);
    stack->undo();
    QCOMPARE(image->displayMode, int(ImageItem::Stretched));
    QVERIFY(image->resizable);
    QCOMPARE(image->rect().size(), QSizeF(160, 120));
    QCOMPARE(image->pos(), corner);
    QCOMPARE(mode->currentIndex(), 1);
    QVERIFY(!width->isReadOnly());
    reopened(ImageItem::Stretched, QSizeF(160, 120));
    if (QTest::currentTestFailed())
        return;

    stack->redo();
    QCOMPARE(image->displayMode, int(ImageItem::ActualSize));
    QVERIFY(!image->resizable);
    QCOMPARE(image->rect().size(), QSizeF(36, 24));
    QCOMPARE(mode->currentIndex(), 0);
    reopened(ImageItem::ActualSize, QSizeF(36, 24));
}

QTEST_MAIN(TestGeometryHistory)
#include "tst_geometryhistory.moc"
