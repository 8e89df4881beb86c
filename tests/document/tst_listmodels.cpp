/*
 * These tests cover the table models that list panoramas, maps, tours and pop-up windows. Each
 * fills a model with records made on the heap, changes it, and checks the rows as a view would
 * read them, the signals sent or the records still alive. A model owns what is added to it:
 * removing a row or destroying the model deletes the record along with the frames or items it
 * holds. Pop-up windows differ in that one whose name is already listed is merged into the listed
 * one. The counting classes keep static counters, which a test sets to zero before it relies on
 * them.
 */
#include "countedwidgetitem.h"
#include "document/lxframeinfo.h"
#include "document/lxlayer.h"
#include "document/lxmapmodel.h"
#include "document/lxpanomodel.h"
#include "document/lxpopwndmodel.h"
#include "document/lxtourmodel.h"
#include "document/popwindow.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStringListModel>
#include <QtTest>

namespace {

// The path is made from the name, so record("A") has the path A.jpg, which the path and tooltip
// checks count on. The record is made on the heap because the model it is given to will delete it.
LxPanoInfo *record(const QString &name, const QString &md5 = QString(), int type = 0)
{
    auto *pano = new LxPanoInfo;
    pano->name = name;
    pano->md5 = md5;
    pano->path = name + QStringLiteral(".jpg");
    pano->type = type;
    return pano;
}

LxTour *tour(const QString &name)
{
    auto *result = new LxTour;
    result->name = name;
    return result;
}

PopWindow *window(const QString &name)
{
    auto *result = new PopWindow;
    result->name = name;
    return result;
}

// Reads the first column through data(), as a view does, so a wrong display value shows up as well
// as a wrong order.
QStringList names(const QAbstractItemModel &model)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result.append(model.index(row, 0).data().toString());
    return result;
}

// Builds a selection from first column indexes, in the order of the numbers given. The remove
// calls take such a list.
QModelIndexList rows(const QAbstractItemModel &model, const QList<int> &rowNumbers)
{
    QModelIndexList result;
    for (int row : rowNumbers)
        result.append(model.index(row, 0));
    return result;
}

// Key frames alive, to see that a model deletes its tours with their layers.
class CountedFrame : public LxFrameInfo
{
public:
    CountedFrame() { ++alive; }
    // The override compiles only while LxFrameInfo has a virtual destructor, which is needed for
    // the count to drop when a frame is deleted through a base pointer.
    ~CountedFrame() override { --alive; }
    // Shared by all frames, so a test that reads it sets it to 0 first.
    static inline int alive = 0;
};

// Each tour holds exactly one frame, so the number of frames alive equals the number of these
// tours not yet deleted, provided their layers are deleted too.
LxTour *tourWithOneFrame(const QString &name)
{
    LxTour *result = tour(name);
    result->layers.append(new LxLayer(LxLayer::PanoramaLayer));
    result->layers.first()->frames.append(new CountedFrame);
    return result;
}

// A pop-up window that counts how many are alive.
class CountedWindow : public PopWindow
{
public:
    explicit CountedWindow(const QString &windowName) { name = windowName; ++alive; }
    // Runs on deletion through a PopWindow pointer as well, since the base destructor is virtual.
    ~CountedWindow() override { --alive; }
    static inline int alive = 0;
};

} // namespace

// Each test builds its own models on the stack, so nothing passes from one to the next but the
// static counters.
class TestListModels : public QObject
{
    Q_OBJECT

private slots:
    void modelsPassTheModelTester();
    void panoramaData_data();
    void panoramaData();
    void dataOutsideTheRowsIsInvalid();
    void otherModelsShowNamesAndTimes();
    void headers();
    void panoramaFlags();
    void findDuplicate_data();
    void findDuplicate();
    void appendAnnouncesExactlyTheNewRows();
    void lookups();
    void moves();
    void removingRowsDeletesRecords();
    void destroyingModelsDeletesRecords();
    void removePanoFromTours();
    void makeUniqueName_data();
    void makeUniqueName();
    void addPopWindowMergesByName();
    void removePopWindowByName();
    void popWindowAtOnlyGivesWindows();
    void rowChange();
};

