/*
 * Exercises a start page dialog that stands above the main window and opens projects in it: recent
 * files, shipped samples, a file picked in a dialog or a new project. A test fills the window's
 * recent files, builds the page with openPage(), clicks buttons by object name, and then reads the
 * outcome from the window's projects, the recent list, the dialog's result and the messages caught
 * by the fake UI. Recent files, fonts and the work space are set up before the page is built. The
 * work folder, the fake UI and the window belong to a fixture made anew for each test row.
 */
#include "app/mainwindow.h"
#include "app/mdichild.h"
#include "app/recentfilesmenu.h"
#include "app/sampleprojects.h"
#include "app/startpagedlg.h"
#include "desktopfont.h"
#include "document/appsettings.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/lxtour.h"
#include "document/projectfolder.h"
#include "document/userpreferences.h"
#include "fakeuiservices.h"
#include "items/widgetitem.h"
#include "mainwindowfixture.h"
#include "projectfile/projectserializer.h"
#include "stage/lxscene.h"
#include "stage/scenevieweritem.h"
#include "testsupport.h"
#include "workwait.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsProxyWidget>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QWizard>
#include <QtTest>

#include <memory>

namespace {

QByteArray serialized(LxDocument *document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ProjectSerializer(document).write(&buffer);
    return buffer.data();
}

// A file that can't be opened gives an empty array, just like an empty file. Two missing files
// would therefore compare equal, so sampleOpensAsACopyInTheWorkSpace() checks that the shipped
// bytes aren't empty before it compares anything with them.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether the button shows its whole text, as it draws it.
bool showsItsWholeText(const QPushButton *button)
{
    // The style is asked for the area inside the button's borders at its present size. The text is
    // measured with Qt::TextShowMnemonic because the & of a shortcut isn't drawn; counting it
    // would make "&Open" seem wider than it is. Width alone is compared, and the button must be
    // laid out already, so this is for use after openPage().
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    return button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width() <= contents.width();
}

} // namespace

// initTestCase() runs once, while init() and cleanup() run around each test function and each row
// of its data, so a test starts without the window, page or work folder of the one before.
class TestStartPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void recentButtonsShowTheOldestFirst_data();
    void recentButtonsShowTheOldestFirst();
    void samplesAreTheShippedTwo();
    void namesSetOnOpeningShowWhole();
    void namesakesShowTheirFoldersAndTheGoneOne_data();
    void namesakesShowTheirFoldersAndTheGoneOne();
    void recentEntryOpensWithoutReordering();
    void openedProjectGoesToTheFront_data();
    void openedProjectGoesToTheFront();
    void failureLeavesThePage_data();
    void failureLeavesThePage();
    void skipClosesThePage();
    void sampleOpensAsACopyInTheWorkSpace();
    void samplesOpenUnderTheirOwnNames();
    void sampleThatCannotBeCopiedLeavesThePage();
    void sampleOpensWholeAndSavesEqual_data();
    void sampleOpensWholeAndSavesEqual();
    void sampleStandsInsideItsStage_data();
    void sampleStandsInsideItsStage();
    void fitsTheScreenAtLargerFonts_data();
    void fitsTheScreenAtLargerFonts();

private:
    // A saved empty project in the work folder.
    QString makeProject(const QString &name);
    QPushButton *button(const char *name) const;
    void openPage();

    // Owns the work folder, the fake UI and the window that the raw pointers below refer to; they
    // dangle once it is reset. It is declared before m_page, so the page is destroyed first even
    // without cleanup().
    std::unique_ptr<MainWindowFixture> m_app;
    // The fixture's, for short.
    QTemporaryDir *m_work = nullptr;
    FakeUiServices *m_ui = nullptr;
    MainWindow *m_window = nullptr;
    std::unique_ptr<StartPageDlg> m_page;
};

