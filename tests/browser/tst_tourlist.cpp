/*
 * Tests the tour list by pressing its buttons and clicking its rows, then reading the result from
 * the document and the table. Each test gets a new document and a shown list bound to it, and the
 * list goes before the document at the end. Adding a tour has side effects that later steps build
 * on: the new tour is selected, becomes current and switches the document to timeline editing.
 * Tests about the edit state therefore set another one after adding. Questions put to the user are
 * caught by a FakeUiServices object, which records them and supplies the answers.
 */
#include "browser/lxtourwidget.h"
#include "document/lxdocument.h"
#include "document/lxlayer.h"
#include "document/lxtour.h"
#include "fakeuiservices.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "widgets/comboxitem.h"
#include "workwait.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <memory>

class TestTourList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void addingStartsTimelineEditing();
    void moveButtons_data();
    void moveButtons();
    void movingKeepsTheCurrentTour();
    void removal();
    void removalAsksWhatGoes_data();
    void removalAsksWhatGoes();
    void clicksChooseAndEdit();
    void nothingHappensWithoutDocument();

private:
    // Looked up by object name at each call, so it fits the list of the running test. A renamed
    // widget gives null here, and the tests would then fail on that pointer.
    QTableView *table() const { return m_list->findChild<QTableView *>(QStringLiteral("pTableView")); }
    QPushButton *button(const char *name) const { return m_list->findChild<QPushButton *>(QLatin1String(name)); }
    QStringList tourNames() const;
    // Presses the real button, so the last tour added ends up selected and current; tests that
    // need another row click it afterwards.
    void addTours(int count);

    std::unique_ptr<StageFixture> m_stage;
    std::unique_ptr<LxTourWidget> m_list;
};

void TestTourList::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestTourList::init()
{
    m_stage = std::make_unique<StageFixture>();
    m_list = std::make_unique<LxTourWidget>();
    m_list->resize(300, 300);
    m_list->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_list.get(), workWaitMs));
    // Bound last, once the list is on screen, so every test starts from a visible list with an
    // empty tour table.
    m_list->setDocument(m_stage->document);
}

void TestTourList::cleanup()
{
    // The list goes while its document still exists. A test may have reset m_stage itself; a
    // second reset does nothing.
    m_list.reset();
    m_stage.reset();
}

QStringList TestTourList::tourNames() const
{
    QStringList names;
    // In the order of the records, which is what the move buttons change.
    for (const LxTour *tour : std::as_const(m_stage->document->tourModel.records))
        names << tour->name;
    return names;
}

void TestTourList::addTours(int count)
{
    for (int i = 0; i < count; ++i)
        button("pAddBtn")->click();
}

void TestTourList::addingStartsTimelineEditing()
{
    LxDocument *document = m_stage->document;
    button("pAddBtn")->click();
    QCOMPARE(document->tourModel.rowCount(), 1);
    LxTour *tour = document->tourModel.records.first();
    QCOMPARE(document->currentTour, tour);
    QCOMPARE(document->editState, int(LxDocument::TourTimeline));
    // A project without panoramas gets an empty panorama layer.
    QCOMPARE(tour->layers.size(), 1);
    QVERIFY(tour->layers.first()->frames.isEmpty());
    // The new tour is selected without a click, and the selection follows to row 1 with the second
    // one below.
    QCOMPARE(table()->selectionModel()->selectedRows().first().row(), 0);
    // With one tour it can move neither way.
    QVERIFY(!button("pMoveUpBtn")->isEnabled());
    QVERIFY(!button("pMoveDownBtn")->isEnabled());

    button("pAddBtn")->click();
    QCOMPARE(tourNames().size(), 2);
    // Names given by default must differ, since combo boxes refer to a tour by its name.
    QVERIFY(tourNames().at(0) != tourNames().at(1));
    QCOMPARE(table()->selectionModel()->selectedRows().first().row(), 1);
}

void TestTourList::moveButtons_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("upEnabled");
    QTest::addColumn<bool>("downEnabled");
    // Rows of a list of three: the first cannot go up, the last cannot go down, the middle one can
    // do both.
    QTest::newRow("first") << 0 << false << true;
    QTest::newRow("middle") << 1 << true << true;
    QTest::newRow("last") << 2 << true << false;
}

