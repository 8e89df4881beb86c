/*
 * Takes the full-screen bar through its life on a real stage: one click places seven named buttons
 * in it, the panel frees, takes back and anchors them, a drag moves them, the Delete key removes
 * them, and a saved project gives them back. The bar is a group item with the buttons as its
 * children and a slot for each, while the document's stage list holds the same buttons as its own
 * items, so slot, parent and list have to agree after a change or an undo. init leaves the
 * document on the skin with a current panorama, and placeBar relies on that.
 */
#include "document/lxdocument.h"
#include "document/userpreferences.h"
#include "projectfile/projectserializer.h"
#include "panels/squaredctrl.h"
#include "stage/lxscene.h"
#include "stage/lxview.h"
#include "stage/scenevieweritem.h"
#include "items/widgettype.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "widgets/buttonitem.h"
#include "widgets/fullscreenbarbuttons.h"
#include "widgets/imageitem.h"
#include "items/lxfullscreenbar.h"
#include "widgets/lxfullscreengroup.h"
#include "workwait.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QGraphicsScene>
#include <QtTest>

class TestFullScreenBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void oneClickPlacesSevenButtonsAsOneStep();
    void barLandsInsideTheStage_data();
    void barLandsInsideTheStage();
    void toolOnlyOnSkinAndOnce();
    void panelShowsAndAnchorsButtons();
    void panelShowsTheBarsSize();
    void panelStandsLikeTheOtherPanels();
    void draggedBarReopensWithButtonsInPlace();
    void groupedButtonsShowHoverAndPressPictures();
    void deleteOnBarDeletesItsButtons();
    void onlyButtonsTakeASlot();
    void goingBarLeavesEveryChild();

private:
    LxFullScreenBar *placeBar(QPointF click);
    QUndoStack *stack() const { return m_stage->document->undoGroup->activeStack(); }

    QTemporaryDir m_resources;
    QTemporaryDir m_project;
    StageFixture *m_stage = nullptr;
};

void TestFullScreenBar::initTestCase()
{
    TestSupport::isolateConfiguration();
    // The pictures that ship beside the program, in a Resources folder of
    // the test's own.
    QVERIFY(TestSupport::installDefaultPictures(m_resources.path()));
}

void TestFullScreenBar::init()
{
    m_stage = new StageFixture;
    m_stage->document->filePath = m_project.filePath(QStringLiteral("tour.lx"));
    // The skin is edited on the current panorama's undo stack.
    m_stage->document->setCurrentPano(m_stage->addPano(QStringLiteral("Hall")));
    m_stage->document->enterEditStatus(LxDocument::GlobalSkin);
}

void TestFullScreenBar::cleanup()
{
    delete m_stage;
    m_stage = nullptr;
}

// Takes the click in the stage frame's coordinates and turns it into the scene's, as createItem
// expects. What comes back is the document's bar, which after a refused click is the one already
// there.
LxFullScreenBar *TestFullScreenBar::placeBar(QPointF click)
{
    emit m_stage->document->setWidgetType(WidgetType::FullScreenBar);
    m_stage->scene->createItem(m_stage->scene->stageFrame->mapToScene(click));
    return m_stage->document->fullScreenBar;
}

