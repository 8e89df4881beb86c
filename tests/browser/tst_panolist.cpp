/*
 * Drives the panorama list widget through its real buttons, menus and table, then checks what
 * reached the document's model, the emitted signals, the preferences and the files on disk. Each
 * test starts from a fresh directory tree, fake UI services, a stage with its document, and a
 * shown window holding the list. Dialog answers are queued on the fake services before the click
 * that needs them, and the recorded calls and messages are read afterwards. Tests attach the list
 * with setDocument(), or leave it detached to see it work on a model of its own.
 */
#include "actions/lxactswitchtopano.h"
#include "browser/lxpanowidget.h"
#include "document/lxdocument.h"
#include "document/lxframeinfo.h"
#include "document/lxlayer.h"
#include "document/lxpanoinfo.h"
#include "document/picturefile.h"
#include "document/lxtour.h"
#include "document/projectfolder.h"
#include "document/userpreferences.h"
#include "fakeuiservices.h"
#include "fakewidgetitem.h"
#include "gatedimageformat.h"
#include "panels/readableink.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "widgets/comboxitem.h"
#include "widgets/radaritem.h"
#include "widgets/thumbnailitem.h"
#include "workwait.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Records what the import's progress dialog shows.
class ProgressWatcher : public QObject
{
public:
    // A filter on the application sees the events of objects in the GUI thread, so the dialog is
    // found although the import creates it and hands no pointer to the test.
    ProgressWatcher() { qApp->installEventFilter(this); }
    ~ProgressWatcher() override { qApp->removeEventFilter(this); }

    // Bar values in the order they were reported, gathered from the moment the dialog is shown;
    // three files give 1, 2, 3.
    QList<int> values;
    bool hadCancelButton = false;
    int shown = 0;
    // How its text stands from its ground, as it shows.
    double textContrast = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter runs for a great many events of other objects; the cast drops those that are
        // not a progress dialog.
        auto *dialog = qobject_cast<QProgressDialog *>(watched);
        if (dialog && event->type() == QEvent::Show) {
            ++shown;
            hadCancelButton = dialog->findChild<QPushButton *>() != nullptr;
            // Without a label textContrast stays 0, so a check against a minimum contrast fails
            // instead of passing by accident.
            if (QLabel *text = dialog->findChild<QLabel *>()) {
                // A style sheet may change the label's palette only when the label is polished, so
                // that is forced before the colours are read.
                text->ensurePolished();
                const QPalette colours = text->palette();
                textContrast = contrastOf(colours.color(text->foregroundRole()), colours.color(QPalette::Window));
            }
            // One connection is made per Show event, so values holds a step once only while the
            // dialog is shown once. Using this as the context ends the connection with the
            // watcher, which the lambda writes to.
            connect(dialog->findChild<QProgressBar *>(), &QProgressBar::valueChanged, this,
                    [this](int value) { values.append(value); });
        }
        // False lets the event travel on to the dialog; the watcher only observes.
        return false;
    }
};

QStringList namesOf(const LxPanoModel &model)
{
    return model.panoNames();
}

} // namespace

// QtTest runs the private slots in the order declared, calling a test once per row of its _data()
// partner, with init() before and cleanup() after each run. Nothing carries over between rows
// except global state such as the user preferences.
class TestPanoList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void addMenuImportsByProjection_data();
    void addMenuImportsByProjection();
    void importSortsCopiesAndSelects();
    void duplicatesSelectTheirRow_data();
    void duplicatesSelectTheirRow();
    void refusedCubicStripIsReported();
    void cancelledOrNoPictureChangesNothing();
    void importReadsAwayFromTheWindowAndStopsWhenCancelled();
    void detachedListsPickedFilesOnly();
    void clicksChooseAndEdit();
    void removal_data();
    void removal();
    void removalShortensTours();
    void removalAsksAndTakesActions();
    void removalCountsTheItemsTiedToIt();
    void moveButtons_data();
    void moveButtons();
    void attachAndDetach();
    void documentDeletedUnderTheList();

private:
    QString picture(const QString &name, const QColor &colour, const QSize &size = QSize(64, 32));
    // Both lookups go by object name at each call and give null when no such child exists, so the
    // names here must match those set in the widget.
    QTableView *table() const { return m_list->findChild<QTableView *>(QStringLiteral("pTableView")); }
    QPushButton *button(const char *name) const { return m_list->findChild<QPushButton *>(QLatin1String(name)); }
    LxPanoInfo *addRecord(const QString &name);

    std::unique_ptr<QTemporaryDir> m_root;
    QString m_project;
    QString m_picked;
    std::unique_ptr<FakeUiServices> m_ui;
    std::unique_ptr<StageFixture> m_stage;
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window as its parent; it dies when m_window is reset and must not be deleted
    // separately.
    LxPanoWidget *m_list = nullptr;
};

