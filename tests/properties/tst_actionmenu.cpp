/*
 * Drives the action menu and the action table of a panel item through real clicks and checks what
 * ends up in the item's action model. A fresh stage is built before each test: one panorama
 * holding a button, which can carry actions, and a loading bar, which cannot. Tests reach the menu
 * by a right-click on the stage, through the table widget, or by making one of their own, then
 * trigger entries by their text. Results are read back from the model and the document, so a
 * dialog that opens unexpectedly is closed at once instead of blocking the run. The last test
 * leaves the menus aside and sends a set of actions through the project's XML and back.
 */
#include "actions/lxactexecutescript.h"
#include "actions/lxactionmodel.h"
#include "actions/lxactpopupimage.h"
#include "actions/lxactpopupwnd.h"
#include "actions/lxactswitchtopano.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/popwindow.h"
#include "fakeuiservices.h"
#include "fakewidgetitem.h"
#include "items/widgettype.h"
#include "panels/actmenu.h"
#include "panels/lxactwidget.h"
#include "projectfile/projectserializer.h"
#include "stage/lxscene.h"
#include "stage/lxview.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "workwait.h"

#include <QBuffer>
#include <QTableView>
#include <QUndoStack>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtTest>

namespace {

// The entry of that text anywhere in the menu's tree, or null.
QAction *entry(QMenu *menu, const QString &text)
{
    // The search goes down through submenus, because findChildren is recursive by default. The
    // text must match exactly, so asking for "ZoomIn" does not return "ZoomInMap". If two entries
    // share a text, the first one found wins.
    const QList<QAction *> actions = menu->findChildren<QAction *>();
    for (QAction *action : actions) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The types in row order, so one comparison checks the number, the kinds and the order of the
// actions together.
QList<int> kinds(const LxActionModel &model)
{
    QList<int> result;
    for (const LxAction *action : model.actions())
        result.append(action->type);
    return result;
}

// The action refers to its window by name alone, so the name has to match a PopWindow in the
// document for the two to belong together. The tests hand the result straight to a model and never
// delete it themselves.
LxActPopupImage *popImage(const QString &window)
{
    auto *action = new LxActPopupImage;
    action->windowName = window;
    return action;
}

// The type is set explicitly here, unlike in popImage(), where the constructor is relied on for
// it.
LxActPopupWnd *showWindows(const QStringList &windows)
{
    auto *action = new LxActPopupWnd;
    action->setType(LxAction::KindShowPopupWindow);
    action->popupWndList = windows;
    return action;
}

} // namespace

class TestActionMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rightClickOpensActionsOfSelectedItem();
    void parameterlessEntryAppendsWithoutDialog();
    void copyIsUndoable();
    void kindsWithoutActionsOfferCopyOnly();
    void entriesNeedALiveModel();

    void doubleClickOnParameterlessRowOpensNothing();
    void deleteWithoutSelectionSelectsFirstRow();
    void deletingPopImageKeepsSharedWindow();
    void widgetOutlivesItsModel();

    void actionsSurviveSaveAndReopen();

private:
    QPoint viewPoint(QPointF scenePos) const { return m_stage->view->mapFromScene(scenePos); }
    QWidget *viewport() const { return m_stage->view->viewport(); }
    // Right-clicks the selected button as the author would.
    ActMenu *rightClickButton();

    // Made anew by init() and deleted by cleanup(), so no test sees items, selection or undo steps
    // left by another.
    StageFixture *m_stage = nullptr;
    FakeUiServices *m_ui = nullptr;
    // The panorama and the two items below are reached through the stage's document. They are not
    // deleted here, and the pointers are stale between cleanup() and the next init().
    LxPanoInfo *m_hall = nullptr;
    FakeWidgetItem *m_button = nullptr;
    FakeWidgetItem *m_loadingBar = nullptr; // a kind that keeps no actions
    QPoint m_clickedAt; // global point of the last right click
};

void TestActionMenu::initTestCase()
{
    TestSupport::isolateConfiguration();
}

