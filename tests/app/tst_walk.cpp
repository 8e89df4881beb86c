#include "actions/lxaction.h"
#include "app/mainwindow.h"
#include "app/mdichild.h"
#include "app/recentfilesmenu.h"
#include "browser/lxmapwidget.h"
#include "browser/lxpanowidget.h"
#include "browser/lxpopwndwidget.h"
#include "browser/lxtourwidget.h"
#include "browser/projectcreatorwizard.h"
#include "document/gmapitem.h"
#include "document/lxdocument.h"
#include "document/lxframeinfo.h"
#include "document/lxlayer.h"
#include "document/lxpanoinfo.h"
#include "document/lxtour.h"
#include "document/popwindow.h"
#include "document/userpreferences.h"
#include "fakewebmappage.h"
#include "items/itemkind.h"
#include "items/lxfullscreenbar.h"
#include "items/widgetitem.h"
#include "items/widgettype.h"
#include "mainwindowfixture.h"
#include "panels/lxactwidget.h"
#include "panels/qfilepickerctrl.h"
#include "panels/sliderctrl.h"
#include "panels/squaredctrl.h"
#include "projectfile/projectserializer.h"
#include "properties/propertydockwidget.h"
#include "stage/lxscene.h"
#include "stage/lxview.h"
#include "stage/scenevieweritem.h"
#include "stage/toolboxdockwidget.h"
#include "testsupport.h"
#include "viewer/frameeditor.h"
#include "viewer/timelinewidget.h"
#include "widgets/buttonitem.h"
#include "widgets/fullscreenbarbuttons.h"
#include "widgets/gmap2.h"
#include "widgets/lxfullscreengroup.h"
#include "widgets/lxradarsyn.h"
#include "widgets/radaritem.h"
#include "workwait.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QMimeData>
#include <QSpinBox>
#include <QTableView>
#include <QToolBox>
#include <QGraphicsProxyWidget>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QUndoGroup>
#include <QWindow>
#include <QWizard>
#include <QXmlStreamWriter>
#include <QtTest>

#include <memory>

