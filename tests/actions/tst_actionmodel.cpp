// The action list of one widget item: listing, appending, removal,
// pop-up window clean-up, reading stored actions and ownership.
#include "actions/lxactionmodel.h"
#include "actions/lxactmutesoundbehavior.h"
#include "actions/lxactpopupwnd.h"
#include "actions/lxactswitchtopano.h"
#include "actions/popupwindowlayout.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A kind that counts its live objects, so that a test sees every deletion.
class CountedAction : public LxAction
{
public:
    // The copy constructor counts up as well, and the destructor counts down, so clones are
    // counted like originals.
    CountedAction() { ++alive; type = KindStopScene; description = QStringLiteral("counted"); }
    // An implicit copy constructor would skip the increment, and the copy's destructor would then
    // take the count below the number of live objects.
    CountedAction(const CountedAction &other) : LxAction(other) { ++alive; }
    ~CountedAction() override { --alive; }
    LxAction *clone() const override { return new CountedAction(*this); }
    void readXml(QXmlStreamReader *) override {}
    void writeXml(QXmlStreamWriter *) const override {}
    QString callString() override { return QString(); }

    // Shared by all test functions of the run, so a test can compare it with fixed numbers only if
    // the one before ended at zero, which cleanup() checks.
    static int alive;
};

int CountedAction::alive = 0;

// A real pop-up action with a given type code and list of window names, counted so that
// removePopupWindows() can tell a deleted action from one that merely left the list.
class CountedPopup : public LxActPopupWnd
{
public:
    explicit CountedPopup(int code, const QStringList &names)
    {
        ++alive;
        setType(code);
        popupWndList = names;
    }
    ~CountedPopup() override { --alive; }

    static int alive;
};

int CountedPopup::alive = 0;

// A document without pop-up windows. readsStoredActions() hands it to the reader and later checks
// that the pop-up action holds its address.
class NoWindows : public PopupWindowLayout
{
public:
    QSize stageSize() const override { return QSize(800, 600); }
    QVector<Window> popupWindows() const override { return {}; }
};

// Builds the selection that removeActions() takes, from column 0. Row numbers are not checked
// here, so a test can ask for a repeated row or one past the end.
QModelIndexList rows(const LxActionModel &model, std::initializer_list<int> list)
{
    QModelIndexList indexes;
    for (int row : list)
        indexes << model.index(row, 0);
    return indexes;
}

} // namespace

class TestActionModel : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void listsActions();
    void appends();
    void removesIntoQueueUntilPurge();
    void removePopupWindows();
    void readsStoredActions();
    void failedReadLeavesListAsItWas_data();
    void failedReadLeavesListAsItWas();
    void destructionDeletesEverythingOnce();
};

// Qt Test calls this after each test function and data row, when the models local to it are gone.
// A count other than zero therefore means an action outlived its model.
void TestActionModel::cleanup()
{
    QCOMPARE(CountedAction::alive, 0);
    QCOMPARE(CountedPopup::alive, 0);
}

void TestActionModel::listsActions()
{
    LxActionModel model;
    // The tester follows the model's signals and turns any inconsistency into a test failure.
    // Declared after the model, it is destroyed before it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    auto *pano = new LxActSwitchToPano;
    model.addAction(pano);
    model.addAction(new LxActMuteSoundBehavior);
    model.addAction(new CountedAction);

    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.actions().first(), pano);
    const QModelIndex name = model.index(0, 0);
    const QModelIndex description = model.index(0, 1);
    for (int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::ToolTipRole)}) {
        QCOMPARE(model.data(name, role).toString(), QStringLiteral("Link to panorama"));
        QCOMPARE(model.data(description, role).toString(), QStringLiteral("Link to a specified scene"));
    }
    QCOMPARE(model.data(model.index(1, 0)).toString(), QStringLiteral("mute/play sound"));
    // 129 is Qt::AlignLeft (1) plus Qt::AlignVCenter (128).
    QCOMPARE(model.data(description, Qt::TextAlignmentRole).toInt(), 129);
    QVERIFY(!model.data(description, Qt::DecorationRole).isValid());
    // With three rows and two columns, row 3 and column 2 are the first ones outside the model.
    QVERIFY(!model.data(model.index(3, 0)).isValid());
    QVERIFY(!model.data(model.index(0, 2)).isValid());
    LxActionModel other;
    other.addAction(new LxActMuteSoundBehavior);
    // Row 0 and column 0 exist in both models, so only the model that the index belongs to can
    // tell it apart.
    QVERIFY(!model.data(other.index(0, 0)).isValid());

    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Description"));
    QVERIFY(!model.headerData(2, Qt::Horizontal).isValid());
    // Rows are numbered from 1 for the user, so section 0 shows 1.
    QCOMPARE(model.headerData(0, Qt::Vertical).toInt(), 1);
    QVERIFY(!(model.flags(name) & Qt::ItemIsEditable));
}

void TestActionModel::appends()
{
    LxActionModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    // A null action must add no row and send no signal, or views would show an entry with nothing
    // behind it.
    model.addAction(nullptr);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(model.rowCount(), 0);

    model.addAction(new CountedAction);
    model.addAction(new CountedAction);
    QCOMPARE(inserted.count(), 2);
    // Arguments 1 and 2 of rowsInserted are the first and last new row: 0 to 0 for the first
    // action, then starting at 1 for the second, which shows that actions go to the end.
    QCOMPARE(inserted.at(0).at(1).toInt(), 0);
    QCOMPARE(inserted.at(0).at(2).toInt(), 0);
    QCOMPARE(inserted.at(1).at(1).toInt(), 1);
}

