/*
 * Drives the publish settings dialog with real mouse and key events and checks what reaches its
 * copy of the settings, the document and the disk. The first group of tests builds PubSetDlg
 * directly on a document made in init(), with FakeUiServices answering the file pickers and
 * recording messages. The last three tests start from the main window's menu entry and work on the
 * dialog while it is modal. Whole settings are compared as XML text, so a stray change in another
 * written field fails as well. The current folder is deliberately not the project's, so paths
 * resolved against the wrong folder show up.
 */
#include "app/mainwindow.h"
#include "app/mdichild.h"
#include "document/lxdocument.h"
#include "document/publishsettings.h"
#include "document/userpreferences.h"
#include "fakeuiservices.h"
#include "mainwindowfixture.h"
#include "projectfile/projectserializer.h"
#include "panels/qdirpickerctrl.h"
#include "panels/qfilepickerctrl.h"
#include "publish/pubsetdlg.h"
#include "testsupport.h"
#include "workwait.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QXmlStreamWriter>
#include <QtTest>

#include <memory>

namespace {

// Every field of the settings as the publish settings file holds them, so
// that one comparison shows a field changed that should not have.
QByteArray settingsText(const PublishSettings &settings)
{
    // The writer appends straight to text and no document start is written, so the result is a
    // bare XML fragment. It is meant for comparing with another result of this function.
    QByteArray text;
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(true);
    settings.writePublishElement(writer, false);
    return text;
}

// The check boxes and the field each one edits, as the author sees them.
struct Toggle
{
    // The control's object name, used for the lookup with findChild and also as the name of the
    // data row, so a failure names the check box.
    const char *control;
    // A pointer to the member rather than a value, so that one entry works on the document's
    // settings, the dialog's copy and an expected copy alike.
    bool PublishSettings::*field;
};

// An entry added here is covered twice: showsTheDocumentsSettings compares its opening state and
// eachCheckBoxEditsItsField clicks it. The names must match the object names letter for letter,
// odd capitals included, or the lookup finds nothing.
const Toggle toggles[] = {
    {"mPublishTypeAsFlash", &PublishSettings::flashFormat},
    {"mPublishTypeAsHtml5", &PublishSettings::html5Format},
    {"mBkSoundLoopCheckBox", &PublishSettings::IsBGSoundLoop},
    {"mSliceDisplayCheckbox", &PublishSettings::isSliceDisplay},
    {"mAddSceneNameToMenuCheckBox", &PublishSettings::isAddSceneNameToMenu},
    {"mFullSceneInitCheckBox", &PublishSettings::isInitFullScreen},
    {"mDCFullScreenCheckBox", &PublishSettings::DoubleClickFullScreen},
    {"mDisplayFullMapCheckBox", &PublishSettings::isWholeMapShow},
    {"mpreLoadingSceneCheckBox", &PublishSettings::IsLoadFirstScene},
    {"mAutoOpenFolderCheckBox", &PublishSettings::autoOpenFolder},
    {"mAutoPlayingMovie", &PublishSettings::isInitMoviePlaying},
};

// A click on the button's indicator, where the author aims.
void clickButton(QAbstractButton *button)
{
    // Without a position the click would land in the widget's centre, and a check box stretched by
    // its layout ignores clicks beyond its indicator and label. Seven pixels in and half way down,
    // so y is 10 for a height of 20, stays near the left edge.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(7, button->height() / 2));
}

QByteArray fileBytes(const QString &path)
{
    // A file that cannot be opened gives a marker text, so it never compares equal to an empty
    // file.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QString nativeAudioPath(const QString &fileName)
{
    // Yields the form in which the tests expect an imported sound to be stored: relative to the
    // project, with the platform's separators. On Windows theme.mp3 becomes
    // resource\audio\theme.mp3.
    return QDir::toNativeSeparators(QStringLiteral("resource/audio/") + fileName);
}

} // namespace

// Qt Test runs initTestCase once, then init and cleanup around each test function and each data
// row, so no row sees the folder, document or dialog of another. A slot ending in _data supplies
// the rows for the slot of the same name.
class TestPubSetDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showsTheDocumentsSettings();
    void eachCheckBoxEditsItsField_data();
    void eachCheckBoxEditsItsField();
    void sliceDisplayGatesTheModes();
    void bothModesSetOpenWithGrayChecked();
    void outputFolder_data();
    void outputFolder();
    void pickedSoundIsImportedIntoTheProject();
    void typedSoundPaths_data();
    void typedSoundPaths();
    void failedSoundImportKeepsTheOldSound();

