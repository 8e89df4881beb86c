/*
 * Places, edits and deletes stage items in a live main window by sending it mouse and key events,
 * then checks the document, the tool buttons and the property panels. Before each test, init()
 * builds a new window, writes a small project to disk and opens it, so the tests start from a
 * loaded file. The tests go through place() and clickItem(), which turn scene points into viewport
 * points. What they check is the document's stageItems, the enabled state of the map tool and the
 * map name counter, which outlives a window.
 */
#include "app/mainwindow.h"
#include "app/mdichild.h"
#include "document/appsettings.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/mapitem.h"
#include "document/projectfolder.h"
#include "fakeuiservices.h"
#include "mainwindowfixture.h"
#include "projectfile/projectserializer.h"
#include "properties/propertydockwidget.h"
#include "stage/lxscene.h"
#include "stage/lxview.h"
#include "stage/scenevieweritem.h"
#include "stage/toolboxdockwidget.h"
#include "testsupport.h"
#include "viewer/lxplayer.h"
#include "widgets/mapprowidget.h"
#include "widgets/thumbnailitem.h"
#include "widgets/thumbnailprowidget.h"

#include <QComboBox>
#include <QGraphicsProxyWidget>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUndoGroup>
#include <QtTest>

#include <memory>

// A thumbnail strip and a map viewer placed, edited and deleted in a main
// window through the mouse and the keyboard.
class TestStripAndMapWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void mapToolFollowsTheMapViewer();
    void doubleClickEditsTheMapInsideTheViewer();
    void panelsReachTheItems();
    void closingResetsTheMapCounter();

private:
    // Opens a project with two panoramas and shows its global skin.
    void openProject();
    // Chooses the tool and clicks the stage at the scene point.
    WidgetItem *place(const char *toolButton, QPointF scenePos);
    // Clicks the middle of the item as the view shows it now, so whatever lies on top there gets
    // the click.
    void clickItem(WidgetItem *item);
    // Gives null when the tool box has no button of that name; place() checks for this, the direct
    // callers rely on the button being there.
    QToolButton *tool(const char *name) const
    {
        return m_window->toolBoxDock()->findChild<QToolButton *>(QLatin1String(name));
    }

    // Owns the window and all that the pointers below refer to. They dangle from cleanup() until
    // the next init() sets them again.
    std::unique_ptr<MainWindowFixture> m_app;
    // The fixture's, for short.
    QTemporaryDir *m_work = nullptr;
    FakeUiServices *m_ui = nullptr;
    MainWindow *m_window = nullptr;
    MdiChild *m_child = nullptr;
};

void TestStripAndMapWindow::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestStripAndMapWindow::init()
{
    m_app = std::make_unique<MainWindowFixture>();
    // A check that fails in init() makes Qt Test skip the test function, so no test runs on a
    // window that never came up.
    QVERIFY(m_app->isExposed());
    m_work = &m_app->work;
    m_ui = &m_app->ui;
    m_window = m_app->window.get();
    // The counter is static and keeps its value from one test to the next. Without this, the name
    // "Map1" and the count of 2 expected below would depend on which tests ran before.
    MapItem::nameCounter = 1;
    openProject();
}

void TestStripAndMapWindow::cleanup()
{
    m_app.reset();
}

