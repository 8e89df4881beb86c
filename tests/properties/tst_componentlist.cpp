/*
 * Checks the tree that lists a document's items under a caption and keeps their visibility and
 * selection in step with the stage. A fixture fills the containers of one document, binds the list
 * to it and switches between edit states as the docks would. Tests then act from either side: they
 * set check states or double-click in the tree and look at the items, or change the items and
 * notify the document and look at the tree. A model tester watches the tree's model throughout.
 * The later tests cover rebinding, and rows whose items have left the document.
 */
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/popwindow.h"
#include "fakewidgetitem.h"
#include "properties/widgettreedockwidget.h"
#include "properties/widgettreeitem.h"
#include "properties/widgettreemodel.h"
#include "stage/lxscene.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "workwait.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTreeView>
#include <QtTest>

#include <memory>

namespace {

// The kind matters little to most tests, so it defaults to a button. The new item is handed to a
// container of the document or, in one case, taken back out by the test.
FakeWidgetItem *named(const QString &name, int kind = WidgetType::Button)
{
    auto *item = new FakeWidgetItem(kind);
    item->name = name;
    return item;
}

// As the window system delivers it: a click, then the second press as a
// double-click.
void doubleClick(QTreeView *view, const QModelIndex &index)
{
    // visualRect() is empty for a row that is not laid out or is under a collapsed caption, so the
    // view must be shown and expanded for the click to land. Events go to the viewport, because
    // that is the widget the rows are painted on.
    const QPoint centre = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
}

} // namespace

// A project with items in every container, and the list following it.
struct ListFixture
{
    // The document is filled before the list is bound to it, so these additions need no notice.
    // The names are short and unique across the containers, which makes a row from the wrong one
    // show up in a comparison.
    ListFixture()
    {
        LxDocument *document = stage.document;
        document->stageItems << named("g1") << named("g2");
        hall = stage.addPano(QStringLiteral("Hall"));
        hall->items << named("h1", WidgetType::Hotspot) << named("h2", WidgetType::Hotspot);
        plan = stage.addMap(QStringLiteral("Plan"));
        plan->items << named("m1", WidgetType::Hotspot);
        document->webMapInfo.items << named("w1") << named("w2") << named("w3");
        info = new PopWindow;
        info->name = QStringLiteral("Info");
        info->items << named("c1");
        document->popWndModel.addPopWindow(info);
        list.setDocument(document);
        list.show();
    }

    // Puts the document in the state with the records of the state current,
    // as the list docks would, the way the stage is told.
    void enter(int state)
    {
        LxDocument *document = stage.document;
        // A test that removes the panorama sets hall to null, and the step is then skipped so no
        // deleted panorama is made current.
        if (hall)
            document->setCurrentPano(hall);
        // The record is made current before the state is entered, because the list takes its
        // caption and rows from the current record when the state changes.
        if (state == LxDocument::MapItems)
            document->setCurrentMap(plan);
        if (state == LxDocument::PopupWindowItems)
            document->setCurrentPopWnd(info);
        // The timeline state is reached by adding a tour, not through enterEditStatus().
        if (state == LxDocument::TourTimeline)
            document->addTour();
        else
            document->enterEditStatus(state);
    }

    // Flattens the tree into texts, captions as they are and items indented by two spaces: a
    // panorama gives "Hall", "  h1", "  h2". An empty list means there is not even a caption.
    QStringList rows() const
    {
        QStringList texts;
        // The cast is there because model() is not const while this method is. The model is only
        // read.
        const WidgetTreeModel &model = *const_cast<WidgetTreeDockWidget &>(list).model();
        for (int top = 0; top < model.rowCount(); ++top) {
            const QModelIndex caption = model.index(top, 0);
            texts << caption.data().toString();
            for (int row = 0; row < model.rowCount(caption); ++row)
                texts << QStringLiteral("  ") + model.index(row, 0, caption).data().toString();
        }
        return texts;
    }

    QTreeView *view() const { return list.findChild<QTreeView *>(QStringLiteral("treeView")); }
    // The index is looked up afresh on each call. A model reset invalidates older indexes, so
    // tests call this and row() again after a rebuild and do not store the result.
    QModelIndex caption() { return list.model()->index(0, 0); }
    QModelIndex row(int number) { return list.model()->index(number, 0, caption()); }
    int checkState(const QModelIndex &index) const { return index.data(Qt::CheckStateRole).toInt(); }

    // The order of these members matters. Members are destroyed from last to first, so the tester
    // goes before the list it watches, and the list before the document it follows.
    StageFixture stage;
    LxPanoInfo *hall = nullptr;
    LxPanoInfo *plan = nullptr;
    PopWindow *info = nullptr;
    WidgetTreeDockWidget list;
    // Built from list.model(), so it has to be declared after the list. It follows the model's
    // signals and fails the running test when the model breaks the rules for row and reset
    // notices.
    QAbstractItemModelTester tester{list.model(), QAbstractItemModelTester::FailureReportingMode::QtTest};
};