    void settingsEntryNeedsAProject();
    void acceptedSettingsReachDocumentAndFile();
    void cancelChangesNothing();

private:
    // Builds the dialog for m_document and shows it on tab page.
    void openDialog(int page = 0);
    // Searches the dialog that is open at the time of the call, so a pointer obtained before
    // another openDialog() has to be looked up again. A wrong name or a wrong widget type gives
    // null, after a warning with the name.
    template <class Control>
    Control *control(const char *name) const
    {
        auto *found = m_dialog->findChild<Control *>(QLatin1String(name));
        if (!found)
            qWarning("no control %s", name);
        return found;
    }

    // Everything a test writes lies below this folder, which is deleted with the object. That is
    // why cleanup() resets it last.
    std::unique_ptr<QTemporaryDir> m_work;
    QString m_projectFolder;
    // The dialog is handed a plain pointer to this document, so the document has to outlive it.
    std::unique_ptr<LxDocument> m_document;
    std::unique_ptr<PubSetDlg> m_dialog;
    // Answers for the pickers are queued in it before a click, and calls and messages are read
    // from it afterwards. The main window tests drop it first and use the ui of their
    // MainWindowFixture instead.
    std::unique_ptr<FakeUiServices> m_ui;
    // The directory the process started in. init() leaves it for a temporary folder and cleanup()
    // goes back.
    QString m_current;
};

void TestPubSetDlg::initTestCase()
{
    TestSupport::isolateConfiguration();
    // Has to be read before the first init(), which changes the current directory.
    m_current = QDir::currentPath();
}

void TestPubSetDlg::init()
{
    // Leaves two sibling folders below the work folder: Museum, the project under test, and Park,
    // which becomes the current directory. Both contain resource/audio.
    m_work = std::make_unique<QTemporaryDir>();
    m_projectFolder = m_work->filePath(QStringLiteral("Museum"));
    QVERIFY(QDir().mkpath(m_projectFolder + QStringLiteral("/resource/audio")));
    // The dialog receives nothing but the document, so this path is what ties it to
    // m_projectFolder.
    m_document = std::make_unique<LxDocument>(m_projectFolder + QStringLiteral("/Museum.lx"));
    m_document->publishSettings.ProjectName = QStringLiteral("Museum");
    m_document->publishSettings.outputPath = m_work->filePath(QStringLiteral("out"));
    m_ui = std::make_unique<FakeUiServices>();
    // Another project's folder is current, as with several projects open.
    const QString elsewhere = m_work->filePath(QStringLiteral("Park"));
    // Park gets an audio folder too, so that an import resolved against the current directory
    // would find a place to go and be noticed there, instead of merely failing.
    QVERIFY(QDir().mkpath(elsewhere + QStringLiteral("/resource/audio")));
    QVERIFY(QDir::setCurrent(elsewhere));
}

void TestPubSetDlg::cleanup()
{
    // The order matters: the dialog goes before the document it points to, and the current
    // directory is moved out of Park before m_work deletes the tree, since Windows does not remove
    // a directory that is some process's current one.
    m_dialog.reset();
    m_ui.reset();
    m_document.reset();
    QDir::setCurrent(m_current);
    m_work.reset();
}

void TestPubSetDlg::openDialog(int page)
{
    // A second call replaces the dialog with a new one that starts again from the document's
    // settings, so edits made in the former one are gone.
    m_dialog = std::make_unique<PubSetDlg>(nullptr, m_document.get());
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get(), workWaitMs));
    // Page 0 is the one shown on opening and needs no click. Another page is chosen through the
    // tab bar, as a user would, and then confirmed by its index.
    if (page != 0) {
        QTabBar *tabs = control<QTabWidget>("Publish")->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(page).center());
        QCOMPARE(control<QTabWidget>("Publish")->currentIndex(), page);
    }
}