void TestPanoList::initTestCase()
{
    TestSupport::isolateConfiguration();
    // QSignalSpy stores the argument of panoSelected as a QVariant, which needs the pointer type
    // registered before the tests read it back with value<LxPanoInfo *>().
    qRegisterMetaType<LxPanoInfo *>();
}

void TestPanoList::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    const QDir root(m_root->path());
    // The pano folder exists beforehand, so tests that expect no copies check that it is empty,
    // not that it is missing.
    QVERIFY(root.mkpath(QStringLiteral("project/pano")));
    QVERIFY(root.mkpath(QStringLiteral("picked")));
    QVERIFY(root.mkpath(QStringLiteral("elsewhere")));
    m_project = root.filePath(QStringLiteral("project"));
    m_picked = root.filePath(QStringLiteral("picked"));
    // The current directory belongs to another project.
    QVERIFY(QDir::setCurrent(root.filePath(QStringLiteral("elsewhere"))));

    // The fakes and the stage are in place before the list is built; cleanup() takes things down
    // in the reverse order.
    m_ui = std::make_unique<FakeUiServices>();
    m_stage = std::make_unique<StageFixture>();
    // Only the path is set, nothing is saved there. Its folder is what decides where imported
    // copies are expected: the pano folder beside the document file.
    m_stage->document->filePath = QDir(m_project).filePath(QStringLiteral("tour.lx"));
    m_window = std::make_unique<QWidget>();
    // The list starts detached; a test that wants it on the document calls setDocument() itself,
    // often after adding records.
    m_list = new LxPanoWidget(m_window.get());
    m_window->resize(400, 400);
    m_list->resize(400, 400);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get(), workWaitMs));
    // A known starting value: a test can tell an untouched preference, still "/start", from one
    // replaced by the folder of the picked files.
    UserPreferences::instance()->ImportPano = QStringLiteral("/start");
}

// The list goes first, while the document it may be attached to still exists. The current
// directory is moved out of the temporary tree before the tree is removed, since some platforms
// refuse to delete a directory in use. Resetting m_stage a second time, after a test has already
// done so, does nothing.
void TestPanoList::cleanup()
{
    m_window.reset();
    m_stage.reset();
    m_ui.reset();
    QDir::setCurrent(QDir::tempPath());
    m_root.reset();
}

// Writes a picture into the picked folder and returns the path from the helper. Two pictures of
// the same colour and size serve as equal content under different file names, which the duplicate
// test relies on.
QString TestPanoList::picture(const QString &name, const QColor &colour, const QSize &size)
{
    return TestSupport::writePicture(QDir(m_picked).filePath(name), size, colour);
}

// The name doubles as the hash, so records added here differ from each other and do not match the
// hash of a picture imported later.
LxPanoInfo *TestPanoList::addRecord(const QString &name)
{
    LxPanoInfo *pano = m_stage->addPano(name);
    pano->md5 = name;
    return pano;
}

void TestPanoList::addMenuImportsByProjection_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("type");
    QTest::newRow("Spherical") << "Spherical" << 0;
    QTest::newRow("Cylindrical") << "Cylindrical" << 1;
    QTest::newRow("Cubic") << "Cubic" << 2;
    QTest::newRow("Flat") << "Flat" << 3;
}

void TestPanoList::addMenuImportsByProjection()
{
    QFETCH(QString, entry);
    QFETCH(int, type);
    m_list->setDocument(m_stage->document);
    const QList<QAction *> offered = button("pAddBtn")->menu()->actions();
    QStringList texts;
    for (const QAction *action : offered)
        texts << action->text();
    // The menu's order is also the order of the type numbers, 0 to 3, that the rows expect.
    QCOMPARE(texts, (QStringList{"Spherical", "Cylindrical", "Cubic", "Flat"}));

    // 600 by 100 is exactly 6 to 1, so the same picture also passes the width rule of the cubic
    // import and one file serves all four rows.
    m_ui->fileListAnswers << QStringList{picture(QStringLiteral("strip.png"), Qt::red, QSize(600, 100))};
    QVERIFY(TestSupport::chooseFromButtonMenu(button("pAddBtn"), entry));
    QCOMPARE(m_stage->document->panoModel.rowCount(), 1);
    QCOMPARE(m_stage->document->panoModel.panoAt(0)->type, type);
    // The first recorded call is the file dialog; it must open with the picture filter and in the
    // folder remembered from the last import.
    QCOMPARE(m_ui->calls.first().filter, PictureFile::dialogFilter());
    QCOMPARE(m_ui->calls.first().dir, QStringLiteral("/start"));
}

