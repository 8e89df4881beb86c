#include "browser/lxmapwidget.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/projectfolder.h"
#include "document/userpreferences.h"
#include "fakeuiservices.h"
#include "fakewidgetitem.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "widgets/comboxitem.h"
#include "widgets/radaritem.h"
#include "workwait.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestMapList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void importCopiesAndSelectsWithoutChoosing();
    void importedRows_data();
    void importedRows();
    void rememberedFolder_data();
    void rememberedFolder();
    void removal_data();
    void removal();
    void removalAsksWhatGoes_data();
    void removalAsksWhatGoes();
    void clicksAndMapEditing();
    void attachSelectsWithoutChoosing();

private:
    QString picture(const QString &name, const QColor &colour, const QSize &size = QSize(64, 32));
    QTableView *table() const { return m_list->findChild<QTableView *>(QStringLiteral("pTableView")); }
    QPushButton *button(const char *name) const { return m_list->findChild<QPushButton *>(QLatin1String(name)); }
    LxPanoInfo *addMap(const QString &name, const QColor &colour);

    std::unique_ptr<QTemporaryDir> m_root;
    QString m_project;
    QString m_picked;
    std::unique_ptr<FakeUiServices> m_ui;
    std::unique_ptr<StageFixture> m_stage;
    std::unique_ptr<LxMapWidget> m_list;
};

void TestMapList::initTestCase()
{
    TestSupport::isolateConfiguration();
    qRegisterMetaType<LxPanoInfo *>();
}

void TestMapList::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    const QDir root(m_root->path());
    QVERIFY(root.mkpath(QStringLiteral("project/map")));
    QVERIFY(root.mkpath(QStringLiteral("picked")));
    m_project = root.filePath(QStringLiteral("project"));
    m_picked = root.filePath(QStringLiteral("picked"));
    m_ui = std::make_unique<FakeUiServices>();
    m_stage = std::make_unique<StageFixture>();
    m_stage->document->filePath = QDir(m_project).filePath(QStringLiteral("tour.lx"));
    m_list = std::make_unique<LxMapWidget>();
    m_list->resize(300, 300);
    m_list->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_list.get(), workWaitMs));
    UserPreferences::instance()->ImportPano = QStringLiteral("/start");
}

void TestMapList::cleanup()
{
    m_list.reset();
    m_stage.reset();
    m_ui.reset();
    m_root.reset();
}

QString TestMapList::picture(const QString &name, const QColor &colour, const QSize &size)
{
    return TestSupport::writePicture(QDir(m_picked).filePath(name), size, colour);
}

LxPanoInfo *TestMapList::addMap(const QString &name, const QColor &colour)
{
    LxPanoInfo *map = m_stage->addMap(name);
    map->md5 = fileMd5(picture(QStringLiteral("listed-%1.png").arg(name), colour));
    return map;
}

void TestMapList::importCopiesAndSelectsWithoutChoosing()
{
    LxDocument *document = m_stage->document;
    LxPanoInfo *plan = addMap(QStringLiteral("plan"), Qt::gray);
    m_list->setDocument(document);
    document->setCurrentMap(plan);
    QSignalSpy chosen(m_list.get(), &LxMapWidget::mapSelected);
    m_ui->fileListAnswers << QStringList{picture(QStringLiteral("plan.png"), Qt::red, QSize(500, 300)),
                                         picture(QStringLiteral("garden.png"), Qt::green, QSize(640, 300))};

    button("pAddBtn")->click();
    const LxMapModel &maps = document->mapModel;
    QCOMPARE(maps.rowCount(), 3);
    // Sorted: garden first, then plan, named after its copy.
    QCOMPARE(maps.mapAt(1)->name, QStringLiteral("garden"));
    QCOMPARE(maps.mapAt(2)->name, QStringLiteral("plan_1"));
    QCOMPARE(QFileInfo(maps.mapAt(2)->path).fileName(), QStringLiteral("plan_1.png"));
    QCOMPARE(QFileInfo(maps.mapAt(2)->path).absolutePath(), QDir(m_project).filePath(QStringLiteral("map")));
    QCOMPARE(maps.mapAt(2)->type, 3);
    // A 500-pixel map starts at its own width.
    QCOMPARE(maps.mapAt(2)->fov, 500.0f);
    QCOMPARE(table()->selectionModel()->selectedRows().first().row(), 1);
    QVERIFY(chosen.isEmpty());
    QCOMPARE(document->currentMap, plan);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(m_ui->messages().isEmpty());
}