void TestStartPage::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestStartPage::init()
{
    m_app = std::make_unique<MainWindowFixture>();
    // If this check fails, Qt Test doesn't run the test function, so the pointers set below are
    // not used while still unset.
    QVERIFY(m_app->isExposed());
    m_work = &m_app->work;
    m_ui = &m_app->ui;
    m_window = m_app->window.get();
    // UserPreferences is a shared object that outlives the fixture, so the work space is set anew
    // for each row; sampleThatCannotBeCopiedLeavesThePage() leaves it pointing at a plain file.
    // The folder is not created here.
    UserPreferences::instance()->WorkSpace = m_work->filePath(QStringLiteral("Workspace"));
}

void TestStartPage::cleanup()
{
    // The page is built on the window inside the fixture, so it has to go before the fixture does.
    m_page.reset();
    m_app.reset();
}

// For "Tour1" the path is Tour1/Tour1.lx under the work folder. The folder is made first because
// the file is saved into it. A failed save gives an empty path.
QString TestStartPage::makeProject(const QString &name)
{
    const QString path = m_work->filePath(name + QStringLiteral("/") + name + QStringLiteral(".lx"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    LxDocument document(path);
    if (!ProjectSerializer(&document).save(path))
        return QString();
    return path;
}

QPushButton *TestStartPage::button(const char *name) const
{
    return m_page->findChild<QPushButton *>(QString::fromLatin1(name));
}

// Built, like start-up does, once the window and its recent files stand.
void TestStartPage::openPage()
{
    // A test may call this more than once: the new page is built before the one it replaces is
    // destroyed.
    m_page = std::make_unique<StartPageDlg>(m_window);
    m_page->show();
    // A QVERIFY that fails here records the failure but returns from this helper alone; the
    // calling test goes on.
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get(), workWaitMs));
}

void TestStartPage::recentButtonsShowTheOldestFirst_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("none") << 0;
    QTest::newRow("two") << 2;
    QTest::newRow("five") << 5;
}

void TestStartPage::recentButtonsShowTheOldestFirst()
{
    QFETCH(int, count);
    QStringList added; // oldest first
    for (int i = 1; i <= count; ++i) {
        // A new path goes to the front of the recent list, so that list runs opposite to added,
        // and the page turns it round again. With two projects, recentfile1 is Tour1 and
        // recentfile2 is Tour2, while recentfile3 to recentfile5 are blank and disabled.
        added << makeProject(QStringLiteral("Tour%1").arg(i));
        m_window->recentFilesMenu()->addRecentFile(added.last());
    }
    // At the font the page was laid out for, it keeps its size.
    const DesktopFont desktop(QStringLiteral("DejaVu Sans"), 9);
    QVERIFY(desktop.isInstalled());
    openPage();
    QVERIFY(m_page->windowFlags().testFlag(Qt::SplashScreen));
    QCOMPARE(m_page->size(), QSize(476, 497));
    for (int k = 1; k <= 5; ++k) {
        QPushButton *recent = button(qPrintable(QStringLiteral("recentfile%1").arg(k)));
        QVERIFY(recent);
        if (k > count) {
            QVERIFY(!recent->isEnabled());
            QVERIFY(recent->text().isEmpty());
            continue;
        }
        QVERIFY(recent->isEnabled());
        QCOMPARE(recent->toolTip(), added.at(k - 1));
        QCOMPARE(recent->text(), QStringLiteral("Tour%1.lx").arg(k));
        QCOMPARE(recent->cursor().shape(), Qt::PointingHandCursor);
    }
}

void TestStartPage::samplesAreTheShippedTwo()
{
    openPage();
    // The samples are looked for in a folder beside the test executable, so they have to be in
    // place there before the test runs.
    const QString samples = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("sample"));
    QCOMPARE(button("sample1")->toolTip(), samples + QStringLiteral("/Shop/Shop.lx"));
    QCOMPARE(button("sample2")->toolTip(), samples + QStringLiteral("/ShopMobile/ShopMobile.lx"));
    QVERIFY(QFileInfo::exists(button("sample1")->toolTip()));
    QVERIFY(QFileInfo::exists(button("sample2")->toolTip()));
    QVERIFY(button("sample1")->isVisible());
    QVERIFY(button("sample2")->isVisible());
    // The page has a third sample button whose file isn't there; it must be hidden instead of
    // offering a project that can't be opened.
    QVERIFY(!button("sample3")->isVisible());
    QVERIFY(!QFileInfo::exists(button("sample3")->toolTip()));
}