namespace {

// The panel's own control of that name, not one of a dialog the panel owns.
template<typename Control>
Control *panelControl(QWidget *panel, const char *name)
{
    for (Control *control : panel->findChildren<Control *>(QLatin1String(name))) {
        if (control->window() == panel->window())
            return control;
    }
    return nullptr;
}

QString point(QPointF p)
{
    return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
}

// An item as the reopened project must give it back: its container, kind,
// name, geometry, actions and whole stored element (pictures and all).
QString describeItem(const QString &container, WidgetItem &item, LxDocument *document, bool placedByViewer = false)
{
    QStringList actions;
    for (LxAction *action : item.actionModel.actions())
        actions << LxAction::typeName(*action) + QLatin1Char(' ') + action->callString();
    QString element;
    const ItemKind *kind = ItemKind::forItemType(item.type());
    if (kind && kind->element.write) {
        ProjectSerializer serializer(document);
        QXmlStreamWriter writer(&element);
        kind->element.write(serializer, item, writer);
    }
    // An item of a panorama, a map or the web map stands where their viewer
    // puts it, and only while they are shown (a polygon's size on screen
    // follows the view too); its stored place and size are in the element.
    const QString place = placedByViewer
        ? QStringLiteral("by the viewer")
        : QStringLiteral("%1 size %2x%3")
              .arg(point(item.pos()), QString::number(item.rect().width()),
                   QString::number(item.rect().height()));
    return QStringLiteral("%1 | kind %2 | %3 | at %4 | actions %5 | %6")
        .arg(container, QString::number(item.type() - QGraphicsItem::UserType), item.name, place,
             actions.join(QStringLiteral("; ")), element);
}

// The whole project item for item, record for record, frame for frame.
QStringList describeProject(LxDocument *document)
{
    QStringList lines;
    const auto addItems = [&](const QString &container, const QVector<WidgetItem *> &items,
                              bool placedByViewer = false) {
        for (WidgetItem *item : items)
            lines << describeItem(container, *item, document, placedByViewer);
    };
    lines << QStringLiteral("stage %1x%2").arg(document->stageWidth).arg(document->stageHeight);
    addItems(QStringLiteral("skin"), document->stageItems);
    // The bar has no element of its own: its buttons carry its anchor, and
    // which of them it shows is not kept.
    if (LxFullScreenBar *bar = document->fullScreenBar)
        lines << QStringLiteral("navigation bar anchored at %1").arg(bar->anchor);
    for (LxPanoInfo *pano : document->panoModel.records) {
        lines << QStringLiteral("panorama %1 type %2 %3").arg(pano->name).arg(pano->type).arg(pano->path);
        addItems(QStringLiteral("panorama ") + pano->name, pano->items, true);
    }
    for (LxPanoInfo *map : document->mapModel.records) {
        lines << QStringLiteral("map %1 %2").arg(map->name, map->path);
        addItems(QStringLiteral("map ") + map->name, map->items, true);
    }
    addItems(QStringLiteral("web map"), document->webMapInfo.items, true);
    for (int row = 0; row < document->popWndModel.rowCount(); ++row) {
        PopWindow *window = document->popWndModel.popWindowAt(row);
        lines << describeItem(QStringLiteral("windows"), *window, document);
        addItems(QStringLiteral("window ") + window->name, window->items);
    }
    for (LxTour *tour : document->tourModel.records) {
        lines << QStringLiteral("tour ") + tour->name;
        for (LxLayer *layer : tour->layers) {
            for (LxFrameInfo *frame : layer->frames) {
                lines << QStringLiteral("  %1 frame %2 at %3 ms: %4 yaw %5 pitch %6 fov %7, %8 in %9 ms")
                             .arg(layer->name, QString::number(frame->type), QString::number(frame->time),
                                  frame->pano ? frame->pano->name : QStringLiteral("-"),
                                  QString::number(frame->yaw), QString::number(frame->pitch),
                                  QString::number(frame->fov), QString::number(frame->transitionType),
                                  QString::number(frame->transitionTime));
            }
        }
    }
    return lines;
}

// Opens the menu that openFirst opens, then the submenus along the path,
// and clicks the last entry, as the author would with the mouse; false when
// an entry of the path was not there. Menus open with a delay: each step
// waits for the next menu to come up.
bool chooseFromMenus(const std::function<void()> &openFirst, const QStringList &path)
{
    int depth = 0;
    bool done = false;
    bool chosen = false;
    QPointer<QMenu> handled;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || menu == handled || !menu->isVisible())
            return;
        handled = menu;
        for (QAction *action : menu->actions()) {
            if (action->text() != path.at(depth))
                continue;
            const QPoint at = menu->actionGeometry(action).center();
            QTest::mouseMove(menu, at);
            if (++depth == path.size()) {
                poll.stop();
                done = chosen = true;
            }
            QTest::mouseClick(menu, Qt::LeftButton, {}, at);
            return;
        }
        poll.stop();
        done = true;
        while (QWidget *open = QApplication::activePopupWidget())
            open->close();
    });
    poll.start();
    openFirst();
    if (!QTest::qWaitFor([&] { return done; }, workWaitMs)) {
        while (QWidget *open = QApplication::activePopupWidget())
            open->close();
    }
    return chosen;
}

} // namespace

// Runs one step of the walk and ends the walk when the step failed.
#define WALK(step)                                                                                          \
    do {                                                                                                    \
        step;                                                                                               \
        if (QTest::currentTestFailed())                                                                     \
            return;                                                                                         \
    } while (false)

// A new author's first project, made, filled and reopened through the
// windows alone: every step is a click or a key press on the real main
// window; the project is read only to check the results.
class TestWalk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void newProjectMadeSavedAndReopened();

private:
    void makeProjectThroughTheWizard();
    void lockTheSkin(bool locked);
    void placeSkinItems();
    void alignUndoAndRedo();
    void placePanoramaItems();
    void placeMapItems();
    void makePopupWindow();
    void openTheWebMap();
    void buildATour();
    void saveCloseAndReopen();

    // Picks the tool and clicks the stage at a point of the stage frame;
    // returns the new item of the edited container.
    void click(WidgetItem *item, Qt::KeyboardModifiers modifiers = {});
    void doubleClick(WidgetItem *item);
    // Clicks the page's title in the data management dock.
    void openDataPage(const QString &title);
    // The panel on show in the property dock, when it binds the item's kind.
    QWidget *panelOf(WidgetItem *item) const;
    // Types a new place into the shown panel's X and Y fields.
    void moveThroughPanel(WidgetItem *item, QPoint topLeft);
    // Picks a file through the picker of that name on the shown panel.
    void pickFile(WidgetItem *item, const char *picker, const QString &path);
    // Adds an action of the entry through the panel's action list.
    void addAction(WidgetItem *item, const QStringList &menuPath);
    void pressShortcut(const QKeySequence &keys);
    bool chooseFromMenuBar(const QStringList &path);
    QString picture(const QString &name, const QSize &size, const QColor &colour);

    MdiChild *child() const { return m_app->window->currentMdiChild(); }
    LxDocument *document() const { return child()->document(); }

    std::unique_ptr<MainWindowFixture> m_app;
    QString m_path;
    QStringList m_saved;
};