void TestListModels::modelsPassTheModelTester()
{
    LxPanoModel panos;
    LxMapModel maps;
    LxTourModel tours;
    LxPopWndModel windows;
    // The testers watch the signals and check the model's answers at each change, so they are
    // attached before the first row is added. Declared after the models, they are also destroyed
    // before them. In this mode a broken rule counts as a test failure.
    QAbstractItemModelTester panoTester(&panos, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester mapTester(&maps, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester tourTester(&tours, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester windowTester(&windows, QAbstractItemModelTester::FailureReportingMode::QtTest);

    panos.appendPano(record("A"));
    panos.appendPanos({record("B", "b", 1), record("C", "c", 3), record("D", "d", 5)});
    // From A B C D, moveUp(1) gives B A C D and moveDown(2) gives B A D C. Removing rows 0 and 3
    // then leaves A and D.
    panos.moveUp(1);
    panos.moveDown(2);
    panos.removePanos(rows(panos, {0, 3}));
    maps.appendMaps({record("M1", "", 3), record("M2", "", 3)});
    maps.appendMap(record("M3", "", 3));
    maps.removeMaps(rows(maps, {1}));
    tours.appendTour(tourWithOneFrame("T1"));
    tours.appendTour(tour("T2"));
    // The move puts T2 first, so T2 is the one removed. T1 and its frame are left for the model to
    // delete.
    tours.moveDown(0);
    tours.removeTours(rows(tours, {0}));
    windows.addPopWindow(window("W1"));
    windows.addPopWindow(window("W2"));
    // The second W1 is merged into the first, so only W1 and W2 are listed. Removing W2 by name
    // and then row 0 leaves the model empty.
    windows.addPopWindow(window("W1"));
    windows.removeByName(QStringLiteral("W2"));
    windows.removePopWindows(rows(windows, {0}));
    // The testers record a failure without leaving this function, so the result has to be asked
    // for at the end.
    QVERIFY(!QTest::currentTestFailed());
}

void TestListModels::panoramaData_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");

    const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
    const int centre = int(Qt::AlignHCenter | Qt::AlignVCenter);
    const int right = int(Qt::AlignRight | Qt::AlignVCenter);
    QTest::newRow("name") << 0 << int(Qt::DisplayRole) << QVariant("Hall");
    QTest::newRow("name to edit") << 0 << int(Qt::EditRole) << QVariant("Hall");
    QTest::newRow("name as tip") << 0 << int(Qt::ToolTipRole) << QVariant("Hall");
    QTest::newRow("name left") << 0 << int(Qt::TextAlignmentRole) << QVariant(left);
    // The record in the test is of type 1, which the model shows as a word and not as a number.
    QTest::newRow("type") << 1 << int(Qt::DisplayRole) << QVariant("Cylindrical");
    QTest::newRow("type centred") << 1 << int(Qt::TextAlignmentRole) << QVariant(centre);
    QTest::newRow("path") << 2 << int(Qt::ToolTipRole) << QVariant("Hall.jpg");
    QTest::newRow("path right") << 2 << int(Qt::TextAlignmentRole) << QVariant(right);
    QTest::newRow("no icon beside the type") << 1 << int(Qt::DecorationRole) << QVariant();
    // The columns run from 0 to 2, so index(0, 3) is invalid and so is the data for it.
    QTest::newRow("no fourth column") << 3 << int(Qt::DisplayRole) << QVariant();
    QTest::newRow("no font") << 0 << int(Qt::FontRole) << QVariant();
}

void TestListModels::panoramaData()
{
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QVariant, expected);

    LxPanoModel model;
    model.appendPano(record("Hall", "x", 1));
    QCOMPARE(model.data(model.index(0, column), role), expected);
}

void TestListModels::dataOutsideTheRowsIsInvalid()
{
    LxPanoModel model;
    // Type 0 has an icon and type 5 has none; the row is still listed.
    model.appendPanos({record("Hall", "x", 0), record("Odd", "y", 5)});

    QVERIFY(model.data(model.index(0, 0), Qt::DecorationRole).canConvert<QIcon>());
    QVERIFY(!model.data(model.index(1, 0), Qt::DecorationRole).isValid());

    LxPanoModel other;
    other.appendPanos({record("A"), record("B"), record("C")});
    QVERIFY(!model.data(other.index(2, 0)).isValid());   // a row this model lacks
    // Row 0 exists in both models, so a check of the row number alone would let this index
    // through. The model it belongs to has to be compared too.
    QVERIFY(!model.data(other.index(0, 0)).isValid());   // another model's index
    QVERIFY(!model.data(QModelIndex()).isValid());
    QVERIFY(!model.index(2, 0).isValid());
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);      // a table: no children
}