// The names the page is given as it opens, a recent project's and the
// samples', get the room their text needs like the captions of its form.
void TestStartPage::namesSetOnOpeningShowWhole()
{
    m_window->recentFilesMenu()->addRecentFile(QStringLiteral("/tours/Museum/Museum of Modern Panoramas.lx"));
    openPage();
    for (const char *name : {"recentfile1", "sample1", "sample2"}) {
        QPushButton *shown = button(name);
        QVERIFY(shown);
        QVERIFY2(showsItsWholeText(shown), qPrintable(shown->text()));
    }
}

void TestStartPage::namesakesShowTheirFoldersAndTheGoneOne_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("copy");
    QTest::addColumn<int>("points");
    const QString original = QStringLiteral("Tours/Shop/Shop.lx");
    const QString copy = QStringLiteral("stick/Shop/Shop.lx");
    const QString longOriginal = QStringLiteral("Tours of the shop in the old town, summer/Shop/Shop.lx");
    const QString longCopy = QStringLiteral("stick that the author carries to the shop, backup/Shop/Shop.lx");
    // Five rows for each family: short and long folders at 9 and 16 points, and long file names at
    // 12. The paths are relative to the work folder, and the two of a pair end alike, as in
    // Shop/Shop.lx, so the folder further up is what tells them apart.
    for (const QString &family : DesktopFont::families()) {
        const QByteArray name = family.toUtf8();
        QTest::addRow("%s, short folders, 9 points", name.constData()) << family << original << copy << 9;
        QTest::addRow("%s, short folders, 16 points", name.constData()) << family << original << copy << 16;
        QTest::addRow("%s, long folders, 9 points", name.constData()) << family << longOriginal << longCopy << 9;
        QTest::addRow("%s, long folders, 16 points", name.constData()) << family << longOriginal << longCopy << 16;
        QTest::addRow("%s, long names", name.constData())
            << family << QStringLiteral("Tours/Museum/The Museum of Modern Panoramas and Its Garden.lx")
            << QStringLiteral("stick/Museum/The Museum of Modern Panoramas and Its Garden.lx") << 12;
    }
}

// A project saved elsewhere under its own name, its original gone since:
// the two lines say which folder each lies in, the gone one says so, and
// each keeps to the page's left column at any size of text.
void TestStartPage::namesakesShowTheirFoldersAndTheGoneOne()
{
    QFETCH(QString, family);
    QFETCH(QString, original);
    QFETCH(QString, copy);
    QFETCH(int, points);
    const DesktopFont desktop(family, points);
    QVERIFY(desktop.isInstalled());
    const QString gone = m_work->filePath(original);
    const QString kept = m_work->filePath(copy);
    for (const QString &path : {gone, kept}) {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        LxDocument document(path);
        QVERIFY(ProjectSerializer(&document).save(path));
    }
    // Both projects are saved and one is deleted again. Being added to the recent files first, it
    // is the older one and gets recentfile1.
    QVERIFY(QFile::remove(gone));
    m_window->recentFilesMenu()->addRecentFile(gone);
    m_window->recentFilesMenu()->addRecentFile(kept);
    openPage();

    QPushButton *goneLine = button("recentfile1");
    QPushButton *keptLine = button("recentfile2");
    // The gone project's tool tip may say more after the path, so just its start is compared; the
    // other's has to be the path alone.
    QVERIFY(goneLine->toolTip().startsWith(gone));
    QCOMPARE(keptLine->toolTip(), kept);
    QVERIFY2(goneLine->text() != keptLine->text(), qPrintable(goneLine->text()));
    QVERIFY2(goneLine->text().contains(QStringLiteral("not found")), qPrintable(goneLine->text()));
    QVERIFY2(!keptLine->text().contains(QStringLiteral("not found")), qPrintable(keptLine->text()));
    // The left edge of line_2 bounds the left column. geometry() and x() are relative to the
    // parent, so the comparison holds while the buttons and the line share one. QRect::right() is
    // left + width - 1: a button at 10 that is 200 wide ends at 209 and passes with the line at
    // 210.
    const auto *columns = m_page->findChild<QWidget *>(QStringLiteral("line_2"));
    QVERIFY(columns);
    for (QPushButton *line : {goneLine, keptLine}) {
        QVERIFY(line->isEnabled());
        QVERIFY2(line->geometry().right() < columns->x(),
                 qPrintable(QStringLiteral("%1 ends at %2, the column at %3")
                                .arg(line->text()).arg(line->geometry().right()).arg(columns->x())));
        QVERIFY2(showsItsWholeText(line), qPrintable(line->text()));
    }
    // The gone one tells what is missing when it is chosen.
    QTest::mouseClick(goneLine, Qt::LeftButton);
    QVERIFY(m_window->projectWindows().isEmpty());
    QCOMPARE(m_ui->messages().size(), 1);
    QTest::mouseClick(keptLine, Qt::LeftButton);
    QCOMPARE(m_window->currentMdiChild()->document()->filePath, kept);
}