void TestWalk::initTestCase()
{
    TestSupport::isolateConfiguration();
    ProjectCreatorWizard::setDesktopSize(QSize(1920, 1080));
    m_app = std::make_unique<MainWindowFixture>();
    QVERIFY(m_app->isExposed());
    m_app->window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_app->window.get(), workWaitMs));
    UserPreferences::instance()->WorkSpace = m_app->work.filePath(QStringLiteral("Workspace"));
}

void TestWalk::cleanupTestCase()
{
    m_app->ui.messageAnswers << QMessageBox::Discard << QMessageBox::Discard;
    m_app.reset();
}

QString TestWalk::picture(const QString &name, const QSize &size, const QColor &colour)
{
    return TestSupport::writePicture(m_app->work.filePath(QStringLiteral("picked/") + name), size, colour);
}

void TestWalk::pressShortcut(const QKeySequence &keys)
{
    QVERIFY(TestSupport::pressInActiveWindow(m_app->window.get(), keys));
}

bool TestWalk::chooseFromMenuBar(const QStringList &path)
{
    QMenuBar *bar = m_app->window->menuBar();
    QAction *title = nullptr;
    for (QAction *action : bar->actions()) {
        if (action->text().remove(QLatin1Char('&')) == path.first())
            title = action;
    }
    if (!title)
        return false;
    const QPoint at = bar->actionGeometry(title).center();
    return chooseFromMenus([&] { QTest::mouseClick(bar, Qt::LeftButton, {}, at); }, path.mid(1));
}

void TestWalk::click(WidgetItem *item, Qt::KeyboardModifiers modifiers)
{
    LxView *view = child()->view();
    const QPointF middle = item->mapToScene(item->rect().center());
    view->ensureVisible(QRectF(middle, QSizeF(1, 1)));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->mapFromScene(middle));
}

void TestWalk::doubleClick(WidgetItem *item)
{
    LxView *view = child()->view();
    const QPointF middle = item->mapToScene(item->rect().center());
    view->ensureVisible(QRectF(middle, QSizeF(1, 1)));
    const QPoint at = view->mapFromScene(middle);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

void TestWalk::openDataPage(const QString &title)
{
    auto *pages = m_app->window->dataDock()->findChild<QToolBox *>(QStringLiteral("pToolBox"));
    QVERIFY(pages);
    for (QAbstractButton *tab : pages->findChildren<QAbstractButton *>(QStringLiteral("qt_toolbox_toolboxbutton"))) {
        if (tab->text() == title) {
            QTest::mouseClick(tab, Qt::LeftButton);
            QCOMPARE(pages->itemText(pages->currentIndex()), title);
            return;
        }
    }
    QFAIL(qPrintable(title));
}

QWidget *TestWalk::panelOf(WidgetItem *item) const
{
    PropertyDockWidget *dock = m_app->window->propertyDock();
    QWidget *shown = dock->shownPanel();
    return shown == dock->panel(item->type()) ? shown : nullptr;
}

void TestWalk::moveThroughPanel(WidgetItem *item, QPoint topLeft)
{
    QWidget *panel = panelOf(item);
    QVERIFY2(panel, qPrintable(item->name));
    auto *x = panelControl<QLineEdit>(panel, "pXLineEdit");
    auto *y = panelControl<QLineEdit>(panel, "pYLineEdit");
    QVERIFY2(x && y, qPrintable(item->name));
    TestSupport::typeAndEnter(x, QString::number(topLeft.x()));
    TestSupport::typeAndEnter(y, QString::number(topLeft.y()));
    QCOMPARE(item->pos(), QPointF(topLeft));
}

void TestWalk::pickFile(WidgetItem *item, const char *picker, const QString &path)
{
    QWidget *panel = panelOf(item);
    QVERIFY2(panel, qPrintable(item->name));
    auto *control = panelControl<QFilePickerCtrl>(panel, picker);
    QVERIFY2(control, picker);
    m_app->ui.fileAnswers << path;
    QTest::mouseClick(control->findChild<QPushButton *>(QStringLiteral("pBrowseBtn")), Qt::LeftButton);
    QVERIFY(m_app->ui.fileAnswers.isEmpty());
}

void TestWalk::addAction(WidgetItem *item, const QStringList &menuPath)
{
    QWidget *panel = panelOf(item);
    QVERIFY(panel);
    auto *list = panel->findChild<LxActWidget *>();
    QVERIFY(list);
    auto *add = list->findChild<QPushButton *>(QStringLiteral("pBtnAdd"));
    const int before = item->actionModel.rowCount();
    QVERIFY(chooseFromMenus([add] { QTest::mouseClick(add, Qt::LeftButton); }, menuPath));
    QCOMPARE(item->actionModel.rowCount(), before + 1);
}

void TestWalk::newProjectMadeSavedAndReopened()
{
    WALK(makeProjectThroughTheWizard());
    WALK(lockTheSkin(true));
    WALK(placeSkinItems());
    WALK(alignUndoAndRedo());
    WALK(placePanoramaItems());
    WALK(placeMapItems());
    WALK(makePopupWindow());
    WALK(openTheWebMap());
    WALK(buildATour());
    WALK(saveCloseAndReopen());
}

// File > New through its shortcut: the wizard with a name, a folder, a size
// preset, panoramas of three projections and a map.
void TestWalk::makeProjectThroughTheWizard()
{
    const QString parent = m_app->work.filePath(QStringLiteral("Tours"));
    QVERIFY(QDir().mkpath(parent));
    FakeUiServices &ui = m_app->ui;
    ui.fileListAnswers << QStringList{picture(QStringLiteral("lobby.jpg"), QSize(128, 64), Qt::red)}
                       << QStringList{picture(QStringLiteral("hall.png"), QSize(96, 48), Qt::green)}
                       << QStringList{picture(QStringLiteral("tower.png"), QSize(96, 16), Qt::blue)}
                       << QStringList{picture(QStringLiteral("plan.png"), QSize(200, 120), Qt::gray)};
    const auto fillIn = [&](QWidget *wizard) {
        // "800×600", three below "AutoSize".
        TestSupport::fillProjectWizard(wizard, QStringLiteral("Museum"), parent, 3);
        auto *addPanoramas = wizard->findChild<LxPanoWidget *>()->findChild<QPushButton *>(QStringLiteral("pAddBtn"));
        for (const char *projection : {"Spherical", "Cylindrical", "Cubic"})
            QVERIFY(TestSupport::chooseFromButtonMenu(addPanoramas, QLatin1String(projection)));
        QTest::mouseClick(wizard->findChild<LxMapWidget *>()->findChild<QPushButton *>(QStringLiteral("pAddBtn")),
                          Qt::LeftButton);
        QTest::mouseClick(static_cast<QWizard *>(wizard)->button(QWizard::FinishButton), Qt::LeftButton);
    };
    QCOMPARE(TestSupport::handleModals({fillIn}, [&] { pressShortcut(QKeySequence(QStringLiteral("Ctrl+N"))); }),
             1);
    QVERIFY(child());
    m_path = QDir(parent).filePath(QStringLiteral("Museum/Museum.lx"));
    QCOMPARE(document()->filePath, m_path);
    QCOMPARE(document()->panoModel.rowCount(), 3);
    QCOMPARE(document()->mapModel.rowCount(), 1);
    QCOMPARE(QSize(document()->stageWidth, document()->stageHeight), QSize(800, 600));
    m_app->window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_app->window.get(), workWaitMs));
}