void TestFullScreenBar::oneClickPlacesSevenButtonsAsOneStep()
{
    const int counter = ButtonItem::nameCounter;
    LxFullScreenBar *bar = placeBar(QPointF(300, 200));
    QVERIFY(bar);
    const QVector<WidgetItem *> &items = m_stage->document->stageItems;
    QCOMPARE(items.size(), 7);
    const QStringList names{"SceneLeft", "SceneRight", "SceneUp", "SceneDown", "SceneZoomOut", "SceneZoomIn",
                            "FullScreen"};
    // Centres relative to the click, in slot order, with the Down button on the click itself. For
    // a click at x = 300 they run from 184 to 411, 37 apart except for the first gap of 42.
    const QList<int> offsets{-116, -74, -37, 0, 37, 74, 111};
    for (int slot = 0; slot < 7; ++slot) {
        auto *button = static_cast<ButtonItem *>(items.at(slot));
        QCOMPARE(button->name, names.at(slot));
        QCOMPARE(button->center, QPointF(300 + offsets.at(slot), 200));
        QCOMPARE(button->group, 1);
        QCOMPARE(button->anchor, 7);
        QCOMPARE(button->actionModel.actions().size(), 1);
        // The full-screen button is the one toggle button, and so the one that gets toggle
        // pictures.
        QCOMPARE(button->style, slot == LxFullScreenBar::FullScreen ? 1 : 0);
        QCOMPARE(button->toggleOverImage.isEmpty(), slot != LxFullScreenBar::FullScreen);
        QVERIFY(QFile::exists(m_project.filePath(QDir::fromNativeSeparators(button->overImage))));
        QCOMPARE(barButton(*bar, slot), button);
        QCOMPARE(button->parentItem(), bar);
        // The bar stands at the frame's origin, so places stay the stage's.
        QCOMPARE(button->scenePos(), m_stage->scene->stageFrame->mapToScene(button->pos()));
    }
    // The counter moves on by seven, although these buttons are named by slot and not by number.
    QCOMPARE(ButtonItem::nameCounter, counter + 7);
    QCOMPARE(m_stage->scene->selectedItems(), QList<QGraphicsItem *>{bar});

    QCOMPARE(stack()->count(), 1);
    stack()->undo();
    QVERIFY(m_stage->document->stageItems.isEmpty());
    // Undo empties the bar but does not delete it: the same bar object takes the buttons back on
    // redo.
    QVERIFY(!bar->hasButtons());
    stack()->redo();
    QCOMPARE(m_stage->document->stageItems.size(), 7);
    QCOMPARE(barButton(*bar, LxFullScreenBar::Down)->parentItem(), bar);
}

void TestFullScreenBar::barLandsInsideTheStage_data()
{
    QTest::addColumn<QPointF>("click");
    // Left unshifted, the first button would start at 20 - 116 - 16 = -112.
    QTest::newRow("near the left edge") << QPointF(20, 300);
    // Here the last button would end at 790 + 111 + 16 = 917, beyond the 800 of the stage.
    QTest::newRow("near the right edge") << QPointF(790, 300);
    QTest::newRow("near the top") << QPointF(400, 3);
    QTest::newRow("in the bottom right corner") << QPointF(799, 599);
}

// Clicked near an edge of the 800 x 600 stage, the bar lands whole on it,
// as near the click as it can, its buttons spaced as ever.
void TestFullScreenBar::barLandsInsideTheStage()
{
    QFETCH(QPointF, click);
    QVERIFY(placeBar(click));
    const QVector<WidgetItem *> &items = m_stage->document->stageItems;
    QCOMPARE(items.size(), 7);
    const QRectF stage(0, 0, 800, 600);
    // United with this empty rectangle, the first button gives its own. The buttons' positions
    // serve as stage positions because the bar stands at the frame's origin.
    QRectF extent;
    for (const WidgetItem *button : items)
        extent |= QRectF(button->pos(), button->rect().size());
    QVERIFY2(stage.contains(extent), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(extent.x()).arg(extent.y())
                                                   .arg(extent.width()).arg(extent.height())));
    // With one pixel of play, some side has to touch the stage's edge, which shows that the bar
    // was pushed in no further than needed.
    QVERIFY(extent.left() <= 1 || extent.right() >= 799 || extent.top() <= 1 || extent.bottom() >= 599);
    // From the Down button to the full-screen button, offsets 0 and 111, so the spacing has to
    // survive the shift.
    QCOMPARE(static_cast<ButtonItem *>(items.at(6))->center.x() - static_cast<ButtonItem *>(items.at(3))->center.x(),
             111.0);
}

void TestFullScreenBar::toolOnlyOnSkinAndOnce()
{
    LxFullScreenBar *bar = placeBar(QPointF(300, 200));
    placeBar(QPointF(300, 400));
    QCOMPARE(m_stage->document->stageItems.size(), 7);
    QCOMPARE(m_stage->document->fullScreenBar, bar);
    QCOMPARE(stack()->count(), 1);
}