// The panorama is filled before it becomes current and before the edit state is entered, so both
// items are already listed when the stage is told what to show. The button covers 300 to 380
// across and 200 to 240 down, the bar 100 to 180 and 400 to 440. They do not overlap, so a click
// at the centre of one cannot hit the other.
void TestActionMenu::init()
{
    m_ui = new FakeUiServices;
    m_stage = new StageFixture;
    m_hall = m_stage->addPano(QStringLiteral("Hall"));
    m_button = new FakeWidgetItem(WidgetType::Button);
    m_button->setRect(0, 0, 80, 40);
    m_button->setPos(300, 200);
    m_hall->items.append(m_button);
    m_loadingBar = new FakeWidgetItem(WidgetType::LoadingBar);
    m_loadingBar->setRect(0, 0, 80, 40);
    m_loadingBar->setPos(100, 400);
    m_hall->items.append(m_loadingBar);
    m_stage->document->setCurrentPano(m_hall);
    m_stage->document->enterEditStatus(LxDocument::PanoramaItems);
    m_stage->view->resize(1000, 800);
    m_stage->view->show();
    // Mouse events are sent to real view coordinates, so the window has to be on screen first. A
    // failure here makes Qt Test skip the test function itself.
    QVERIFY(QTest::qWaitForWindowExposed(m_stage->view, workWaitMs));
}

void TestActionMenu::cleanup()
{
    // The stage goes first, while the services made before it still exist: the reverse of the
    // order in init().
    delete m_stage;
    m_stage = nullptr;
    delete m_ui;
    m_ui = nullptr;
}

// The menu is returned as a plain pointer that the scene keeps owning, so callers close it but
// must not delete it. It may be null if no menu was made, which is why callers check it before
// use.
ActMenu *TestActionMenu::rightClickButton()
{
    m_button->setSelected(true);
    // The button's centre in the scene is (300 + 40, 200 + 20) = (340, 220). The view maps it to a
    // viewport point, which stays right even if the view scrolls or scales.
    const QPoint point = viewPoint(m_button->sceneBoundingRect().center());
    QTest::mouseClick(viewport(), Qt::RightButton, {}, point);
    m_clickedAt = viewport()->mapToGlobal(point);
    return m_stage->scene->actionMenu.get();
}

void TestActionMenu::rightClickOpensActionsOfSelectedItem()
{
    ActMenu *menu = rightClickButton();
    QVERIFY(menu);
    QVERIFY(menu->isVisible());
    QCOMPARE(menu->pos(), m_clickedAt);
    // The addresses are compared, not the contents: the menu has to edit the button's own list and
    // not a copy of it.
    QCOMPARE(menu->actionModel(), &m_button->actionModel);
    QVERIFY(menu->copyAction->isVisible());
    QVERIFY(menu->mouseActionMenu->menuAction()->isVisible());
    menu->close();
}

void TestActionMenu::parameterlessEntryAppendsWithoutDialog()
{
    ActMenu *menu = rightClickButton();
    QVERIFY(menu);
    QAction *next = entry(menu, QStringLiteral("NextScene"));
    QVERIFY(next);
    // The first function runs on a modal window if one appears and closes it, the second does the
    // triggering. The result tells whether a dialog came up, so a wrong one fails the check below
    // instead of hanging the test.
    const bool dialog = TestSupport::whileModal([](QWidget *modal) { modal->close(); }, [&] { next->trigger(); });
    QVERIFY(!dialog);
    QCOMPARE(kinds(m_button->actionModel), QList<int>{LxAction::KindNextScene});
    menu->close();

    // Map motions carry the map target, scene motions the scene target.
    entry(menu, QStringLiteral("ZoomInMap"))->trigger();
    // The menu was closed above, yet its entries still append: closing it does not unbind it from
    // the button's model.
    entry(menu, QStringLiteral("ZoomIn"))->trigger();
    QCOMPARE(kinds(m_button->actionModel),
             (QList<int>{LxAction::KindNextScene, LxAction::KindZoomInMap, LxAction::KindZoomInScene}));
}