void TestMapList::importedRows_data()
{
    QTest::addColumn<QStringList>("picked"); // colours in name order; "text" for no picture
    QTest::addColumn<int>("rowsAfter");
    QTest::addColumn<int>("selectedRow");   // -1: nothing selected

    // Listed: rows 0 red, 1 green, 2 blue.
    QTest::newRow("new, listed, new: the listed row wins") << QStringList{"yellow", "blue", "cyan"} << 5 << 2;
    QTest::newRow("only listed files") << QStringList{"green", "red"} << 3 << -1;
    QTest::newRow("a file that is no picture") << QStringList{"text", "cyan"} << 4 << 3;
}

void TestMapList::importedRows()
{
    QFETCH(QStringList, picked);
    QFETCH(int, rowsAfter);
    QFETCH(int, selectedRow);
    const QStringList listed{"red", "green", "blue"};
    for (int i = 0; i < listed.size(); ++i)
        addMap(QStringLiteral("m%1").arg(i), QColor(listed.at(i)));
    m_list->setDocument(m_stage->document);
    table()->clearSelection();
    QStringList files;
    for (int i = 0; i < picked.size(); ++i) {
        const QString path = QDir(m_picked).filePath(QStringLiteral("p%1.png").arg(i));
        if (picked.at(i) == QLatin1String("text")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("words");
        } else {
            picture(QFileInfo(path).fileName(), QColor(picked.at(i)));
        }
        files << path;
    }
    m_ui->fileListAnswers << files;

    button("pAddBtn")->click();
    QCOMPARE(m_stage->document->mapModel.rowCount(), rowsAfter);
    const QModelIndexList selected = table()->selectionModel()->selectedRows();
    if (selectedRow < 0)
        QVERIFY(selected.isEmpty());
    else
        QCOMPARE(selected.first().row(), selectedRow);
}

// Where the next file dialog opens: the project's map folder, or in the
// wizard the picked file's folder; unchanged when the first file was not
// taken.
void TestMapList::rememberedFolder_data()
{
    QTest::addColumn<bool>("attached");
    QTest::addColumn<bool>("firstListed");
    QTest::addColumn<QString>("folder");
    QTest::newRow("attached") << true << false << "project/map";
    QTest::newRow("detached") << false << false << "picked";
    QTest::newRow("first file listed") << true << true << "";
}

void TestMapList::rememberedFolder()
{
    QFETCH(bool, attached);
    QFETCH(bool, firstListed);
    QFETCH(QString, folder);
    if (firstListed)
        addMap(QStringLiteral("a"), Qt::red);
    if (attached)
        m_list->setDocument(m_stage->document);
    m_ui->fileListAnswers << QStringList{picture(QStringLiteral("a.png"), Qt::red),
                                         picture(QStringLiteral("b.png"), Qt::blue)};
    button("pAddBtn")->click();
    QCOMPARE(m_list->shownModel()->rowCount(), 2);
    QCOMPARE(UserPreferences::instance()->ImportPano,
             folder.isEmpty() ? QStringLiteral("/start") : QDir(m_root->path()).filePath(folder));
}

void TestMapList::removal_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("rowsAfter");
    QTest::newRow("the only one") << 1 << 0 << 0;
    QTest::newRow("the second of two") << 2 << 1 << 1;
    QTest::newRow("nothing selected") << 2 << -1 << 2;
}

void TestMapList::removal()
{
    QFETCH(int, rows);
    QFETCH(int, selected);
    QFETCH(int, rowsAfter);
    LxDocument *document = m_stage->document;
    for (int row = 0; row < rows; ++row)
        addMap(QStringLiteral("m%1").arg(row), QColor::fromHsv(row * 40, 200, 200));
    m_list->setDocument(document);
    table()->clearSelection();
    if (selected >= 0)
        TestSupport::clickRow(table(), selected);
    QUndoStack *stack = selected >= 0 ? &document->mapModel.mapAt(selected)->undoStack : nullptr;
    QSignalSpy chosen(m_list.get(), &LxMapWidget::mapSelected);
    const int stateBefore = document->editState;

    button("pRemoveBtn")->click();
    QCOMPARE(document->mapModel.rowCount(), rowsAfter);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().first().value<LxPanoInfo *>(), document->mapModel.mapAt(0));
    QCOMPARE(document->currentMap, document->mapModel.mapAt(0));
    QCOMPARE(document->editState, stateBefore);
    if (stack)
        QVERIFY(!m_stage->undoGroup.stacks().contains(stack));
}

void TestMapList::removalAsksWhatGoes_data()
{
    QTest::addColumn<QString>("tie");
    QTest::addColumn<QStringList>("told"); // empty: removed without a question

    const QString cannotUndo = QStringLiteral("cannot be undone");
    QTest::newRow("a hotspot on it") << "hotspot" << QStringList{"\"plan\"", "1 item(s) placed on it", cannotUndo};
    QTest::newRow("a radar on it") << "radar" << QStringList{"\"plan\"", "1 item(s) placed on it", cannotUndo};
    QTest::newRow("a combo box of maps names it")
        << "map box" << QStringList{"\"plan\"", "its name in 1 combo box(es)", cannotUndo};
    QTest::newRow("a combo box of scenes names another record of its name") << "scene box" << QStringList();
    QTest::newRow("nothing") << "" << QStringList();
}

