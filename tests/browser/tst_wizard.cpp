/*
 * Drives the project wizard through its own widgets, with key presses and clicks, and checks the
 * document, folders and messages that come of it. The free functions find the wizard's fields by
 * object name and act on them; create() runs the modal createProject() and passes the dialogs that
 * come up, in turn, to the functions it is given. File choosers are answered from
 * m_ui->fileListAnswers, so a test queues its pictures before the step that imports them.
 * Preferences and the desktop size outlive a single wizard, so init() sets them afresh for each
 * test and data row.
 */
#include "browser/lxmapwidget.h"
#include "browser/lxpanowidget.h"
#include "browser/projectcreatorwizard.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/projectfolder.h"
#include "document/userpreferences.h"
#include "fakeuiservices.h"
#include "panels/qdirpickerctrl.h"
#include "runwatch.h"
#include "slowdisk.h"
#include "testsupport.h"
#include "workwait.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

QLineEdit *nameField(QWidget *wizard)
{
    return wizard->findChild<QLineEdit *>(QStringLiteral("pNameLineEdit"));
}

// The line edit is searched for inside the directory picker, so a pLineEdit elsewhere in the
// wizard cannot be matched by mistake.
QLineEdit *folderField(QWidget *wizard)
{
    return wizard->findChild<QDirPickerCtrl *>(QStringLiteral("pPathDirPickerCtrl"))
        ->findChild<QLineEdit *>(QStringLiteral("pLineEdit"));
}

QComboBox *presets(QWidget *wizard)
{
    return wizard->findChild<QComboBox *>(QStringLiteral("pComboBox"));
}

QSpinBox *widthBox(QWidget *wizard)
{
    return wizard->findChild<QSpinBox *>(QStringLiteral("pWidthSpinBox"));
}

QSpinBox *heightBox(QWidget *wizard)
{
    return wizard->findChild<QSpinBox *>(QStringLiteral("pHeightSpinBox"));
}

// Reads the spin boxes and not the preset's text, so it tells the size in force for every preset,
// also while the boxes are disabled.
QSize shownSize(QWidget *wizard)
{
    return QSize(widthBox(wizard)->value(), heightBox(wizard)->value());
}

// Types as a user does, because setText() would bypass the field's validator. Delete comes first
// so that an empty text really empties the field: with no keys to follow, the selected old text
// would otherwise stay.
void typeInto(QLineEdit *field, const QString &text)
{
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// The digits replace the selected number one key at a time, so the box's range can refuse a key
// halfway. Tab then leaves the box, which ends the edit and settles the value.
void typeInto(QSpinBox *box, int value)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::number(value));
    QTest::keyClick(box, Qt::Key_Tab);
}

// Picks the preset with the keyboard, as the author would.
void choosePreset(QWidget *wizard, int index)
{
    QComboBox *box = presets(wizard);
    box->setFocus();
    while (box->currentIndex() < index)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > index)
        QTest::keyClick(box, Qt::Key_Up);
}

// A null entry clicks an add button that acts at once, as on the map list; otherwise the named
// entry is chosen from the button's menu. Either way the files come from the next queued answer in
// fileListAnswers. A failed QVERIFY leaves only this helper, and the test goes on.
void importInto(QWidget *list, const char *entry)
{
    auto *add = list->findChild<QPushButton *>(QStringLiteral("pAddBtn"));
    if (entry)
        QVERIFY(TestSupport::chooseFromButtonMenu(add, QLatin1String(entry)));
    else
        add->click();
}

// Takes a plain QWidget because the dialog functions are handed one. The cast is unchecked, so the
// argument has to be the wizard itself and not a dialog it has opened. A click on a disabled
// button does nothing.
void pressFinish(QWidget *wizard)
{
    static_cast<QWizard *>(wizard)->button(QWizard::FinishButton)->click();
}

void pressCancel(QWidget *wizard)
{
    static_cast<QWizard *>(wizard)->button(QWizard::CancelButton)->click();
}

} // namespace

