#include "browser/lxtourwidget.h"
#include "document/lxdocument.h"
#include "document/lxlayer.h"
#include "document/lxtour.h"
#include "fakeuiservices.h"
#include "stagefixture.h"
#include "testsupport.h"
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
    void removalAsksBeforeKeyFramesGo();
    void clicksChooseAndEdit();
    void nothingHappensWithoutDocument();

private:
    QTableView *table() const { return m_list->findChild<QTableView *>(QStringLiteral("pTableView")); }
    QPushButton *button(const char *name) const { return m_list->findChild<QPushButton *>(QLatin1String(name)); }
    QStringList tourNames() const;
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
    m_list->setDocument(m_stage->document);
}

void TestTourList::cleanup()
{
    m_list.reset();
    m_stage.reset();
}

QStringList TestTourList::tourNames() const
{
    QStringList names;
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
    QCOMPARE(table()->selectionModel()->selectedRows().first().row(), 0);
    // With one tour it can move neither way.
    QVERIFY(!button("pMoveUpBtn")->isEnabled());
    QVERIFY(!button("pMoveDownBtn")->isEnabled());

    button("pAddBtn")->click();
    QCOMPARE(tourNames().size(), 2);
    QVERIFY(tourNames().at(0) != tourNames().at(1));
    QCOMPARE(table()->selectionModel()->selectedRows().first().row(), 1);
}

void TestTourList::moveButtons_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("upEnabled");
    QTest::addColumn<bool>("downEnabled");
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
    LxTour *current = m_stage->document->currentTour;
    button("pMoveUpBtn")->click();
    QCOMPARE(tourNames(), (QStringList{before.at(1), before.at(0), before.at(2)}));
    QCOMPARE(table()->selectionModel()->selectedRows().first().row(), 0);
    QVERIFY(!button("pMoveUpBtn")->isEnabled());
    QCOMPARE(m_stage->document->currentTour, current);
    button("pMoveDownBtn")->click();
    QCOMPARE(tourNames(), before);
    QCOMPARE(table()->selectionModel()->selectedRows().first().row(), 1);
}

void TestTourList::removal()
{
    LxDocument *document = m_stage->document;
    addTours(2);
    document->enterEditStatus(LxDocument::GlobalSkin);
    TestSupport::clickRow(table(), 1);
    button("pRemoveBtn")->click();
    QCOMPARE(document->tourModel.rowCount(), 1);
    QCOMPARE(document->currentTour, document->tourModel.records.first());
    QCOMPARE(document->editState, int(LxDocument::GlobalSkin));

    // With nothing selected nothing goes, and the first tour is made current.
    table()->clearSelection();
    document->setCurrentTour(nullptr);
    button("pRemoveBtn")->click();
    QCOMPARE(document->tourModel.rowCount(), 1);
    QCOMPARE(document->currentTour, document->tourModel.records.first());

    TestSupport::clickRow(table(), 0);
    button("pRemoveBtn")->click();
    QCOMPARE(document->tourModel.rowCount(), 0);
    QVERIFY(!document->currentTour);
}

// "-" asks first, as the other lists ask, when the tour has key frames: No
// keeps it, Yes removes it. A tour without key frames goes unasked.
void TestTourList::removalAsksBeforeKeyFramesGo()
{
    LxDocument *document = m_stage->document;
    addTours(1);
    m_stage->addPano(QStringLiteral("Hall"));
    m_stage->addPano(QStringLiteral("Garden"));
    addTours(1);
    LxTour *framed = document->tourModel.records.at(1);
    QCOMPARE(framed->keyFrames(0).size(), 4);
    FakeUiServices ui;

    TestSupport::clickRow(table(), 1);
    button("pRemoveBtn")->click();
    QCOMPARE(ui.messages().size(), 1);
    QCOMPARE(ui.messages().first().title, QStringLiteral("Remove tour"));
    const QString question = ui.messages().first().text;
    for (const QString &part : {QStringLiteral("With the tour \"%1\" go:").arg(framed->name),
                                QStringLiteral("4 key frame(s)"), QStringLiteral("This cannot be undone. Remove it?")})
        QVERIFY2(question.contains(part), qPrintable(question));
    QCOMPARE(document->tourModel.rowCount(), 2);
    QCOMPARE(document->currentTour, framed);

    ui.messageAnswers << QMessageBox::Yes;
    button("pRemoveBtn")->click();
    QCOMPARE(ui.messages().size(), 2);
    QCOMPARE(document->tourModel.rowCount(), 1);

    TestSupport::clickRow(table(), 0);
    button("pRemoveBtn")->click();
    QCOMPARE(ui.messages().size(), 2);
    QCOMPARE(document->tourModel.rowCount(), 0);
}

void TestTourList::clicksChooseAndEdit()
{
    LxDocument *document = m_stage->document;
    addTours(2);
    document->enterEditStatus(LxDocument::GlobalSkin);
    TestSupport::clickRow(table(), 0);
    QCOMPARE(document->currentTour, document->tourModel.records.at(0));
    QCOMPARE(document->editState, int(LxDocument::GlobalSkin));
    TestSupport::doubleClickRow(table(), 1);
    QCOMPARE(document->currentTour, document->tourModel.records.at(1));
    QCOMPARE(document->editState, int(LxDocument::TourTimeline));
}

void TestTourList::nothingHappensWithoutDocument()
{
    addTours(1);
    m_list->setDocument(nullptr);
    QCOMPARE(table()->model()->rowCount(), 0);
    addTours(1);
    button("pRemoveBtn")->click();
    QCOMPARE(m_stage->document->tourModel.rowCount(), 1);
    // A document deleted under the list leaves it empty and quiet.
    m_list->setDocument(m_stage->document);
    m_stage.reset();
    QCOMPARE(table()->model()->rowCount(), 0);
    addTours(1);
}

QTEST_MAIN(TestTourList)
#include "tst_tourlist.moc"