// Three files, picked out of order: copied into the document's folder, not
// the current one, listed in order, the first made current.
void TestPanoList::importSortsCopiesAndSelects()
{
    LxDocument *document = m_stage->document;
    // A record already listed shows that imports are appended behind it: it keeps row 0 and the
    // new ones take rows 1 to 3.
    addRecord(QStringLiteral("old"));
    m_list->setDocument(document);
    // The list lies on the resource dock's grey.
    m_window->setStyleSheet(QStringLiteral("* { background-color: rgb(110, 110, 110); }"));
    const QString c = picture(QStringLiteral("c.png"), Qt::blue);
    const QString a = picture(QStringLiteral("a.png"), Qt::red);
    const QString b = picture(QStringLiteral("b.png"), Qt::green);
    m_ui->fileListAnswers << QStringList{c, a, b};
    QSignalSpy selected(m_list, &LxPanoWidget::panoSelected);
    ProgressWatcher progress;

    QVERIFY(TestSupport::chooseFromButtonMenu(button("pAddBtn"), QStringLiteral("Spherical")));

    QCOMPARE(namesOf(document->panoModel), (QStringList{"old", "a", "b", "c"}));
    for (int row = 1; row < 4; ++row) {
        const LxPanoInfo *pano = document->panoModel.panoAt(row);
        QCOMPARE(QFileInfo(pano->path).absolutePath(), QDir(m_project).filePath(QStringLiteral("pano")));
        QCOMPARE(QSize(pano->width, pano->height), QSize(64, 32));
    }
    // A copy made to a relative path would have landed in the current directory, which init() set
    // apart from the project's.
    QVERIFY(!QFileInfo::exists(QDir::current().filePath(QStringLiteral("pano"))));
    // One emission for the whole import, not one per file.
    QCOMPARE(selected.size(), 1);
    QCOMPARE(document->currentPano, document->panoModel.panoAt(1));
    QCOMPARE(table()->selectionModel()->selectedRows().first().row(), 1);
    QCOMPARE(UserPreferences::instance()->ImportPano, m_picked);
    // A file at a time; the import can be cancelled.
    QCOMPARE(progress.shown, 1);
    QVERIFY(progress.hadCancelButton);
    QCOMPARE(progress.values, (QList<int>{1, 2, 3}));
    // The progress dialog reads in the application's look, not the dock's.
    QVERIFY2(progress.textContrast >= 4.5, qPrintable(QString::number(progress.textContrast)));
}

// The row selected after an import: the first new one, unless a picked file
// was listed already; then the last such file's row.
void TestPanoList::duplicatesSelectTheirRow_data()
{
    QTest::addColumn<QStringList>("picked"); // colours, in name order
    QTest::addColumn<int>("rowsAfter");
    QTest::addColumn<int>("selectedRow");    // -1: nothing selected or emitted

    // Listed: row 0 red, row 1 "lobby" green, row 2 blue.
    QTest::newRow("only listed content") << QStringList{"green"} << 3 << -1;
    // Yellow is appended as row 3, blue is found at row 2, cyan is appended as row 4: five rows,
    // and the listed blue is selected rather than the first new one.
    QTest::newRow("new, listed, new") << QStringList{"yellow", "blue", "cyan"} << 5 << 2;
    // Blue is found at row 2, then green at row 1, so the later find wins; only cyan is added, as
    // row 3, which makes four rows.
    QTest::newRow("two listed: the last wins") << QStringList{"blue", "green", "cyan"} << 4 << 1;
    // The first cyan becomes row 3. The second has the same content and finds that row, so there
    // is no fifth row and row 3 is selected.
    QTest::newRow("picked twice") << QStringList{"cyan", "cyan"} << 4 << 3;
}

void TestPanoList::duplicatesSelectTheirRow()
{
    QFETCH(QStringList, picked);
    QFETCH(int, rowsAfter);
    QFETCH(int, selectedRow);
    LxDocument *document = m_stage->document;
    const QStringList listed{"red", "green", "blue"};
    for (int i = 0; i < listed.size(); ++i) {
        // The green record is called "lobby" and the picked files p0, p1 and so on, so a match can
        // come only from content, not from the name.
        LxPanoInfo *pano = m_stage->addPano(i == 1 ? QStringLiteral("lobby") : listed.at(i));
        // The hash comes from a real file of the same colour and size as the one picked later;
        // addRecord() would put the name there and nothing would match.
        pano->md5 = fileMd5(picture(QStringLiteral("listed%1.png").arg(i), QColor(listed.at(i))));
    }
    m_list->setDocument(document);
    QStringList files;
    for (int i = 0; i < picked.size(); ++i)
        files << picture(QStringLiteral("p%1.png").arg(i), QColor(picked.at(i)));
    m_ui->fileListAnswers << files;
    // Created after setDocument(), because attaching a list with records emits panoSelected itself
    // and would spoil the count.
    QSignalSpy selected(m_list, &LxPanoWidget::panoSelected);

    QVERIFY(TestSupport::chooseFromButtonMenu(button("pAddBtn"), QStringLiteral("Flat")));
    QCOMPARE(document->panoModel.rowCount(), rowsAfter);
    if (selectedRow < 0) {
        QVERIFY(selected.isEmpty());
        // Row 0 became current when the document was attached and must still be.
        QCOMPARE(document->currentPano, document->panoModel.panoAt(0));
    } else {
        QCOMPARE(selected.size(), 1);
        QCOMPARE(document->currentPano, document->panoModel.panoAt(selectedRow));
        QCOMPARE(table()->selectionModel()->selectedRows().first().row(), selectedRow);
    }
    // Remembered even when the file turned out to be listed.
    QCOMPARE(UserPreferences::instance()->ImportPano, m_picked);
}