void TestActionMenu::copyIsUndoable()
{
    ActMenu *menu = rightClickButton();
    QVERIFY(menu);
    menu->copyAction->trigger();
    // Two items come from init() and the third is the copy.
    QCOMPARE(m_hall->items.size(), 3);
    QUndoStack *stack = m_stage->undoGroup.activeStack();
    QVERIFY(stack);
    // The copy must be a single undo step, so one undo() takes the panorama back from 3 items to
    // 2.
    QCOMPARE(stack->count(), 1);
    stack->undo();
    QCOMPARE(m_hall->items.size(), 2);
    menu->close();
}

void TestActionMenu::kindsWithoutActionsOfferCopyOnly()
{
    FakeWidgetItem *bar = m_loadingBar;
    // An item outside a scene can be neither selected nor clicked, so this fails early with a
    // clearer cause than a missing menu would give.
    QVERIFY(bar->scene());
    bar->setSelected(true);
    QTest::mouseClick(viewport(), Qt::RightButton, {}, viewPoint(bar->sceneBoundingRect().center()));

    ActMenu *menu = m_stage->scene->actionMenu.get();
    QVERIFY(menu && menu->isVisible());
    QVERIFY(menu->copyAction->isVisible());
    // A submenu is hidden through its menuAction(), the entry that stands for it in the parent
    // menu. Asking the submenu itself would only tell whether it is open.
    QVERIFY(!menu->mouseActionMenu->menuAction()->isVisible());
    menu->close();

    // The same menu over a button offers the actions again.
    bar->setSelected(false);
    // The same object comes back, so what the menu hid for the bar must be shown again when it
    // opens for the button. The bar was deselected first, leaving the button as the selected item.
    QVERIFY(rightClickButton() == menu);
    QVERIFY(menu->mouseActionMenu->menuAction()->isVisible());
    menu->close();
}

void TestActionMenu::entriesNeedALiveModel()
{
    // A menu on its own, with no scene behind it, so the test decides when it has a model.
    ActMenu menu;
    menu.setDocument(m_stage->document);
    // No model yet: no dialog opens and nothing is made.
    QVERIFY(!TestSupport::whileModal([](QWidget *modal) { modal->close(); },
                                     [&] { entry(&menu, QStringLiteral("switchScene"))->trigger(); }));

    // The item is put in no panorama and no scene, so the test owns it and can delete it while the
    // menu still points to its model.
    auto *item = new FakeWidgetItem(WidgetType::Button);
    menu.setModel(&item->actionModel);
    entry(&menu, QStringLiteral("NextScene"))->trigger();
    QCOMPARE(item->actionModel.rowCount(), 1);
    delete item;
    // Deleting the item destroys the model inside it, and the menu must then report null and not
    // the old address. The two triggers that follow cover an entry that appends directly and one
    // that would open a dialog first.
    QVERIFY(!menu.actionModel());
    entry(&menu, QStringLiteral("NextScene"))->trigger();
    QVERIFY(!TestSupport::whileModal([](QWidget *modal) { modal->close(); },
                                     [&] { entry(&menu, QStringLiteral("ExecuteScript"))->trigger(); }));
}

void TestActionMenu::doubleClickOnParameterlessRowOpensNothing()
{
    // The widget lives on the stack and is gone before cleanup() deletes the document and the
    // model it was given.
    LxActWidget widget;
    widget.setDocument(m_stage->document);
    LxActionModel &model = m_button->actionModel;
    widget.setModel(&model);
    // A null action asks for a new one of the given kind, which is appended to the model: the row
    // count is 1 below.
    widget.actionMenu()->editAction(nullptr, LxAction::KindNextScene);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget, workWaitMs));

    QCOMPARE(widget.table()->model(), &model);
    QCOMPARE(model.rowCount(), 1);
    const bool dialog = TestSupport::whileModal([](QWidget *modal) { modal->close(); },
                                                [&] { TestSupport::doubleClickRow(widget.table(), 0); });
    QVERIFY(!dialog);
    // The double click must not append a second action through the same path that made the first.
    QCOMPARE(model.rowCount(), 1);
    // The enumerator is cast to int because QCOMPARE needs both sides to have the same type.
    QCOMPARE(model.actions().first()->type, int(LxAction::KindNextScene));
}