// Qt Test calls init() and cleanup() around each data row as well as around each plain test, so
// every row starts with an empty work space and no recorded messages. Anything a row needs on disk
// it has to make itself.
class TestWizard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void proposesTheNextProjectOfTheWorkSpace();
    void sizePresets_data();
    void sizePresets();
    void autoSizeFollowsTheDesktop_data();
    void autoSizeFollowsTheDesktop();
    void ownSizeComesBack();
    void separatorsCannotBeTyped();
    void finishIsRefused_data();
    void finishIsRefused();
    void cancelMakesNothing();
    void noPanoramaShowsTheTips_data();
    void noPanoramaShowsTheTips();
    void failureAfterFinishIsShown();
    void finishing_data();
    void finishing();
    void listedImagesAreCopiedIn();
    void copyingManyPicturesKeepsTheWindowAnswering();

private:
    QString picture(const QString &name, const QColor &colour, const QSize &size = QSize(64, 32));
    // Runs createProject with work on the wizard and any further works on the
    // dialogs after it.
    LxDocument *create(ProjectCreatorWizard &wizard, const std::function<void(QWidget *)> &work,
                       const QList<std::function<void(QWidget *)>> &after = {});

    // Holds all that a test writes; destroying it deletes the folder with its contents, so it has
    // to go last in cleanup().
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_workSpace;
    // Source pictures lie beside the work space and not in it, so tests can still check that the
    // work space is empty or holds only what they put there.
    QString m_picked;
    std::unique_ptr<FakeUiServices> m_ui;
    // The folder the run started in, read once before the first test and made current again after
    // each.
    QString m_current;
};

// The configuration is isolated before a test touches the preferences, so the values written by
// init() do not land in the settings of whoever runs the tests.
void TestWizard::initTestCase()
{
    TestSupport::isolateConfiguration();
    m_current = QDir::currentPath();
}

// Builds the folders and shared settings before a wizard exists, since the wizard proposes its
// name, parent folder and automatic size as soon as it is constructed. Output is only named here
// and not created. A failed QVERIFY in init() makes Qt Test skip the test itself.
void TestWizard::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    const QDir root(m_root->path());
    QVERIFY(root.mkpath(QStringLiteral("Workspace")));
    QVERIFY(root.mkpath(QStringLiteral("picked")));
    m_workSpace = root.filePath(QStringLiteral("Workspace"));
    m_picked = root.filePath(QStringLiteral("picked"));
    UserPreferences::instance()->WorkSpace = m_workSpace;
    UserPreferences::instance()->Output = root.filePath(QStringLiteral("Output"));
    // A fixed desktop makes the expected automatic size the same on every machine: 1920 x 1080
    // gives 1590 x 910.
    ProjectCreatorWizard::setDesktopSize(QSize(1920, 1080));
    m_ui = std::make_unique<FakeUiServices>();
}

void TestWizard::cleanup()
{
    m_ui.reset();
    ProjectCreatorWizard::setDesktopSize(QSize());
    // The process steps out of the temporary folder before that is deleted, because some systems
    // refuse to remove a directory that is a process's current one.
    QDir::setCurrent(m_current);
    setActiveProjectFolder(QString());
    m_root.reset();
}

QString TestWizard::picture(const QString &name, const QColor &colour, const QSize &size)
{
    return TestSupport::writePicture(QDir(m_picked).filePath(name), size, colour);
}

// Blocks until createProject() returns, while work and then the entries of after deal with the
// dialogs in order. The result is null when no project was made; otherwise the caller owns the
// document, and the tests put it in a unique_ptr.
LxDocument *TestWizard::create(ProjectCreatorWizard &wizard, const std::function<void(QWidget *)> &work,
                               const QList<std::function<void(QWidget *)>> &after)
{
    LxDocument *document = nullptr;
    const int handled = TestSupport::handleModals(QList<std::function<void(QWidget *)>>{work} + after,
                                                  [&] { document = wizard.createProject(); });
    // Only a warning, since QVERIFY cannot be used in a function that returns a value. With two
    // entries in after, for example, three dialogs are expected; the caller's own checks have to
    // fail the test.
    if (handled != after.size() + 1)
        qWarning("%d of %d dialogs came up", handled, int(after.size() + 1));
    return document;
}