class TestComponentList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void captionsPerState_data();
    void captionsPerState();
    void uncheckingTheCaptionHidesAll();
    void rowsShowWhatTheStageShows();
    void doubleClickSelectsOnTheStage();
    void bindingTwiceRebuildsOnce();
    void emptiesWhenItsItemsMayBeGone();
    void rowsReachOnlyListedItems();
};

void TestComponentList::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestComponentList::captionsPerState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("rows");

    // The states are given as plain numbers, which enter() compares with the values of LxDocument.
    // Each expected list starts with the caption.
    QTest::newRow("global skin") << 1 << QStringList{"Global", "  g1", "  g2"};
    QTest::newRow("panorama") << 2 << QStringList{"Hall", "  h1", "  h2"};
    QTest::newRow("map") << 3 << QStringList{"Plan", "  m1"};
    QTest::newRow("web map") << 4 << QStringList{"Google Map", "  w1", "  w2", "  w3"};
    QTest::newRow("pop-up window") << 5 << QStringList{"Info", "  c1"};
    // A tour has a caption with an empty text and no rows, which is not the same as an empty tree.
    QTest::newRow("tour") << 6 << QStringList{""};
}

void TestComponentList::captionsPerState()
{
    QFETCH(int, state);
    QFETCH(QStringList, rows);

    ListFixture fixture;
    // The map viewer needs a map item to show over.
    if (state == LxDocument::MapItems)
        fixture.stage.document->stageItems << named("map", WidgetType::Map);
    fixture.enter(state);

    QCOMPARE(fixture.rows(), rows);
    QVERIFY(fixture.view()->isHeaderHidden());
    QCOMPARE(fixture.list.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Title"));
    QVERIFY(fixture.view()->isExpanded(fixture.caption()));
    // The first text is the caption, so the item rows number one less: "Google Map" with three
    // items has 4 texts and rows 0 to 2. For the tour the loop does not run.
    for (int row = 0; row < rows.size() - 1; ++row)
        QCOMPARE(fixture.checkState(fixture.row(row)), int(Qt::Checked));
    // A caption stands for an item of its own in the pop-up window state alone, where that item is
    // the window itself.
    WidgetItem *captionItem = fixture.list.model()->rowAt(fixture.caption())->item();
    QCOMPARE(captionItem, state == LxDocument::PopupWindowItems ? fixture.info : nullptr);
}

void TestComponentList::uncheckingTheCaptionHidesAll()
{
    ListFixture fixture;
    fixture.enter(LxDocument::WebMap);
    WidgetTreeModel *model = fixture.list.model();
    const QVector<WidgetItem *> items = fixture.stage.document->webMapInfo.items;
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);

    // The view hands the state over as the enum.
    QVERIFY(model->setData(fixture.caption(), QVariant::fromValue(Qt::Unchecked), Qt::CheckStateRole));
    // One change is reported for the caption and one for each of the three rows. If a row's change
    // went unreported, the view would keep painting its old check mark.
    QCOMPARE(changed.count(), 4);
    QCOMPARE(fixture.checkState(fixture.caption()), int(Qt::Unchecked));
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(fixture.checkState(fixture.row(row)), int(Qt::Unchecked));
        QVERIFY(!items.at(row)->isVisible());
    }

    // Checking a single row brings back that item alone. It also leaves the rows mixed, so the
    // caption has to show items 0 and 2 while item 1 is visible already.
    QVERIFY(model->setData(fixture.row(1), int(Qt::Checked), Qt::CheckStateRole));
    QVERIFY(items.at(1)->isVisible());
    QVERIFY(!items.at(0)->isVisible());
    QVERIFY(model->setData(fixture.caption(), QVariant::fromValue(Qt::Checked), Qt::CheckStateRole));
    for (WidgetItem *item : items)
        QVERIFY(item->isVisible());

    // Other roles and values change nothing.
    QVERIFY(model->setData(fixture.row(0), QStringLiteral("renamed"), Qt::EditRole));
    // setData() returns true even for what it ignores, so the result says nothing here and the
    // text and check state are read back instead.
    QVERIFY(model->setData(fixture.row(0), int(Qt::PartiallyChecked), Qt::CheckStateRole));
    QCOMPARE(fixture.row(0).data().toString(), QStringLiteral("w1"));
    QCOMPARE(fixture.checkState(fixture.row(0)), int(Qt::Checked));
}

// A rebuilt list shows hidden items unchecked, however they were hidden.
void TestComponentList::rowsShowWhatTheStageShows()
{
    ListFixture fixture;
    fixture.enter(LxDocument::GlobalSkin);
    // The item is hidden directly, past the list, so the row can show it only after the notice
    // makes the list rebuild.
    fixture.stage.document->stageItems.at(1)->setVisible(false);
    fixture.stage.document->notifyWidgetModelChanged();
    QCOMPARE(fixture.checkState(fixture.row(0)), int(Qt::Checked));
    QCOMPARE(fixture.checkState(fixture.row(1)), int(Qt::Unchecked));

    // Now the other way round: the item is hidden from the list, and the rebuilt row must take its
    // state from the item instead of starting out checked.
    fixture.list.model()->setData(fixture.row(0), int(Qt::Unchecked), Qt::CheckStateRole);
    fixture.stage.document->notifyWidgetModelChanged();
    QCOMPARE(fixture.checkState(fixture.row(0)), int(Qt::Unchecked));
    QVERIFY(!fixture.stage.document->stageItems.at(0)->isVisible());
}