void TestActionMenu::deleteWithoutSelectionSelectsFirstRow()
{
    LxActWidget widget;
    LxActionModel &model = m_button->actionModel;
    widget.setModel(&model);
    widget.actionMenu()->editAction(nullptr, LxAction::KindNextScene);
    widget.actionMenu()->editAction(nullptr, LxAction::KindFullScreen);
    auto *remove = widget.findChild<QPushButton *>(QStringLiteral("pBtnDelete"));
    QVERIFY(remove);

    // With no row selected, the first click on Delete selects row 0 and removes nothing. The user
    // sees which action the next click will take.
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(widget.table()->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(widget.table()->selectionModel()->selectedRows().first().row(), 0);

    // Row 0 is selected now: deleting twice empties the table.
    QTest::mouseClick(remove, Qt::LeftButton);
    // The rows go from NextScene, FullScreen to FullScreen and then to none. No row is selected by
    // hand between the clicks, so the row that moves up to 0 has to become selected after the
    // deletion.
    QCOMPARE(kinds(model), QList<int>{LxAction::KindFullScreen});
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(widget.table()->selectionModel()->selectedRows().isEmpty());
    QVERIFY(model.removedActions().isEmpty());
}

void TestActionMenu::deletingPopImageKeepsSharedWindow()
{
    LxDocument *document = m_stage->document;
    auto *window = new PopWindow;
    window->name = QStringLiteral("Photo");
    document->popWndModel.addPopWindow(window);
    // A copy of the button shows the same window; a third item opens it.
    auto *copy = new FakeWidgetItem(WidgetType::Button);
    // The copy sits in the panorama while the opener is placed among the stage's items, so the
    // search for other users of the window has to look beyond a single container.
    m_hall->items.append(copy);
    auto *opener = new FakeWidgetItem(WidgetType::Hotspot);
    document->stageItems.append(opener);
    m_button->actionModel.addAction(popImage(QStringLiteral("Photo")));
    copy->actionModel.addAction(popImage(QStringLiteral("Photo")));
    opener->actionModel.addAction(showWindows({QStringLiteral("Photo")}));

    LxActWidget widget;
    widget.setDocument(document);
    auto *remove = widget.findChild<QPushButton *>(QStringLiteral("pBtnDelete"));

    widget.setModel(&m_button->actionModel);
    // The row has to be selected first. Otherwise the click on Delete would only select it.
    widget.table()->selectRow(0);
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(m_button->actionModel.rowCount(), 0);
    // The copy still shows "Photo", so the window stays, and so does the opener's action.
    QVERIFY(document->popWndModel.containsName(QStringLiteral("Photo")));
    QCOMPARE(opener->actionModel.rowCount(), 1);

    // The last one takes the window and the action that opened it.
    widget.setModel(&copy->actionModel);
    widget.table()->selectRow(0);
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(copy->actionModel.rowCount(), 0);
    QVERIFY(!document->popWndModel.containsName(QStringLiteral("Photo")));
    // The opener's action listed no other window, so once "Photo" is gone it has nothing left to
    // open and is removed as well.
    QCOMPARE(opener->actionModel.rowCount(), 0);
}

void TestActionMenu::widgetOutlivesItsModel()
{
    LxActWidget widget;
    widget.setDocument(m_stage->document);
    // Like the item in entriesNeedALiveModel(), this one belongs to the test alone and can be
    // deleted under the widget.
    auto *item = new FakeWidgetItem(WidgetType::Image);
    item->actionModel.addAction(new LxActExecuteScript);
    widget.setModel(&item->actionModel);
    widget.show();
    delete item;
    // Nothing refers to the deleted list: adding, deleting and a double
    // click all find nothing to act on.
    widget.actionMenu()->editAction(nullptr, LxAction::KindNextScene);
    QTest::mouseClick(widget.findChild<QPushButton *>(QStringLiteral("pBtnDelete")), Qt::LeftButton);
    // The table still has a model after the deletion, an empty one, so the calls below can use it
    // without a null check.
    QVERIFY(widget.table()->model());
    // There is no row 0, so the handler is given an index that names no action and has to ignore
    // it.
    widget.clicked(widget.table()->model()->index(0, 0));
    QCOMPARE(widget.table()->model()->rowCount(), 0);
}

void TestActionMenu::actionsSurviveSaveAndReopen()
{
    // Names with quotes, markers and commas, as an author may type them.
    const QString awkward = QStringLiteral("Tom's \"big\" hall, 100%1 %2");
    LxActionModel model;
    auto *link = new LxActSwitchToPano;
    link->sceneName = awkward;
    link->transitionTime = 3;
    link->destFov = 75;
    model.addAction(link);
    auto *script = new LxActExecuteScript;
    // The script adds a line break, quotes and a %1 that a careless chain of arg() calls would
    // take for a placeholder.
    script->script = QStringLiteral("alert(\"a, b\");\nx = '%1';");
    model.addAction(script);
    model.addAction(popImage(awkward));
    model.addAction(showWindows({awkward, QStringLiteral("Plain")}));
    // The window has to be in the document under the same name, since the actions refer to windows
    // by name when they build their call.
    auto *window = new PopWindow;
    window->name = awkward;
    m_stage->document->popWndModel.addPopWindow(window);

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ProjectSerializer serializer(m_stage->document);
    {
        QXmlStreamWriter writer(&buffer);
        writer.writeStartDocument();
        // The action set is wrapped in a root element of its own, and the reading loop below
        // passes over it to reach ActionSet.
        writer.writeStartElement(QStringLiteral("Actions"));
        serializer.writeActionSet(model, writer);
        writer.writeEndElement();
        writer.writeEndDocument();
    }
    // The writer's block has ended, so it is finished with the buffer before reading starts from
    // the beginning.
    buffer.seek(0);
    LxActionModel reread;
    QXmlStreamReader reader(&buffer);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("ActionSet"))
            serializer.readActionSet(reread, reader);
    }
    // atEnd() is also true after a parse error, so leaving the loop does not by itself mean the
    // XML was read to its end.
    QVERIFY(!reader.hasError());

    // Equal counts come first, because the loop takes the same row from both models.
    QCOMPARE(reread.rowCount(), model.rowCount());
    for (int row = 0; row < model.rowCount(); ++row) {
        LxAction *before = model.actions().at(row);
        LxAction *after = reread.actions().at(row);
        QCOMPARE(after->type, before->type);
        // The action built by hand has not been given a document, which it needs to look its
        // windows up. The one read back gets none here, so it must already have it from the
        // reading.
        if (auto *windows = dynamic_cast<LxActPopupWnd *>(before))
            windows->setDocument(m_stage->document);
        QCOMPARE(after->callString(), before->callString());
    }
    // The comparison above would also pass if both strings were empty, so row 3, the one that
    // opens windows, is checked for having a call at all.
    QVERIFY(!reread.actions().at(3)->callString().isEmpty());
    // The rows keep the order they were added in: link, script, image, windows. The static casts
    // rely on that and on the types compared in the loop.
    QCOMPARE(static_cast<LxActSwitchToPano *>(reread.actions().at(0))->sceneName, awkward);
    QCOMPARE(static_cast<LxActExecuteScript *>(reread.actions().at(1))->script, script->script);
    QCOMPARE(static_cast<LxActPopupWnd *>(reread.actions().at(3))->popupWndList,
             (QStringList{awkward, QStringLiteral("Plain")}));
}

QTEST_MAIN(TestActionMenu)
#include "tst_actionmenu.moc"