// The lock button on the stage switches between the global skin and the
// current panorama's own items.
void TestWalk::lockTheSkin(bool locked)
{
    LxScene *scene = child()->scene();
    if (scene->lockButton->isChecked() != locked) {
        LxView *view = child()->view();
        const QPointF centre = scene->lockProxy->sceneBoundingRect().center();
        view->ensureVisible(QRectF(centre, QSizeF(1, 1)));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(centre));
    }
    QCOMPARE(document()->editState, int(locked ? LxDocument::GlobalSkin : LxDocument::PanoramaItems));
}

void TestWalk::placeSkinItems()
{
    WidgetItem *button = m_app->placeWithTool("pButtonBtn", QPointF(100, 80));
    QVERIFY(button);
    WALK(moveThroughPanel(button, QPoint(60, 40)));
    WALK(addAction(button, {QStringLiteral("Add Mouse Action"), QStringLiteral("Scene Action"), QStringLiteral("NextScene")}));

    WidgetItem *image = m_app->placeWithTool("m_ImageItem", QPointF(300, 80));
    QVERIFY(image);
    WALK(moveThroughPanel(image, QPoint(260, 40)));
    WALK(pickFile(image, "pNormalFilePickerCtrl", picture(QStringLiteral("logo.png"), QSize(40, 30), Qt::yellow)));
    WALK(addAction(image, {QStringLiteral("Add Mouse Action"), QStringLiteral("Common Action"),
                      QStringLiteral("Show/Hiden Mapviewer")}));

    // The kinds without actions: placed, then moved through their panels.
    const struct
    {
        const char *tool;
        QPointF click;
        QPoint topLeft;
    } others[] = {
        {"pTextArea", {500, 300}, {460, 260}},
        {"pCombox", {650, 40}, {600, 20}},
        {"pThumbnailBtn", {400, 520}, {300, 480}},
        {"pMapBtn", {120, 400}, {40, 340}},
    };
    for (const auto &other : others) {
        WidgetItem *item = m_app->placeWithTool(other.tool, other.click);
        QVERIFY2(item, other.tool);
        WALK(moveThroughPanel(item, other.topLeft));
    }

    QVERIFY(!document()->fullScreenBar);
    auto *barTool = m_app->window->toolBoxDock()->findChild<QToolButton *>(QStringLiteral("pFullScreenBar"));
    QTest::mouseClick(barTool, Qt::LeftButton);
    LxView *view = child()->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->mapFromScene(child()->scene()->stageFrame->mapToScene(QPointF(400, 450))));
    LxFullScreenBar *bar = document()->fullScreenBar;
    QVERIFY(bar);
    auto *barPanel = qobject_cast<LxFullScreenGroup *>(m_app->window->propertyDock()->shownPanel());
    QVERIFY(barPanel);
    QCOMPARE(barPanel->boundBar(), bar);
    // The bar goes to the top centre of the viewer.
    QTest::mouseClick(barPanel->widget->m_pButtonGroup->button(1), Qt::LeftButton);
    QCOMPARE(bar->anchor, 1);
    QCOMPARE(barButton(*bar, LxFullScreenBar::FullScreen)->anchor, 1);
}

