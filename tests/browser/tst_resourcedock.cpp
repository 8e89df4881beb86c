/*
 * Tests the resource dock on real files: the library folders it makes, the tree that lists them,
 * the preview of a clicked picture, drags out of the tree and docking back into a window. Before
 * each test the preferences are pointed at a fresh temporary directory, and docks are built only
 * after that, so their root follows from it. The tree fills in the background, so tests that need
 * its rows go through entry() or a timed retry rather than one read of the model. click() builds
 * on entry() and sends a mouse click to the tree, which updates the preview.
 */
#include "browser/docklook.h"
#include "browser/filesystemproxymodel.h"
#include "browser/imagectrl.h"
#include "browser/resourcedockwidget.h"
#include "buildpaths.h"
#include "document/userpreferences.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "workwait.h"

#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <memory>

class TestResourceDock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void firstStartMakesLibrary();
    void deletedFolderStaysDeleted();
    void libraryIsReadWhenFirstShown();
    void missingRootShowsNothing();
    void previewShowsClickedImages();
    void scaleInPercent();
    void draggedFileCarriesItsUrl();
    void projectsDoNotMoveTheRoot();
    void builtLibraryHoldsTheProgramsPictures();
    void dockedAgainKeepsAShortWindow();

private:
    // The dock's tree entry of a file or folder below the library.
    QModelIndex entry(ResourceDockWidget &dock, const QString &relative);
    // Its QVERIFY returns from the helper alone: the test is marked as failed, yet the caller runs
    // on to its next line.
    void click(ResourceDockWidget &dock, const QString &relative);
    QString library() const
    {
        // Worked out anew at each call, so it follows a test that changes Resources after init().
        return QDir(UserPreferences::instance()->Resources).filePath(QStringLiteral("res"));
    }

    // Replaced before each test; the directory and whatever a dock put in it are deleted with the
    // old object.
    std::unique_ptr<QTemporaryDir> m_resources;
};

void TestResourceDock::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestResourceDock::init()
{
    // The directory starts without a "res" folder, so the first dock of a test meets the state of
    // a first start.
    m_resources = std::make_unique<QTemporaryDir>();
    UserPreferences::instance()->Resources = m_resources->path();
}

QModelIndex TestResourceDock::entry(ResourceDockWidget &dock, const QString &relative)
{
    FileSystemProxyModel *model = dock.model();
    // Walked afresh each time: the proxy's indexes go stale as the file
    // system is read in the background.
    auto find = [&] {
        // Goes down one path part at a time. For "button/wide.png" it first looks below the root
        // for the row whose full path is library()/button, then among that row's children for
        // library()/button/wide.png.
        QModelIndex index = dock.treeView()->rootIndex();
        QString path = library();
        for (const QString &part : relative.split(QLatin1Char('/'))) {
            path = QDir(path).filePath(part);
            // Folders are read on demand. This only starts the reading, so the rows may be there
            // no sooner than a later try.
            if (model->canFetchMore(index))
                model->fetchMore(index);
            // The parent is kept apart because index is cleared to serve as the "not found yet"
            // mark of the row loop.
            const QModelIndex parent = index;
            index = QModelIndex();
            for (int row = 0; row < model->rowCount(parent) && !index.isValid(); ++row) {
                if (model->filePath(model->index(row, 0, parent)) == path)
                    index = model->index(row, 0, parent);
            }
            // Stop here: an invalid index as the next parent would mean the top level of the
            // model.
            if (!index.isValid())
                return index;
        }
        return index;
    };
    QModelIndex found;
    // On a time-out found stays invalid, which the callers check.
    (void)QTest::qWaitFor(
        [&] {
            // Events are processed between the tries, which lets the rows read in the background
            // reach the model.
            found = find();
            return found.isValid();
        },
        workWaitMs);
    return found;
}

void TestResourceDock::click(ResourceDockWidget &dock, const QString &relative)
{
    const QModelIndex index = entry(dock, relative);
    QVERIFY(index.isValid());
    QTreeView *tree = dock.treeView();
    // Besides scrolling, this opens collapsed parent folders. Without it a nested entry has an
    // empty visualRect and the click would miss it. The rectangle is in viewport coordinates, so
    // the click goes to the viewport and not to the tree itself.
    tree->scrollTo(index);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
}