// With Project1 and Project2 taken, the first free number is 3. The last check shows that
// proposing a name creates nothing: the work space still has its two folders.
void TestWizard::proposesTheNextProjectOfTheWorkSpace()
{
    QVERIFY(QDir(m_workSpace).mkdir(QStringLiteral("Project1")));
    QVERIFY(QDir(m_workSpace).mkdir(QStringLiteral("Project2")));
    ProjectCreatorWizard wizard;
    QCOMPARE(nameField(&wizard)->text(), QStringLiteral("Project3"));
    QCOMPARE(folderField(&wizard)->text(), m_workSpace);
    QCOMPARE(wizard.windowTitle(), QStringLiteral("ProjectCreatorWizard"));
    QVERIFY(QDir(m_workSpace).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size() == 2);
}

void TestWizard::sizePresets_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("editable");
    QTest::newRow("AutoSize") << 0 << "AutoSize" << QSize(1590, 910) << false;
    // User-Defined starts at 800 x 600 and is the one preset that leaves the boxes open to typing.
    QTest::newRow("User-Defined") << 1 << "User-Defined" << QSize(800, 600) << true;
    QTest::newRow("1024") << 2 << QString::fromUtf8("1024×768") << QSize(1024, 768) << false;
    QTest::newRow("800") << 3 << QString::fromUtf8("800×600") << QSize(800, 600) << false;
    QTest::newRow("640") << 4 << QString::fromUtf8("640×480") << QSize(640, 480) << false;
    QTest::newRow("IPhone") << 5 << "IPhone" << QSize(960, 640) << false;
    QTest::newRow("IPad") << 6 << "IPad" << QSize(1024, 768) << false;
}

void TestWizard::sizePresets()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(QSize, size);
    QFETCH(bool, editable);
    ProjectCreatorWizard wizard;
    wizard.show();
    // Going to 640×480 first makes the other rows arrive by a real change of preset. Without it
    // the AutoSize row would only see the state the wizard starts in.
    choosePreset(&wizard, 4);
    choosePreset(&wizard, index);
    QCOMPARE(presets(&wizard)->currentText(), text);
    QCOMPARE(shownSize(&wizard), size);
    QCOMPARE(widthBox(&wizard)->isEnabled(), editable);
    QCOMPARE(heightBox(&wizard)->isEnabled(), editable);
}

void TestWizard::autoSizeFollowsTheDesktop_data()
{
    QTest::addColumn<QSize>("desktop");
    QTest::addColumn<QSize>("stage");
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << QSize(1590, 910);
    // The width is the desktop's less 330 and the height less 170, held to the box's range: 4000 -
    // 330 = 3670 is cut to 3000, while 2000 - 170 = 1830 fits.
    QTest::newRow("wider than the spin box") << QSize(4000, 2000) << QSize(3000, 1830);
}

void TestWizard::autoSizeFollowsTheDesktop()
{
    QFETCH(QSize, desktop);
    QFETCH(QSize, stage);
    // Replaces the size set by init(), and has to come before the wizard is constructed because no
    // preset is chosen afterwards: the size is checked just as the wizard opens with it.
    ProjectCreatorWizard::setDesktopSize(desktop);
    ProjectCreatorWizard wizard;
    QCOMPARE(presets(&wizard)->currentIndex(), 0);
    QCOMPARE(shownSize(&wizard), stage);
    QVERIFY(!widthBox(&wizard)->isEnabled());
}