void TestTourList::moveButtons()
{
    QFETCH(int, selected);
    QFETCH(bool, upEnabled);
    QFETCH(bool, downEnabled);
    addTours(3);
    TestSupport::clickRow(table(), selected);
    QCOMPARE(button("pMoveUpBtn")->isEnabled(), upEnabled);
    QCOMPARE(button("pMoveDownBtn")->isEnabled(), downEnabled);
}

void TestTourList::movingKeepsTheCurrentTour()
{
    addTours(3);
    const QStringList before = tourNames();
    TestSupport::clickRow(table(), 1);
    // Held as a pointer, to show that the same tour stays current and not merely the same row.
    LxTour *current = m_stage->document->currentTour;
    button("pMoveUpBtn")->click();
    // Tours a, b, c with b selected become b, a, c. The selection moves along to row 0, where "up"
    // has to be off.
    QCOMPARE(tourNames(), (QStringList{before.at(1), before.at(0), before.at(2)}));
    QCOMPARE(table()->selectionModel()->selectedRows().first().row(), 0);
    QVERIFY(!button("pMoveUpBtn")->isEnabled());
    QCOMPARE(m_stage->document->currentTour, current);
    // Works on the selection left by the first move, so no new click is needed and the old order
    // returns.
    button("pMoveDownBtn")->click();
    QCOMPARE(tourNames(), before);
    QCOMPARE(table()->selectionModel()->selectedRows().first().row(), 1);
}

void TestTourList::removal()
{
    LxDocument *document = m_stage->document;
    addTours(2);
    // Adding left the document in timeline editing. Another state is set so that a removal that
    // changes it would show.
    document->enterEditStatus(LxDocument::GlobalSkin);
    TestSupport::clickRow(table(), 1);
    // The project has no panoramas, so the tour has no key frames and goes without a question.
    button("pRemoveBtn")->click();
    QCOMPARE(document->tourModel.rowCount(), 1);
    // The removed tour was the current one; the remaining tour takes its place.
    QCOMPARE(document->currentTour, document->tourModel.records.first());
    QCOMPARE(document->editState, int(LxDocument::GlobalSkin));

    // With nothing selected nothing goes, and the first tour is made current.
    table()->clearSelection();
    // Cleared so that the first tour becoming current can only come from the button press.
    document->setCurrentTour(nullptr);
    button("pRemoveBtn")->click();
    QCOMPARE(document->tourModel.rowCount(), 1);
    QCOMPARE(document->currentTour, document->tourModel.records.first());

    TestSupport::clickRow(table(), 0);
    button("pRemoveBtn")->click();
    QCOMPARE(document->tourModel.rowCount(), 0);
    // With the last tour gone the current one must be null, not a pointer to the deleted tour.
    QVERIFY(!document->currentTour);
}

void TestTourList::removalAsksWhatGoes_data()
{
    QTest::addColumn<bool>("frames");
    QTest::addColumn<int>("boxStyle"); // -1: no combo box
    QTest::addColumn<QStringList>("told"); // empty: removed without a question

    const QString cannotUndo = QStringLiteral("This cannot be undone. Remove it?");
    // The test puts the name of the removed tour in place of %1.
    const QString heading = QStringLiteral("With the tour \"%1\" go:");
    QTest::newRow("key frames") << true << -1 << QStringList{heading, "4 key frame(s)", cannotUndo};
    QTest::newRow("a combo box of tours names it, no key frames")
        << false << int(ComboxItem::Tours) << QStringList{heading, "its name in 1 combo box(es)", cannotUndo};
    QTest::newRow("key frames and a combo box of tours")
        << true << int(ComboxItem::Tours)
        << QStringList{heading, "4 key frame(s)", "its name in 1 combo box(es)", cannotUndo};
    // A style the panel never gives lists the tours, as the box's entries
    // follow them.
    QTest::newRow("a combo box of an unknown style")
        << false << 7 << QStringList{heading, "its name in 1 combo box(es)", cannotUndo};
    // The entries of such a box are panorama names, so an equal text there is no tie to the tour
    // and raises no question.
    QTest::newRow("a combo box of maps names a map of its name") << false << int(ComboxItem::Maps) << QStringList();
    QTest::newRow("nothing") << false << -1 << QStringList();
}