// Two items lined up by their left edges from the View menu; undo and redo
// through their shortcuts.
void TestWalk::alignUndoAndRedo()
{
    QVector<WidgetItem *> &items = document()->stageItems;
    WidgetItem *button = items.at(0);
    WidgetItem *text = items.at(2);
    const QPointF buttonAt = button->pos();
    const QPointF textAt = text->pos();
    click(button);
    click(text, Qt::ControlModifier);
    QVERIFY(button->isSelected() && text->isSelected());
    QVERIFY(chooseFromMenuBar({QStringLiteral("View"), QStringLiteral("Align Left")}));
    QCOMPARE(text->pos().x(), buttonAt.x());
    QCOMPARE(button->pos(), buttonAt);
    WALK(pressShortcut(QKeySequence(QStringLiteral("Ctrl+Z"))));
    QCOMPARE(text->pos(), textAt);
    WALK(pressShortcut(QKeySequence(QStringLiteral("Ctrl+Y"))));
    QCOMPARE(text->pos(), QPointF(buttonAt.x(), textAt.y()));

    // A placement taken back leaves nothing behind, on the stage or in a list.
    const int count = items.size();
    WidgetItem *extra = m_app->placeWithTool("m_ImageItem", QPointF(700, 500));
    QVERIFY(extra);
    LxScene *stage = child()->scene();
    WALK(pressShortcut(QKeySequence(QStringLiteral("Ctrl+Z"))));
    QCOMPARE(items.size(), count);
    QVERIFY(!items.contains(extra));
    QVERIFY(!stage->items().contains(extra));
}