void TestPanoList::refusedCubicStripIsReported()
{
    m_list->setDocument(m_stage->document);
    // Six times the height of 100 is 600, so the 599 wide strip misses by one pixel, while 600 by
    // 100 and 1200 by 200 fit. The bad one is in the middle to show that the import goes on after
    // it.
    m_ui->fileListAnswers << QStringList{picture(QStringLiteral("a.png"), Qt::red, QSize(600, 100)),
                                         picture(QStringLiteral("b.strip.png"), Qt::green, QSize(599, 100)),
                                         picture(QStringLiteral("c.png"), Qt::blue, QSize(1200, 200))};
    ProgressWatcher progress;
    QVERIFY(TestSupport::chooseFromButtonMenu(button("pAddBtn"), QStringLiteral("Cubic")));

    QCOMPARE(namesOf(m_stage->document->panoModel), (QStringList{"a", "c"}));
    QCOMPARE(m_ui->messages().size(), 1);
    const UiServices::Message warning = m_ui->messages().first();
    QCOMPARE(warning.icon, QMessageBox::Warning);
    // The title names the picture up to its first dot: "b.strip.png" becomes "b".
    QCOMPARE(warning.title, QStringLiteral("Failed to import image :b"));
    QCOMPARE(warning.text, QStringLiteral("The width must be 6 times the height in cubic image"));
    QVERIFY(!m_ui->calls.last().parent);
    // The refused strip left no copy behind.
    QCOMPARE(QDir(m_project).entryList({"*.png"}, QDir::Files), QStringList());
    QCOMPARE(QDir(QDir(m_project).filePath(QStringLiteral("pano"))).entryList(QDir::Files),
             (QStringList{"a.png", "c.png"}));
    // The refused strip counts as a step.
    QCOMPARE(progress.values, (QList<int>{1, 2, 3}));
}

void TestPanoList::cancelledOrNoPictureChangesNothing()
{
    LxDocument *document = m_stage->document;
    addRecord(QStringLiteral("hall"));
    m_list->setDocument(document);
    QSignalSpy selected(m_list, &LxPanoWidget::panoSelected);
    ProgressWatcher progress;

    // No file answer is queued, which stands for a cancelled dialog: the preference keeps its
    // value and no progress dialog appears.
    QVERIFY(TestSupport::chooseFromButtonMenu(button("pAddBtn"), QStringLiteral("Spherical")));
    QCOMPARE(UserPreferences::instance()->ImportPano, QStringLiteral("/start"));
    QCOMPARE(progress.shown, 0);

    QVERIFY(m_ui->messages().isEmpty());

    // Files that are no pictures, or whose pixels do not decode, are named.
    const QString text = QDir(m_picked).filePath(QStringLiteral("notes.jpg"));
    // The extension is that of a picture but the content is plain text, so only reading the file
    // can show that it must be refused.
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("just words");
    file.close();
    const QString cut = TestSupport::writeCutPicture(QDir(m_picked).filePath(QStringLiteral("cut.png")), QSize(200, 100));
    m_ui->fileListAnswers << QStringList{text, cut};
    QVERIFY(TestSupport::chooseFromButtonMenu(button("pAddBtn"), QStringLiteral("Spherical")));

    QCOMPARE(document->panoModel.rowCount(), 1);
    QVERIFY(selected.isEmpty());
    // One warning covers both files: the text gives the count and the details give the paths,
    // written with the platform's separators.
    QCOMPARE(m_ui->messages().size(), 1);
    const UiServices::Message warning = m_ui->messages().first();
    QCOMPARE(warning.icon, QMessageBox::Warning);
    QVERIFY(warning.text.contains(QStringLiteral("2 file(s) were not imported")));
    QVERIFY(warning.details.contains(QDir::toNativeSeparators(text)));
    QVERIFY(warning.details.contains(QDir::toNativeSeparators(cut)));
    QVERIFY(QDir(QDir(m_project).filePath(QStringLiteral("pano"))).isEmpty());
}