void TestStartPage::recentEntryOpensWithoutReordering()
{
    const QString older = makeProject(QStringLiteral("Older"));
    const QString newer = makeProject(QStringLiteral("Newer"));
    m_window->recentFilesMenu()->addRecentFile(older);
    m_window->recentFilesMenu()->addRecentFile(newer);
    openPage();
    QCOMPARE(button("recentfile1")->toolTip(), older);

    // Choosing a recent entry opens it but leaves the list as it was, newer before older. Open
    // Project and the samples do move their project to the front, see
    // openedProjectGoesToTheFront().
    QTest::mouseClick(button("recentfile1"), Qt::LeftButton);
    QCOMPARE(m_window->projectWindows().size(), 1);
    QCOMPARE(m_window->currentMdiChild()->document()->filePath, older);
    QCOMPARE(m_window->recentFilesMenu()->files(), (QStringList{newer, older}));
    QCOMPARE(m_page->result(), int(QDialog::Accepted));
    QVERIFY(!m_page->isVisible());
    QVERIFY(m_ui->messages().isEmpty());
}

void TestStartPage::openedProjectGoesToTheFront_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<int>("sample"); // -1: the file the dialog answers
    QTest::newRow("Open Project") << "openProject" << -1;
    QTest::newRow("first sample") << "sample1" << 0;
    QTest::newRow("second sample") << "sample2" << 1;
}

void TestStartPage::openedProjectGoesToTheFront()
{
    QFETCH(QString, buttonName);
    QFETCH(int, sample);
    const QString other = makeProject(QStringLiteral("Other"));
    m_window->recentFilesMenu()->addRecentFile(other);
    // A sample opens as a copy in the work space.
    const QString expected = sample < 0
                                 ? makeProject(QStringLiteral("Chosen"))
                                 : QDir(UserPreferences::instance()->WorkSpace)
                                       .filePath(QLatin1String(sampleProjects[sample].folder) + QLatin1Char('/')
                                                 + QLatin1String(sampleProjects[sample].fileName));
    // The fake dialog takes its answer from this queue, so it is filled before the click. For a
    // sample no file dialog is involved, and the expected path is put together from the
    // sampleProjects table.
    if (sample < 0)
        m_ui->fileAnswers << expected;
    openPage();

    QTest::mouseClick(button(qPrintable(buttonName)), Qt::LeftButton);
    QCOMPARE(m_window->projectWindows().size(), 1);
    QCOMPARE(m_window->currentMdiChild()->document()->filePath, expected);
    QCOMPARE(m_window->recentFilesMenu()->files(), (QStringList{expected, other}));
    QCOMPARE(m_page->result(), int(QDialog::Accepted));
    QVERIFY(!m_page->isVisible());
    QVERIFY(m_ui->messages().isEmpty());
    // The samples need no file dialog, so its arguments are checked for Open Project alone. It has
    // to start in the work space and have the page as its parent, not the window behind it.
    if (sample < 0) {
        const FakeUiServices::Call &call = m_ui->calls.first();
        QCOMPARE(call.caption, QStringLiteral("Select a Project file to open"));
        QCOMPARE(call.dir, UserPreferences::instance()->WorkSpace);
        QCOMPARE(call.filter, QStringLiteral("Lx File (*.lx)"));
        QCOMPARE(call.parent, m_page.get());
    }
}

