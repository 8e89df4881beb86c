/*
 * Drives the menu that lists a project's panoramas or maps and imports new pictures, with its file
 * dialogs and message boxes answered by a fake. Each test gets its own project, picked and
 * elsewhere folders under one temporary root, and the current directory is set to elsewhere, so
 * that a path resolved against it instead of the project would show. An import test queues file
 * names in fileListAnswers, triggers one of the import actions, then looks at the document's
 * records, the copied files or the calls the fake noted. The queue has to be filled before the
 * action is triggered.
 */
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/projectfolder.h"
#include "document/userpreferences.h"
#include "fakeuiservices.h"
#include "stage/dataselectqmenu.h"
#include "stage/lxscene.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "viewer/lxplayer.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestDataSelectMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listsRecordsAndOffersKindsOfData();
    void choosingRecordMakesItCurrent();
    void importsPanoramasIntoTheDocumentsFolder();
    void duplicateContentsSelectAndClashingNamesAreNumbered();
    void importingMapsSwitchesToMapEditing();
    void cancelledDialogChangesNothing();

private:
    // An image file of the size and colour in the picked-files folder.
    QString picture(const QString &fileName, QColor colour, QSize size = QSize(64, 32));

    QTemporaryDir m_root;
    QString m_project; // the document's project folder
    QString m_picked;  // where the author picks files from
    StageFixture *m_stage = nullptr;
    FakeUiServices *m_ui = nullptr;
};

void TestDataSelectMenu::initTestCase()
{
    TestSupport::isolateConfiguration();
    QVERIFY(m_root.isValid());
}

void TestDataSelectMenu::init()
{
    // Static, so that the number goes on from test to test and no test finds files that an earlier
    // one imported.
    static int round = 0;
    const QDir root(m_root.path());
    const QString name = QStringLiteral("round%1").arg(++round);
    QVERIFY(root.mkpath(name + QStringLiteral("/project")));
    QVERIFY(root.mkpath(name + QStringLiteral("/picked")));
    QVERIFY(root.mkpath(name + QStringLiteral("/elsewhere")));
    m_project = root.filePath(name + QStringLiteral("/project"));
    m_picked = root.filePath(name + QStringLiteral("/picked"));
    // Another project owns the current directory.
    QVERIFY(QDir::setCurrent(root.filePath(name + QStringLiteral("/elsewhere"))));

    m_stage = new StageFixture;
    // Nothing is saved under this name here; its folder is what matters, as imports are expected
    // in the pano and map folders beside it.
    m_stage->document->filePath = QDir(m_project).filePath(QStringLiteral("tour.lx"));
    // The menus are not handed this object, yet their dialogs end up in it, so it has to exist
    // before an import action is triggered.
    m_ui = new FakeUiServices;
}

void TestDataSelectMenu::cleanup()
{
    delete m_ui;
    m_ui = nullptr;
    delete m_stage;
    m_stage = nullptr;
}

// Equal colour and size give equal file contents, which the import takes for a duplicate, so
// pictures meant to be distinct need another colour or size. Returns an empty string when saving
// fails.
QString TestDataSelectMenu::picture(const QString &fileName, QColor colour, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = QDir(m_picked).filePath(fileName);
    if (!image.save(path, "PNG"))
        return QString();
    return path;
}

void TestDataSelectMenu::listsRecordsAndOffersKindsOfData()
{
    m_stage->addPano(QStringLiteral("Hall"));
    m_stage->addPano(QStringLiteral("Roof"));
    const QList<LxPanoInfo *> panos = m_stage->document->panoModel.records;
    DataSelectQMenu panoMenu(panos, DataSelectQMenu::Panoramas);
    QStringList texts;
    for (QAction *action : panoMenu.actions())
        texts.append(action->text());
    QCOMPARE(texts, (QStringList{"Hall", "Roof", "Add Data"}));
    QCOMPARE(panoMenu.rowByName.value(QStringLiteral("Roof")), 1);

    struct Expected
    {
        const char *text;
        bool enabledForMaps;
    };
    const Expected order[] = {{"Spherical", false}, {"Cubic", false}, {"Cylindrical", false}, {"Flat", true}};
    DataSelectQMenu mapMenu(m_stage->document->mapModel.records, DataSelectQMenu::Maps);
    const QList<QAction *> panoData = panoMenu.addDataMenu->actions();
    const QList<QAction *> mapData = mapMenu.addDataMenu->actions();
    // Checked before the loop, which reads four entries by index.
    QCOMPARE(mapData.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(mapData.at(i)->text(), QString::fromLatin1(order[i].text));
        QCOMPARE(mapData.at(i)->isEnabled(), order[i].enabledForMaps);
        QVERIFY(panoData.at(i)->isEnabled());
    }
}