void TestListModels::otherModelsShowNamesAndTimes()
{
    LxMapModel maps;
    maps.appendMap(record("Plan", "", 3));
    // Maps have no type column, so their path is in column 1 and not in column 2 as for panoramas.
    QCOMPARE(maps.columnCount(), 2);
    QCOMPARE(names(maps), QStringList{"Plan"});
    QCOMPARE(maps.index(0, 1).data(Qt::ToolTipRole), QVariant("Plan.jpg"));
    QCOMPARE(maps.index(0, 1).data(Qt::TextAlignmentRole),
             QVariant(int(Qt::AlignRight | Qt::AlignVCenter)));
    QVERIFY(!maps.index(0, 0).data(Qt::DecorationRole).isValid());

    LxTourModel tours;
    // The panorama is on the stack while the tour is deleted by its model, so a layer refers to
    // its panoramas without owning them.
    LxPanoInfo pano;   // dwell 36 s
    LxTour *walk = tour("Walk");
    walk->layers.append(new LxLayer(LxLayer::PanoramaLayer));
    walk->layers.first()->appendPanorama(&pano);
    tours.appendTour(walk);
    QCOMPARE(tours.columnCount(), 2);
    QCOMPARE(tours.index(0, 0).data(Qt::EditRole), QVariant("Walk"));
    // The time of a tour comes from its layers: one panorama of 36 s gives 36.
    QCOMPARE(tours.index(0, 1).data(), QVariant(36));
    QVERIFY(!tours.index(0, 0).data(Qt::TextAlignmentRole).isValid());
    QVERIFY(!tours.index(0, 0).data(Qt::DecorationRole).isValid());

    LxPopWndModel windows;
    windows.addPopWindow(window("Info"));
    QCOMPARE(windows.columnCount(), 1);
    QCOMPARE(windows.index(0, 0).data(Qt::ToolTipRole), QVariant("Info"));
    QVERIFY(!windows.index(0, 0).data(Qt::DecorationRole).isValid());
}

void TestListModels::headers()
{
    LxPanoModel panos;
    LxMapModel maps;
    LxTourModel tours;
    LxPopWndModel windows;
    // Goes one section past the last column, so each list ends with the empty text of a column
    // that is not there.
    const auto titles = [](const QAbstractItemModel &model) {
        QStringList result;
        for (int section = 0; section <= model.columnCount(); ++section)
            result.append(model.headerData(section, Qt::Horizontal).toString());
        return result;
    };
    QCOMPARE(titles(panos), (QStringList{"Name", "Type", "Path", ""}));
    QCOMPARE(titles(maps), (QStringList{"Name", "Path", ""}));
    QCOMPARE(titles(tours), (QStringList{"Name", "Time(s)", ""}));
    QCOMPARE(titles(windows), (QStringList{"Name", ""}));
    // An invalid value also turns into an empty text in the lists above, so validity is asked for
    // directly.
    QVERIFY(!panos.headerData(3, Qt::Horizontal).isValid());
    QVERIFY(!panos.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
}

void TestListModels::panoramaFlags()
{
    LxPanoModel model;
    model.appendPano(record("Hall"));
    // Views use an invalid index for the empty space around the rows. Without flags, nothing can
    // be dragged from there or dropped on it.
    QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
    QVERIFY(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsDragEnabled));
    QVERIFY(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsSelectable));
    // A drag starts from the name column only; the path column is checked to be enabled all the
    // same.
    QVERIFY(!model.flags(model.index(0, 1)).testFlag(Qt::ItemIsDragEnabled));
    QVERIFY(model.flags(model.index(0, 2)).testFlag(Qt::ItemIsEnabled));
}