void TestStartPage::failureLeavesThePage_data()
{
    QTest::addColumn<QString>("failure");
    // Whether the user is told: cancelling a dialog is a choice and stays silent, while a file
    // that can't be opened gives one message.
    QTest::addColumn<bool>("reported");
    QTest::newRow("file dialog cancelled") << "cancel" << false;
    QTest::newRow("wizard cancelled") << "wizard" << false;
    QTest::newRow("unreadable file") << "unreadable" << true;
    QTest::newRow("recent file gone") << "gone" << true;
}

void TestStartPage::failureLeavesThePage()
{
    QFETCH(QString, failure);
    QFETCH(bool, reported);
    const QString gone = m_work->filePath(QStringLiteral("Gone/Gone.lx"));
    // The missing project is listed in each of the rows, so the comparison at the end shows that a
    // failure neither removes an entry nor adds one.
    m_window->recentFilesMenu()->addRecentFile(gone);
    // This file exists and can be read, but its text is no project, so it is the opening as a
    // project that fails. The block below closes it, which puts the text on disk before the page
    // gets to it.
    const QString unreadable = m_work->filePath(QStringLiteral("notes.lx"));
    {
        QFile file(unreadable);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("shopping list");
    }
    openPage();

    int dialogs = 0;
    if (failure == QLatin1String("unreadable")) {
        m_ui->fileAnswers << unreadable;
        QTest::mouseClick(button("openProject"), Qt::LeftButton);
    } else if (failure == QLatin1String("cancel")) {
        QTest::mouseClick(button("openProject"), Qt::LeftButton);
    } else if (failure == QLatin1String("gone")) {
        QTest::mouseClick(button("recentfile1"), Qt::LeftButton);
    } else {
        // The wizard is modal, so the click doesn't return until it closes. The step that cancels
        // it is therefore handed over beforehand, and the count of 1 proves that the wizard did
        // appear. The cast relies on that modal window being a QWizard.
        dialogs = TestSupport::handleModals(
            {[](QWidget *wizard) { static_cast<QWizard *>(wizard)->button(QWizard::CancelButton)->click(); }},
            [&] { QTest::mouseClick(button("NewProject"), Qt::LeftButton); });
        QCOMPARE(dialogs, 1);
    }

    QVERIFY(m_window->projectWindows().isEmpty());
    QCOMPARE(m_window->recentFilesMenu()->files(), QStringList{gone});
    // QDialog::Rejected is 0, the same as the result of a dialog that hasn't finished, so it is
    // the visible page that proves it is still open.
    QVERIFY(m_page->isVisible());
    QCOMPARE(m_page->result(), 0);
    QCOMPARE(m_ui->messages().size(), reported ? 1 : 0);
    if (reported) {
        const QString path = failure == QLatin1String("gone") ? gone : unreadable;
        QVERIFY2(m_ui->messages().first().text.contains(path), qPrintable(m_ui->messages().first().text));
        // Over the page, which stands above the main window.
        QCOMPARE(m_ui->calls.last().parent, m_page.get());
    }
}