void TestFullScreenBar::panelShowsAndAnchorsButtons()
{
    LxFullScreenBar *bar = placeBar(QPointF(300, 200));
    LxFullScreenGroup panel;
    panel.setItem(bar);
    ButtonItem *down = barButton(*bar, LxFullScreenBar::Down);
    // Taken in scene coordinates, because pos() is relative to a parent that changes below.
    const QPointF place = down->scenePos();

    // Unchecking does not take the button off the stage. It moves from the bar to the frame at the
    // same place, and checking puts it back.
    panel.checkBox(LxFullScreenBar::Down)->setChecked(false);
    QVERIFY(!bar->isShown(LxFullScreenBar::Down));
    QCOMPARE(down->parentItem(), m_stage->scene->stageFrame);
    QCOMPARE(down->scenePos(), place);
    panel.checkBox(LxFullScreenBar::Down)->setChecked(true);
    QCOMPARE(down->parentItem(), bar);

    panel.widget->clickButton(0);
    QCOMPARE(bar->anchor, 0);
    // The anchor is kept on the bar and again on its buttons, so the control has to change both.
    for (int slot = 0; slot < LxFullScreenBar::SlotCount; ++slot)
        QCOMPARE(barButton(*bar, slot)->anchor, 0);

    // A panel bound to a bar with every button hidden shows none checked.
    for (int slot = 0; slot < LxFullScreenBar::SlotCount; ++slot)
        bar->setShown(slot, false);
    LxFullScreenGroup other;
    other.setItem(bar);
    for (int slot = 0; slot < LxFullScreenBar::SlotCount; ++slot)
        QVERIFY(!other.checkBox(slot)->isChecked());
}

// The size fields are not typed into, but they show the bar's size: the
// row of the buttons it shows.
void TestFullScreenBar::panelShowsTheBarsSize()
{
    LxFullScreenBar *bar = placeBar(QPointF(300, 200));
    LxFullScreenGroup panel;
    auto *width = panel.findChild<QLineEdit *>(QStringLiteral("mFullScreenBarWidth"));
    auto *height = panel.findChild<QLineEdit *>(QStringLiteral("mFullScreenBarHeight"));
    QVERIFY(width && height);
    panel.setItem(bar);
    // Seven 32 x 32 buttons centred from 116 left to 111 right of the click.
    QCOMPARE(width->text(), QStringLiteral("259"));
    QCOMPARE(height->text(), QStringLiteral("32"));

    // Without the full-screen button the row ends at the zoom-in button.
    panel.checkBox(LxFullScreenBar::FullScreen)->setChecked(false);
    // The row now ends with the centre 74 right of the click: 116 + 74 + 32 = 222.
    QCOMPARE(width->text(), QStringLiteral("222"));
    QCOMPARE(height->text(), QStringLiteral("32"));

    // Another panel bound to the bar reads the same.
    LxFullScreenGroup other;
    other.setItem(bar);
    QCOMPARE(other.findChild<QLineEdit *>(QStringLiteral("mFullScreenBarWidth"))->text(), QStringLiteral("222"));
}

void TestFullScreenBar::panelStandsLikeTheOtherPanels()
{
    LxFullScreenGroup panel;
    // Controls sit in different group boxes, so their places are mapped to the panel before they
    // are compared.
    const auto place = [&panel](const char *name) {
        const auto *control = panel.findChild<QWidget *>(QLatin1String(name));
        return control ? QRect(control->mapTo(&panel, QPoint(0, 0)), control->size()) : QRect();
    };
    // Size and anchor on top, side by side; the check boxes below.
    const QRect anchor = place("groupBox_4");
    QVERIFY(place("groupBox").bottom() < place("pFullScreenBarGroupBox").top());
    for (const char *field : {"mFullScreenBarWidth", "mFullScreenBarHeight"}) {
        const QRect rect = place(field);
        QVERIFY2(rect.right() < anchor.left() && rect.bottom() > anchor.top() && rect.top() < anchor.bottom(), field);
        const auto *edit = panel.findChild<QLineEdit *>(QLatin1String(field));
        QVERIFY2(edit->isReadOnly() && !edit->isEnabled(), field);
    }
    // Three rows: left, right, up; down, zoom out, zoom in; full screen.
    using Bar = LxFullScreenBar;
    const QList<QList<int>> rows = {{Bar::Left, Bar::Right, Bar::Up}, {Bar::Down, Bar::ZoomOut, Bar::ZoomIn},
                                    {Bar::FullScreen}};
    // The bottom of the row above; -1 lets the first row start at 0.
    int above = -1;
    for (const QList<int> &row : rows) {
        const QRect first = place(panel.checkBox(row.first())->objectName().toLatin1());
        QVERIFY(first.top() > above);
        for (int i = 1; i < row.size(); ++i) {
            const QRect box = place(panel.checkBox(row[i])->objectName().toLatin1());
            QCOMPARE(box.top(), first.top());
            QVERIFY(box.left() > place(panel.checkBox(row[i - 1])->objectName().toLatin1()).right());
        }
        above = first.bottom();
    }
}