void TestListModels::findDuplicate_data()
{
    QTest::addColumn<QStringList>("rowNames");
    QTest::addColumn<QStringList>("rowSums");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("md5");
    // The row whose checksum is equal, or -1. The name is changed only when there is no such row
    // and the name is already taken.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("nameAfter");

    const QStringList hallRoom = {"Hall", "Room"};
    const QStringList xy = {"x", "y"};
    // The checksum x belongs to Hall in row 0, so that row is found. The name Room stays as it is
    // although row 1 has it, because nothing will be added.
    QTest::newRow("same content under another name") << hallRoom << xy << "Room" << "x" << 0 << "Room";
    QTest::newRow("same name, other content") << hallRoom << xy << "Hall" << "z" << -1 << "Hall_1";
    // Hall and Hall_1 are both taken, so counting goes on to Hall_2.
    QTest::newRow("next free number")
        << QStringList{"Hall", "Hall_1", "Room"} << QStringList{"x", "w", "y"}
        << "Hall" << "z" << -1 << "Hall_2";
    // Here name and checksum both belong to row 1, and a name found with its own content is no
    // clash.
    QTest::newRow("name and content of one row") << hallRoom << xy << "Room" << "y" << 1 << "Room";
    // One image must not be listed twice because a row above it has its name.
    QTest::newRow("content found below a name clash")
        << QStringList{"Room", "Hall"} << QStringList{"y", "x"} << "Room" << "x" << 1 << "Room";
    QTest::newRow("content found first")
        << QStringList{"Room", "Hall"} << QStringList{"y", "x"} << "Room" << "y" << 0 << "Room";
    QTest::newRow("nothing alike") << hallRoom << xy << "Cellar" << "z" << -1 << "Cellar";
}

void TestListModels::findDuplicate()
{
    QFETCH(QStringList, rowNames);
    QFETCH(QStringList, rowSums);
    QFETCH(QString, name);
    QFETCH(QString, md5);
    QFETCH(int, row);
    QFETCH(QString, nameAfter);

    LxPanoModel panos;
    LxMapModel maps;
    // Both models get the same rows, as they have to give the same answers.
    for (int i = 0; i < rowNames.size(); ++i) {
        panos.appendPano(record(rowNames.at(i), rowSums.at(i)));
        maps.appendMap(record(rowNames.at(i), rowSums.at(i), 3));
    }
    // findDuplicate may rewrite the name it is given, so each model gets a copy of its own to
    // change.
    QString panoName = name;
    QCOMPARE(panos.findDuplicate(panoName, md5), row);
    QCOMPARE(panoName, nameAfter);
    QString mapName = name;
    QCOMPARE(maps.findDuplicate(mapName, md5), row);
    QCOMPARE(mapName, nameAfter);
}

void TestListModels::appendAnnouncesExactlyTheNewRows()
{
    LxPanoModel model;
    // The arguments of rowsInserted are the parent, the first new row and the last new row, the
    // last one included.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    model.appendPano(record("A"));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.at(0).at(1).toInt(), 0);
    QCOMPARE(inserted.at(0).at(2).toInt(), 0);
    QCOMPARE(model.rowCount(), 1);

    // One row is listed already, so the three new ones take rows 1 to 3 and are announced by one
    // signal, not three.
    model.appendPanos({record("B"), record("C"), record("D")});
    QCOMPARE(inserted.count(), 2);
    QCOMPARE(inserted.at(1).at(1).toInt(), 1);
    QCOMPARE(inserted.at(1).at(2).toInt(), 3);

    // An empty list and a null record add nothing and send no signal; a signal without a new row
    // would mislead the views.
    model.appendPanos({});
    model.appendPano(nullptr);
    QCOMPARE(inserted.count(), 2);
    QCOMPARE(names(model), (QStringList{"A", "B", "C", "D"}));
}