void TestResourceDock::firstStartMakesLibrary()
{
    ResourceDockWidget dock;
    dock.show();
    // resourceRoot() uses the platform's separators while library() has forward slashes, hence the
    // conversion.
    QCOMPARE(dock.resourceRoot(), QDir::toNativeSeparators(library()));
    QDir root(library());
    QCOMPARE(root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{"button", "common", "flash", "hotspot", "media", "radar"}));

    // Names only: one column, no header.
    QTreeView *tree = dock.treeView();
    // The folders are on disk already, but their rows arrive later, so the count is retried until
    // it is 6.
    QTRY_COMPARE_WITH_TIMEOUT(dock.model()->rowCount(tree->rootIndex()), 6, workWaitMs);
    QCOMPARE(dock.model()->columnCount(tree->rootIndex()), 1);
    QVERIFY(tree->header()->isHidden());
    QStringList names;
    for (int row = 0; row < 6; ++row)
        names << dock.model()->index(row, 0, tree->rootIndex()).data().toString();
    // Sorted on both sides: the test fixes which names are shown, not their order in the tree.
    names.sort();
    QCOMPARE(names, root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name));
}

void TestResourceDock::deletedFolderStaysDeleted()
{
    { ResourceDockWidget first; }
    // The first dock was never shown, so its constructor alone made the folders. rmdir() takes
    // only an empty folder that exists, which makes its success a check of both.
    QVERIFY(QDir(library()).rmdir(QStringLiteral("flash")));
    // The library exists by now, so this constructor must not put the missing folder back; 5 of
    // the 6 remain.
    ResourceDockWidget second;
    QVERIFY(!QDir(library()).exists(QStringLiteral("flash")));
    second.show();
    QTRY_COMPARE_WITH_TIMEOUT(second.model()->rowCount(second.treeView()->rootIndex()), 5, workWaitMs);
}

// A hidden dock (as at the program's start) leaves the library unread until
// it shows or a project binds it.
void TestResourceDock::libraryIsReadWhenFirstShown()
{
    ResourceDockWidget hidden;
    QVERIFY(!hidden.treeView()->rootIndex().isValid());
    hidden.show();
    // Checked without waiting: the root index is set within show() itself, and only the rows below
    // it come later.
    QCOMPARE(hidden.model()->filePath(hidden.treeView()->rootIndex()), library());
    QTRY_COMPARE_WITH_TIMEOUT(hidden.model()->rowCount(hidden.treeView()->rootIndex()), 6, workWaitMs);

    // The second way to the same state: this dock is never shown, and setDocument() alone must
    // bind the tree.
    ResourceDockWidget bound;
    StageFixture project;
    bound.setDocument(project.document);
    QCOMPARE(bound.model()->filePath(bound.treeView()->rootIndex()), library());
}

void TestResourceDock::missingRootShowsNothing()
{
    // Even the parent "gone" is missing. The dock must not create the whole path, unlike the "res"
    // folder in a directory that exists.
    UserPreferences::instance()->Resources = QDir(m_resources->path()).filePath(QStringLiteral("gone/deeper"));
    ResourceDockWidget dock;
    dock.show();
    QVERIFY(!QFileInfo::exists(dock.resourceRoot()));
    QTreeView *tree = dock.treeView();
    // Not the top of the file system: nothing at all.
    QTest::qWait(50);
    // A count of 0 right after show() would prove little, as rows come late; hence the fixed wait
    // before it.
    QCOMPARE(dock.model()->rowCount(tree->rootIndex()), 0);
    // A tree whose root index is invalid shows the model's top-level rows, so these have to be
    // absent too.
    QCOMPARE(dock.model()->rowCount(), 0);
    // Setting a document, even none, is another point where the dock could bind its root, and it
    // must still find nothing to show.
    dock.setDocument(nullptr);
    QCOMPARE(dock.model()->rowCount(tree->rootIndex()), 0);
}