// Many pictures from a slow disk: the files are read away from the window's
// thread, which stays free while one is read; the dialog shows how far the
// import got, and cancelled, it stops after the file being read, which is
// listed whole. Nothing of the files not begun is copied.
void TestPanoList::importReadsAwayFromTheWindowAndStopsWhenCancelled()
{
    LxDocument *document = m_stage->document;
    m_list->setDocument(document);
    UserPreferences::instance()->ImageFilter = QStringLiteral("Image Files (*.png *.gate)");
    QStringList files;
    for (const QString &name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
        const QString file = QDir(m_picked).filePath(name + QStringLiteral(".gate"));
        // The number of files so far sets the hue, 0, 100 and 200, so the three pictures differ
        // and none is taken for a duplicate of another.
        QVERIFY(GatedImageFormat::writePicture(file, QSize(64, 32), QColor::fromHsv(int(files.size()) * 100, 200, 200),
                                               name));
        files << file;
    }
    m_ui->fileListAnswers << files;
    // Counters are cleared and reads held before the import starts, so its first read is sure to
    // block and the later counts belong to this import alone.
    GatedImageFormat::reset();
    GatedImageFormat::holdReads();

    // The dialog is up while the first file is read; this runs on the
    // window's thread meanwhile.
    bool cancelled = false;
    // Choosing from the menu does not return until the import is over, so the cancelling has to
    // happen inside an event loop. A timer with interval 0 fires whenever that loop is free; if
    // the window's thread did the reading, it would never get its turn.
    QTimer poll;
    poll.setInterval(0);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        // Waits until the dialog is visible and exactly one read is held, the point where the
        // first file has been begun but cannot finish.
        if (!dialog || !dialog->isVisible() || GatedImageFormat::heldReads() != 1)
            return;
        // Stopped before the click, so the steps below run only once.
        poll.stop();
        QCOMPARE(dialog->labelText(), QDir::toNativeSeparators(files.first()));
        // Cancel is pressed while the read is still held and the read is released afterwards. The
        // other way round, the first file could finish and the second begin before the import
        // learns of the cancel.
        QTest::mouseClick(dialog->findChild<QPushButton *>(), Qt::LeftButton);
        cancelled = true;
        GatedImageFormat::releaseReads();
    });
    poll.start();
    QVERIFY(TestSupport::chooseFromButtonMenu(button("pAddBtn"), QStringLiteral("Spherical")));
    poll.stop();
    // Releases again in case the timer never got as far as doing so, so that no read stays held
    // for the tests that follow.
    GatedImageFormat::releaseReads();

    // A failing QCOMPARE inside the lambda leaves only the lambda, so this flag tells whether it
    // ran to its end.
    QVERIFY(cancelled);
    QCOMPARE(namesOf(document->panoModel), QStringList{"a"});
    QCOMPARE(QDir(QDir(m_project).filePath(QStringLiteral("pano"))).entryList(QDir::Files), QStringList{"a.gate"});
    QCOMPARE(GatedImageFormat::reads().onMainThread, 0);
    QVERIFY(!QApplication::activeModalWidget());
}

// In the wizard the list has no document: it lists the picked files under
// their own names and copies nothing.
void TestPanoList::detachedListsPickedFilesOnly()
{
    const QString hall = picture(QStringLiteral("hall.png"), Qt::red);
    // Same file name in another folder, but with another colour: the list must take both, showing
    // that names may repeat while the content differs.
    const QString other = TestSupport::writePicture(QDir(m_picked).filePath(QStringLiteral("more/hall.png")),
                                                    QSize(64, 32), Qt::blue);
    QSignalSpy selected(m_list, &LxPanoWidget::panoSelected);
    // Two answers, used up one per import by the two menu choices below.
    m_ui->fileListAnswers << QStringList{hall} << QStringList{other};
    QVERIFY(TestSupport::chooseFromButtonMenu(button("pAddBtn"), QStringLiteral("Spherical")));
    QVERIFY(TestSupport::chooseFromButtonMenu(button("pAddBtn"), QStringLiteral("Spherical")));

    LxPanoModel *own = m_list->shownModel();
    QCOMPARE(namesOf(*own), (QStringList{"hall", "hall"}));
    QCOMPARE(own->panoAt(1)->path, other);
    QCOMPARE(selected.size(), 2);
    QCOMPARE(selected.last().first().value<LxPanoInfo *>(), own->panoAt(1));
    // The stage's document exists all the while but was never attached, so neither its folder nor
    // its model may change.
    QVERIFY(QDir(QDir(m_project).filePath(QStringLiteral("pano"))).isEmpty());
    QCOMPARE(m_stage->document->panoModel.rowCount(), 0);

    // Without a document a double-click edits nothing and removal touches
    // only the list.
    TestSupport::doubleClickRow(table(), 0);
    button("pRemoveBtn")->click();
    // Both records have the same name, so this shows that one of them went, not which.
    QCOMPARE(namesOf(*own), QStringList{"hall"});
}