void TestListModels::lookups()
{
    LxPanoModel panos;
    // Two records share the name A and so the path A.jpg. Both are listed, and a search by path
    // gives the first.
    panos.appendPanos({record("A"), record("B"), record("A")});
    QCOMPARE(panos.panoNames(), (QStringList{"A", "B", "A"}));
    QCOMPARE(panos.panoByPath(QStringLiteral("A.jpg")), panos.panoAt(0));
    QCOMPARE(panos.panoByPath(QStringLiteral("C.jpg")), nullptr);
    // One past the end and -1 both give null, so a caller may pass a row it has not checked but
    // has to test the result.
    QCOMPARE(panos.panoAt(3), nullptr);
    QCOMPARE(panos.panoAt(-1), nullptr);
    QVERIFY(panos.containsName(QStringLiteral("B")));
    // Names are compared with regard to case.
    QVERIFY(!panos.containsName(QStringLiteral("b")));

    LxMapModel maps;
    maps.appendMap(record("Plan", "", 3));
    QCOMPARE(maps.mapAt(0)->name, QStringLiteral("Plan"));
    QCOMPARE(maps.mapAt(1), nullptr);
    QVERIFY(maps.containsName(QStringLiteral("Plan")));

    LxTourModel tours;
    tours.appendTour(tour("Walk"));
    // A null tour is left out, so the row count stays at 1.
    tours.appendTour(nullptr);
    QCOMPARE(tours.rowCount(), 1);
    QVERIFY(tours.containsName(QStringLiteral("Walk")));
    QVERIFY(!tours.containsName(QStringLiteral("Tour")));
}

void TestListModels::moves()
{
    LxPanoModel panos;
    panos.appendPanos({record("A"), record("B"), record("C")});
    // A move is announced as a reset, one for each call. A reset ends all persistent indexes, so a
    // view loses its selection and the moved row has to be selected again.
    QSignalSpy reset(&panos, &QAbstractItemModel::modelReset);
    // Row 1 changes places with row 0 here, and with row 2 in the moveDown that follows.
    panos.moveUp(1);
    QCOMPARE(names(panos), (QStringList{"B", "A", "C"}));
    panos.moveDown(1);
    QCOMPARE(names(panos), (QStringList{"B", "C", "A"}));
    QCOMPARE(reset.count(), 2);

    // Rows off either end leave the order alone.
    panos.moveUp(0);
    panos.moveDown(2);
    panos.moveUp(7);
    QCOMPARE(names(panos), (QStringList{"B", "C", "A"}));

    LxTourModel tours;
    tours.appendTour(tour("T1"));
    tours.appendTour(tour("T2"));
    tours.moveDown(0);
    QCOMPARE(names(tours), (QStringList{"T2", "T1"}));
    tours.moveUp(1);
    QCOMPARE(names(tours), (QStringList{"T1", "T2"}));
}

void TestListModels::removingRowsDeletesRecords()
{
    CountedWidgetItem::alive = 0;
    LxPanoModel panos;
    panos.appendPanos({record("A"), record("B"), record("C")});
    // The item belongs to record B, so the count drops to 0 only if removing the row deletes the
    // record and its items with it.
    panos.panoAt(1)->items.append(new CountedWidgetItem);
    // An empty selection removes nothing.
    panos.removePanos({});
    QCOMPARE(panos.rowCount(), 3);
    panos.removePanos(rows(panos, {1}));
    QCOMPARE(names(panos), (QStringList{"A", "C"}));
    QCOMPARE(CountedWidgetItem::alive, 0);

    CountedFrame::alive = 0;
    LxTourModel tours;
    for (const char *name : {"T1", "T2", "T3", "T4"})
        tours.appendTour(tourWithOneFrame(QLatin1String(name)));
    // Two selected rows; a row selected in both columns counts once.
    QModelIndexList selection = rows(tours, {3, 1});
    selection.append(tours.index(1, 1));
    // The selection holds rows 3, 1 and 1. Each removal shifts the rows below it up, so taking row
    // 1 twice would also delete T3, and taking row 1 before row 3 would miss T4.
    tours.removeTours(selection);
    QCOMPARE(names(tours), (QStringList{"T1", "T3"}));
    // T1 and T3 are left with one frame each, so the frames of T2 and T4 were deleted with them.
    QCOMPARE(CountedFrame::alive, 2);

    LxMapModel maps;
    maps.appendMaps({record("M1", "", 3), record("M2", "", 3)});
    maps.removeMaps(rows(maps, {0}));
    QCOMPARE(names(maps), QStringList{"M2"});

    CountedWindow::alive = 0;
    LxPopWndModel windows;
    windows.addPopWindow(new CountedWindow(QStringLiteral("W1")));
    windows.addPopWindow(new CountedWindow(QStringLiteral("W2")));
    windows.removePopWindows(rows(windows, {0}));
    QCOMPARE(names(windows), QStringList{"W2"});
    // W1 was deleted and not just taken off the list.
    QCOMPARE(CountedWindow::alive, 1);
}