// The author's own size survives a trip through the other presets.
void TestWizard::ownSizeComesBack()
{
    ProjectCreatorWizard wizard;
    wizard.show();
    choosePreset(&wizard, 1);
    typeInto(widthBox(&wizard), 1200);
    typeInto(heightBox(&wizard), 700);
    choosePreset(&wizard, 5);
    QCOMPARE(shownSize(&wizard), QSize(960, 640));
    choosePreset(&wizard, 1);
    QCOMPARE(shownSize(&wizard), QSize(1200, 700));
    // Typed values are held to the boxes' ranges.
    typeInto(widthBox(&wizard), 9999);
    // The range refuses a key and does not clamp the number: 9, 99 and 999 are accepted, the
    // fourth 9 would make 9999, above the maximum of 3000, and is dropped.
    QCOMPARE(widthBox(&wizard)->value(), 999);
}

// The nine characters between the letters cannot stand in a file name on Windows. Each is refused
// as it is typed while the letters around it are kept, so the ten letters run together.
void TestWizard::separatorsCannotBeTyped()
{
    ProjectCreatorWizard wizard;
    wizard.show();
    typeInto(nameField(&wizard), QStringLiteral("a/b\\c:d*e?f\"g<h>i|j"));
    QCOMPARE(nameField(&wizard)->text(), QStringLiteral("abcdefghij"));
}

// Finish refused: the wizard stays open with its lists.
void TestWizard::finishIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder"); // under the test's folder, "" the work space
    QTest::addColumn<QString>("message"); // the start of the message, "" none
    // What the work space's folder Taken holds: nothing, "notes" of the
    // author's, or a "project" file (named as no project is).
    QTest::addColumn<QString>("taken");

    QTest::newRow("empty name") << "" << "" << "" << "";
    QTest::newRow("blank name") << "   " << "" << "" << "";
    QTest::newRow("two dots") << ".." << "" << "" << "";
    QTest::newRow("hidden name") << ".tour" << "" << "" << "";
    // The dash stands for a parent folder left empty, because an empty string in this column
    // already means the work space.
    QTest::newRow("empty folder") << "Tour" << "-" << "" << "";
    QTest::newRow("folder there already")
        << "Taken" << "" << "The project cannot be created because the folder" << "";
    QTest::newRow("folder of the author's files there already")
        << "Taken" << "" << "The project cannot be created because the folder" << "notes";
    QTest::newRow("project there already")
        << "Taken" << "" << "The project cannot be created because another project already exists" << "project";
    // The parent path leads through note.txt, a plain file that the test creates, so no folder can
    // be made below it.
    QTest::newRow("a file above the folder") << "Tour" << "note.txt/inner" << "The project folder" << "";
    QTest::newRow("relative folder") << "Tour" << "relative" << "The project folder" << "";
}