// A map that holds items or that items name goes only once the author
// agrees, told what goes with it; the question's default keeps it. One
// with nothing tied to it goes at once.
void TestMapList::removalAsksWhatGoes()
{
    QFETCH(QString, tie);
    QFETCH(QStringList, told);
    LxDocument *document = m_stage->document;
    LxPanoInfo *plan = addMap(QStringLiteral("plan"), Qt::red);
    LxPanoInfo *garden = addMap(QStringLiteral("garden"), Qt::green);
    if (tie == QLatin1String("hotspot")) {
        plan->items.append(new FakeWidgetItem(WidgetType::Hotspot));
    } else if (tie == QLatin1String("radar")) {
        plan->items.append(new RadarItem);
    } else if (!tie.isEmpty()) {
        auto *box = new ComboxItem;
        box->dataStyle = tie == QLatin1String("map box") ? ComboxItem::Maps : ComboxItem::Panoramas;
        box->entries = QStringList{"garden", "plan"};
        garden->items.append(box);
    }
    const int itemsOnPlan = int(plan->items.size());
    m_list->setDocument(document);
    TestSupport::clickRow(table(), 0);

    button("pRemoveBtn")->click();
    if (told.isEmpty()) {
        QVERIFY(m_ui->messages().isEmpty());
        QCOMPARE(document->mapModel.records, QList<LxPanoInfo *>{garden});
        return;
    }
    QCOMPARE(m_ui->messages().size(), 1);
    const QString question = m_ui->messages().first().text;
    for (const QString &part : std::as_const(told))
        QVERIFY2(question.contains(part), qPrintable(question));
    QCOMPARE(m_ui->messages().first().defaultButton, QMessageBox::No);
    // Not answered (Enter on the real box): the map stays with its items.
    QCOMPARE(document->mapModel.records, (QList<LxPanoInfo *>{plan, garden}));
    QCOMPARE(plan->items.size(), itemsOnPlan);
    QCOMPARE(document->currentMap, plan);

    m_ui->messageAnswers << QMessageBox::Yes;
    button("pRemoveBtn")->click();
    QCOMPARE(m_ui->messages().size(), 2);
    QCOMPARE(document->mapModel.records, QList<LxPanoInfo *>{garden});
}

void TestMapList::clicksAndMapEditing()
{
    LxDocument *document = m_stage->document;
    addMap(QStringLiteral("first"), Qt::red);
    LxPanoInfo *second = addMap(QStringLiteral("second"), Qt::green);
    m_list->setDocument(document);
    QSignalSpy chosen(m_list.get(), &LxMapWidget::mapSelected);

    // The click chooses the map, and map editing announces it once more.
    TestSupport::doubleClickRow(table(), 1);
    QCOMPARE(document->currentMap, second);
    QCOMPARE(document->editState, int(LxDocument::MapItems));
    QVERIFY(chosen.size() >= 2);
    QCOMPARE(chosen.last().first().value<LxPanoInfo *>(), second);

    // Entering map editing without a current row announces nothing.
    document->enterEditStatus(LxDocument::PanoramaItems);
    table()->setCurrentIndex(QModelIndex());
    chosen.clear();
    document->enterEditStatus(LxDocument::MapItems);
    QVERIFY(chosen.isEmpty());
}

void TestMapList::attachSelectsWithoutChoosing()
{
    LxDocument *document = m_stage->document;
    addMap(QStringLiteral("first"), Qt::red);
    LxPanoInfo *second = addMap(QStringLiteral("second"), Qt::green);
    document->setCurrentMap(second);
    QSignalSpy chosen(m_list.get(), &LxMapWidget::mapSelected);
    m_list->setDocument(document);
    // The current map shows selected, and stays current when its state is
    // entered, which announces the map selected.
    QCOMPARE(table()->selectionModel()->selectedRows().first().row(), 1);
    QVERIFY(chosen.isEmpty());
    QCOMPARE(document->currentMap, second);
    document->enterEditStatus(LxDocument::MapItems);
    QCOMPARE(document->currentMap, second);
    document->enterEditStatus(LxDocument::PanoramaItems);
    chosen.clear();

    m_list->setDocument(nullptr);
    QCOMPARE(table()->model()->rowCount(), 0);
    document->enterEditStatus(LxDocument::MapItems);
    QVERIFY(chosen.isEmpty());
    m_stage.reset();
    QCOMPARE(table()->model()->rowCount(), 0);
}

QTEST_MAIN(TestMapList)
#include "tst_maplist.moc"