void TestStartPage::skipClosesThePage()
{
    openPage();
    QCOMPARE(button("nextButton")->toolTip(), QStringLiteral("skip"));
    QTest::mouseClick(button("nextButton"), Qt::LeftButton);
    QVERIFY(!m_page->isVisible());
    QCOMPARE(m_page->result(), int(QDialog::Rejected));
    QVERIFY(m_window->isVisible());
    QVERIFY(m_window->projectWindows().isEmpty());
}

void TestStartPage::sampleOpensAsACopyInTheWorkSpace()
{
    const QString shipped = sampleProjectPath(0, QCoreApplication::applicationDirPath());
    const QByteArray shippedBytes = fileBytes(shipped);
    QVERIFY(!shippedBytes.isEmpty());
    const QDir workSpace(UserPreferences::instance()->WorkSpace);

    openPage();
    QTest::mouseClick(button("sample1"), Qt::LeftButton);
    QCOMPARE(m_window->projectWindows().size(), 1);
    LxDocument *document = m_window->currentMdiChild()->document();
    const QString copy = workSpace.filePath(QStringLiteral("Shop/Shop.lx"));
    QCOMPARE(document->filePath, copy);
    QCOMPARE(document->panoModel.rowCount(), 3);
    // The slash at the end of "Shop/" matters: without it a file in Shop2/ would pass too.
    for (LxPanoInfo *record : document->panoModel.records)
        QVERIFY2(QFileInfo(record->path).absoluteFilePath().startsWith(workSpace.filePath("Shop/")),
                 qPrintable(record->path));

    // Saving the edited copy leaves the shipped sample as it was.
    document->stageWidth = 640;
    QVERIFY(ProjectSerializer(document).save(document->filePath));
    QCOMPARE(fileBytes(shipped), shippedBytes);
    QVERIFY(fileBytes(copy) != shippedBytes);

    // Opened again, the sample is a fresh copy beside the first.
    openPage();
    QTest::mouseClick(button("sample1"), Qt::LeftButton);
    // The folder Shop is taken, so the new one gets a number while the file keeps its name:
    // Shop2/Shop.lx. Its bytes match the shipped file and not the edited first copy, which shows
    // where the copy is made from.
    QCOMPARE(m_window->projectWindows().size(), 2);
    QCOMPARE(m_window->currentMdiChild()->document()->filePath, workSpace.filePath(QStringLiteral("Shop2/Shop.lx")));
    QCOMPARE(fileBytes(workSpace.filePath(QStringLiteral("Shop2/Shop.lx"))), shippedBytes);
    QVERIFY(m_ui->messages().isEmpty());
}

// Neither the window titles nor the tours published with the defaults of
// the two samples are taken for each other's.
void TestStartPage::samplesOpenUnderTheirOwnNames()
{
    QStringList titles;
    QStringList projectNames;
    QStringList outputs;
    // Each round builds a new page, since choosing a sample closes the one before. The project
    // windows stay open, so there are two at the end.
    for (const char *sample : {"sample1", "sample2"}) {
        openPage();
        QTest::mouseClick(button(sample), Qt::LeftButton);
        MdiChild *window = m_window->currentMdiChild();
        QVERIFY(window);
        titles << QFileInfo(window->windowFilePath()).fileName();
        projectNames << window->document()->publishSettings.ProjectName;
        // cleanPath() evens out spellings such as a/../b and b, so that two ways of writing one
        // folder can't pass as different outputs.
        outputs << QDir::cleanPath(window->document()->publishSettings.outputPath);
    }
    QCOMPARE(m_window->projectWindows().size(), 2);
    QVERIFY2(titles.first() != titles.last(), qPrintable(titles.join(' ')));
    QVERIFY2(projectNames.first() != projectNames.last(), qPrintable(projectNames.join(' ')));
    QVERIFY2(outputs.first() != outputs.last(), qPrintable(outputs.join(' ')));
    QVERIFY(m_ui->messages().isEmpty());
}