void TestWizard::finishIsRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QFETCH(QString, message);
    QFETCH(QString, taken);
    QVERIFY(QDir(m_workSpace).mkdir(QStringLiteral("Taken")));
    if (taken == QLatin1String("notes")) {
        QVERIFY(TestSupport::writeFile(m_workSpace + QStringLiteral("/Taken/notes.txt"), "the author's notes"));
    } else if (taken == QLatin1String("project")) {
        // The file has a project's XML root but no .lx ending, so this row expects the message
        // about another project without the help of the file's name.
        QVERIFY(TestSupport::writeFile(m_workSpace + QStringLiteral("/Taken/tour"),
                                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Skyloom Version=\"1.0\"/>\n"));
    }
    QFile note(QDir(m_root->path()).filePath(QStringLiteral("note.txt")));
    QVERIFY(note.open(QIODevice::WriteOnly));
    note.close();

    ProjectCreatorWizard wizard;
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard, workWaitMs));
    // One panorama is listed first; otherwise Finish would bring up the tips for an empty list and
    // not the refusal under test.
    m_ui->fileListAnswers << QStringList{picture(QStringLiteral("hall.png"), Qt::red)};
    importInto(wizard.findChild<LxPanoWidget *>(), "Spherical");
    typeInto(nameField(&wizard), name);
    QString parent = m_workSpace;
    if (folder == QLatin1String("-"))
        parent.clear();
    else if (folder == QLatin1String("relative"))
        parent = folder;
    else if (!folder.isEmpty())
        parent = QDir(m_root->path()).filePath(folder);
    typeInto(folderField(&wizard), parent);

    pressFinish(&wizard);
    QVERIFY(wizard.isVisible());
    // The imported panorama is still listed, so a refusal costs the user nothing already entered.
    QCOMPARE(wizard.findChild<LxPanoWidget *>()->shownModel()->rowCount(), 1);
    if (message.isEmpty()) {
        QVERIFY(m_ui->messages().isEmpty());
        QCOMPARE(wizard.focusWidget(), nameField(&wizard));
    } else {
        QCOMPARE(m_ui->messages().size(), 1);
        QCOMPARE(m_ui->messages().first().icon, QMessageBox::Critical);
        QVERIFY2(m_ui->messages().first().text.startsWith(message), qPrintable(m_ui->messages().first().text));
        // The message belongs to the wizard's window. It has to be the last call made to the
        // services, after the file chooser of the import.
        QCOMPARE(m_ui->calls.last().parent, &wizard);
    }
    // A name that is taken comes back selected, so the next key typed replaces it.
    if (name == QLatin1String("Taken"))
        QCOMPARE(nameField(&wizard)->selectedText(), name);
    // Nothing was written.
    QCOMPARE(QDir(m_workSpace).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Taken"});
}

void TestWizard::cancelMakesNothing()
{
    ProjectCreatorWizard wizard;
    m_ui->fileListAnswers << QStringList{picture(QStringLiteral("hall.png"), Qt::red)};
    // A parent folder typed and left, then the wizard cancelled: the folder
    // is not made either.
    const QString typedParent = QDir(m_root->path()).filePath(QStringLiteral("typed"));
    LxDocument *document = create(wizard, [&typedParent](QWidget *dialog) {
        importInto(dialog->findChild<LxPanoWidget *>(), "Spherical");
        QLineEdit *folder = folderField(dialog);
        dialog->activateWindow();
        // A widget has keyboard focus only while its window is active. Without this wait the Tab
        // below might not leave a focused field, and the case of a folder typed and then left
        // would go untested.
        QVERIFY(QTest::qWaitForWindowActive(dialog, workWaitMs));
        folder->setFocus();
        typeInto(folder, typedParent);
        QTest::keyClick(folder, Qt::Key_Tab);
        QVERIFY(!folder->hasFocus());
        pressCancel(dialog);
    });
    QVERIFY(!document);
    // execResult is 0 when no project came of the run and 1 when one did, as the other tests
    // check.
    QCOMPARE(wizard.execResult, 0);
    QVERIFY(QDir(m_workSpace).isEmpty());
    QVERIFY(!QFileInfo::exists(typedParent));
}

void TestWizard::noPanoramaShowsTheTips_data()
{
    QTest::addColumn<int>("button"); // QDialogButtonBox::StandardButton, 0 closes the window
    QTest::newRow("OK") << int(QDialogButtonBox::Ok);
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel);
    QTest::newRow("window closed") << 0;
}

