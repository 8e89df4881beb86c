/*
 * Drives the popup-window list and its new-window dialog as an author would, through clicks and
 * key presses, and checks what reaches the document. Every test starts from a fresh stage with one
 * panorama and a shown list attached to its document. Windows come in by two routes:
 * addThroughDialog() works the modal dialog and returns once it has closed, while listWindow()
 * puts a window straight into the model. The static PopWindow::nameCounter outlives a single test,
 * so init() sets it back each time.
 */
#include "actions/lxactpopupimage.h"
#include "actions/lxactpopupwnd.h"
#include "browser/lxpopwndwidget.h"
#include "browser/newpopupwnddlg.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/popwindow.h"
#include "fakeuiservices.h"
#include "fakewidgetitem.h"
#include "items/widgettype.h"
#include "stage/lxscene.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "workwait.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <memory>

// What the author types into the new-window dialog; an empty entry keeps
// what the dialog proposed.
struct DialogEntries
{
    // A null string, the default, leaves the field untouched. An empty but non-null string clears
    // it, which is how the "no name" row asks for a missing name.
    QString name;
    QString width;
    QString height;
    // When false, the entries are still typed, but the dialog is then left with Escape.
    bool accept = true;
};

// Qt Test runs the private slots in the order declared, with init() before and cleanup() after
// each test function; for a data-driven function that means around each row.
class TestPopWindowList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dialogEntries_data();
    void dialogEntries();
    void cancellingKeepsTheProposal();
    void semicolonInNameIsRefused();
    void proposalSkipsListedNames();
    void addingMakesCurrentAndOpensEditing();
    void stageShowsTheCurrentWindow();
    void listedNameRefused();
    void removingCurrentWindowLeavesEditingAndPrunesActions();
    void removingLastWindowSelectsNone();
    void worksWithoutDocument();

private:
    // Both lookups go by object name on each call and give null when the list has no such child.
    QTableView *table() const { return m_list->findChild<QTableView *>(QStringLiteral("pTableView")); }
    QPushButton *button(const char *name) const { return m_list->findChild<QPushButton *>(QLatin1String(name)); }
    // Clicks the add button and fills the dialog as the author would; the
    // OK button's state when the entries were typed goes to okEnabled.
    bool addThroughDialog(const DialogEntries &entries, bool *okEnabled = nullptr, QString *proposed = nullptr);
    PopWindow *listWindow(const QString &name, const QSizeF &size = QSizeF(480, 320));

    // Declared before m_list, so that the list is destroyed first even when cleanup() has not run.
    std::unique_ptr<StageFixture> m_stage;
    std::unique_ptr<LxPopWndWidget> m_list;
};

void TestPopWindowList::initTestCase()
{
    TestSupport::isolateConfiguration();
    // Lets QSignalSpy record the pointer that PopWndSelected carries, and value<PopWindow *>()
    // read it back.
    qRegisterMetaType<PopWindow *>();
}

void TestPopWindowList::init()
{
    // The proposed name is built from this static number. Without the reset, a window made in one
    // test would shift the "PopupWindow1" expected in the next.
    PopWindow::nameCounter = 1;
    m_stage = std::make_unique<StageFixture>();
    m_stage->addPano(QStringLiteral("hall"));
    m_list = std::make_unique<LxPopWndWidget>();
    m_list->resize(300, 300);
    m_list->show();
    // The tests send mouse and key events to real widgets, so the list has to be on screen first.
    // A failure here makes Qt Test skip the test function.
    QVERIFY(QTest::qWaitForWindowExposed(m_list.get(), workWaitMs));
    m_list->setDocument(m_stage->document);
}

void TestPopWindowList::cleanup()
{
    // The list works on the stage's document, so it goes before the stage does.
    m_list.reset();
    m_stage.reset();
}