// The panorama's own items: unlocked, the stage edits the current panorama;
// another row of the panorama list brings another panorama's items.
void TestWalk::placePanoramaItems()
{
    WALK(lockTheSkin(false));
    LxDocument *doc = document();
    LxPanoInfo *lobby = doc->currentPano;
    QCOMPARE(lobby->name, QStringLiteral("lobby"));
    // A media item placed on the panorama, moved, given its file and an action.
    const auto placeMedia = [&](const char *tool, QPoint topLeft, const QString &file, const QString &action) {
        WidgetItem *item = m_app->placeWithTool(tool, topLeft + QPointF(40, 40));
        QVERIFY(item);
        QVERIFY(doc->currentPano->items.contains(item));
        WALK(moveThroughPanel(item, topLeft));
        const QString path = m_app->work.filePath(QStringLiteral("picked/") + file);
        QVERIFY(QFile(path).open(QIODevice::WriteOnly));
        WALK(pickFile(item, "pNormalFilePickerCtrl", path));
        WALK(addAction(item, {QStringLiteral("Add Mouse Action"), QStringLiteral("Scene Action"), action}));
    };
    WALK(placeMedia("pFlashBtn", QPoint(150, 160), QStringLiteral("intro.swf"), QStringLiteral("ZoomIn")));

    WidgetItem *hotspot = m_app->placeWithTool("pHotspotBtn", QPointF(450, 120));
    QVERIFY(hotspot);
    QVERIFY(lobby->items.contains(hotspot));
    WALK(moveThroughPanel(hotspot, QPoint(400, 80)));
    WALK(pickFile(hotspot, "pNormalFilePickerCtrl",
                  picture(QStringLiteral("door.png"), QSize(24, 24), Qt::darkGreen)));
    WALK(addAction(hotspot, {QStringLiteral("Add Mouse Action"), QStringLiteral("Scene Action"),
                             QStringLiteral("NextScene")}));

    // A polygon: a click on each corner, a double-click on the last.
    auto *polygonTool = m_app->window->toolBoxDock()->findChild<QToolButton *>(QStringLiteral("m_polyHotspot"));
    QTest::mouseClick(polygonTool, Qt::LeftButton);
    LxView *view = child()->view();
    SceneViewerItem *frame = child()->scene()->stageFrame;
    const auto at = [&](QPointF onStage) { return view->mapFromScene(frame->mapToScene(onStage)); };
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at({200, 400}));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at({320, 400}));
    TestSupport::doubleClickAt(view->viewport(), at({260, 500}));
    QCOMPARE(lobby->items.size(), 3);
    WidgetItem *polygon = lobby->items.last();
    QCOMPARE(polygon->type(), WidgetType::typeId(WidgetType::PolygonHotspot));
    child()->scene()->clearSelection();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at({260, 430}));
    QVERIFY(polygon->isSelected());
    auto *opacity = panelControl<SliderCtrl>(panelOf(polygon), "pNormalAlphaSliderCtrl");
    QVERIFY(opacity);
    const int before = opacity->slider()->value();
    opacity->slider()->setFocus();
    QTest::keyClick(opacity->slider(), Qt::Key_Right);
    QCOMPARE(opacity->slider()->value(), before + 1);
    WALK(addAction(polygon, {QStringLiteral("Add Mouse Action"), QStringLiteral("Scene Action"),
                             QStringLiteral("PreviousScene")}));

    TestSupport::clickRow(m_app->window->panoList()->findChild<QTableView *>(QStringLiteral("pTableView")), 1);
    LxPanoInfo *hall = doc->currentPano;
    QCOMPARE(hall->name, QStringLiteral("hall"));
    QCOMPARE(doc->editState, int(LxDocument::PanoramaItems));
    QVERIFY(!lobby->items.first()->scene());
    WALK(placeMedia("pVideoBtn", QPoint(420, 160), QStringLiteral("guide.mp4"), QStringLiteral("Play/Pause Movie")));
    QCOMPARE(hall->items.size(), 1);
}

// The map viewer on the skin, double-clicked: the stage edits the current
// map's own items; a double-click on the map leaves it.
void TestWalk::placeMapItems()
{
    WALK(lockTheSkin(true));
    LxDocument *doc = document();
    WidgetItem *viewer = nullptr;
    for (WidgetItem *item : std::as_const(doc->stageItems)) {
        if (item->type() == WidgetType::typeId(WidgetType::Map))
            viewer = item;
    }
    QVERIFY(viewer);
    doubleClick(viewer);
    QCOMPARE(doc->editState, int(LxDocument::MapItems));
    LxPanoInfo *plan = doc->currentMap;
    QVERIFY(plan);
    SceneViewerItem *frame = child()->scene()->stageFrame;
    const QPointF inViewer = frame->mapFromScene(viewer->mapToScene(QPointF(80, 80)));
    WidgetItem *hotspot = m_app->placeWithTool("pHotspotBtn", inViewer);
    QVERIFY(hotspot);
    QVERIFY(plan->items.contains(hotspot));
    WALK(addAction(hotspot, {QStringLiteral("Add Mouse Action"), QStringLiteral("Map Action"),
                             QStringLiteral("ZoomInMap")}));

    // A radar beside it, which carries no actions: a picture of its own, and
    // its scan sector turned by a click straight above the sector editor's
    // centre.
    const QPointF besideHotspot = frame->mapFromScene(viewer->mapToScene(QPointF(200, 120)));
    auto *radar = dynamic_cast<RadarItem *>(m_app->placeWithTool("pRadarBtn", besideHotspot));
    QVERIFY(radar);
    QVERIFY(plan->items.contains(radar));
    QWidget *radarPanel = panelOf(radar);
    QVERIFY(radarPanel);
    QVERIFY(!radarPanel->findChild<LxActWidget *>());
    const QString beacon = picture(QStringLiteral("beacon.png"), QSize(30, 30), Qt::magenta);
    WALK(pickFile(radar, "pNormalFilePickerCtrl", beacon));
    QCOMPARE(radar->shownPicture().size(), QSize(30, 30));
    // The picture was copied into the project.
    const QString copied = radar->absolutePicturePath(radar->normalImage);
    QVERIFY2(copied.startsWith(QFileInfo(m_path).absolutePath() + QLatin1Char('/')), qPrintable(copied));
    QVERIFY(QFileInfo::exists(copied));
    auto *sector = panelControl<LxRadarSyn>(radarPanel, "pScanAreaControl");
    QVERIFY(sector);
    const int startBefore = radar->startAngle;
    QTest::mouseClick(sector, Qt::LeftButton, {}, QPoint(sector->width() / 2 - 30, sector->height() / 2 - 20));
    QVERIFY(radar->startAngle != startBefore);
    QCOMPARE(radar->startAngle + radar->spanAngle / 2, 16 * 90);

    LxView *view = child()->view();
    const QPointF away = viewer->mapToScene(QPointF(260, 200));
    view->ensureVisible(QRectF(away, QSizeF(1, 1)));
    TestSupport::doubleClickAt(view->viewport(), view->mapFromScene(away));
    QCOMPARE(doc->editState, int(LxDocument::GlobalSkin));
}