// Finished without a panorama, the wizard shows the tips and stays open with
// everything entered, so that a panorama can still be added.
void TestWizard::noPanoramaShowsTheTips()
{
    QFETCH(int, button);
    ProjectCreatorWizard wizard;
    // Answers are used up in the order of the imports: the map's plan.png before Finish is first
    // pressed, hall.png once the tips are closed.
    m_ui->fileListAnswers << QStringList{picture(QStringLiteral("plan.png"), Qt::gray)}
                          << QStringList{picture(QStringLiteral("hall.png"), Qt::red)};
    QStringList tipTexts;
    bool stayedOpen = false;
    LxDocument *raw = create(
        wizard,
        [](QWidget *dialog) {
            typeInto(nameField(dialog), QStringLiteral("Castle"));
            choosePreset(dialog, 3);
            importInto(dialog->findChild<LxMapWidget *>(), nullptr);
            // Pressed once this work is done, so that the tips are answered.
            QTimer::singleShot(0, dialog, [dialog] { pressFinish(dialog); });
        },
        {[&](QWidget *tips) {
             for (const QLabel *label : tips->findChildren<QLabel *>())
                 tipTexts << label->text();
             if (button)
                 tips->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::StandardButton(button))->click();
             else
                 tips->close();
         },
         [&](QWidget *dialog) {
             // The third dialog has to be the same wizard object, still visible, and not a new one
             // filled in again.
             stayedOpen = dialog == &wizard && dialog->isVisible();
             QVERIFY(QDir(m_workSpace).isEmpty());
             QCOMPARE(nameField(dialog)->text(), QStringLiteral("Castle"));
             QCOMPARE(shownSize(dialog), QSize(800, 600));
             importInto(dialog->findChild<LxPanoWidget *>(), "Spherical");
             pressFinish(dialog);
         }});
    std::unique_ptr<LxDocument> document(raw);
    QVERIFY(stayedOpen);
    QVERIFY(tipTexts.contains(QStringLiteral("Panorama Image List can't be empty!")));
    QVERIFY(tipTexts.contains(QStringLiteral("click  below pink button!")));
    QVERIFY(document);
    QCOMPARE(wizard.execResult, 1);
    QCOMPARE(document->filePath, QDir(m_workSpace).filePath(QStringLiteral("Castle/Castle.lx")));
    QCOMPARE(document->panoModel.panoNames(), QStringList{"hall"});
    QCOMPARE(document->mapModel.rowCount(), 1);
    QCOMPARE(QSize(document->stageWidth, document->stageHeight), QSize(800, 600));
}