bool TestPopWindowList::addThroughDialog(const DialogEntries &entries, bool *okEnabled, QString *proposed)
{
    // The click on the add button does not return until the modal dialog has closed, so all work
    // on the dialog happens inside the first lambda. Comparing with 1 makes the call fail when no
    // dialog came up, or more than one.
    return TestSupport::handleModals(
        {[&](QWidget *modal) {
            auto *dialog = qobject_cast<NewPopupWndDlg *>(modal);
            // QVERIFY returns without a value, which the lambda allows and this bool method would
            // not. On failure it leaves the lambda only.
            QVERIFY(dialog);
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("pName"));
            // Taken before the loop below types over the name.
            if (proposed)
                *proposed = name->text();
            const QPair<QLineEdit *, QString> typed[] = {
                {name, entries.name},
                {dialog->findChild<QLineEdit *>(QStringLiteral("pWidthValue")), entries.width},
                {dialog->findChild<QLineEdit *>(QStringLiteral("pHeightValue")), entries.height},
            };
            for (const auto &[edit, text] : typed) {
                // isNull() and not isEmpty(): an empty, non-null entry must go on to the Delete
                // key, or the proposed name would stay in place.
                if (text.isNull())
                    continue;
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Delete);
                QTest::keyClicks(edit, text);
            }
            QPushButton *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
            // Read after all three fields are filled and before the click, since the click may
            // close the dialog.
            if (okEnabled)
                *okEnabled = ok->isEnabled();
            if (entries.accept && ok->isEnabled())
                QTest::mouseClick(ok, Qt::LeftButton);
            else if (entries.accept)
                QTest::keyClick(dialog, Qt::Key_Return); // OK is off: Enter must not make a window
            // A cancelled or refused dialog is still open here. It has to be closed, or the click
            // on the add button would never return.
            if (dialog->isVisible())
                QTest::keyClick(dialog, Qt::Key_Escape);
        }},
        [this] { button("pAddBtn")->click(); }) == 1;
}

// Lists a window without the dialog, so its checks are skipped and nameCounter stays where it is.
// The caller keeps the pointer for comparing and must not delete it.
PopWindow *TestPopWindowList::listWindow(const QString &name, const QSizeF &size)
{
    auto *window = new PopWindow;
    window->name = name;
    window->setRect(0, 0, size.width(), size.height());
    m_stage->document->popWndModel.addPopWindow(window);
    return window;
}

void TestPopWindowList::dialogEntries_data()
{
    // The first three columns are typed into the dialog. The last two are compared only in rows
    // where made is true, so the refused rows leave them empty.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<bool>("made");
    QTest::addColumn<QString>("listedName");
    QTest::addColumn<QRectF>("sceneRect");

    // The stage is 800 x 600: windows are centred on (400, 300).
    QTest::newRow("proposal") << QString() << QString() << QString() << true << "PopupWindow1"
                              << QRectF(160, 140, 480, 320);
    // The corner is the stage's centre less half the size: 400 - 320 = 80 and 300 - 100 = 200.
    QTest::newRow("own name and size") << "Gallery" << "640" << "200" << true << "Gallery"
                                       << QRectF(80, 200, 640, 200);
    // 3000 is still accepted, while the "beyond largest" row has 3001 refused. The corner may fall
    // outside the stage: 400 - 1500 = -1100, and 300 - 0.5 = 299.5.
    QTest::newRow("largest side") << QString() << "3000" << "1" << true << "PopupWindow1"
                                  << QRectF(-1100, 299.5, 3000, 1);
    // From here on each row has one bad entry and leaves the other fields as proposed, so that one
    // entry alone must switch OK off.
    QTest::newRow("zero width") << QString() << "0" << QString() << false << QString() << QRectF();
    QTest::newRow("negative width") << QString() << "-5" << QString() << false << QString() << QRectF();
    QTest::newRow("width no number") << QString() << "abc" << QString() << false << QString() << QRectF();
    QTest::newRow("huge height") << QString() << QString() << "1e9" << false << QString() << QRectF();
    QTest::newRow("beyond largest") << QString() << "3001" << QString() << false << QString() << QRectF();
    QTest::newRow("no name") << "" << QString() << QString() << false << QString() << QRectF();
}

void TestPopWindowList::dialogEntries()
{
    QFETCH(QString, name);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(bool, made);
    QFETCH(QString, listedName);
    QFETCH(QRectF, sceneRect);

    bool okEnabled = false;
    // The refused rows pass accept as true too, so addThroughDialog() presses Enter while OK is
    // off. The row count of 0 below then shows that Enter made nothing.
    QVERIFY(addThroughDialog({name, width, height, true}, &okEnabled));
    QCOMPARE(okEnabled, made);
    const LxPopWndModel &windows = m_stage->document->popWndModel;
    QCOMPARE(windows.rowCount(), made ? 1 : 0);
    // Only a made window uses up the number the dialog proposed.
    QCOMPARE(PopWindow::nameCounter, made ? 2 : 1);
    // A refused row has no window at row 0 to look at.
    if (!made)
        return;
    PopWindow *window = windows.popWindowAt(0);
    QCOMPARE(window->name, listedName);
    QCOMPARE(QRectF(window->pos(), window->rect().size()), sceneRect);
    QCOMPARE(window->bgColor, QColor(255, 255, 255, 76));
}