void TestPanoList::clicksChooseAndEdit()
{
    LxDocument *document = m_stage->document;
    LxPanoInfo *hall = addRecord(QStringLiteral("hall"));
    LxPanoInfo *roof = addRecord(QStringLiteral("roof"));
    m_list->setDocument(document);
    // Starting from another edit state tells the two clicks apart: a single click must leave
    // GlobalSkin as it is, a double-click must change it to PanoramaItems.
    document->enterEditStatus(LxDocument::GlobalSkin);
    QCOMPARE(document->currentPano, hall);

    TestSupport::clickRow(table(), 1);
    QCOMPARE(document->currentPano, roof);
    QCOMPARE(document->editState, int(LxDocument::GlobalSkin));

    // The keyboard moves the selection, not the current panorama.
    table()->setFocus();
    QTest::keyClick(table(), Qt::Key_Up);
    QCOMPARE(table()->selectionModel()->selectedRows().first().row(), 0);
    QCOMPARE(document->currentPano, roof);

    // Row 0 is already selected by the key press, yet roof is still current; the double-click must
    // make hall current all the same.
    TestSupport::doubleClickRow(table(), 0);
    QCOMPARE(document->currentPano, hall);
    QCOMPARE(document->editState, int(LxDocument::PanoramaItems));

    // A row chosen elsewhere (the stage menu) is selected here, and only that.
    document->panoModel.notifyRowChange(1);
    QCOMPARE(table()->selectionModel()->selectedRows().first().row(), 1);
    QCOMPARE(document->currentPano, hall);
}

void TestPanoList::removal_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("selected"); // -1: none
    QTest::addColumn<QStringList>("namesAfter");
    QTest::addColumn<QString>("current");

    QTest::newRow("the only one") << 1 << 0 << QStringList() << "";
    // After a removal the first row becomes current, not the neighbour: taking p2 out of p0, p1,
    // p2 gives p0.
    QTest::newRow("the last of three") << 3 << 2 << QStringList{"p0", "p1"} << "p0";
    QTest::newRow("the first of three") << 3 << 0 << QStringList{"p1", "p2"} << "p1";
    // Nothing is removed, but the first row is still chosen and the signal is still emitted once.
    QTest::newRow("nothing selected") << 3 << -1 << QStringList{"p0", "p1", "p2"} << "p0";
}

void TestPanoList::removal()
{
    QFETCH(int, rows);
    QFETCH(int, selected);
    QFETCH(QStringList, namesAfter);
    QFETCH(QString, current);
    LxDocument *document = m_stage->document;
    for (int row = 0; row < rows; ++row)
        addRecord(QStringLiteral("p%1").arg(row));
    m_list->setDocument(document);
    if (selected >= 0) {
        TestSupport::clickRow(table(), selected);
    } else {
        // Makes p2 current without a click, so that finding p0 current afterwards can only be the
        // work of the remove button.
        document->setCurrentPano(document->panoModel.panoAt(rows - 1));
        table()->clearSelection();
    }
    // Taken before the removal and afterwards only compared by address, never dereferenced, as the
    // panorama that held it has been removed.
    QUndoStack *removedStack = selected >= 0 ? &document->panoModel.panoAt(selected)->undoStack : nullptr;
    QSignalSpy chosen(m_list, &LxPanoWidget::panoSelected);

    button("pRemoveBtn")->click();
    QCOMPARE(namesOf(document->panoModel), namesAfter);
    QCOMPARE(chosen.size(), 1);
    if (current.isEmpty()) {
        // With no panorama left, the signal is still emitted, carrying a null pointer.
        QVERIFY(!chosen.first().first().value<LxPanoInfo *>());
        QVERIFY(!document->currentPano);
    } else {
        QCOMPARE(document->currentPano->name, current);
        QCOMPARE(table()->selectionModel()->selectedRows().first().row(), 0);
    }
    if (removedStack)
        QVERIFY(!m_stage->undoGroup.stacks().contains(removedStack));
}

// Key frames of a removed panorama leave every tour, and the tour on the
// timeline is shown again.
void TestPanoList::removalShortensTours()
{
    LxDocument *document = m_stage->document;
    addRecord(QStringLiteral("hall"));
    addRecord(QStringLiteral("roof"));
    m_list->setDocument(document);
    document->addTour();
    LxTour *tour = document->currentTour;
    // The new tour has two key frames for each of the two panoramas, four in all; removing hall
    // takes its two and leaves two.
    QCOMPARE(tour->layers.first()->frames.size(), 4);
    // Created after addTour(), so only an emission caused by the removal is counted.
    QSignalSpy shown(document, &LxDocument::currentTourChanged);

    TestSupport::clickRow(table(), 0);
    // The question is asked inside click(), so its answer has to be queued beforehand.
    m_ui->messageAnswers << QMessageBox::Yes;
    button("pRemoveBtn")->click();
    QCOMPARE(m_ui->messages().size(), 1);
    QVERIFY(m_ui->messages().first().text.contains(QStringLiteral("2 key frame(s) of tours")));
    QCOMPARE(tour->layers.first()->frames.size(), 2);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().first().value<LxTour *>(), tour);
}