// A folder that cannot be made after Finish is reported, and the caller is
// not told that a project was made.
void TestWizard::failureAfterFinishIsShown()
{
    ProjectCreatorWizard wizard;
    // Something takes the project's place between Finish and the making.
    connect(&wizard, &QDialog::accepted, this, [this] {
        QFile blocker(QDir(m_workSpace).filePath(QStringLiteral("Project1")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    });
    m_ui->fileListAnswers << QStringList{picture(QStringLiteral("hall.png"), Qt::red)};
    LxDocument *document = create(wizard, [](QWidget *dialog) {
        importInto(dialog->findChild<LxPanoWidget *>(), "Spherical");
        pressFinish(dialog);
    });
    QVERIFY(!document);
    // The dialog itself was accepted, yet execResult is 0 because the project could not be made.
    QCOMPARE(wizard.execResult, 0);
    QCOMPARE(m_ui->messages().size(), 1);
    QCOMPARE(m_ui->messages().first().icon, QMessageBox::Critical);
    QVERIFY(m_ui->messages().first().text.contains(QStringLiteral("Project1")));
}

void TestWizard::finishing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("preset");
    QTest::addColumn<QString>("projectFile"); // relative to the work space
    QTest::addColumn<QString>("projectName");
    QTest::addColumn<QSize>("stage");
    QTest::addColumn<bool>("autoSize");
    QTest::addColumn<QPoint>("loadingBar");

    // The bar's position follows from the stage as ((width - 400) / 2, (height - 10) / 2): 800 x
    // 600 gives (200, 295), and 1590 x 910 gives (595, 450).
    QTest::newRow("800 x 600") << "Tour" << 3 << "Tour/Tour.lx" << "Tour" << QSize(800, 600) << false
                               << QPoint(200, 295);
    QTest::newRow("AutoSize") << "Tour" << 0 << "Tour/Tour.lx" << "Tour" << QSize(1590, 910) << true
                              << QPoint(595, 450);
    QTest::newRow("IPhone") << "Phone" << 5 << "Phone/Phone.lx" << "Phone" << QSize(960, 640) << false
                            << QPoint(280, 315);
    // An .lx already at the end is not doubled in the file name and is dropped from the project
    // name, while the folder keeps it.
    QTest::newRow("name ending in .lx") << "tour.lx" << 3 << "tour.lx/tour.lx" << "tour" << QSize(800, 600)
                                        << false << QPoint(200, 295);
    // Named as the project file names it when it is opened again.
    QTest::newRow(".lx inside the name") << "a.lxb" << 3 << "a.lxb/a.lxb.lx" << "a.lxb" << QSize(800, 600)
                                         << false << QPoint(200, 295);
}

void TestWizard::finishing()
{
    QFETCH(QString, name);
    QFETCH(int, preset);
    QFETCH(QString, projectFile);
    QFETCH(QString, projectName);
    QFETCH(QSize, stage);
    QFETCH(bool, autoSize);
    QFETCH(QPoint, loadingBar);

    ProjectCreatorWizard wizard;
    m_ui->fileListAnswers << QStringList{picture(QStringLiteral("hall.png"), Qt::red)};
    LxDocument *raw = create(wizard, [&](QWidget *dialog) {
        typeInto(nameField(dialog), name);
        // Passing through User-Defined makes the AutoSize rows choose their preset anew and not
        // rest on the one the wizard opens with.
        choosePreset(dialog, 1);
        choosePreset(dialog, preset);
        importInto(dialog->findChild<LxPanoWidget *>(), "Spherical");
        pressFinish(dialog);
    });
    std::unique_ptr<LxDocument> document(raw);
    QVERIFY(document);
    QCOMPARE(wizard.execResult, 1);
    QCOMPARE(document->filePath, QDir(m_workSpace).filePath(projectFile));
    // Finishing makes the folders and the document in memory; the project file itself is not on
    // disk yet.
    QVERIFY(!QFileInfo::exists(document->filePath));
    const QString folder = QFileInfo(document->filePath).absolutePath();
    for (const char *sub : {"pano", "map", "resource/audio", "resource/video", "resource/image"})
        QVERIFY2(QFileInfo(QDir(folder).filePath(QLatin1String(sub))).isDir(), sub);
    QCOMPARE(QSize(document->stageWidth, document->stageHeight), stage);
    QCOMPARE(document->autoStageWH, autoSize);
    QCOMPARE(QPoint(document->publishSettings.PosX, document->publishSettings.PosY), loadingBar);
    QCOMPARE(document->publishSettings.ProjectName, projectName);
    // The output folder is named after the project name and not the project's folder, so tour.lx
    // gives Output/tour.
    QCOMPARE(document->publishSettings.outputPath,
             QDir(m_root->path()).filePath(QStringLiteral("Output")) + QDir::separator() + projectName);
    QCOMPARE(document->panoModel.panoNames(), QStringList{"hall"});
    QVERIFY(m_ui->messages().isEmpty());
}

// Pictures listed in the wizard come into the new project's folders; two of
// one file name come apart, and one that went missing is reported.
void TestWizard::listedImagesAreCopiedIn()
{
    const QString first = picture(QStringLiteral("a/room.png"), Qt::red);
    const QString second = picture(QStringLiteral("b/room.png"), Qt::blue, QSize(600, 100));
    const QString gone = picture(QStringLiteral("gone.png"), Qt::green);
    const QString plan = picture(QStringLiteral("plan.final.png"), Qt::gray, QSize(500, 300));
    // Three answers for three imports, in order: two spherical pictures, one cubic, one map.
    m_ui->fileListAnswers << QStringList{first, gone} << QStringList{second} << QStringList{plan};

    ProjectCreatorWizard wizard;
    LxDocument *raw = create(wizard, [&](QWidget *dialog) {
        importInto(dialog->findChild<LxPanoWidget *>(), "Spherical");
        importInto(dialog->findChild<LxPanoWidget *>(), "Cubic");
        importInto(dialog->findChild<LxMapWidget *>(), nullptr);
        // The picture was there when it was listed and is gone when the copying starts, which is
        // the case that has to end in a warning and not stop the other copies.
        QVERIFY(QFile::remove(gone));
        pressFinish(dialog);
    });
    std::unique_ptr<LxDocument> document(raw);
    QVERIFY(document);
    const QString folder = QFileInfo(document->filePath).absolutePath();
    const LxPanoModel &panos = document->panoModel;
    // The second room.png becomes room_1, both as a name and as a file. The checksum further down
    // shows that its content is the second picture and not a second copy of the first.
    QCOMPARE(panos.panoNames(), (QStringList{"room", "room_1"}));
    QCOMPARE(panos.panoAt(0)->path, QDir(folder).filePath(QStringLiteral("pano/room.png")));
    QCOMPARE(panos.panoAt(1)->path, QDir(folder).filePath(QStringLiteral("pano/room_1.png")));
    QCOMPARE(panos.panoAt(1)->type, 2);
    QCOMPARE(QSize(panos.panoAt(1)->width, panos.panoAt(1)->height), QSize(600, 100));
    QCOMPARE(panos.panoAt(1)->md5, fileMd5(second));
    const LxPanoInfo *map = document->mapModel.mapAt(0);
    // The name stops at the first dot, while the copied file keeps its full name plan.final.png.
    QCOMPARE(map->name, QStringLiteral("plan"));
    QCOMPARE(map->path, QDir(folder).filePath(QStringLiteral("map/plan.final.png")));
    // For a map, fov holds the picture's width, here 500 of 500 x 300.
    QCOMPARE(map->fov, 500.0f);
    // The picked files stay where they were.
    QVERIFY(QFileInfo::exists(first));

    QCOMPARE(m_ui->messages().size(), 1);
    QCOMPARE(m_ui->messages().first().icon, QMessageBox::Warning);
    QVERIFY(m_ui->messages().first().details.contains(QDir::toNativeSeparators(gone)));
}

// The listed pictures are copied into the new project away from the window's
// thread: a slow disk keeps the window turning, and every picture comes in.
void TestWizard::copyingManyPicturesKeepsTheWindowAnswering()
{
    QStringList files;
    // Hues ten degrees apart give each of the 30 pictures a colour of its own.
    for (int i = 0; i < 30; ++i)
        files << picture(QStringLiteral("room%1.png").arg(i), QColor::fromHsv(i * 10, 200, 200));
    m_ui->fileListAnswers << files;

    ProjectCreatorWizard wizard;
    // Optional because the slow disk must begin in the middle of the run: after the import, so
    // that only the copying is slowed, and it is ended by reset() before the results are checked.
    std::optional<TestSupport::SlowDisk> disk;
    RunWatch watch;
    LxDocument *raw = nullptr;
    watch.run([&] {
        raw = create(wizard, [&](QWidget *dialog) {
            importInto(dialog->findChild<LxPanoWidget *>(), "Spherical");
            // Each picture waits on the disk as it is opened to be copied.
            disk.emplace(m_picked, 60, 0);
            pressFinish(dialog);
        });
    });
    disk.reset();
    std::unique_ptr<LxDocument> document(raw);
    QVERIFY(document);
    QCOMPARE(document->panoModel.rowCount(), int(files.size()));
    // The longest gap between two turns of the event loop must stay under a quarter of the whole
    // run: 2000 ms in all allows less than 500 ms. Copying on the window's thread would make one
    // gap of nearly the whole time.
    QVERIFY2(watch.longest * 4 < watch.whole,
             qPrintable(QStringLiteral("%1 ms without a turn in %2 ms").arg(watch.longest).arg(watch.whole)));
    QVERIFY(m_ui->messages().isEmpty());
}

QTEST_MAIN(TestWizard)
#include "tst_wizard.moc"