// Two cancelled dialogs and the accepted one after them all propose PopupWindow1. Only the dialog
// opened after a window was made moves on to PopupWindow2.
void TestPopWindowList::cancellingKeepsTheProposal()
{
    QString first, second, third;
    QVERIFY(addThroughDialog({QString(), QString(), QString(), false}, nullptr, &first));
    QVERIFY(addThroughDialog({QString(), QString(), QString(), false}, nullptr, &second));
    QCOMPARE(first, QStringLiteral("PopupWindow1"));
    QCOMPARE(second, first);
    QCOMPARE(m_stage->document->popWndModel.rowCount(), 0);

    QVERIFY(addThroughDialog({}, nullptr, &third));
    QCOMPARE(third, first);
    QVERIFY(addThroughDialog({QString(), QString(), QString(), false}, nullptr, &third));
    QCOMPARE(third, QStringLiteral("PopupWindow2"));
}

// Actions keep the windows they show joined at ";": such a name would lose
// its actions after a save. The dialog says why and stays open.
void TestPopWindowList::semicolonInNameIsRefused()
{
    FakeUiServices ui;
    bool stayedOpen = false;
    QString shownName;
    // addThroughDialog() closes the dialog before it returns. Here the dialog has to be looked at
    // between the click on OK and Escape, so the steps are written out.
    QVERIFY(TestSupport::handleModals(
                {[&](QWidget *modal) {
                    auto *dialog = qobject_cast<NewPopupWndDlg *>(modal);
                    QVERIFY(dialog);
                    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("pName"));
                    name->selectAll();
                    QTest::keyClicks(name, QStringLiteral("Hall;Garden"));
                    // OK can be clicked with this name, unlike with a name already listed; the
                    // refusal comes on accepting.
                    QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok),
                                      Qt::LeftButton);
                    stayedOpen = dialog->isVisible();
                    // The typed text must survive the refusal, so that the author can correct it.
                    shownName = name->text();
                    if (dialog->isVisible())
                        QTest::keyClick(dialog, Qt::Key_Escape);
                }},
                [this] { button("pAddBtn")->click(); })
            == 1);
    QVERIFY(stayedOpen);
    QCOMPARE(shownName, QStringLiteral("Hall;Garden"));
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY(ui.messages().first().text.contains(QLatin1Char(';')));
    QCOMPARE(m_stage->document->popWndModel.rowCount(), 0);
    QCOMPARE(PopWindow::nameCounter, 1);

    // Every other name is kept as typed.
    QVERIFY(addThroughDialog({QStringLiteral("Hall, Garden"), QString(), QString(), true}));
    QCOMPARE(m_stage->document->popWndModel.popWindowAt(0)->name, QStringLiteral("Hall, Garden"));
    // The count is still that of the refused name: the comma raised no message.
    QCOMPARE(ui.messages().size(), 1);
}

void TestPopWindowList::proposalSkipsListedNames()
{
    // The counter lags behind the names listed: 3 and 4 are taken already.
    PopWindow::nameCounter = 3;
    listWindow(QStringLiteral("PopupWindow3"));
    listWindow(QStringLiteral("PopupWindow4"));
    QString proposed;
    QVERIFY(addThroughDialog({QString(), QString(), QString(), false}, nullptr, &proposed));
    QCOMPARE(proposed, QStringLiteral("PopupWindow5"));
    // Skipping taken names only affects the proposal. Until a window is made, the counter itself
    // stays at 3.
    QCOMPARE(PopWindow::nameCounter, 3);

    QVERIFY(addThroughDialog({}, nullptr, &proposed));
    QCOMPARE(proposed, QStringLiteral("PopupWindow5"));
    QCOMPARE(m_stage->document->popWndModel.popWindowAt(2)->name, proposed);
    // Making PopupWindow5 moves the counter from 3 past the number used, to 6, and not just one up
    // to 4.
    QCOMPARE(PopWindow::nameCounter, 6);
}

void TestPopWindowList::addingMakesCurrentAndOpensEditing()
{
    LxDocument *document = m_stage->document;
    // Takes row 0, so that the window added next lands in row 1 and a selection stuck on the first
    // row would show.
    listWindow(QStringLiteral("Intro"));
    QSignalSpy chosen(m_list.get(), &LxPopWndWidget::PopWndSelected);
    QVERIFY(addThroughDialog({QStringLiteral("Gallery"), QString(), QString(), true}));

    PopWindow *gallery = document->popWndModel.popWindowAt(1);
    QCOMPARE(document->currentPopWnd, gallery);
    QCOMPARE(document->editState, int(LxDocument::PopupWindowItems));
    QCOMPARE(table()->selectionModel()->selectedRows().first().row(), 1);
    // Once for the new row, once more when editing the window begins.
    QCOMPARE(chosen.count(), 2);
    QCOMPARE(chosen.at(1).at(0).value<PopWindow *>(), gallery);

    // A click makes a window current, a double-click edits it.
    TestSupport::clickRow(table(), 0);
    QCOMPARE(document->currentPopWnd, document->popWndModel.popWindowAt(0));
    // Leaves window editing first; otherwise the state checked after the double-click would
    // already have been there.
    document->enterEditStatus(LxDocument::PanoramaItems);
    TestSupport::doubleClickRow(table(), 1);
    QCOMPARE(document->editState, int(LxDocument::PopupWindowItems));
    QCOMPARE(document->currentPopWnd, gallery);
}