// "-" asks first, as the other lists ask, when anything goes with the tour,
// and says what: the question's default keeps it, Yes removes it. A tour
// with nothing tied to it goes unasked.
void TestTourList::removalAsksWhatGoes()
{
    QFETCH(bool, frames);
    QFETCH(int, boxStyle);
    QFETCH(QStringList, told);
    LxDocument *document = m_stage->document;
    if (frames) {
        // Added before the tours, because a tour gets its key frames from the panoramas present
        // when it is made: two panoramas give 4, none give 0.
        m_stage->addPano(QStringLiteral("Hall"));
        m_stage->addPano(QStringLiteral("Garden"));
    }
    addTours(2);
    LxTour *removed = document->tourModel.records.at(0);
    LxTour *kept = document->tourModel.records.at(1);
    QCOMPARE(removed->keyFrames(0).size(), frames ? 4 : 0);
    ComboxItem *box = nullptr;
    if (boxStyle >= 0) {
        box = new ComboxItem;
        box->dataStyle = boxStyle;
        // Both tours are listed, so that the end of the test can tell the loss of one name from
        // the loss of all entries.
        box->entries = QStringList{kept->name, removed->name};
        document->stageItems.append(box);
    }
    // Has to exist before the button is pressed, so that the question comes here and its text can
    // be read.
    FakeUiServices ui;

    // Adding left the second tour selected; the one to be removed is the first.
    TestSupport::clickRow(table(), 0);
    button("pRemoveBtn")->click();
    if (told.isEmpty()) {
        QVERIFY(ui.messages().isEmpty());
        QCOMPARE(document->tourModel.records, QList<LxTour *>{kept});
        return;
    }
    QCOMPARE(ui.messages().size(), 1);
    QCOMPARE(ui.messages().first().title, QStringLiteral("Remove tour"));
    QCOMPARE(ui.messages().first().defaultButton, QMessageBox::No);
    const QString question = ui.messages().first().text;
    // Only the heading holds a %1; arg() returns the other parts unchanged.
    for (const QString &part : std::as_const(told))
        QVERIFY2(question.contains(part.arg(removed->name)), qPrintable(question));
    // A tour without key frames must not be announced with a line about them, such as a count of
    // 0.
    if (!frames)
        QVERIFY2(!question.contains(QStringLiteral("key frame")), qPrintable(question));
    // Not answered (Enter on the real box): the tour and the box's entries stay.
    QCOMPARE(document->tourModel.records, (QList<LxTour *>{removed, kept}));
    QCOMPARE(document->currentTour, removed);
    if (box)
        QCOMPARE(box->entries, (QStringList{kept->name, removed->name}));

    // One answer for one question. The row is still selected after the refusal, so the same press
    // asks again, and the message count goes from 1 to 2.
    ui.messageAnswers << QMessageBox::Yes;
    button("pRemoveBtn")->click();
    QCOMPARE(ui.messages().size(), 2);
    QCOMPARE(document->tourModel.records, QList<LxTour *>{kept});
    if (box)
        QCOMPARE(box->entries, QStringList{kept->name});
}

void TestTourList::clicksChooseAndEdit()
{
    LxDocument *document = m_stage->document;
    addTours(2);
    // Moves away from the timeline editing that adding began; otherwise neither click below could
    // show its effect on the state.
    document->enterEditStatus(LxDocument::GlobalSkin);
    TestSupport::clickRow(table(), 0);
    QCOMPARE(document->currentTour, document->tourModel.records.at(0));
    // A single click changes the current tour only; it takes a double click to start editing the
    // timeline.
    QCOMPARE(document->editState, int(LxDocument::GlobalSkin));
    TestSupport::doubleClickRow(table(), 1);
    QCOMPARE(document->currentTour, document->tourModel.records.at(1));
    QCOMPARE(document->editState, int(LxDocument::TourTimeline));
}

void TestTourList::nothingHappensWithoutDocument()
{
    addTours(1);
    m_list->setDocument(nullptr);
    // The table empties although the document still holds its tour.
    QCOMPARE(table()->model()->rowCount(), 0);
    addTours(1);
    button("pRemoveBtn")->click();
    // Still the one tour from the start: neither button reached the document the list had let go.
    QCOMPARE(m_stage->document->tourModel.rowCount(), 1);
    // A document deleted under the list leaves it empty and quiet.
    m_list->setDocument(m_stage->document);
    // Deletes the document while the list is bound to it, without a setDocument(nullptr) first.
    m_stage.reset();
    QCOMPARE(table()->model()->rowCount(), 0);
    // No result can be compared, as the document is gone; the press just has to do nothing.
    addTours(1);
}

QTEST_MAIN(TestTourList)
#include "tst_tourlist.moc"