void TestComponentList::doubleClickSelectsOnTheStage()
{
    ListFixture fixture;
    fixture.enter(LxDocument::PanoramaItems);
    // The double clicks below need the rows laid out on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.list, workWaitMs));
    WidgetItem *h1 = fixture.hall->items.at(0);
    WidgetItem *h2 = fixture.hall->items.at(1);
    // Entering the state has put the items in the scene. Without a scene, selecting them would
    // have no effect that the stage could show.
    QCOMPARE(h1->scene(), fixture.stage.scene);
    // Starting with h1 selected shows that the double click replaces the selection and does not
    // add to it.
    h1->setSelected(true);
    QTreeView *view = fixture.view();

    doubleClick(view, fixture.row(1));
    QVERIFY(h2->isSelected());
    QVERIFY(!h1->isSelected());

    // The caption stands for no item here.
    doubleClick(view, fixture.caption());
    // The earlier selection stays: a caption without an item must not clear it.
    QVERIFY(h2->isSelected());

    // A pop-up window's caption stands for the window.
    fixture.enter(LxDocument::PopupWindowItems);
    doubleClick(view, fixture.caption());
    QVERIFY(fixture.info->isSelected());
}

void TestComponentList::bindingTwiceRebuildsOnce()
{
    ListFixture fixture;
    fixture.enter(LxDocument::GlobalSkin);
    // The spy is made after the state is entered, so only resets from here on count.
    QSignalSpy resets(fixture.list.model(), &QAbstractItemModel::modelReset);
    fixture.stage.document->notifyWidgetModelChanged();
    // One notice may cause more than one reset, so the number is measured and not assumed.
    const int oneRebuild = resets.count();
    QVERIFY(oneRebuild > 0);

    // Binding the same document again must not connect its signals again. If each call added a
    // connection, the next notice would give about three times the resets measured above.
    fixture.list.setDocument(fixture.stage.document);
    fixture.list.setDocument(fixture.stage.document);
    QCOMPARE(fixture.rows().size(), 3); // the same document keeps its rows
    // Whatever resets the two calls caused are dropped, leaving those of the single notice that
    // follows.
    resets.clear();
    fixture.stage.document->notifyWidgetModelChanged();
    QCOMPARE(resets.count(), oneRebuild);
}

void TestComponentList::emptiesWhenItsItemsMayBeGone()
{
    ListFixture fixture;
    fixture.enter(LxDocument::PanoramaItems);
    QCOMPARE(fixture.rows().size(), 3);

    // The panorama goes, and its items with it.
    fixture.stage.document->panoModel.removePanos({fixture.stage.document->panoModel.index(0, 0)});
    // The panorama no longer exists, and with null here enter() passes over setCurrentPano() when
    // it is used again below.
    fixture.hall = nullptr;
    QVERIFY(fixture.rows().isEmpty());

    // Another document, or none.
    fixture.enter(LxDocument::GlobalSkin);
    // The caption and the two global items: the list fills again after having been emptied.
    QCOMPARE(fixture.rows().size(), 3);
    // This second stage is destroyed before the fixture, but the list is bound to null by then and
    // no longer refers to its document.
    StageFixture other;
    fixture.list.setDocument(other.document);
    QVERIFY(fixture.rows().isEmpty());
    fixture.list.setDocument(nullptr);
    QVERIFY(fixture.rows().isEmpty());
    // A notice from the document the list was bound to at first must not fill it again.
    fixture.stage.document->notifyWidgetModelChanged();
    QVERIFY(fixture.rows().isEmpty());
}

// A row whose item the document no longer lists (taken out without a word
// to the list) neither shows, hides nor selects it.
void TestComponentList::rowsReachOnlyListedItems()
{
    ListFixture fixture;
    fixture.enter(LxDocument::GlobalSkin);
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.list, workWaitMs));
    LxDocument *document = fixture.stage.document;
    // The item leaves the container without a notice, so row 0 still stands for g1. The test now
    // owns it, because the document no longer lists it and would not delete it.
    std::unique_ptr<WidgetItem> taken(document->stageItems.takeFirst());

    // Unchecking the caption goes over both rows. The one for g1 has to be passed over, while g2,
    // now the first item in the document, is hidden.
    fixture.list.model()->setData(fixture.caption(), int(Qt::Unchecked), Qt::CheckStateRole);
    QVERIFY(taken->isVisible());
    QVERIFY(!document->stageItems.first()->isVisible());

    QTreeView *view = fixture.view();
    // Row 0 is still the one for the item that was taken out, since nothing has rebuilt the list.
    doubleClick(view, fixture.row(0));
    QVERIFY(!taken->isSelected());
}

QTEST_MAIN(TestComponentList)
#include "tst_componentlist.moc"