void TestPubSetDlg::showsTheDocumentsSettings()
{
    PublishSettings &settings = m_document->publishSettings;
    settings.flashFormat = false;
    settings.IsBGSoundLoop = true;
    settings.isWholeMapShow = false;
    settings.bgSound = nativeAudioPath(QStringLiteral("theme.mp3"));
    // No entry in toggles edits these three. They are set so that the comparison at the end shows
    // whether the dialog carries through what it does not offer.
    settings.isPrePanoSize = true;
    settings.PrePanoSizeRatio = 35;
    settings.isShowFullMap = false;
    openDialog();

    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Publish Tour"));
    auto *tabs = control<QTabWidget>("Publish");
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(tabs->tabText(0), QStringLiteral("General"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Advanced"));
    // Every flag is read through its member pointer, and the failure message is the name of the
    // control that disagrees.
    for (const Toggle &toggle : toggles)
        QVERIFY2(control<QCheckBox>(toggle.control)->isChecked() == settings.*toggle.field, toggle.control);
    QCOMPARE(control<QDirPickerCtrl>("pOutPathFilePickerCtrl")->dirPath(), settings.outputPath);
    QCOMPARE(control<QFilePickerCtrl>("pBkSoundFilePickerCtrl")->filePath(), settings.bgSound);
    QCOMPARE(control<QFilePickerCtrl>("pBkSoundFilePickerCtrl")->m_strFilter,
             UserPreferences::instance()->SoundFilter);

    // The publish name is shown but follows the project; the preview size is
    // not offered at all.
    auto *name = control<QLineEdit>("mOutputFileNameString");
    QCOMPARE(name->text(), QStringLiteral("Museum"));
    QVERIFY(!name->isEnabled());
    // isHidden() is true for a control that was itself hidden. isVisible() would not do here, as
    // it is also false for controls that merely lie on the page not shown.
    for (const char *hidden : {"mPreDisplayCheckbox", "mPrepanoratio", "label_2"})
        QVERIFY2(control<QWidget>(hidden)->isHidden(), hidden);

    control<QDialogButtonBox>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    // The dialog was opened with show(), not exec(), so its outcome is read from result().
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    // Nothing touched: the copy is the document's settings, hidden ones too.
    QCOMPARE(settingsText(m_dialog->m_publishSettings), settingsText(settings));
}

void TestPubSetDlg::eachCheckBoxEditsItsField_data()
{
    QTest::addColumn<int>("index");
    // The row carries the index because an int fits a data column as it is, while a Toggle would
    // first have to be made known to Qt's meta types.
    for (int i = 0; i < int(std::size(toggles)); ++i)
        QTest::newRow(toggles[i].control) << i;
}

void TestPubSetDlg::eachCheckBoxEditsItsField()
{
    QFETCH(int, index);
    const Toggle &toggle = toggles[index];
    const QByteArray documentBefore = settingsText(m_document->publishSettings);
    const bool before = m_document->publishSettings.*toggle.field;
    // A copy of the document's settings with just this one field flipped. Comparing it as a whole
    // proves both that the click reached its field and that it touched no other one that is
    // written.
    PublishSettings expected = m_document->publishSettings;
    expected.*toggle.field = !before;
    openDialog();
    auto *box = control<QCheckBox>(toggle.control);
    // The check boxes are spread over two pages, and one on the page not shown reports itself
    // invisible. The dialog is then opened anew on page 1, which is why the box is looked up a
    // second time.
    if (!box->isVisible())
        openDialog(1);
    box = control<QCheckBox>(toggle.control);
    QVERIFY(box->isVisible());

    clickButton(box);
    QCOMPARE(box->isChecked(), !before);
    QCOMPARE(settingsText(m_dialog->m_publishSettings), settingsText(expected));
    // A second click has to bring the first value back, which shows that the field follows the box
    // in both directions and is not just set once.
    clickButton(box);
    QCOMPARE(m_dialog->m_publishSettings.*toggle.field, before);
    // The dialog edits its copy only.
    QCOMPARE(settingsText(m_document->publishSettings), documentBefore);
}

void TestPubSetDlg::sliceDisplayGatesTheModes()
{
    openDialog(1);
    auto *slice = control<QCheckBox>("mSliceDisplayCheckbox");
    // Despite their object names these two are radio buttons. Looking them up as spin boxes would
    // find nothing.
    auto *blur = control<QRadioButton>("mBlurSpinBox");
    auto *gray = control<QRadioButton>("mGraySpinBox");
    QVERIFY(!slice->isChecked());
    QVERIFY(!blur->isEnabled() && !gray->isEnabled());
    // With slicing off in a new document neither mode is chosen, so no button may appear checked
    // even while greyed out.
    QVERIFY(!blur->isChecked() && !gray->isChecked());

    clickButton(slice);
    QVERIFY(blur->isEnabled() && gray->isEnabled());
    clickButton(blur);
    // One click writes both fields, so choosing a mode also clears the other. The same is checked
    // in the opposite direction below.
    QVERIFY(m_dialog->m_publishSettings.SliceBlur);
    QVERIFY(!m_dialog->m_publishSettings.SliceGray);
    clickButton(gray);
    QVERIFY(!m_dialog->m_publishSettings.SliceBlur);
    QVERIFY(m_dialog->m_publishSettings.SliceGray);

    // Turning slicing off greys the modes out and keeps the choice.
    clickButton(slice);
    QVERIFY(!m_dialog->m_publishSettings.isSliceDisplay);
    QVERIFY(!blur->isEnabled() && !gray->isEnabled());
    QVERIFY(gray->isChecked());
    QVERIFY(m_dialog->m_publishSettings.SliceGray);
    QVERIFY(!m_dialog->m_publishSettings.SliceBlur);
}

void TestPubSetDlg::bothModesSetOpenWithGrayChecked()
{
    // Clicking in the dialog leaves one mode set, but the settings can hold both. Exclusive radio
    // buttons cannot show that, so this pins down which one wins on opening.
    m_document->publishSettings.isSliceDisplay = true;
    m_document->publishSettings.SliceBlur = true;
    m_document->publishSettings.SliceGray = true;
    openDialog(1);
    auto *blur = control<QRadioButton>("mBlurSpinBox");
    auto *gray = control<QRadioButton>("mGraySpinBox");
    QVERIFY(blur->isEnabled());
    QVERIFY(!blur->isChecked());
    QVERIFY(gray->isChecked());
    // Opening does not tidy up the copy: both fields stay true although only gray looks checked.
    // The click on blur below is what resolves them to a single mode.
    QVERIFY(m_dialog->m_publishSettings.SliceBlur && m_dialog->m_publishSettings.SliceGray);

    clickButton(blur);
    QVERIFY(m_dialog->m_publishSettings.SliceBlur);
    QVERIFY(!m_dialog->m_publishSettings.SliceGray);
}

void TestPubSetDlg::outputFolder_data()
{
    QTest::addColumn<QString>("typed"); // relative to the work folder, or "@" and as typed

    QTest::newRow("existing folder") << "Museum/resource";
    QTest::newRow("new folder, parent exists") << "published";
    QTest::newRow("new folder, parent missing") << "missing/published";
    // A relative folder is the project's; the run resolves it there.
    QTest::newRow("relative to the project") << "@resource/audio";
    QTest::newRow("relative, missing in the project") << "@pano";
}

void TestPubSetDlg::outputFolder()
{
    QFETCH(QString, typed);
    // The row "published" becomes an absolute path in the work folder, while "@pano" is typed as
    // plain pano. In typedSoundPaths the same sign has the opposite meaning and marks the paths
    // that are made absolute.
    const QString text = typed.startsWith(QLatin1Char('@')) ? typed.mid(1) : m_work->filePath(typed);
    // The current folder (another project's) lies in the work folder too.
    const QStringList before = TestSupport::entriesBelow(m_work->path());
    openDialog();

    // The typed folder is kept whether or not it exists: the publish run
    // makes it, with its parents, once the author has confirmed.
    auto *edit = control<QDirPickerCtrl>("pOutPathFilePickerCtrl")->findChild<QLineEdit *>();
    TestSupport::typeAndEnter(edit, text);
    // The text is compared as typed: a relative folder must not have been turned into an absolute
    // one on its way into the settings.
    QCOMPARE(m_dialog->m_publishSettings.outputPath, text);
    // Nothing is made before then, and nothing when the dialog is cancelled.
    m_dialog->reject();
    QCOMPARE(TestSupport::entriesBelow(m_work->path()), before);
}

void TestPubSetDlg::pickedSoundIsImportedIntoTheProject()
{
    // The source lies outside the project, so storing a project path for it requires a copy.
    const QString picked = m_work->filePath(QStringLiteral("picked/theme.mp3"));
    QVERIFY(TestSupport::writeFile(picked, "ID3 theme"));
    const QString folder = m_work->filePath(QStringLiteral("picked/out"));
    QVERIFY(QDir().mkpath(folder));
    openDialog();

    // The answer has to be queued before the click, because the picker asks for it while the click
    // is being handled.
    m_ui->fileAnswers << picked;
    QTest::mouseClick(control<QFilePickerCtrl>("pBkSoundFilePickerCtrl")->findChild<QPushButton *>(),
                      Qt::LeftButton);
    QCOMPARE(m_ui->calls.last().kind, QStringLiteral("openFileName"));
    QCOMPARE(m_ui->calls.last().filter, UserPreferences::instance()->SoundFilter);
    // The setting holds the project's own copy as a relative path, not the place the file was
    // picked from.
    QCOMPARE(m_dialog->m_publishSettings.bgSound, nativeAudioPath(QStringLiteral("theme.mp3")));
    // Comparing the content, and not just the name, shows that the file was really copied.
    QCOMPARE(fileBytes(m_projectFolder + QStringLiteral("/resource/audio/theme.mp3")), QByteArray("ID3 theme"));
    // The current directory is Park here, where the copy would have ended up if the relative path
    // had been resolved against it.
    QVERIFY(!QFileInfo::exists(QDir::currentPath() + QStringLiteral("/resource/audio/theme.mp3")));
    // The picker goes on showing the file as picked.
    QCOMPARE(control<QFilePickerCtrl>("pBkSoundFilePickerCtrl")->filePath(), picked);

    // The folder picker takes its answer from the same queue as the file picker. Unlike a sound,
    // the folder is stored as the absolute path that was picked.
    m_ui->fileAnswers << folder;
    QTest::mouseClick(control<QDirPickerCtrl>("pOutPathFilePickerCtrl")->findChild<QPushButton *>(),
                      Qt::LeftButton);
    QCOMPARE(m_ui->calls.last().kind, QStringLiteral("existingDirectory"));
    QCOMPARE(m_dialog->m_publishSettings.outputPath, folder);
}

void TestPubSetDlg::typedSoundPaths_data()
{
    QTest::addColumn<QString>("typed"); // "@" marks a path relative to the work folder
    QTest::addColumn<QString>("stored");

    // Rows that expect old.mp3 are those where the typed text is not accepted and the earlier
    // setting stays. Clearing the field is one of them, so emptying it does not remove the sound.
    QTest::newRow("cleared") << "" << "old.mp3";
    QTest::newRow("missing file") << "@nowhere.mp3" << "old.mp3";
    QTest::newRow("outside the project") << "@picked/theme.mp3" << nativeAudioPath("theme.mp3");
    // A relative path names the project's file, even with another current.
    QTest::newRow("relative to the project") << "theme.mp3" << nativeAudioPath("theme.mp3");
    // loop.mp3 exists in Park alone. Accepting it would mean that the current directory had been
    // searched.
    QTest::newRow("relative, only in the current folder") << "loop.mp3" << "old.mp3";
}

void TestPubSetDlg::typedSoundPaths()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QVERIFY(TestSupport::writeFile(m_work->filePath(QStringLiteral("picked/theme.mp3")), "ID3 theme"));
    // It sits in the project's root and not in resource/audio, so even the file named relative to
    // the project must be imported before the expected path can come out.
    QVERIFY(TestSupport::writeFile(m_projectFolder + QStringLiteral("/theme.mp3"), "ID3 theme"));
    QVERIFY(TestSupport::writeFile(QDir::currentPath() + QStringLiteral("/loop.mp3"), "ID3 loop"));
    m_document->publishSettings.bgSound = QStringLiteral("old.mp3");
    openDialog();

    const QString text = typed.startsWith(QLatin1Char('@')) ? m_work->filePath(typed.mid(1)) : typed;
    auto *edit = control<QFilePickerCtrl>("pBkSoundFilePickerCtrl")->findChild<QLineEdit *>();
    TestSupport::typeAndEnter(edit, text);
    QCOMPARE(m_dialog->m_publishSettings.bgSound, stored);
    // Typed text that names no file is dropped without a message. A message is expected only when
    // copying an existing file fails, as in failedSoundImportKeepsTheOldSound.
    QVERIFY(m_ui->messages().isEmpty());
}

void TestPubSetDlg::failedSoundImportKeepsTheOldSound()
{
    // The audio folder cannot be made: a file stands in its place.
    QVERIFY(QDir(m_projectFolder + QStringLiteral("/resource/audio")).removeRecursively());
    QVERIFY(TestSupport::writeFile(m_projectFolder + QStringLiteral("/resource/audio"), "not a folder"));
    const QString picked = m_work->filePath(QStringLiteral("picked/theme.mp3"));
    QVERIFY(TestSupport::writeFile(picked, "ID3 theme"));
    // This file does not exist on disk. It is only a value to recognise, showing that the setting
    // was left alone.
    m_document->publishSettings.bgSound = nativeAudioPath(QStringLiteral("old.mp3"));
    openDialog();

    m_ui->fileAnswers << picked;
    QTest::mouseClick(control<QFilePickerCtrl>("pBkSoundFilePickerCtrl")->findChild<QPushButton *>(),
                      Qt::LeftButton);
    QCOMPARE(m_dialog->m_publishSettings.bgSound, nativeAudioPath(QStringLiteral("old.mp3")));
    // One failure gives one message, and it names the picked source so that the user can tell
    // which file was not taken.
    QCOMPARE(m_ui->messages().size(), 1);
    QVERIFY(m_ui->messages().first().text.contains(picked));
}

namespace {

// Writes an empty project into its own folder under parent.
QString writeProject(const QString &parent, const QString &name)
{
    // For the name Museum this gives parent/Museum/Museum.lx, creating folders as needed. The
    // result is an empty string if saving fails.
    const QString folder = parent + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".lx");
    LxDocument document(path);
    ProjectSerializer serializer(&document);
    return serializer.save(path) ? path : QString();
}

QAction *menuAction(const MainWindow &window, const char *name)
{
    return window.findChild<QAction *>(QLatin1String(name));
}

} // namespace