void TestDataSelectMenu::choosingRecordMakesItCurrent()
{
    LxDocument *document = m_stage->document;
    m_stage->addPano(QStringLiteral("Hall"));
    LxPanoInfo *roof = m_stage->addPano(QStringLiteral("Roof"));
    DataSelectQMenu menu(document->panoModel.records, DataSelectQMenu::Panoramas);
    menu.setDocument(document);
    QSignalSpy rows(&document->panoModel, &LxPanoModel::RowChange);

    // Emitting the menu's signal stands for a click without showing the menu. Records come before
    // "Add Data", so action 1 is Roof, in row 1.
    emit menu.triggered(menu.actions().at(1));
    QCOMPARE(document->currentPano, roof);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().first().toInt(), 1);

    // The "Add Data" actions reach the menu's handler as well and choose nothing.
    emit menu.triggered(menu.sphericalAction);
    // Still one change. The signal was emitted on the menu and the action itself was not
    // triggered, so no import starts either.
    QCOMPARE(rows.size(), 1);
}

void TestDataSelectMenu::importsPanoramasIntoTheDocumentsFolder()
{
    LxDocument *document = m_stage->document;
    LxPanoInfo *hall = m_stage->addPano(QStringLiteral("Hall"));
    document->setCurrentPano(hall);
    // Set in the shared preferences object; the same text must reach the file dialog as its filter
    // below.
    UserPreferences::instance()->ImageFilter = QStringLiteral("Images (*.png)");

    const QString c = picture(QStringLiteral("c.png"), Qt::blue, QSize(120, 20));
    const QString b = picture(QStringLiteral("b.final.png"), Qt::green, QSize(600, 100));
    const QString a = picture(QStringLiteral("a.png"), Qt::red, QSize(120, 20));
    // A cubic picture that is not a 6:1 strip is refused and left uncopied.
    const QString square = picture(QStringLiteral("d.png"), Qt::cyan, QSize(100, 100));
    // The files are picked in the order c, b, d, a, while the new records are expected in the
    // order of their names.
    m_ui->fileListAnswers.append(QStringList{c, b, square, a});

    DataSelectQMenu menu(document->panoModel.records, DataSelectQMenu::Panoramas);
    menu.setDocument(document);
    menu.cubicAction->trigger();

    // One file dialog and one message box, the latter for the refused d.png; the other three
    // pictures import without a word.
    QCOMPARE(m_ui->calls.size(), 2);
    QCOMPARE(m_ui->calls.first().filter, QStringLiteral("Images (*.png)"));
    QCOMPARE(m_ui->messages().size(), 1);
    QCOMPARE(m_ui->messages().first().title, QStringLiteral("Failed to import image :d"));
    QVERIFY(!QFileInfo::exists(QDir(m_project).filePath(QStringLiteral("pano/d.png"))));
    QCOMPARE(UserPreferences::instance()->ImportPano, m_picked);

    const QList<LxPanoInfo *> records = document->panoModel.records;
    QCOMPARE(records.size(), 4);
    const QString panoFolder = QDir(m_project).filePath(QStringLiteral("pano"));
    const QStringList names{"a", "b", "c"};
    const QStringList files{"a.png", "b.final.png", "c.png"};
    for (int i = 0; i < 3; ++i) {
        // Row 0 is Hall, so the new records start at 1. The record's name ends at the first dot, b
        // for b.final.png, while the copied file keeps its full name.
        const LxPanoInfo *record = records.at(i + 1);
        QCOMPARE(record->name, names.at(i));
        QCOMPARE(QFileInfo(record->path).absoluteFilePath(), QDir(panoFolder).filePath(files.at(i)));
        QVERIFY(QFileInfo::exists(record->path));
        QCOMPARE(record->type, 2);
        QCOMPARE(record->md5, fileMd5(record->path));
    }
    QCOMPARE(records.at(2)->width, 600);
    QCOMPARE(records.at(2)->height, 100);
    // The expected view comes from the program's own computation for a cubic picture of 600 x 100.
    // This checks that the import gave the record the view for its type and size, not the numbers
    // themselves.
    LxPanoInfo expectedView;
    expectedView.type = 2;
    expectedView.width = 600;
    expectedView.height = 100;
    expectedView.computeDefaultView();
    QCOMPARE(records.at(2)->fov, expectedView.fov);
    QCOMPARE(records.at(2)->maxFov, expectedView.maxFov);
    QCOMPARE(records.at(2)->maxPitch, expectedView.maxPitch);
    // The first new record becomes current.
    QCOMPARE(document->currentPano, records.at(1));
    // Nothing landed in the folder of the other project.
    QVERIFY(!QFileInfo::exists(QDir::current().filePath(QStringLiteral("pano/a.png"))));
}