void TestStartPage::sampleThatCannotBeCopiedLeavesThePage()
{
    // A file stands where the work space should be.
    const QString blocked = m_work->filePath(QStringLiteral("blocked"));
    QVERIFY(TestSupport::writeFile(blocked, "not a folder"));
    // No folder can be made below a plain file, so copying the sample has to fail. init() sets a
    // usable path again for the next test.
    UserPreferences::instance()->WorkSpace = blocked;
    openPage();
    QTest::mouseClick(button("sample2"), Qt::LeftButton);
    QVERIFY(m_window->projectWindows().isEmpty());
    QVERIFY(m_page->isVisible());
    QCOMPARE(m_ui->messages().size(), 1);
    QVERIFY(m_ui->messages().first().text.contains(blocked));
    QVERIFY(m_window->recentFilesMenu()->files().isEmpty());
}

void TestStartPage::sampleOpensWholeAndSavesEqual_data()
{
    QTest::addColumn<int>("sample");
    QTest::addColumn<QSize>("stage");
    QTest::newRow("shop") << 0 << QSize(900, 600);
    QTest::newRow("shop for mobile") << 1 << QSize(1024, 768);
}

void TestStartPage::sampleOpensWholeAndSavesEqual()
{
    QFETCH(int, sample);
    QFETCH(QSize, stage);
    openPage();
    QTest::mouseClick(button(sample == 0 ? "sample1" : "sample2"), Qt::LeftButton);
    QCOMPARE(m_window->projectWindows().size(), 1);
    LxDocument *document = m_window->currentMdiChild()->document();
    QVERIFY2(document->unreadItemKinds.isEmpty(), qPrintable(document->unreadItemKinds.join(' ')));
    QCOMPARE(QSize(document->stageWidth, document->stageHeight), stage);
    QCOMPARE(document->panoModel.rowCount(), 3);
    QCOMPARE(document->mapModel.rowCount(), 1);
    QCOMPARE(document->tourModel.rowCount(), 1);
    QCOMPARE(document->tourModel.records.first()->panoramas().size(), 3);
    const QString folder = QFileInfo(document->filePath).absolutePath();
    for (LxPanoInfo *record : document->panoModel.records + document->mapModel.records) {
        QVERIFY2(QFileInfo(record->path).absoluteFilePath().startsWith(folder + '/'), qPrintable(record->path));
        // The checksum kept in the project is compared with one computed from the file, so an
        // image replaced without updating its project fails here.
        QCOMPARE(fileMd5(record->path), record->md5);
        // The image is loaded into a copy, which leaves the record in the open document as it is.
        // Records of type 0 have to be twice as wide as high, for example 2000 by 1000.
        LxPanoInfo copy(*record);
        QVERIFY2(copy.loadImage(), qPrintable(record->path));
        if (record->type == 0)
            QCOMPARE(copy.width, 2 * copy.height);
    }

    // Saved and opened again, a copy of the sample is the same project,
    // byte for byte.
    const QString copyFolder = m_work->filePath(QStringLiteral("copy"));
    // The whole folder is copied because the project refers to files beside it, and so the round
    // trip stays away from the project open in the window. The expected bytes are read before the
    // save overwrites them.
    QVERIFY(TestSupport::copyFolder(folder, copyFolder));
    const QString copyPath = QDir(copyFolder).filePath(QFileInfo(document->filePath).fileName());
    const QByteArray shipped = fileBytes(copyPath);
    LxDocument opened(copyPath);
    QVERIFY(opened.open());
    QVERIFY(ProjectSerializer(&opened).save(copyPath));
    QCOMPARE(fileBytes(copyPath), shipped);
    LxDocument reopened(copyPath);
    QVERIFY(reopened.open());
    // Compares the document read from the saved file with the one that wrote it, so a value lost
    // while reading shows up as well.
    QCOMPARE(serialized(&reopened), serialized(&opened));
}

void TestStartPage::sampleStandsInsideItsStage_data()
{
    QTest::addColumn<int>("sample");
    QTest::newRow("shop") << 0;
    QTest::newRow("shop for mobile") << 1;
}