void TestPubSetDlg::settingsEntryNeedsAProject()
{
    m_ui.reset();
    MainWindowFixture app;
    QAction *entry = menuAction(*app.window, "actionPublishSetting");
    QVERIFY(entry);
    QCOMPARE(entry->text(), QStringLiteral("Publish Setting..."));
    QVERIFY(!entry->isEnabled());
    // Nothing opens while it is off.
    QVERIFY(!TestSupport::whileModal([](QWidget *dialog) { dialog->close(); }, [&] { entry->trigger(); }));

    QVERIFY(app.window->openRecentFile(writeProject(app.work.path(), QStringLiteral("Museum"))));
    QVERIFY(entry->isEnabled());
    // Queued before closing, so that a question about unsaved changes gets its answer without a
    // real message box waiting for the user.
    app.ui.messageAnswers << QMessageBox::Discard;
    app.window->projectWindows().first()->close();
    MainWindowFixture::settle();
    QVERIFY(!entry->isEnabled());
}

void TestPubSetDlg::acceptedSettingsReachDocumentAndFile()
{
    m_ui.reset();
    MainWindowFixture app;
    const QString museum = writeProject(app.work.path(), QStringLiteral("Museum"));
    const QString park = writeProject(app.work.path(), QStringLiteral("Park"));
    QVERIFY(app.window->openRecentFile(museum));
    QVERIFY(app.window->openRecentFile(park));
    MdiChild *museumWindow = app.window->projectWindows().at(0);
    // Park was opened last and is in front. Stepping back makes Museum the current window, which
    // the following line confirms before anything relies on it.
    app.window->findChild<QAction *>(QStringLiteral("actionPrevious"))->trigger();
    QCOMPARE(app.window->currentMdiChild(), museumWindow);
    // The current directory still belongs to the project opened last.
    const QString parkFolder = QFileInfo(park).absolutePath();
    // Set explicitly, so the test does not depend on what switching windows does to the current
    // directory.
    QDir::setCurrent(parkFolder);
    LxDocument *document = museumWindow->document();
    // The dialog has no control among toggles for this field, so it must come through the round
    // trip unchanged. The copy taken next already includes it.
    document->publishSettings.isShowFullMap = false;
    const PublishSettings before = document->publishSettings;

    const QString picked = app.work.filePath(QStringLiteral("picked/theme.mp3"));
    QVERIFY(TestSupport::writeFile(picked, "ID3 theme"));
    app.ui.fileAnswers << picked;
    // trigger() does not return while the dialog is open, so the first function works on the
    // dialog from within, and its click on OK lets trigger() finish. The result tells whether a
    // dialog appeared.
    const bool shown = TestSupport::whileModal(
        [](QWidget *dialog) {
            auto *sound = dialog->findChild<QFilePickerCtrl *>(QStringLiteral("pBkSoundFilePickerCtrl"));
            QTest::mouseClick(sound->findChild<QPushButton *>(), Qt::LeftButton);
            auto *tabs = dialog->findChild<QTabWidget *>(QStringLiteral("Publish"));
            // The check box clicked next is on the second page and can take the click only once
            // that page is shown.
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(1).center());
            clickButton(dialog->findChild<QCheckBox *>(QStringLiteral("mDisplayFullMapCheckBox")));
            auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        },
        [&] { menuAction(*app.window, "actionPublishSetting")->trigger(); });
    QVERIFY(shown);

    // Two differences are expected from the two edits: the imported sound, and the map flag, which
    // started out true and was switched off by its single click.
    PublishSettings expected = before;
    expected.isWholeMapShow = false;
    expected.bgSound = nativeAudioPath(QStringLiteral("theme.mp3"));
    QCOMPARE(settingsText(document->publishSettings), settingsText(expected));
    QVERIFY(!document->publishSettings.isShowFullMap);
    QVERIFY(QFileInfo::exists(QFileInfo(museum).absolutePath() + QStringLiteral("/resource/audio/theme.mp3")));
    QVERIFY(!QFileInfo::exists(parkFolder + QStringLiteral("/resource/audio/theme.mp3")));
    // The other open project keeps its empty sound setting, so the edit went to the current
    // window's document alone.
    QCOMPARE(app.window->projectWindows().at(1)->document()->publishSettings.bgSound, QString());

    // Read back from the publish settings file into a fresh object, which shows that OK saved the
    // settings and did not only change the document in memory.
    PublishSettings written;
    bool autoStage = false;
    QVERIFY(written.load(autoStage));
    QCOMPARE(settingsText(written), settingsText(expected));

    // OK with nothing changed still writes the file.
    QVERIFY(QFile::remove(PublishSettings::filePath()));
    QVERIFY(TestSupport::whileModal(
        [](QWidget *dialog) {
            auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        },
        [&] { menuAction(*app.window, "actionPublishSetting")->trigger(); }));
    QCOMPARE(settingsText(document->publishSettings), settingsText(expected));
    QVERIFY(QFileInfo::exists(PublishSettings::filePath()));
}