void TestStripAndMapWindow::openProject()
{
    const QString folder = m_work->filePath(QStringLiteral("Museum"));
    const QString path = folder + QStringLiteral("/Museum.lx");
    {
        // This document lives in its own block: it is saved and destroyed before the window opens
        // the same path, so the window's document is a separate one, read from the file.
        LxDocument document(path);
        for (const QString &name : {QStringLiteral("hall"), QStringLiteral("garden")}) {
            auto *pano = new LxPanoInfo;
            pano->name = name;
            pano->path = TestSupport::writePicture(folder + QStringLiteral("/pano/") + name + QStringLiteral(".jpg"),
                                                   QSize(64, 32), Qt::darkCyan);
            document.panoModel.appendPano(pano);
        }
        auto *plan = new LxPanoInfo;
        plan->name = QStringLiteral("plan");
        plan->path = TestSupport::writePicture(folder + QStringLiteral("/map/plan.png"), QSize(40, 40), Qt::gray);
        plan->type = 3;
        document.mapModel.appendMap(plan);
        QVERIFY(ProjectSerializer(&document).save(path));
    }
    // A failing check leaves this helper alone, not its caller; it can do so because init() has
    // nothing left to do after calling it.
    QVERIFY(m_window->openRecentFile(path));
    m_child = m_window->currentMdiChild();
    QVERIFY(m_child);
    LxDocument *document = m_child->document();
    document->setCurrentMap(document->mapModel.records.first());
    document->enterEditStatus(LxDocument::GlobalSkin);
    // The strip's progress dialog would wait for nothing here.
    m_child->scene()->thumbnailProgress = [](int) { return true; };
}

WidgetItem *TestStripAndMapWindow::place(const char *toolButton, QPointF scenePos)
{
    LxDocument *document = m_child->document();
    // Counted before the click, so that success means exactly one item more: with 2 items on the
    // stage there must be 3 afterwards, and the last of them is the new one. Any other count gives
    // null, which the callers check.
    const int before = int(document->stageItems.size());
    QToolButton *button = tool(toolButton);
    if (!button || !button->isEnabled())
        return nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    LxView *view = m_child->view();
    const QPoint at = view->mapFromScene(scenePos);
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    if (document->stageItems.size() != before + 1)
        return nullptr;
    return document->stageItems.last();
}