void TestListModels::destroyingModelsDeletesRecords()
{
    CountedFrame::alive = 0;
    CountedWidgetItem::alive = 0;
    CountedWindow::alive = 0;
    {
        // The models end with this block, so the counts after it show what their destructors
        // deleted.
        LxTourModel tours;
        for (const char *name : {"T1", "T2", "T3"})
            tours.appendTour(tourWithOneFrame(QLatin1String(name)));
        LxPanoModel panos;
        panos.appendPano(record("A"));
        panos.panoAt(0)->items.append(new CountedWidgetItem);
        LxMapModel maps;
        maps.appendMap(record("M", "", 3));
        maps.mapAt(0)->items.append(new CountedWidgetItem);
        LxPopWndModel windows;
        windows.addPopWindow(new CountedWindow(QStringLiteral("W")));
        // Shows that the objects were counted while the models lived; without this, the zeros
        // below would prove nothing.
        QCOMPARE(CountedFrame::alive, 3);
        QCOMPARE(CountedWidgetItem::alive, 2);
        QCOMPARE(CountedWindow::alive, 1);
    }
    QCOMPARE(CountedFrame::alive, 0);
    QCOMPARE(CountedWidgetItem::alive, 0);
    QCOMPARE(CountedWindow::alive, 0);
}

void TestListModels::removePanoFromTours()
{
    // Both are declared before the model and so outlive it. They are on the stack, so taking one
    // out of a tour must not delete it.
    LxPanoInfo a, b;
    LxTourModel tours;
    // Both tours hold both panoramas, so the removal has to reach every tour and leave b in place.
    for (int i = 0; i < 2; ++i) {
        LxTour *t = tour(QStringLiteral("T%1").arg(i));
        t->layers.append(new LxLayer(LxLayer::PanoramaLayer));
        t->layers.first()->appendPanorama(&a);
        t->layers.first()->appendPanorama(&b);
        tours.appendTour(t);
    }
    tours.removePanoFromTours({&a});
    for (LxTour *t : std::as_const(tours.records))
        QCOMPARE(t->panoramas(), QList<LxPanoInfo *>{&b});
}

void TestListModels::makeUniqueName_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("unique");

    QTest::newRow("free already") << QStringList{"Other"} << "" << "Tour";
    // The tour without a number counts as the first, so numbering starts at 2: with Tour and Tour
    // 2 taken, the next is Tour 3.
    QTest::newRow("numbers from 2") << QStringList{"Tour", "Tour 2"} << "" << "Tour 3";
    QTest::newRow("suffix first") << QStringList{"Tour"} << " copy" << "Tour copy";
    // The number goes after the suffix, not before it: with Tour copy taken, the result is Tour
    // copy 2.
    QTest::newRow("suffix then numbers") << QStringList{"Tour", "Tour copy"} << " copy"
                                         << "Tour copy 2";
}

void TestListModels::makeUniqueName()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, suffix);
    QFETCH(QString, unique);

    LxTourModel tours;
    for (const QString &name : existing)
        tours.appendTour(tour(name));
    // A new tour is called Tour, which is the name the rows start from. It is not in the model,
    // which only changes its name.
    LxTour added;
    tours.makeUniqueName(&added, suffix);
    QCOMPARE(added.name, unique);
}