void TestFullScreenBar::draggedBarReopensWithButtonsInPlace()
{
    LxFullScreenBar *bar = placeBar(QPointF(300, 200));
    // Placing gives the buttons anchor 7, so a 2 after reopening has come through the file.
    setBarAnchor(*bar, 2);
    LxView *view = m_stage->view;
    view->resize(1000, 800);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view, workWaitMs));
    // placeBar leaves the bar tool chosen, and the drag needs the pointer.
    emit m_stage->document->setWidgetType(WidgetType::PointerTool);
    ButtonItem *up = barButton(*bar, LxFullScreenBar::Up);
    const QPointF before = up->pos();
    const QPoint press = view->mapFromScene(up->mapToScene(16, 16));
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, press);
    QTest::mouseMove(view->viewport(), press + QPoint(20, 10));
    QTest::mouseMove(view->viewport(), press + QPoint(40, 30));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, press + QPoint(40, 30));
    // The drag ends up in the buttons' positions and the bar stays at the frame's origin, so pos()
    // of a button is still its place on the stage.
    QCOMPARE(bar->pos(), QPointF(0, 0));
    const QPointF moved = up->pos();
    QVERIFY(moved != before);
    // Placing was the first step and the drag is the second, one step for seven buttons.
    QCOMPARE(stack()->count(), 2);
    stack()->undo();
    QCOMPARE(up->pos(), before);
    stack()->redo();
    QCOMPARE(up->pos(), moved);

    QVERIFY(ProjectSerializer(m_stage->document).save(m_stage->document->filePath));
    LxDocument reopened(m_stage->document->filePath);
    QVERIFY(reopened.open());
    LxFullScreenBar *read = reopened.fullScreenBar;
    QVERIFY(read);
    QCOMPARE(read->anchor, 2);
    for (int slot = 0; slot < LxFullScreenBar::SlotCount; ++slot) {
        QVERIFY(read->member(slot));
        QCOMPARE(read->member(slot)->pos(), barButton(*bar, slot)->pos());
    }
}

// Held in the group, which takes their events, the buttons show their
// pictures as free buttons do.
void TestFullScreenBar::groupedButtonsShowHoverAndPressPictures()
{
    LxFullScreenBar *bar = placeBar(QPointF(300, 200));
    LxView *view = m_stage->view;
    view->resize(1000, 800);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view, workWaitMs));
    emit m_stage->document->setWidgetType(WidgetType::PointerTool);
    m_stage->scene->clearSelection();

    ButtonItem *up = barButton(*bar, LxFullScreenBar::Up);
    ButtonItem *down = barButton(*bar, LxFullScreenBar::Down);
    QCOMPARE(up->parentItem(), bar);
    // Stored paths are relative to the project, so they are resolved before loading. The
    // comparison is made on QImage, because QPixmap has no equality operator.
    const auto picture = [](const ButtonItem *button, const QString &path) {
        return QPixmap(button->absolutePicturePath(path)).toImage();
    };
    const auto shows = [](const ButtonItem *button) { return button->shownPicture().toImage(); };
    // If the default pictures looked alike, a missed swap would go unseen, so they are checked to
    // differ first.
    QVERIFY(picture(up, up->normalImage) != picture(up, up->overImage));
    QVERIFY(picture(up, up->normalImage) != picture(up, up->pressImage));
    QCOMPARE(shows(up), picture(up, up->normalImage));

    const QPoint overUp = view->mapFromScene(up->sceneBoundingRect().center());
    const QPoint overDown = view->mapFromScene(down->sceneBoundingRect().center());
    const QPoint away = view->mapFromScene(m_stage->scene->stageFrame->mapToScene(300, 500));
    QTest::mouseMove(view->viewport(), away);
    QTest::mouseMove(view->viewport(), overUp);
    QCOMPARE(shows(up), picture(up, up->overImage));
    // Straight from one button to its neighbour: leaving the first has to be noticed as well as
    // entering the second, though both lie in the same group.
    QTest::mouseMove(view->viewport(), overDown);
    QCOMPARE(shows(up), picture(up, up->normalImage));
    QCOMPARE(shows(down), picture(down, down->overImage));
    QTest::mouseMove(view->viewport(), away);
    QCOMPARE(shows(down), picture(down, down->normalImage));

    QTest::mouseMove(view->viewport(), overUp);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, overUp);
    QCOMPARE(shows(up), picture(up, up->pressImage));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, overUp);
    QCOMPARE(shows(up), picture(up, up->overImage));
    QCOMPARE(up->parentItem(), bar);
}