void TestDataSelectMenu::duplicateContentsSelectAndClashingNamesAreNumbered()
{
    LxDocument *document = m_stage->document;
    m_ui->fileListAnswers.append(QStringList{picture(QStringLiteral("a.png"), Qt::red)});
    // Built while the project has no panoramas and used for all the imports below, which must
    // therefore take account of records added after the menu was made.
    DataSelectQMenu first(document->panoModel.records, DataSelectQMenu::Panoramas);
    first.setDocument(document);
    first.sphericalAction->trigger();
    QCOMPARE(document->panoModel.rowCount(), 1);
    LxPanoInfo *a = document->currentPano;
    QVERIFY(a);

    // The same contents under another name add nothing and move no selection.
    m_stage->addPano(QStringLiteral("Other"));
    // With Other current, a jump to the duplicate's record would show.
    document->setCurrentPano(document->panoModel.panoAt(1));
    QVERIFY(QFile::copy(a->path, QDir(m_picked).filePath(QStringLiteral("same.png"))));
    m_ui->fileListAnswers.append(QStringList{QDir(m_picked).filePath(QStringLiteral("same.png"))});
    first.sphericalAction->trigger();
    QCOMPARE(document->panoModel.rowCount(), 2);
    QCOMPARE(document->currentPano, document->panoModel.panoAt(1));

    // A file of a taken name with other contents gets the free name; with a
    // duplicate among the chosen files the duplicate's record becomes current.
    QDir(m_picked).mkdir(QStringLiteral("more"));
    // Differs from the first picture in size and colour, so that the name alone clashes.
    QImage other(8, 8, QImage::Format_RGB32);
    other.fill(Qt::yellow);
    const QString clash = QDir(m_picked).filePath(QStringLiteral("more/a.png"));
    QVERIFY(other.save(clash, "PNG"));
    m_ui->fileListAnswers.append(QStringList{clash});
    first.sphericalAction->trigger();
    QCOMPARE(document->panoModel.rowCount(), 3);
    LxPanoInfo *numbered = document->panoModel.panoAt(2);
    // Record and file are both numbered, since a is taken in the list and a.png in the pano
    // folder.
    QCOMPARE(numbered->name, QStringLiteral("a_1"));
    QCOMPARE(QFileInfo(numbered->path).fileName(), QStringLiteral("a_1.png"));
    QCOMPARE(document->currentPano, numbered);

    const QString fresh = picture(QStringLiteral("zz.png"), Qt::cyan);
    m_ui->fileListAnswers.append(QStringList{fresh, QDir(m_picked).filePath(QStringLiteral("same.png"))});
    first.sphericalAction->trigger();
    // zz.png becomes the fourth record after a, Other and a_1, yet a is made current, as same.png
    // holds its contents.
    QCOMPARE(document->panoModel.rowCount(), 4);
    QCOMPARE(document->currentPano, a);
}

void TestDataSelectMenu::importingMapsSwitchesToMapEditing()
{
    LxDocument *document = m_stage->document;
    document->setCurrentPano(m_stage->addPano(QStringLiteral("Hall")));
    // Starts in panorama editing, so that the change of state checked below has to come from the
    // import.
    document->enterEditStatus(LxDocument::PanoramaItems);
    m_ui->fileListAnswers.append(QStringList{picture(QStringLiteral("plan.png"), Qt::gray)});

    DataSelectQMenu menu(document->mapModel.records, DataSelectQMenu::Maps);
    menu.setDocument(document);
    menu.flatAction->trigger();

    QCOMPARE(document->editState, int(LxDocument::MapItems));
    QCOMPARE(document->mapModel.rowCount(), 1);
    LxPanoInfo *plan = document->mapModel.mapAt(0);
    QCOMPARE(document->currentMap, plan);
    QCOMPARE(plan->type, 3);
    QCOMPARE(QFileInfo(plan->path).absolutePath(), QDir(m_project).filePath(QStringLiteral("map")));
    // The undo group has to follow to the new map's own history, or later edits would be recorded
    // on the panorama's.
    QCOMPARE(m_stage->undoGroup.activeStack(), &plan->undoStack);
}

void TestDataSelectMenu::cancelledDialogChangesNothing()
{
    LxDocument *document = m_stage->document;
    DataSelectQMenu menu(document->panoModel.records, DataSelectQMenu::Panoramas);
    menu.setDocument(document);
    QSignalSpy selected(&menu, &DataSelectQMenu::panoSelected);
    // No answer is queued, which stands for a cancelled dialog.
    menu.flatAction->trigger();
    // The file dialog did come up, and no message box followed the cancelling.
    QCOMPARE(m_ui->calls.size(), 1);
    QCOMPARE(document->panoModel.rowCount(), 0);
    QCOMPARE(selected.size(), 0);
}

QTEST_MAIN(TestDataSelectMenu)
#include "tst_dataselectmenu.moc"