// Opened on a first start, a sample's skin stands clear of the stage's lock
// button and the loading bar inside the stage.
void TestStartPage::sampleStandsInsideItsStage()
{
    QFETCH(int, sample);
    openPage();
    QTest::mouseClick(button(sample == 0 ? "sample1" : "sample2"), Qt::LeftButton);
    QCOMPARE(m_window->projectWindows().size(), 1);
    LxDocument *document = m_window->currentMdiChild()->document();
    LxScene *stage = m_window->currentMdiChild()->scene();
    QVERIFY(!document->stageItems.isEmpty());
    // The rectangles are compared in scene coordinates, since an item's own rect() is in its local
    // ones. For the skin items it is rect() that is mapped, so whatever an item might draw outside
    // it doesn't count.
    const QRectF lock = stage->lockProxy->sceneBoundingRect();
    for (const WidgetItem *item : std::as_const(document->stageItems))
        QVERIFY2(!item->mapRectToScene(item->rect()).intersects(lock), qPrintable(item->name));
    const QRectF frame = stage->stageFrame->mapRectToScene(stage->stageFrame->rect());
    QVERIFY2(frame.contains(stage->progressItem->mapRectToScene(stage->progressItem->rect())),
             qPrintable(QStringLiteral("loading bar at %1,%2 %3 x %4 on a stage of %5 x %6")
                            .arg(stage->progressItem->pos().x())
                            .arg(stage->progressItem->pos().y())
                            .arg(stage->progressItem->rect().width())
                            .arg(stage->progressItem->rect().height())
                            .arg(document->stageWidth)
                            .arg(document->stageHeight)));
}

void TestStartPage::fitsTheScreenAtLargerFonts_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    for (const QString &family : DesktopFont::families()) {
        for (const int points : {9, 12, 14, 18})
            QTest::addRow("%s, %d points", qPrintable(family), points) << family << points;
    }
}

// At a desktop's larger text, in any family, the page grows, only as far as
// the screen shows it whole, and every button and caption still shows its
// whole text, as wide and as tall as it is.
void TestStartPage::fitsTheScreenAtLargerFonts()
{
    QFETCH(QString, family);
    QFETCH(int, points);
    const DesktopFont desktop(family, points);
    QVERIFY(desktop.isInstalled());
    openPage();
    // availableGeometry() leaves out panels and task bars, and 40 pixels of its height have to
    // stay free: with 1024 x 768 available, the page may be up to 728 high.
    const QRect room = m_page->screen()->availableGeometry();
    QVERIFY2(m_page->width() <= room.width() && m_page->height() <= room.height() - 40,
             qPrintable(QStringLiteral("%1 x %2 on %3 x %4").arg(m_page->width()).arg(m_page->height())
                            .arg(room.width()).arg(room.height())));
    // Blank recent buttons and the hidden third sample are skipped, as they show nothing to
    // measure. Inside this loop and the next, button is a local variable that hides the member
    // function button().
    for (QPushButton *button : m_page->findChildren<QPushButton *>()) {
        if (button->text().isEmpty() || !button->isVisible())
            continue;
        QVERIFY2(showsItsWholeText(button), qPrintable(button->text()));
    }
    // This pass takes in labels and other kinds of button too, and looks at height: at least one
    // line of the widget's own font. qobject_cast gives null for another type, so a widget that is
    // neither gets an empty text and is skipped.
    for (const QWidget *shown : m_page->findChildren<QWidget *>()) {
        const auto *label = qobject_cast<const QLabel *>(shown);
        const auto *button = qobject_cast<const QAbstractButton *>(shown);
        const QString text = label ? label->text() : button ? button->text() : QString();
        if (text.isEmpty() || !shown->isVisible())
            continue;
        QVERIFY2(shown->height() >= shown->fontMetrics().height(),
                 qPrintable(QStringLiteral("%1: %2 px for a line of %3")
                                .arg(text)
                                .arg(shown->height())
                                .arg(shown->fontMetrics().height())));
    }
}

QTEST_MAIN(TestStartPage)
#include "tst_startpage.moc"