// A panorama that holds items or that actions name goes only once the
// author agrees, told what goes with it; the actions that switch to it go
// too, those that switch elsewhere stay.
void TestPanoList::removalAsksAndTakesActions()
{
    LxDocument *document = m_stage->document;
    LxPanoInfo *hall = addRecord(QStringLiteral("hall"));
    LxPanoInfo *roof = addRecord(QStringLiteral("roof"));
    // The item on hall and the action on roof's item that switches to hall are two separate
    // reasons to ask. The second action, which switches to roof, must survive.
    hall->items.append(new FakeWidgetItem);
    auto *door = new FakeWidgetItem;
    roof->items.append(door);
    for (const QString &target : {QStringLiteral("hall"), QStringLiteral("roof")}) {
        auto *action = new LxActSwitchToPano;
        action->sceneName = target;
        door->actionModel.addAction(action);
    }
    m_list->setDocument(document);
    TestSupport::clickRow(table(), 0);

    // With no answer queued the removal is not agreed to: the question is recorded, and both
    // panoramas and both actions stay.
    button("pRemoveBtn")->click();
    QCOMPARE(m_ui->messages().size(), 1);
    const QString question = m_ui->messages().first().text;
    for (const char *part : {"\"hall\"", "1 item(s) placed on it", "1 action(s) that switch to it",
                             "cannot be undone"})
        QVERIFY2(question.contains(QLatin1String(part)), qPrintable(question));
    QCOMPARE(namesOf(document->panoModel), (QStringList{"hall", "roof"}));
    QCOMPARE(door->actionModel.actions().size(), 2);

    m_ui->messageAnswers << QMessageBox::Yes;
    button("pRemoveBtn")->click();
    // The selection is unchanged, so the second click asks again; the count covers both questions.
    QCOMPARE(m_ui->messages().size(), 2);
    QCOMPARE(namesOf(document->panoModel), QStringList{"roof"});
    QCOMPARE(door->actionModel.actions().size(), 1);
    QCOMPARE(static_cast<LxActSwitchToPano *>(door->actionModel.actions().first())->sceneName,
             QStringLiteral("roof"));

    // Nothing to lose: no question.
    TestSupport::clickRow(table(), 0);
    // The list is emptied before the item is deleted, so roof never holds a pointer to a deleted
    // item. The action naming roof goes with the item, which leaves no reason to ask.
    roof->items.clear();
    delete door;
    button("pRemoveBtn")->click();
    QCOMPARE(m_ui->messages().size(), 2);
    QCOMPARE(document->panoModel.rowCount(), 0);
}

// Radars linked to the panorama, thumbnail strips that show it and scene
// combo boxes that name it lose their link, their picture or their entry:
// the question counts those, and no others.
void TestPanoList::removalCountsTheItemsTiedToIt()
{
    LxDocument *document = m_stage->document;
    addRecord(QStringLiteral("hall"));
    LxPanoInfo *roof = addRecord(QStringLiteral("roof"));
    auto *toHall = new RadarItem;
    // linkScene is the row of the panorama: 0 is hall and 1 is roof, so only the first radar
    // counts.
    toHall->linkScene = 0;
    auto *toRoof = new RadarItem;
    toRoof->linkScene = 1;
    auto *bothStrip = new ThumbnailItem;
    // Naming other scenes as well does not matter: this strip counts because hall is among its
    // names, the next one does not.
    bothStrip->sceneNames = QStringList{"roof", "hall"};
    auto *roofStrip = new ThumbnailItem;
    roofStrip->sceneNames = QStringList{"roof"};
    auto *sceneBox = new ComboxItem;
    sceneBox->entries = QStringList{"roof", "hall"};
    auto *roofBox = new ComboxItem;
    roofBox->entries = QStringList{"roof"};
    auto *mapBox = new ComboxItem;
    // This box has an entry "hall" too, but lists maps, not scenes; counting it would make the
    // question say 2 combo boxes instead of 1.
    mapBox->dataStyle = ComboxItem::Maps;
    mapBox->entries = QStringList{"hall"};
    roof->items << toHall << toRoof << bothStrip << roofStrip << sceneBox << roofBox << mapBox;
    m_list->setDocument(document);
    TestSupport::clickRow(table(), 0);

    button("pRemoveBtn")->click();
    QCOMPARE(m_ui->messages().size(), 1);
    const QString question = m_ui->messages().first().text;
    for (const char *part : {"\"hall\"", "the link of 1 radar(s)", "its thumbnail in 1 strip(s)",
                             "its name in 1 combo box(es)"})
        QVERIFY2(question.contains(QLatin1String(part)), qPrintable(question));
    // The items all lie on roof, so the question about hall must not claim that something is
    // placed on it.
    QVERIFY2(!question.contains(QLatin1String("placed on it")), qPrintable(question));
}