// Removal only moves actions from the list to a queue, where they stay alive until purgeRemoved()
// deletes them.
void TestActionModel::removesIntoQueueUntilPurge()
{
    LxActionModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    auto *first = new CountedAction;
    auto *middle = new CountedAction;
    auto *last = new CountedAction;
    model.addAction(first);
    model.addAction(middle);
    model.addAction(last);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    model.removeActions({});
    QCOMPARE(reset.count(), 0);

    // Both numbers refer to the list before the call. Once row 0 is gone, the last action stands
    // at row 1, so removing by number one after the other from the front would miss it.
    model.removeActions(rows(model, {0, 2}));
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.actions(), QList<LxAction *>({middle}));
    QCOMPARE(model.removedActions(), QList<LxAction *>({first, last}));
    QCOMPARE(CountedAction::alive, 3);

    // A repeated row and a row past the end take out nothing more.
    model.addAction(new CountedAction);
    // The list now holds middle at row 0 and the new action at row 1. Only row 1 goes, once, so
    // the queue grows from two to three; queued twice, the action would be deleted twice by the
    // purge.
    model.removeActions(rows(model, {1, 1, 5}));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.removedActions().size(), 3);

    model.purgeRemoved();
    QVERIFY(model.removedActions().isEmpty());
    // Four actions were made and three were queued, so only middle is left.
    QCOMPARE(CountedAction::alive, 1);
}

void TestActionModel::removePopupWindows()
{
    LxActionModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.addAction(new CountedAction);
    auto *show = new CountedPopup(9, {QStringLiteral("A"), QStringLiteral("B")});
    auto *hide = new CountedPopup(10, {QStringLiteral("A"), QStringLiteral("C")});
    auto *toggle = new CountedPopup(11, {QStringLiteral("B")});
    model.addAction(show);
    model.addAction(hide);
    model.addAction(toggle);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    // Nothing named: no action changes, no reset.
    model.removePopupWindows({QStringLiteral("Z")});
    QCOMPARE(reset.count(), 0);
    QCOMPARE(model.rowCount(), 4);

    // Taking out A and B empties the lists of show and toggle, which go from the model, while hide
    // keeps C and moves from row 2 to row 1.
    model.removePopupWindows({QStringLiteral("A"), QStringLiteral("B")});
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.actions().at(1), hide);
    QCOMPARE(hide->popupWndList, QStringList{QStringLiteral("C")});
    // Unlike removeActions(), this deletes the emptied actions at once instead of queueing them,
    // so show and toggle must not be used from here on.
    QCOMPARE(CountedPopup::alive, 1);
    QVERIFY(model.removedActions().isEmpty());
}

void TestActionModel::readsStoredActions()
{
    NoWindows document;
    LxActionModel model;
    // Jump is no known action, and LeftMap has a child that must be skipped. Both test that the
    // reader still finds the next sibling afterwards.
    QXmlStreamReader reader(QStringLiteral(
        "<Button><LinkPano SceneName=\"Hall\"/><Jump/><PopWindow Type=\"10\" PopupWndList=\"A\"/>"
        "<LeftMap Type=\"1\"><Extra/></LeftMap></Button>"));
    reader.readNextStartElement();
    QList<bool> added;
    // The loop relies on readAction() leaving the reader at the end of the element it was given,
    // even when it returns false. Stopping earlier would end the loop too soon or take a nested
    // element for an action.
    while (reader.readNextStartElement())
        added << model.readAction(&reader, &document);

    QCOMPARE(added, QList<bool>({true, false, true, true}));
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.actions().at(0)->type, 0);
    auto *popup = dynamic_cast<LxActPopupWnd *>(model.actions().at(1));
    QVERIFY(popup);
    QCOMPARE(popup->type, 10);
    QCOMPARE(popup->document, &document);
    QCOMPARE(model.actions().at(2)->type, 25);
    QVERIFY(reader.isEndElement());
    QCOMPARE(reader.name(), QStringLiteral("Button"));
}

// In each row the action's start tag is well formed, so the error only shows once readAction() is
// already at work on the element.
void TestActionModel::failedReadLeavesListAsItWas_data()
{
    QTest::addColumn<QString>("xml");
    QTest::newRow("cut short inside the element") << "<Set><LinkPano SceneName=\"Hall\"><x>";
    QTest::newRow("broken inside the element") << "<Set><PopWindow Type=\"9\">&nowhere;</PopWindow></Set>";
    QTest::newRow("mismatched end") << "<Set><MuteSound></Mute></Set>";
}

void TestActionModel::failedReadLeavesListAsItWas()
{
    QFETCH(QString, xml);
    LxActionModel model;
    auto *kept = new CountedAction;
    model.addAction(kept);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    QXmlStreamReader reader(xml);
    reader.readNextStartElement();
    // Enters the action's element. It has to succeed, so that the failure below comes from
    // readAction() itself.
    QVERIFY(reader.readNextStartElement());
    QVERIFY(!model.readAction(&reader, nullptr));
    QVERIFY(reader.hasError());
    // An action read only in part must not be listed, and no view may have been told of a new row.
    QCOMPARE(model.actions(), QList<LxAction *>({kept}));
    QCOMPARE(inserted.count(), 0);
}

void TestActionModel::destructionDeletesEverythingOnce()
{
    {
        LxActionModel model;
        model.addAction(new CountedAction);
        model.addAction(new CountedAction);
        model.addAction(new CountedPopup(9, {QStringLiteral("A")}));
        // Leaves one counted action in the queue and one in the list, so the destructor has to
        // clear both places. Both are still alive at this point.
        model.removeActions(rows(model, {0}));
        QCOMPARE(CountedAction::alive, 2);
    }
    QCOMPARE(CountedAction::alive, 0);
    QCOMPARE(CountedPopup::alive, 0);
}

QTEST_GUILESS_MAIN(TestActionModel)
#include "tst_actionmodel.moc"