// A pop-up window made from its list, a button inside it, and the window's
// close button back to the panorama.
void TestWalk::makePopupWindow()
{
    WALK(openDataPage(QStringLiteral("PopWindow List")));
    auto *add = m_app->window->popupWindowList()->findChild<QPushButton *>(QStringLiteral("pAddBtn"));
    const auto nameIt = [](QWidget *dialog) {
        TestSupport::typeAndEnter(dialog->findChild<QLineEdit *>(QStringLiteral("pName")), QStringLiteral("Opening"));
        if (dialog->isVisible())
            QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    };
    QVERIFY(TestSupport::whileModal(nameIt, [add] { QTest::mouseClick(add, Qt::LeftButton); }));
    LxDocument *doc = document();
    QCOMPARE(doc->editState, int(LxDocument::PopupWindowItems));
    PopWindow *window = doc->currentPopWnd;
    QVERIFY(window);
    QCOMPARE(window->name, QStringLiteral("Opening"));

    SceneViewerItem *frame = child()->scene()->stageFrame;
    const QPointF inside = frame->mapFromScene(window->mapToScene(QPointF(40, 40)));
    WidgetItem *button = m_app->placeWithTool("pButtonBtn", inside);
    QVERIFY(button);
    QVERIFY(window->items.contains(button));
    WALK(moveThroughPanel(button, QPoint(10, 10)));
    WALK(addAction(button, {QStringLiteral("Add Mouse Action"), QStringLiteral("Scene Action"),
                            QStringLiteral("ZoomOut")}));

    // The window's own panel, from a click on the window beside the button.
    click(window);
    QVERIFY(window->isSelected());
    auto *alpha = panelControl<QSpinBox>(panelOf(window), "m_AlphaValue");
    QVERIFY(alpha);
    alpha->setFocus();
    alpha->selectAll();
    QTest::keyClicks(alpha, QStringLiteral("60"));
    QTest::keyClick(alpha, Qt::Key_Return);
    QCOMPARE(window->alpha, 60);

    LxScene *scene = child()->scene();
    QVERIFY(scene->closeProxy->isVisible());
    LxView *view = child()->view();
    const QPointF close = scene->closeProxy->sceneBoundingRect().center();
    view->ensureVisible(QRectF(close, QSizeF(1, 1)));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(close));
    QCOMPARE(doc->editState, int(LxDocument::PanoramaItems));
    // The window was opened from the global skin; the lock follows the stage.
    QVERIFY(!scene->lockButton->isChecked());
    QVERIFY(!window->scene() || !window->isVisible());
}

// The web map on the skin, opened by a double-click; the page (a stand-in
// here) reports the author's moves on the map, and its double-click leaves.
void TestWalk::openTheWebMap()
{
    WALK(lockTheSkin(true));
    WidgetItem *item = m_app->placeWithTool("pGMapBtn", QPointF(560, 420));
    QVERIFY(item);
    WALK(moveThroughPanel(item, QPoint(440, 330)));
    auto *page = new FakeWebMapPage;
    child()->scene()->webMapWidget()->setPage(page);
    doubleClick(item);
    QCOMPARE(page->loads.size(), 1);
    page->finishLoading(true);
    LxDocument *doc = document();
    QCOMPARE(doc->editState, int(LxDocument::WebMap));
    // A hotspot on the map: the tool puts the page into click mode, and the
    // page reports the marker the author's click added.
    QTest::mouseClick(m_app->window->toolBoxDock()->findChild<QToolButton *>(QStringLiteral("pHotspotBtn")),
                      Qt::LeftButton);
    page->pushMarkerAdded(WidgetType::Hotspot, QStringLiteral("1,48.8606,2.3376,120,90|"));
    QCOMPARE(doc->webMapInfo.items.size(), 1);
    // A radar marker the same way.
    QTest::mouseClick(m_app->window->toolBoxDock()->findChild<QToolButton *>(QStringLiteral("pRadarBtn")),
                      Qt::LeftButton);
    page->pushMarkerAdded(WidgetType::Radar, QStringLiteral("2,48.853,2.3499,200,140|"));
    QCOMPARE(doc->webMapInfo.items.size(), 2);
    QCOMPARE(doc->webMapInfo.items.last()->type(), WidgetType::typeId(WidgetType::Radar));
    page->pushView(48.8566, 2.3522, 12);
    auto *webMap = static_cast<GMapItem *>(item);
    QCOMPARE(webMap->zoomLevel, 12);
    page->pushDoubleClick();
    QCOMPARE(doc->editState, int(LxDocument::GlobalSkin));
}