void TestFullScreenBar::deleteOnBarDeletesItsButtons()
{
    LxFullScreenBar *bar = placeBar(QPointF(300, 200));
    // Done on the bar directly, which adds no undo step, so the deletion is the second step after
    // the placing.
    bar->setShown(LxFullScreenBar::Left, false);
    m_stage->scene->clearSelection();
    bar->setSelected(true);
    // The scene deletes on the release of the key, so no press is sent.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(m_stage->scene, &release);
    // The hidden button is free and stays.
    QCOMPARE(m_stage->document->stageItems.size(), 1);
    QCOMPARE(m_stage->document->stageItems.first()->name, QStringLiteral("SceneLeft"));
    QCOMPARE(stack()->count(), 2);
    // Undo brings the shown buttons back into the bar, the hidden one stays free.
    stack()->undo();
    QCOMPARE(m_stage->document->stageItems.size(), 7);
    for (int slot = 0; slot < LxFullScreenBar::SlotCount; ++slot) {
        QCOMPARE(barButton(*bar, slot)->parentItem(),
                 slot == LxFullScreenBar::Left ? m_stage->scene->stageFrame : static_cast<QGraphicsItem *>(bar));
    }
    // Undo restores the selection too, with the bar selected as it was before the deletion.
    QCOMPARE(m_stage->scene->selectedItems(), QList<QGraphicsItem *>{bar});
    stack()->redo();
    QCOMPARE(m_stage->document->stageItems.size(), 1);
}

// The bar holds its members as items; only a button, which tells the bar
// when it goes, may take a slot, whatever the name of another item.
void TestFullScreenBar::onlyButtonsTakeASlot()
{
    LxFullScreenBar bar;
    ImageItem image;
    image.name = LxFullScreenBar::slotName(LxFullScreenBar::Left);
    // adopt finds the slot by name, so the image is given the name of one and is still refused.
    QVERIFY(!bar.adopt(&image));
    QVERIFY(!bar.hasButtons());

    // Declared after the bar, the button goes first at the end of the test, while the bar still
    // holds it.
    ButtonItem button;
    button.name = image.name;
    QVERIFY(bar.adopt(&button));
    QCOMPARE(button.bar, &bar);
    QCOMPARE(barButton(bar, LxFullScreenBar::Left), &button);
}

// The lists own the buttons, never the bar: one going leaves every child
// where it stands, a button it holds in a slot or one left in its group
// when another took the slot.
void TestFullScreenBar::goingBarLeavesEveryChild()
{
    QGraphicsScene stage;
    auto *frame = stage.addRect(0, 0, 800, 600);
    ButtonItem held;
    held.name = LxFullScreenBar::slotName(LxFullScreenBar::Right);
    held.group = 1;
    ButtonItem stray;
    // With the same name as held, this button would want the slot that held takes. It joins the
    // group without one.
    stray.name = held.name;
    stray.group = 1;
    for (ButtonItem *button : {&held, &stray}) {
        button->setParentItem(frame);
        button->setPos(200, 300);
    }
    auto *bar = new LxFullScreenBar;
    bar->setParentItem(frame);
    QVERIFY(bar->adopt(&held));
    bar->addToGroup(&stray);
    QCOMPARE(held.parentItem(), bar);
    // A graphics item deletes its children when it goes, and these two live on the stack, so the
    // bar has to hand both to the frame first, the one without a slot included.
    delete bar;
    for (ButtonItem *button : {&held, &stray}) {
        QCOMPARE(button->parentItem(), frame);
        QCOMPARE(button->scenePos(), QPointF(200, 300));
        button->setParentItem(nullptr);
    }
    // adopt set this pointer, and it must not outlast the bar.
    QVERIFY(!held.bar);
}

QTEST_MAIN(TestFullScreenBar)
#include "tst_fullscreenbar.moc"