// Up needs a row above the selected one and down a row below it: with three rows, row 1 has both,
// row 0 only down and row 2 only up; a single row has neither.
void TestPanoList::moveButtons_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("upEnabled");
    QTest::addColumn<bool>("downEnabled");
    QTest::newRow("one of one") << 1 << 0 << false << false;
    QTest::newRow("first of three") << 3 << 0 << false << true;
    QTest::newRow("middle of three") << 3 << 1 << true << true;
    QTest::newRow("last of three") << 3 << 2 << true << false;
}

void TestPanoList::moveButtons()
{
    QFETCH(int, rows);
    QFETCH(int, selected);
    QFETCH(bool, upEnabled);
    QFETCH(bool, downEnabled);
    for (int row = 0; row < rows; ++row)
        addRecord(QStringLiteral("p%1").arg(row));
    m_list->setDocument(m_stage->document);
    TestSupport::clickRow(table(), selected);
    QCOMPARE(button("pMoveUpBtn")->isEnabled(), upEnabled);
    QCOMPARE(button("pMoveDownBtn")->isEnabled(), downEnabled);
}

void TestPanoList::attachAndDetach()
{
    LxDocument *document = m_stage->document;
    QSignalSpy selected(m_list, &LxPanoWidget::panoSelected);
    // An empty document offers nothing to choose, so attaching it emits nothing.
    m_list->setDocument(document);
    QVERIFY(selected.isEmpty());

    addRecord(QStringLiteral("a"));
    LxPanoInfo *b = addRecord(QStringLiteral("b"));
    addRecord(QStringLiteral("c"));
    // Attaching the same document again, now with records, chooses its first row and emits once.
    m_list->setDocument(document);
    QCOMPARE(selected.size(), 1);
    QCOMPARE(document->currentPano, document->panoModel.panoAt(0));

    // Moving the second up keeps it current and selected, at row 0.
    document->setCurrentPano(b);
    TestSupport::clickRow(table(), 1);
    button("pMoveUpBtn")->click();
    QCOMPARE(namesOf(document->panoModel), (QStringList{"b", "a", "c"}));
    QCOMPARE(table()->selectionModel()->selectedRows().first().row(), 0);
    QVERIFY(!button("pMoveUpBtn")->isEnabled());
    QCOMPARE(document->currentPano, b);
    // The first click gives a, b, c and the second a, c, b. This works only because the selection
    // follows the moved row; otherwise the second click would move another one.
    button("pMoveDownBtn")->click();
    button("pMoveDownBtn")->click();
    QCOMPARE(namesOf(document->panoModel), (QStringList{"a", "c", "b"}));

    m_list->setDocument(nullptr);
    QCOMPARE(table()->model()->rowCount(), 0);
    QVERIFY(!table()->selectionModel()->hasSelection());
    // Detached, nothing reaches the document any more.
    LxPanoInfo *current = document->currentPano;
    // While attached, this call would select row 1, as clicksChooseAndEdit() shows.
    document->panoModel.notifyRowChange(1);
    QVERIFY(!table()->selectionModel()->hasSelection());
    // Emitted by hand to probe the connection: were it still in place, the null pointer would
    // replace the document's current panorama.
    emit m_list->panoSelected(nullptr);
    QCOMPARE(document->currentPano, current);
}

void TestPanoList::documentDeletedUnderTheList()
{
    addRecord(QStringLiteral("a"));
    m_list->setDocument(m_stage->document);
    // Destroys the stage and its document while the list is still attached, without a
    // setDocument(nullptr) first.
    m_stage.reset();
    QCOMPARE(table()->model()->rowCount(), 0);
    // There is no row left to remove; the click must get by without the document.
    button("pRemoveBtn")->click();
    // The import now has to go into the list's own model, as it does for a list that was never
    // attached.
    m_ui->fileListAnswers << QStringList{picture(QStringLiteral("z.png"), Qt::red)};
    QVERIFY(TestSupport::chooseFromButtonMenu(button("pAddBtn"), QStringLiteral("Spherical")));
    // Detaching once more must not throw away what was imported since, so "z" is still listed.
    m_list->setDocument(nullptr);
    QCOMPARE(namesOf(*m_list->shownModel()), QStringList{"z"});
}

// Supplies main() with a QApplication, which the widgets and the qApp event filter need. The moc
// file is included below because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestPanoList)
#include "tst_panolist.moc"