// Whichever way a window becomes current while windows are edited, the
// stage shows it, its history is the active one, the list shows it selected,
// and an item placed then lands in it.
void TestPopWindowList::stageShowsTheCurrentWindow()
{
    LxDocument *document = m_stage->document;
    PopWindow *intro = listWindow(QStringLiteral("Intro"));
    PopWindow *gallery = listWindow(QStringLiteral("Gallery"));
    // Opens window editing on the first window, which the rest of the test stays in or comes back
    // to.
    TestSupport::doubleClickRow(table(), 0);
    QCOMPARE(document->editState, int(LxDocument::PopupWindowItems));
    QCOMPARE(m_stage->scene->shownPopup, intro);

    // Chosen in the list.
    TestSupport::clickRow(table(), 1);
    QCOMPARE(m_stage->scene->shownPopup, gallery);
    QCOMPARE(m_stage->undoGroup.activeStack(), &gallery->undoStack);

    // Made current by the project (its state taken up again), then the
    // window's state entered once more: the list does not take it back.
    document->setCurrentPopWnd(intro);
    QCOMPARE(table()->selectionModel()->selectedRows().first().row(), 0);
    QCOMPARE(m_stage->scene->shownPopup, intro);
    document->enterEditStatus(LxDocument::PanoramaItems);
    document->enterEditStatus(LxDocument::PopupWindowItems);
    QCOMPARE(document->currentPopWnd, intro);
    QCOMPARE(m_stage->scene->shownPopup, intro);

    emit document->setWidgetType(WidgetType::TextArea);
    // The point is given in the window's own coordinates, well inside its 480 x 320, and mapped to
    // the scene as a click on the stage would give it.
    m_stage->scene->createItem(intro->mapToScene(QPointF(100, 100)));
    QCOMPARE(intro->items.size(), 1);
    // Being in the window's list is not enough; the item must also be on the scene to be seen.
    QVERIFY(intro->items.first()->scene());
    QVERIFY(gallery->items.isEmpty());
}

void TestPopWindowList::listedNameRefused()
{
    PopWindow *listed = listWindow(QStringLiteral("Gallery"));
    // Gives the listed window some content, so that replacing or emptying it would be noticed
    // below.
    auto *child = new FakeWidgetItem;
    listed->items.append(child);
    // Starts as true, so the check fails if the dialog code never sets it.
    bool okEnabled = true;
    QVERIFY(addThroughDialog({QStringLiteral("Gallery"), QStringLiteral("300"), QStringLiteral("100"), true},
                             &okEnabled));
    QVERIFY(!okEnabled);

    // The listed window is left as it was; nothing is added.
    const LxPopWndModel &windows = m_stage->document->popWndModel;
    QCOMPARE(windows.rowCount(), 1);
    QCOMPARE(windows.popWindowAt(0), listed);
    QCOMPARE(listed->rect().size(), QSizeF(480, 320));
    QCOMPARE(listed->items, QVector<WidgetItem *>{child});

    // The dialog says why, and takes the name once it is changed.
    NewPopupWndDlg dialog(nullptr, &windows);
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("pName"));
    auto *note = dialog.findChild<QLabel *>(QStringLiteral("nameInUseNote"));
    QPushButton *ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    QVERIFY(note);
    QVERIFY(note->isHidden());
    name->setText(QStringLiteral("Gallery"));
    QVERIFY(!note->isHidden());
    QVERIFY(!ok->isEnabled());
    // Goes round the disabled OK button: even a direct request to accept has to end as Rejected
    // while the name is taken.
    dialog.done(QDialog::Accepted);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    name->setText(QStringLiteral("Gallery 2"));
    QVERIFY(note->isHidden());
    QVERIFY(ok->isEnabled());
}