void TestListModels::addPopWindowMergesByName()
{
    CountedWindow::alive = 0;
    LxPopWndModel model;
    // A null window is not added, and -1 tells the caller that there is no row for it.
    QCOMPARE(model.addPopWindow(nullptr), -1);
    QCOMPARE(model.addPopWindow(new CountedWindow(QStringLiteral("Info"))), 0);
    QCOMPARE(model.addPopWindow(new CountedWindow(QStringLiteral("Help"))), 1);

    // Gives the listed window three items and one undo step that the window merged into it will
    // not have, to see that they survive.
    PopWindow *listed = model.popWindowAt(0);
    for (int i = 0; i < 3; ++i)
        listed->items.append(new CountedWidgetItem);
    listed->undoStack.push(new QUndoCommand(QStringLiteral("edit")));

    // Has the name of the listed window but other settings. The model deletes it during the merge,
    // so it must not be used after the addPopWindow call, and the checks compare with written
    // values instead.
    auto *again = new CountedWindow(QStringLiteral("Info"));
    again->setRect(0, 0, 200, 100);
    again->bgColor = Qt::red;
    again->bgImagePath = QStringLiteral("photo.png");
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QCOMPARE(model.addPopWindow(again), 0);
    // The listed window keeps its row and only its settings change, so no row is announced.
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(CountedWindow::alive, 2);   // the one passed in is gone
    QCOMPARE(listed->rect(), QRectF(0, 0, 200, 100));
    QCOMPARE(listed->bgColor, QColor(Qt::red));
    QCOMPARE(listed->bgImagePath, QStringLiteral("photo.png"));
    QCOMPARE(listed->items.size(), 3);
    QCOMPARE(listed->undoStack.count(), 1);

    // Adding a listed window again changes nothing.
    QCOMPARE(model.addPopWindow(listed), 0);
    // A merge deletes the window passed in, which here would be the listed one itself, so the
    // model has to notice that both are the same.
    QCOMPARE(CountedWindow::alive, 2);
}

void TestListModels::removePopWindowByName()
{
    CountedWindow::alive = 0;
    LxPopWndModel model;
    model.addPopWindow(new CountedWindow(QStringLiteral("A")));
    model.addPopWindow(new CountedWindow(QStringLiteral("B")));
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    // An unknown name changes nothing, so no reset is sent and the views keep their selection.
    model.removeByName(QStringLiteral("C"));
    QCOMPARE(reset.count(), 0);
    QCOMPARE(model.rowCount(), 2);

    model.removeByName(QStringLiteral("A"));
    // Unlike an unknown name, a removal is announced, by a single reset.
    QCOMPARE(reset.count(), 1);
    QCOMPARE(names(model), QStringList{"B"});
    QCOMPARE(CountedWindow::alive, 1);
}

void TestListModels::popWindowAtOnlyGivesWindows()
{
    LxPopWndModel model;
    model.addPopWindow(window("W"));
    // The list can hold other items than windows, and this one is put in directly, past
    // addPopWindow. popWindowAt has to check the type of row 1 as well as the range for row 2, and
    // gives null for both.
    model.records.append(new CountedWidgetItem);
    QVERIFY(model.popWindowAt(0));
    QCOMPARE(model.popWindowAt(1), nullptr);
    QCOMPARE(model.popWindowAt(2), nullptr);
}

void TestListModels::rowChange()
{
    LxPanoModel panos;
    LxMapModel maps;
    QSignalSpy panoSpy(&panos, &LxPanoModel::RowChange);
    QSignalSpy mapSpy(&maps, &LxMapModel::RowChange);
    // Both models are empty, so the row number is passed on as given, without a check that such a
    // row exists.
    panos.notifyRowChange(4);
    maps.notifyRowChange(2);
    QCOMPARE(panoSpy.count(), 1);
    QCOMPARE(panoSpy.at(0).at(0).toInt(), 4);
    QCOMPARE(mapSpy.at(0).at(0).toInt(), 2);
}

// The test class is defined in this .cpp and uses Q_OBJECT, so its moc file has to be included
// here, after the class.
QTEST_MAIN(TestListModels)
#include "tst_listmodels.moc"