void TestResourceDock::previewShowsClickedImages()
{
    QVERIFY(!TestSupport::writePicture(QDir(library()).filePath("button/wide.png"), QSize(200, 100), Qt::red)
                 .isEmpty());
    QVERIFY(!TestSupport::writePicture(QDir(library()).filePath("common/big.png"), QSize(1000, 800), Qt::blue)
                 .isEmpty());
    // Leaves an empty file, a picture by its name only. open() makes no folders, so this has to
    // follow big.png, which brings "common" into being.
    QVERIFY(QFile(QDir(library()).filePath("common/notes.png")).open(QIODevice::WriteOnly));
    ResourceDockWidget dock;
    dock.resize(280, 470);
    dock.show();
    // The clicks below aim at laid-out rows, so the window must be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&dock, workWaitMs));
    ImageCtrl *preview = dock.imageCtrl();
    QVERIFY(preview->maximumWidth() <= 350 && preview->maximumHeight() <= 150);

    click(dock, QStringLiteral("button/wide.png"));
    // A newly clicked picture is shown at its own size, one label pixel to each image pixel.
    QCOMPARE(preview->imageLabel()->size(), QSize(200, 100));
    QCOMPARE(preview->scaleFactor(), 1.0);

    // A folder or a broken picture leaves the preview as it is.
    click(dock, QStringLiteral("common"));
    click(dock, QStringLiteral("common/notes.png"));
    QCOMPARE(preview->imageLabel()->size(), QSize(200, 100));

    click(dock, QStringLiteral("common/big.png"));
    QCOMPARE(preview->imageLabel()->size(), QSize(1000, 800));
    // The 1000 x 800 label is larger than the preview's limit of 350 x 150 in both directions, so
    // both bars need a range.
    QVERIFY(preview->horizontalScrollBar()->maximum() > 0);
    QVERIFY(preview->verticalScrollBar()->maximum() > 0);
}

void TestResourceDock::scaleInPercent()
{
    const QString picture = TestSupport::writePicture(QDir(m_resources->path()).filePath("p.png"),
                                                      QSize(200, 101), Qt::green);
    ImageCtrl preview;
    // The argument is a percentage, the stored factor a fraction: 150 becomes 1.5.
    preview.ImageScaleChanged(150);
    QCOMPARE(preview.scaleFactor(), 1.5); // stored even with no picture
    preview.setImage(picture);
    // A new picture starts at its own size again, dropping the 1.5 stored before.
    QCOMPARE(preview.scaleFactor(), 1.0);
    preview.ImageScaleChanged(150);
    // 151.5 rounds up.
    QCOMPARE(preview.imageLabel()->size(), QSize(300, 152));
    // A marker size: had the label been worked out again, it would be back at 300 x 152. Giving
    // the scale already in force must leave it alone.
    preview.imageLabel()->resize(10, 10);
    preview.ImageScaleChanged(150);
    QCOMPARE(preview.imageLabel()->size(), QSize(10, 10));
}

void TestResourceDock::draggedFileCarriesItsUrl()
{
    ResourceDockWidget dock;
    dock.show();
    const QString file = QDir(library()).filePath(QStringLiteral("media/intro.mp3"));
    // The dock's constructor has made "media", so the file can be created there. It appears after
    // the dock is shown, and entry() waits until the tree has it.
    QVERIFY(QFile(file).open(QIODevice::WriteOnly));
    const QModelIndex index = entry(dock, QStringLiteral("media/intro.mp3"));
    QVERIFY(dock.model()->flags(index).testFlag(Qt::ItemIsDragEnabled));
    QCOMPARE(dock.treeView()->dragDropMode(), QAbstractItemView::DragOnly);
    // mimeData() hands the object over to the caller, so it is owned here.
    std::unique_ptr<QMimeData> dragged(dock.model()->mimeData({index}));
    QVERIFY(dragged);
    QCOMPARE(dragged->urls(), QList<QUrl>{QUrl::fromLocalFile(file)});
}