// A tour from its list, opened on the timeline, cleared and given two
// panoramas dropped from the panorama list.
void TestWalk::buildATour()
{
    WALK(openDataPage(QStringLiteral("Tour List")));
    QTest::mouseClick(m_app->window->tourList()->findChild<QPushButton *>(QStringLiteral("pAddBtn")), Qt::LeftButton);
    LxDocument *doc = document();
    QCOMPARE(doc->tourModel.rowCount(), 1);
    LxTour *tour = doc->tourModel.records.first();
    TestSupport::doubleClickRow(m_app->window->tourList()->findChild<QTableView *>(QStringLiteral("pTableView")), 0);
    QCOMPARE(doc->editState, int(LxDocument::TourTimeline));
    QCOMPARE(doc->currentTour, tour);
    QVERIFY(m_app->window->timeLineDock()->isVisible());

    auto *frames = m_app->window->timeLineWidget()->findChild<FrameEditor *>();
    QVERIFY(frames);
    // A right click: the press, and the context menu event the window system
    // sends with it.
    const auto rightClick = [frames] {
        const QPoint at(40, 30);
        QTest::mouseClick(frames, Qt::RightButton, {}, at);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, frames->mapToGlobal(at));
        QApplication::sendEvent(frames, &menuEvent);
    };
    QVERIFY(chooseFromMenus(rightClick, {QStringLiteral("Clear Frames")}));
    QVERIFY(tour->keyFrames(0).isEmpty());

    WALK(openDataPage(QStringLiteral("Panorama Image")));
    auto *panoramas = m_app->window->panoList()->findChild<QTableView *>(QStringLiteral("pTableView"));
    // The drag a press and move on a row would start, dropped on the frames.
    const auto dragRowOnto = [&](int row, QPoint at) {
        TestSupport::clickRow(panoramas, row);
        std::unique_ptr<QMimeData> dragged(panoramas->model()->mimeData(panoramas->selectionModel()->selectedRows()));
        QDragEnterEvent enter(at, Qt::CopyAction, dragged.get(), Qt::LeftButton, {});
        QApplication::sendEvent(frames, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, dragged.get(), Qt::LeftButton, {});
        QApplication::sendEvent(frames, &drop);
    };
    WALK(dragRowOnto(0, QPoint(40, 30)));
    WALK(dragRowOnto(2, QPoint(200, 30)));
    QCOMPARE(tour->panoramas(), (QList<LxPanoInfo *>{doc->panoModel.panoAt(0), doc->panoModel.panoAt(2)}));
}

// Save, close the project window, and File > Recent Files brings back the
// same project, item for item.
void TestWalk::saveCloseAndReopen()
{
    QVERIFY(!QFileInfo::exists(m_path));
    WALK(pressShortcut(QKeySequence(QStringLiteral("Ctrl+S"))));
    QVERIFY(QFileInfo::exists(m_path));
    m_saved = describeProject(document());
    // The window keeps asking after a plain save; it was saved just now.
    m_app->ui.messageAnswers << QMessageBox::Discard;
    QVERIFY(chooseFromMenuBar({QStringLiteral("Window"), QStringLiteral("Close")}));
    MainWindowFixture::settle();
    QVERIFY(m_app->window->projectWindows().isEmpty());

    QVERIFY(chooseFromMenuBar({QStringLiteral("File"), QStringLiteral("Recent Files"),
                               QStringLiteral("1 Museum.lx")}));
    QCOMPARE(m_app->window->projectWindows().size(), 1);
    QCOMPARE(document()->filePath, m_path);
    const QStringList reopened = describeProject(document());
    for (int i = 0; i < qMin(reopened.size(), m_saved.size()); ++i) {
        if (reopened.at(i) != m_saved.at(i))
            qDebug().noquote() << "saved:   " << m_saved.at(i) << "\nreopened:" << reopened.at(i);
    }
    QCOMPARE(reopened, m_saved);
}

QTEST_MAIN(TestWalk)
#include "tst_walk.moc"