void TestPopWindowList::removingCurrentWindowLeavesEditingAndPrunesActions()
{
    LxDocument *document = m_stage->document;
    PopWindow *intro = listWindow(QStringLiteral("Intro"));
    PopWindow *gallery = listWindow(QStringLiteral("Gallery"));
    LxPanoInfo *hall = document->panoModel.records.first();
    auto *item = new FakeWidgetItem;
    hall->items.append(item);
    // Adds to the panorama's item an action that names the given windows.
    auto showAction = [&](const QStringList &names) {
        auto *action = new LxActPopupWnd;
        action->setType(9);
        action->popupWndList = names;
        item->actionModel.addAction(action);
    };
    showAction({QStringLiteral("Gallery")});
    showAction({QStringLiteral("Intro"), QStringLiteral("Gallery")});
    // The item now has three actions: one naming only Gallery, one naming both windows, and a
    // picture shown in Gallery.
    auto *picture = new LxActPopupImage;
    picture->windowName = QStringLiteral("Gallery");
    item->actionModel.addAction(picture);
    gallery->items.append(new FakeWidgetItem);

    m_list->setDocument(document);
    TestSupport::clickRow(table(), 1);
    TestSupport::doubleClickRow(table(), 1);
    QCOMPARE(document->editState, int(LxDocument::PopupWindowItems));
    QCOMPARE(document->currentPopWnd, gallery);
    // Created once editing is under way, so it records only what the removal causes.
    QSignalSpy states(document, &LxDocument::editStateChanged);

    // Asked first, saying what goes; No keeps everything.
    FakeUiServices ui;
    // No answer has been queued for this question, and the removal must not go ahead.
    button("pRemoveBtn")->click();
    QCOMPARE(ui.messages().size(), 1);
    const QString question = ui.messages().first().text;
    for (const char *part : {"\"Gallery\"", "1 item(s) placed in it", "2 action(s) that show or hide it",
                             "1 action(s) that show a picture in it", "cannot be undone"})
        QVERIFY2(question.contains(QLatin1String(part)), qPrintable(question));
    QCOMPARE(document->popWndModel.rowCount(), 2);
    QCOMPARE(item->actionModel.actions().size(), 3);
    QVERIFY(states.isEmpty());

    // Queued before the click, because the question is asked and answered while click() runs.
    ui.messageAnswers << QMessageBox::Yes;
    button("pRemoveBtn")->click();
    QCOMPARE(states.first().at(0).toInt(), int(LxDocument::PanoramaItems));
    QCOMPARE(document->popWndModel.rowCount(), 1);
    QCOMPARE(document->currentPopWnd, intro);
    // The actions that named only it went with it.
    QCOMPARE(item->actionModel.actions().size(), 1);
    // The cast holds because the picture action was removed, leaving an LxActPopupWnd.
    QCOMPARE(static_cast<LxActPopupWnd *>(item->actionModel.actions().first())->popupWndList,
             QStringList{QStringLiteral("Intro")});
}

void TestPopWindowList::removingLastWindowSelectsNone()
{
    listWindow(QStringLiteral("Intro"));
    m_list->setDocument(m_stage->document);
    QSignalSpy chosen(m_list.get(), &LxPopWndWidget::PopWndSelected);
    // No row is clicked beforehand; after setDocument() the button already has the only window to
    // act on.
    button("pRemoveBtn")->click();
    QCOMPARE(m_stage->document->popWndModel.rowCount(), 0);
    QCOMPARE(chosen.count(), 1);
    // The signal carries null here, so whatever listens to it has to accept a null window.
    QCOMPARE(chosen.first().at(0).value<PopWindow *>(), nullptr);
    QCOMPARE(m_stage->document->currentPopWnd, nullptr);
}

void TestPopWindowList::worksWithoutDocument()
{
    // Without a document the list shows a model of its own, reached through shownModel(); the
    // stage's document must stay empty.
    m_list->setDocument(nullptr);
    QVERIFY(addThroughDialog({QStringLiteral("Loose"), QStringLiteral("100"), QStringLiteral("50"), true}));
    QCOMPARE(m_stage->document->popWndModel.rowCount(), 0);
    QCOMPARE(m_list->shownModel()->rowCount(), 1);
    PopWindow *loose = m_list->shownModel()->popWindowAt(0);
    // With no stage to centre on, the window is centred on the origin: 0 - 50 and 0 - 25.
    QCOMPARE(QRectF(loose->pos(), loose->rect().size()), QRectF(-50, -25, 100, 50));
    button("pRemoveBtn")->click();
    QCOMPARE(m_list->shownModel()->rowCount(), 0);
}

// The Q_OBJECT class is defined in a .cpp, so its generated moc code is included below, after the
// class.
QTEST_MAIN(TestPopWindowList)
#include "tst_popwindowlist.moc"