void TestPubSetDlg::cancelChangesNothing()
{
    m_ui.reset();
    MainWindowFixture app;
    QVERIFY(app.window->openRecentFile(writeProject(app.work.path(), QStringLiteral("Museum"))));
    LxDocument *document = app.window->currentMdiChild()->document();
    // Saving first puts a file in place, so the later checks compare real content and not the
    // marker for a missing file.
    QVERIFY(document->publishSettings.save(document->autoStageWH));
    const QByteArray fileBefore = fileBytes(PublishSettings::filePath());
    const QByteArray settingsBefore = settingsText(document->publishSettings);

    // Cancel, Escape and the window's close button all leave it as it was.
    const QList<std::function<void(QWidget *)>> endings = {
        [](QWidget *dialog) {
            auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        },
        [](QWidget *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); },
        [](QWidget *dialog) { dialog->close(); },
    };
    // All three endings run against the same open project, so a change that slipped through in one
    // round would show in that round's comparison.
    for (const auto &end : endings) {
        QVERIFY(TestSupport::whileModal(
            [&](QWidget *dialog) {
                // Two boxes are changed before each ending, so that there is something to throw
                // away.
                clickButton(dialog->findChild<QCheckBox *>(QStringLiteral("mPublishTypeAsFlash")));
                clickButton(dialog->findChild<QCheckBox *>(QStringLiteral("mBkSoundLoopCheckBox")));
                end(dialog);
            },
            [&] { menuAction(*app.window, "actionPublishSetting")->trigger(); }));
        QCOMPARE(settingsText(document->publishSettings), settingsBefore);
        QCOMPARE(fileBytes(PublishSettings::filePath()), fileBefore);
    }
}

// Supplies a main() with a QApplication, which widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestPubSetDlg)
#include "tst_pubsetdlg.moc"