void TestResourceDock::projectsDoNotMoveTheRoot()
{
    ResourceDockWidget dock;
    dock.show();
    StageFixture one;
    StageFixture two;
    const QString root = dock.model()->filePath(dock.treeView()->rootIndex());
    QCOMPARE(root, library());
    // The cast gives all three list elements one type; a bare nullptr would keep the list's type
    // from being deduced. The last round takes the document away again.
    for (LxDocument *document : {one.document, two.document, static_cast<LxDocument *>(nullptr)}) {
        dock.setDocument(document);
        QCOMPARE(dock.model()->filePath(dock.treeView()->rootIndex()), root);
    }
}

// The library beside the program comes filled with the program's own
// pictures, each in the folder of its kind.
void TestResourceDock::builtLibraryHoldsTheProgramsPictures()
{
    // Overrides the temporary directory from init(), so this test reads the library made by the
    // build.
    UserPreferences::instance()->Resources = QStringLiteral(SKYLOOM_BUILT_RESOURCES_DIR);
    const QDir root(library());
    QCOMPARE(root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{"button", "common", "flash", "hotspot", "media", "radar"}));
    // Every default picture of the items, as drawn for the program.
    const QDir drawn(QStringLiteral(SKYLOOM_RESOURCES_SOURCE_DIR));
    // "flash" and "media" are left out of the full comparison; for "media" single files are looked
    // up below.
    for (const char *kind : {"button", "hotspot", "radar", "common"}) {
        const QStringList expected
            = QDir(drawn.filePath(QLatin1String(kind))).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
        // Guards the comparison: with a wrong source path both lists could be empty and match.
        QVERIFY2(!expected.isEmpty(), kind);
        // Whole sorted lists are compared, so an extra picture fails as well as a missing one.
        QCOMPARE(QDir(root.filePath(QLatin1String(kind))).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name),
                 expected);
    }
    QVERIFY(QDir(root.filePath(QStringLiteral("media"))).entryList(QDir::Files).contains(QStringLiteral("left.png")));

    ResourceDockWidget dock;
    dock.resize(280, 470);
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock, workWaitMs));
    for (const QString &picture : {QStringLiteral("button/button_normal.png"), QStringLiteral("button/zoomin3.png"),
                                   QStringLiteral("hotspot/hotspot_over.png"), QStringLiteral("radar/radar_normal.png"),
                                   QStringLiteral("common/close_press_0.png"), QStringLiteral("media/right.png")}) {
        // Two separate checks: the file decodes as an image, and the tree offers it.
        QVERIFY2(!QImage(root.filePath(picture)).isNull(), qPrintable(picture));
        QVERIFY2(entry(dock, picture).isValid(), qPrintable(picture));
    }
    click(dock, QStringLiteral("button/button_normal.png"));
    QCOMPARE(dock.imageCtrl()->imageLabel()->size(), QImage(root.filePath(QStringLiteral("button/button_normal.png"))).size());
}

// A dock kept tall while it floats, docked again, leaves a short window as
// it was: its floating least height goes before it is back in the window.
void TestResourceDock::dockedAgainKeepsAShortWindow()
{
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    // Declared after the window, so it is destroyed first and has left its parent before the
    // window deletes its children.
    ResourceDockWidget dock(&window);
    // Higher than the 300 pixels of the window below. Kept while docked, this minimum would force
    // the window to grow to at least 384.
    dock.setMinimumSize(220, 384);
    window.addDockWidget(Qt::LeftDockWidgetArea, &dock);
    DockLook::limitHeightWhenFloating(&dock);
    window.resize(700, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, workWaitMs));
    QCOMPARE(window.height(), 300);
    dock.setFloating(true);
    QVERIFY(QTest::qWaitForWindowExposed(&dock, workWaitMs));
    QCOMPARE(dock.minimumHeight(), 384);
    dock.setFloating(false);
    // Lets the layout work queued by docking run, so a window that grows late is caught too.
    QCoreApplication::processEvents();
    QCOMPARE(window.height(), 300);
    // The 384 belongs to the floating state only; docked, the dock has no least height.
    QCOMPARE(dock.minimumHeight(), 0);
}

QTEST_MAIN(TestResourceDock)
#include "tst_resourcedock.moc"