void TestStripAndMapWindow::clickItem(WidgetItem *item)
{
    LxView *view = m_child->view();
    // Three steps: the centre in the item's own coordinates, then in the scene's, then in the
    // viewport's, which is where the view takes its mouse events.
    const QPoint at = view->mapFromScene(item->mapToScene(item->rect().center()));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void TestStripAndMapWindow::mapToolFollowsTheMapViewer()
{
    QToolButton *mapTool = tool("pMapBtn");
    QVERIFY(mapTool->isEnabled());
    // The point is given in the stage frame's coordinates and mapped to the scene, so it falls on
    // the stage wherever the frame lies.
    WidgetItem *map = place("pMapBtn", m_child->scene()->stageFrame->mapToScene(300, 250));
    QVERIFY(map);
    QCOMPARE(map->type(), int(MapItem::Type));
    QCOMPARE(map->name, QStringLiteral("Map1"));
    QVERIFY(!mapTool->isEnabled());

    clickItem(map);
    QVERIFY(map->isSelected());
    QTest::keyClick(m_child->view()->viewport(), Qt::Key_Delete);
    // The pointer is merely compared here. The undo below is expected to bring back this same
    // object, not a copy of it.
    QVERIFY(!m_child->document()->stageItems.contains(map));
    QVERIFY(mapTool->isEnabled());

    m_window->undoGroup()->undo();
    QVERIFY(m_child->document()->stageItems.contains(map));
    QVERIFY(!mapTool->isEnabled());

    // An undo that takes the map viewer away while a panorama's own items
    // are edited leaves the tool off there: no map viewer goes on a panorama.
    m_child->document()->enterEditStatus(LxDocument::PanoramaItems);
    QVERIFY(!mapTool->isEnabled());
    // The first undo took back the deletion, so the next step on the stack is the placing itself,
    // and this one removes the viewer.
    m_window->undoGroup()->undo();
    QVERIFY(!m_child->document()->stageItems.contains(map));
    QVERIFY(!mapTool->isEnabled());
}

void TestStripAndMapWindow::doubleClickEditsTheMapInsideTheViewer()
{
    WidgetItem *map = place("pMapBtn", m_child->scene()->stageFrame->mapToScene(300, 250));
    QVERIFY(map);
    LxView *view = m_child->view();
    const QPoint at = view->mapFromScene(map->mapToScene(map->rect().center()));
    // A double click is sent at the viewer's centre, and the edit state must change from the
    // skin's to the map's own items.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(m_child->document()->editState, int(LxDocument::MapItems));
    LxScene *scene = m_child->scene();
    QVERIFY(scene->mapProxy->isVisible());
    // The embedded map sits two units in from the viewer's corner, both across and down.
    QCOMPARE(scene->mapProxy->pos(), map->scenePos() + QPointF(2, 2));
    QCOMPARE(scene->mapPlayer->size(), QSize(320, 240));
}

void TestStripAndMapWindow::panelsReachTheItems()
{
    WidgetItem *strip = place("pThumbnailBtn", m_child->scene()->stageFrame->mapToScene(200, 100));
    QVERIFY(strip);
    auto *thumbnails = static_cast<ThumbnailItem *>(strip);
    // The strip takes up the project's panoramas by itself, in the order the model holds them.
    QCOMPARE(thumbnails->sceneNames, QStringList({"hall", "garden"}));
    QCOMPARE(strip->name.left(9), QStringLiteral("Thumbnail"));

    PropertyDockWidget *dock = m_window->propertyDock();
    clickItem(strip);
    QWidget *panel = dock->panel(ThumbnailItem::Type);
    QCOMPARE(dock->shownPanel(), panel);
    auto *cellWidth = panel->findChild<QLineEdit *>(QStringLiteral("mItemWidth"));
    cellWidth->setFocus();
    // With the old text selected, the typed digits replace it; otherwise they would be added to
    // it. Return then commits the value.
    cellWidth->selectAll();
    QTest::keyClicks(cellWidth, QStringLiteral("100"));
    QTest::keyClick(cellWidth, Qt::Key_Return);
    QCOMPARE(thumbnails->cellWidth, 100);

    auto *style = panel->findChild<QComboBox *>(QStringLiteral("mThumbnailStyle"));
    // The text must match the list's entry letter for letter, as findText() otherwise gives -1 and
    // no style is chosen.
    style->setCurrentIndex(style->findText(QStringLiteral("Veritical")));
    QCOMPARE(thumbnails->style, 1);
    // Once vertical, the strip is as wide as the cell width of 100 typed above.
    QCOMPARE(strip->rect().size(), QSizeF(100, 120));

    WidgetItem *map = place("pMapBtn", m_child->scene()->stageFrame->mapToScene(500, 350));
    QVERIFY(map);
    clickItem(map);
    QWidget *mapPanel = dock->panel(MapItem::Type);
    QCOMPARE(dock->shownPanel(), mapPanel);
    auto *opacity = mapPanel->findChild<QSpinBox *>(QStringLiteral("m_AlphaValue"));
    opacity->setFocus();
    opacity->selectAll();
    // Typing is enough here, with no Return: the item follows the spin box as its value changes.
    // An opacity of 100 is full, which is 255 in the colour's alpha.
    QTest::keyClicks(opacity, QStringLiteral("100"));
    QCOMPARE(static_cast<MapItem *>(map)->alpha, 100);
    QCOMPARE(static_cast<MapItem *>(map)->bgColor.alpha(), 255);

    // Selecting the vertical strip again keeps its size.
    clickItem(strip);
    QCOMPARE(dock->shownPanel(), panel);
    QCOMPARE(strip->rect().size(), QSizeF(100, 120));
}

// The map viewer's number is the project's own: the next project names its
// map viewer afresh.
void TestStripAndMapWindow::closingResetsTheMapCounter()
{
    QVERIFY(place("pMapBtn", m_child->scene()->stageFrame->mapToScene(300, 250)));
    QCOMPARE(MapItem::nameCounter, 2);
    // Queued before close(), which asks about the unsaved viewer and takes its answer from here.
    m_ui->messageAnswers << QMessageBox::Discard;
    m_child->close();
    // Braces, because with round brackets this line would declare a function instead of a
    // document.
    LxDocument next{QString()};
    NameCounters::use(&next);
    QCOMPARE(MapItem::nameCounter, 1);
}

QTEST_MAIN(TestStripAndMapWindow)
#include "tst_stripandmapwindow.moc"
