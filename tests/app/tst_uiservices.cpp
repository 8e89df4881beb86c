/*
 * Checks the one place through which messages, file, colour and font dialogs are opened, both as
 * the fake that other tests use and as the real dialogs. The fake tests queue answers, call
 * UiServices::instance() and read back what was recorded. The real dialogs block their caller, so
 * TestSupport::whileModal() takes two functions: one that opens the dialog and one that inspects
 * and closes it while it is up. What the second learns is carried out in captured variables and
 * compared after the dialog has gone. Data functions repeat the checks over dialogs, fonts,
 * folders and message lengths.
 */
#include "desktopfont.h"
#include "document/fonttext.h"
#include "document/uiservices.h"
#include "fakeuiservices.h"
#include "panels/readableink.h"
#include "testsupport.h"
#include "workwait.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

#include <functional>

namespace {

// Opens one of the real dialogs for the parent.
using Opening = std::function<void(QWidget *parent)>;

} // namespace

// Lets a function travel as a test data column and come back through QFETCH. The macro has to
// stand at global scope, outside the unnamed namespace, and ahead of the first use of the type.
Q_DECLARE_METATYPE(Opening)

class TestUiServices : public QObject
{
    Q_OBJECT

private slots:
    void fakeReplacesAndRestores();
    void messagesAreRecordedAndAnswered_data();
    void messagesAreRecordedAndAnswered();
    void dialogsAnswerFromTheirQueues();
    void realDialogsTakeNoLookFromAroundTheirParent_data();
    void realDialogsTakeNoLookFromAroundTheirParent();
    void realDialogsAnswerWhatWasChosen();
    void realDialogsOpenInAFolderThatIs_data();
    void realDialogsOpenInAFolderThatIs();
    void fontDialogOpensOnTheTextsFont_data();
    void fontDialogOpensOnTheTextsFont();
    void realDialogsShowTheirChoicesWhole_data();
    void realDialogsShowTheirChoicesWhole();
    void fontDialogListsShowSeveralRows_data();
    void fontDialogListsShowSeveralRows();
    void boxKeepsToItsScreen_data();
    void boxKeepsToItsScreen();
};

void TestUiServices::fakeReplacesAndRestores()
{
    // The address is taken before any fake exists. The fakes then nest like a stack: constructing
    // one puts it in place, destroying it brings back the one before, so their lifetimes must end
    // in reverse order, as these blocks make them do.
    UiServices *real = &UiServices::instance();
    {
        FakeUiServices outer;
        QCOMPARE(&UiServices::instance(), &outer);
        {
            FakeUiServices inner;
            QCOMPARE(&UiServices::instance(), &inner);
        }
        QCOMPARE(&UiServices::instance(), &outer);
    }
    QCOMPARE(&UiServices::instance(), real);
}

void TestUiServices::messagesAreRecordedAndAnswered_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("scripted");
    QTest::addColumn<int>("answer");

    // Stands for two things in the rows: no default button was given, and no answer was queued.
    const int none = QMessageBox::NoButton;
    QTest::newRow("ok") << int(QMessageBox::Ok) << none << none << int(QMessageBox::Ok);
    // As Enter on the real box: without a default, the answer that changes
    // nothing.
    QTest::newRow("no default, cancel") << int(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel)
                                        << none << none << int(QMessageBox::Cancel);
    QTest::newRow("no default, no") << int(QMessageBox::Yes | QMessageBox::No) << none << none
                                    << int(QMessageBox::No);
    QTest::newRow("default wins") << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::No) << none
                                  << int(QMessageBox::No);
    // Here the default is Ok and the queued answer Cancel, so the row tells the two apart: the
    // queue has to come first.
    QTest::newRow("scripted wins") << int(QMessageBox::Ok | QMessageBox::Cancel) << int(QMessageBox::Ok)
                                   << int(QMessageBox::Cancel) << int(QMessageBox::Cancel);
}

void TestUiServices::messagesAreRecordedAndAnswered()
{
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(int, scripted);
    QFETCH(int, answer);

    FakeUiServices fake;
    // Queued just for rows that script an answer. For the others the queue stays empty and the
    // fake must choose from the default and the buttons.
    if (scripted != QMessageBox::NoButton)
        fake.messageAnswers.append(QMessageBox::StandardButton(scripted));
    // Called through instance(), as the program does, which also shows that the fake has taken the
    // real one's place.
    const auto result = UiServices::instance().warning(nullptr, QStringLiteral("Warning"), QStringLiteral("Text"),
                                                       QMessageBox::StandardButtons(buttons),
                                                       QMessageBox::StandardButton(defaultButton));
    QCOMPARE(int(result), answer);
    QCOMPARE(fake.messages().size(), 1);
    const UiServices::Message shown = fake.messages().first();
    QCOMPARE(shown.icon, QMessageBox::Warning);
    QCOMPARE(shown.title, QStringLiteral("Warning"));
    QCOMPARE(shown.text, QStringLiteral("Text"));
    QCOMPARE(int(shown.buttons), buttons);
}

void TestUiServices::dialogsAnswerFromTheirQueues()
{
    FakeUiServices fake;
    UiServices &ui = UiServices::instance();
    // One answer for a file, one for a list of files, one for a colour. What is asked beyond these
    // has to come back as if the author had cancelled.
    fake.fileAnswers << QStringLiteral("/tmp/a.lx");
    fake.fileListAnswers << QStringList{QStringLiteral("1.jpg"), QStringLiteral("2.jpg")};
    fake.colorAnswers << QColor(Qt::red);

    QCOMPARE(ui.openFileName(nullptr, QStringLiteral("Open"), QStringLiteral("/tmp"), QStringLiteral("*.lx")),
             QStringLiteral("/tmp/a.lx"));
    // By now no file answer is left, as the call above took the one there was, so the name is
    // empty.
    QVERIFY(ui.saveFileName(nullptr, QString(), QString(), QString()).isEmpty());
    QCOMPARE(ui.openFileNames(nullptr, QString(), QString(), QString()).size(), 2);
    QCOMPARE(ui.color(nullptr, Qt::white), QColor(Qt::red));
    // Red went to the call before. With the queue empty the answer is an invalid colour, not the
    // white that was passed in.
    QVERIFY(!ui.color(nullptr, Qt::white).isValid());
    // Starts as true, so that false afterwards proves the fake wrote it.
    bool accepted = true;
    ui.font(nullptr, QFont(), QString(), &accepted);
    QVERIFY(!accepted);
    QVERIFY(ui.openUrl(QUrl(QStringLiteral("file:///tmp/out"))));

    QStringList kinds;
    // Calls are recorded in the order they came, the unanswered ones too: the second "color" is
    // the one that got no answer.
    for (const FakeUiServices::Call &call : std::as_const(fake.calls))
        kinds << call.kind;
    // The inner brackets keep the commas of the list from being read as separate macro arguments.
    QCOMPARE(kinds, (QStringList{"openFileName", "saveFileName", "openFileNames", "color", "color", "font",
                                 "openUrl"}));
    QCOMPARE(fake.calls.first().filter, QStringLiteral("*.lx"));
    // For openUrl the record holds the address in its dir field.
    QCOMPARE(fake.calls.last().dir, QStringLiteral("file:///tmp/out"));
}

void TestUiServices::realDialogsTakeNoLookFromAroundTheirParent_data()
{
    // Each row holds one call that blocks until its dialog closes. The parent is passed in by the
    // test, and the results are dropped because the test rejects the dialog.
    QTest::addColumn<Opening>("open");
    QTest::newRow("message") << Opening([](QWidget *parent) {
        UiServices::instance().warning(parent, QStringLiteral("Warning"), QStringLiteral("Text"));
    });
    QTest::newRow("colour") << Opening([](QWidget *parent) { UiServices::instance().color(parent, Qt::white); });
    QTest::newRow("font") << Opening([](QWidget *parent) {
        bool accepted = false;
        UiServices::instance().font(parent, QFont(), QStringLiteral("Font Dialog"), &accepted);
    });
    QTest::newRow("open file") << Opening([](QWidget *parent) {
        UiServices::instance().openFileName(parent, QStringLiteral("Open"), QDir::tempPath(), QString());
    });
    QTest::newRow("open files") << Opening([](QWidget *parent) {
        UiServices::instance().openFileNames(parent, QStringLiteral("Open"), QDir::tempPath(), QString());
    });
    QTest::newRow("save file") << Opening([](QWidget *parent) {
        UiServices::instance().saveFileName(parent, QStringLiteral("Save as"), QDir::tempPath(), QString());
    });
    QTest::newRow("folder") << Opening([](QWidget *parent) {
        UiServices::instance().existingDirectory(parent, QStringLiteral("Folder"), QDir::tempPath());
    });
}

void TestUiServices::realDialogsTakeNoLookFromAroundTheirParent()
{
    QFETCH(Opening, open);
    // A dark dialog with white captions and a white swatch in it, as the
    // program's dialogs and panels are: what opens from the swatch still
    // reads, and stands over the dialog.
    QDialog window;
    window.setStyleSheet(QStringLiteral("QDialog { background-color: rgb(110, 110, 110); }\n"
                                        "QLabel, QLineEdit { color: white; }"));
    auto *swatch = new QToolButton(&window);
    // A sheet without a selector applies to the widget and to its children, dialogs included. A
    // dialog parented to this swatch would so be given a white ground, while the sheet above gives
    // it white captions.
    swatch->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, workWaitMs));

    // The first function gets the dialog once it is up, the second opens it. Both run within this
    // call, so they may capture the locals by reference.
    const bool opened = TestSupport::whileModal(
        [&](QWidget *dialog) {
            // Closed whatever the checks find.
            const auto close = qScopeGuard([dialog] { static_cast<QDialog *>(dialog)->reject(); });
            // A check that fails in here returns from this function and not from the test, so the
            // guard above is what ends the dialog's loop.
            QVERIFY(QTest::qWaitForWindowExposed(dialog, workWaitMs));
            QVERIFY(dialog != &window);
            for (QLabel *label : dialog->findChildren<QLabel *>()) {
                // A hidden or empty label shows nothing to read, so its colours do not matter.
                if (!label->isVisible() || label->text().isEmpty())
                    continue;
                const QPalette colours = label->palette();
                // The text colour is looked up by the label's own foreground role, as a label may
                // draw with another role than the usual one.
                QVERIFY2(contrastOf(colours.color(label->foregroundRole()), colours.color(QPalette::Window)) >= 4.5,
                         qPrintable(label->text()));
            }
            for (QLineEdit *field : dialog->findChildren<QLineEdit *>()) {
                if (!field->isVisible())
                    continue;
                const QPalette colours = field->palette();
                // Fields draw their text on the Base colour, not on the window's, so they are
                // measured against that.
                QVERIFY2(contrastOf(colours.color(QPalette::Text), colours.color(QPalette::Base)) >= 4.5,
                         qPrintable(field->objectName()));
            }
            // A native window has to exist before its transient parent can be asked for.
            QVERIFY(dialog->windowHandle());
            // The parent passed in is the swatch, which is a child without a window of its own, so
            // the dialog has to be tied to the window around it.
            QCOMPARE(dialog->windowHandle()->transientParent(), window.windowHandle());
            // The centre alone is tested, since a dialog may well be larger than this 300 by 200
            // window and still stand over it.
            QVERIFY(window.frameGeometry().contains(dialog->frameGeometry().center()));
        },
        [&] { open(swatch); });
    // The checks sit in the function above, so a call that brought up no dialog would otherwise
    // pass unnoticed.
    QVERIFY(opened);
}

void TestUiServices::realDialogsAnswerWhatWasChosen()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString picture = folder.filePath(QStringLiteral("a.png"));
    // The file stays empty; it just has to be there, because a dialog for opening files does not
    // accept a name that does not exist.
    QFile file(picture);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("media")));
    UiServices &ui = UiServices::instance();
    // Wraps a choice into what whileModal() expects: wait for the dialog, make the choice, then
    // close what is still open. The choice is copied into the returned function, which outlives
    // this parameter.
    const auto choosing = [](const std::function<void(QDialog *)> &choose) {
        return [choose](QWidget *dialog) {
            // Closed, should the choice not close it.
            const auto close = qScopeGuard([dialog] {
                // Rejecting a dialog that was already accepted would turn its result into a
                // cancel, so this is done just while it still shows.
                if (dialog->isVisible())
                    static_cast<QDialog *>(dialog)->reject();
            });
            QVERIFY(QTest::qWaitForWindowExposed(dialog, workWaitMs));
            choose(static_cast<QDialog *>(dialog));
        };
    };

    // A brand colour typed as its hexadecimal code.
    QColor colour;
    QVERIFY(TestSupport::whileModal(choosing([](QDialog *dialog) {
                                        QLineEdit *code = nullptr;
                                        for (QLineEdit *field : dialog->findChildren<QLineEdit *>()) {
                                            // The field for the code is known by its content, as
                                            // the dialog's other fields hold plain numbers.
                                            if (field->text().startsWith(QLatin1Char('#')))
                                                code = field;
                                        }
                                        QVERIFY(code);
                                        code->selectAll();
                                        QTest::keyClicks(code, QStringLiteral("#1a6fb4"));
                                        QTest::keyClick(code, Qt::Key_Return);
                                        // Return may already have accepted the dialog through its
                                        // default button; if it has not, this does.
                                        if (dialog->isVisible())
                                            dialog->accept();
                                    }),
                                    [&] { colour = ui.color(nullptr, Qt::white); }));
    // The pairs of digits are red, green and blue: 1a is 26, 6f is 111 and b4 is 180.
    QCOMPARE(colour, QColor(0x1a, 0x6f, 0xb4));
    QVERIFY(TestSupport::whileModal(choosing([](QDialog *dialog) { dialog->reject(); }),
                                    [&] { colour = ui.color(nullptr, Qt::white); }));
    // The variable still held the blue from before, so an invalid colour shows that the cancelled
    // call replaced it.
    QVERIFY(!colour.isValid());

    // A font, or the one there was when the author cancels.
    const QFont initial(QStringLiteral("Sans Serif"), 11);
    bool accepted = false;
    QFont font;
    QVERIFY(TestSupport::whileModal(choosing([](QDialog *dialog) {
                                        // The cast holds for Qt's own font dialog, which is what
                                        // the service has to open for these tests.
                                        static_cast<QFontDialog *>(dialog)->setCurrentFont(
                                            QFont(QStringLiteral("Sans Serif"), 20));
                                        dialog->accept();
                                    }),
                                    [&] { font = ui.font(nullptr, initial, QString(), &accepted); }));
    QVERIFY(accepted);
    QCOMPARE(font.pointSize(), 20);
    QVERIFY(TestSupport::whileModal(choosing([](QDialog *dialog) { dialog->reject(); }),
                                    [&] { font = ui.font(nullptr, initial, QString(), &accepted); }));
    // It was true after the call before, so the cancelled one must have set it to false.
    QVERIFY(!accepted);
    QCOMPARE(font, initial);
    // What the author changed, and that alone: a family shown through the
    // face that stands in for it stays when only the style changes.
    const QFont alias = fontFromText(QStringLiteral("Arial,0,12,0,0,50"));
    // Opens the dialog on the Arial text font, picks the given font and accepts. The stored form
    // reads family, bold, size, italic, a field that stays 0 here, and weight, where 50 is normal
    // and 75 bold. If no dialog opened or it was not accepted, a default font comes back and the
    // comparison below fails.
    const auto pickedIn = [&](const QFont &picked) {
        QFont result;
        const bool opened = TestSupport::whileModal(choosing([picked](QDialog *dialog) {
                                                        static_cast<QFontDialog *>(dialog)->setCurrentFont(picked);
                                                        dialog->accept();
                                                    }),
                                                    [&] { result = ui.font(nullptr, alias, QString(), &accepted); });
        return opened && accepted ? result : QFont();
    };
    // The family of the face that really draws the text, which is what the dialog shows for a
    // family that is not installed.
    const QString standIn = QFontInfo(alias).family();
    QCOMPARE(fontToText(pickedIn(QFont(standIn, 12, QFont::Bold))), QStringLiteral("Arial,1,12,0,0,75"));
    // Size and slant change together here, 12 to 14 and 0 to 1, while the weight stays at 50.
    QCOMPARE(fontToText(pickedIn(QFont(standIn, 14, QFont::Normal, true))), QStringLiteral("Arial,0,14,1,0,50"));
    QCOMPARE(fontToText(pickedIn(QFont(QStringLiteral("DejaVu Serif"), 12, QFont::Bold))),
             QStringLiteral("DejaVu Serif,1,12,0,0,75"));

    // Files and folders, chosen or not.
    const auto chosen = [&](const QString &path) {
        // Typed into the file name, as the author may.
        return choosing([path](QDialog *dialog) {
            // The field goes by the object name it has in Qt's own file dialog. A native dialog
            // has no such child, and the check would fail.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(path);
            dialog->accept();
        });
    };
    QString path;
    QVERIFY(TestSupport::whileModal(chosen(picture),
                                    [&] { path = ui.openFileName(nullptr, QString(), folder.path(), QString()); }));
    QCOMPARE(path, picture);
    QStringList paths;
    QVERIFY(TestSupport::whileModal(
        chosen(picture), [&] { paths = ui.openFileNames(nullptr, QString(), folder.path(), QString()); }));
    QCOMPARE(paths, QStringList{picture});
    // A name that is not there yet, which saving must accept, and which raises no question about
    // overwriting.
    const QString saved = folder.filePath(QStringLiteral("new.lx"));
    QVERIFY(TestSupport::whileModal(chosen(saved),
                                    [&] { path = ui.saveFileName(nullptr, QString(), folder.path(), QString()); }));
    QCOMPARE(path, saved);
    QVERIFY(TestSupport::whileModal(chosen(folder.filePath(QStringLiteral("media"))),
                                    [&] { path = ui.existingDirectory(nullptr, QString(), folder.path()); }));
    QCOMPARE(path, folder.filePath(QStringLiteral("media")));
    QVERIFY(TestSupport::whileModal(choosing([](QDialog *dialog) { dialog->reject(); }),
                                    [&] { path = ui.openFileName(nullptr, QString(), folder.path(), QString()); }));
    // The path held the chosen folder until now, so an empty one shows that cancelling gives no
    // name at all.
    QVERIFY(path.isEmpty());
}

void TestUiServices::realDialogsOpenInAFolderThatIs_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("proposed"); // below the test's folder
    QTest::addColumn<QString>("folder");   // where the dialog opens, below it too
    QTest::addColumn<QString>("name");     // what its file name holds

    // The work space before the first project is made, an import folder
    // since removed.
    QTest::newRow("open, folder not made yet") << "open" << "Skyloom/Workspace" << "" << "";
    // Two levels are missing here, "gone" and "pano", so the dialog has to climb twice to reach
    // "media".
    QTest::newRow("open several, folder removed") << "open several" << "media/gone/pano" << "media" << "";
    // The folder is there and the file is not: the dialog opens in the folder and drops the name,
    // as there is nothing of that name to open.
    QTest::newRow("open, file gone") << "open" << "media/hall.png" << "media" << "";
    QTest::newRow("open, folder there") << "open" << "media" << "media" << "";
    QTest::newRow("folder, not made yet") << "folder" << "Skyloom/Output" << "" << "";
    // Saving differs from opening: the missing folders are climbed past up to the test's own, yet
    // "Tour.lx" stays typed in, because a file to save need not exist.
    QTest::newRow("save, folder not made yet") << "save" << "Skyloom/Workspace/Tour.lx" << "" << "Tour.lx";
    QTest::newRow("save, new file in a folder there") << "save" << "media/Tour.lx" << "media" << "Tour.lx";
}

// A dialog opens in a folder that is there, never in the program's working
// folder with a missing folder's name typed in as a file's.
void TestUiServices::realDialogsOpenInAFolderThatIs()
{
    QFETCH(QString, kind);
    QFETCH(QString, proposed);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QTemporaryDir top;
    QVERIFY(top.isValid());
    QVERIFY(QDir(top.path()).mkdir(QStringLiteral("media")));
    // An empty column means the test's folder itself.
    const QString expected = folder.isEmpty() ? top.path() : top.filePath(folder);

    QString shownFolder;
    QString shownName;
    // Reads the folder and the typed name while the dialog is up, then rejects it, so nothing is
    // chosen and the answers of the calls below can be ignored.
    const auto look = [&](QWidget *widget) {
        auto *dialog = qobject_cast<QFileDialog *>(widget);
        QVERIFY(dialog);
        shownFolder = dialog->directory().absolutePath();
        if (const auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            shownName = field->text();
        dialog->reject();
    };
    UiServices &ui = UiServices::instance();
    const QString dir = top.filePath(proposed);
    // The chain of kinds ends in saving, so a row whose kind is not one of the first three opens
    // the save dialog.
    QVERIFY(TestSupport::whileModal(look, [&] {
        if (kind == QLatin1String("open"))
            ui.openFileName(nullptr, QString(), dir, QString());
        else if (kind == QLatin1String("open several"))
            ui.openFileNames(nullptr, QString(), dir, QString());
        else if (kind == QLatin1String("folder"))
            ui.existingDirectory(nullptr, QString(), dir);
        else
            ui.saveFileName(nullptr, QString(), dir, QString());
    }));
    // Both sides are resolved first, as the temporary folder may be reached through a symbolic
    // link and then have two spellings.
    QCOMPARE(QFileInfo(shownFolder).canonicalFilePath(), QFileInfo(expected).canonicalFilePath());
    QCOMPARE(shownName, name);
}

void TestUiServices::fontDialogOpensOnTheTextsFont_data()
{
    // Each font as the project file keeps it, in every family here and in
    // families that stand in for others (an alias, one not installed).
    QTest::addColumn<QString>("stored");
    // The installed families differ between machines, so the rows are made when the test runs; the
    // three added names are tried whether installed or not.
    const QStringList families = QFontDatabase::families()
                                 + QStringList{QStringLiteral("Arial"), QStringLiteral("Times New Roman"),
                                               QStringLiteral("No Such Family")};
    for (const QString &family : families) {
        for (const bool bold : {false, true}) {
            for (const bool italic : {false, true}) {
                // Family, bold, size, italic, 0 and weight. Arial in bold italic becomes
                // "Arial,1,11,1,0,75", the plain one "Arial,0,9,0,0,50". With the two loops this
                // makes four rows for a family.
                const QString stored = QStringLiteral("%1,%2,%3,%4,0,%5")
                                           .arg(family)
                                           .arg(bold ? 1 : 0)
                                           .arg(bold ? 11 : 9)
                                           .arg(italic ? 1 : 0)
                                           .arg(bold ? 75 : 50);
                QTest::addRow("%s%s%s", qPrintable(family), bold ? ", bold" : "", italic ? ", italic" : "")
                    << stored;
            }
        }
    }
}

// The font dialog opens on the text's own weight and slant wherever its
// family (or the face that draws it) has such a style, whatever the
// family's styles are named, and OK without a change gives the text's font
// back as it was, stored form and all.
void TestUiServices::fontDialogOpensOnTheTextsFont()
{
    QFETCH(QString, stored);
    const QFont initial = fontFromText(stored);
    const bool italic = initial.italic();
    // Turns true once a style of either family has both the weight and the slant of the text.
    // Where none has, the dialog cannot show such a style, and the checks of weight and slant are
    // left out.
    bool hasFace = false;
    // The family as stored, and the one that draws it when the first is not installed.
    for (const QString &family : {initial.family(), QFontInfo(initial).family()}) {
        for (const QString &style : QFontDatabase::styles(family)) {
            hasFace = hasFace
                      || (QFontDatabase::weight(family, style) == initial.weight()
                          && QFontDatabase::italic(family, style) == italic);
        }
    }
    QFont opened;
    QFont chosen;
    bool accepted = false;
    QVERIFY(TestSupport::whileModal(
        [&](QWidget *dialog) {
            // Read before accepting, as this is the font the dialog opened on, with no choice made
            // in it yet.
            opened = static_cast<QFontDialog *>(dialog)->currentFont();
            static_cast<QDialog *>(dialog)->accept();
        },
        [&] { chosen = UiServices::instance().font(nullptr, initial, QStringLiteral("Font Dialog"), &accepted); }));
    const QString shown = QStringLiteral("%1 %2").arg(opened.family(), opened.styleName());
    QCOMPARE(opened.pointSize(), initial.pointSize());
    if (hasFace) {
        QVERIFY2(opened.weight() == initial.weight(), qPrintable(shown));
        // Any style but the upright one counts as slanted, so a family that has an oblique face
        // instead of an italic one passes too.
        QVERIFY2((opened.style() != QFont::StyleNormal) == italic, qPrintable(shown));
    }
    QVERIFY(accepted);
    QCOMPARE(chosen, initial);
    // Compared as text as well, since the project file keeps this form and equal fonts need not
    // prove that it came back unchanged.
    QCOMPARE(fontToText(chosen), stored);
}

void TestUiServices::realDialogsShowTheirChoicesWhole_data()
{
    QTest::addColumn<Opening>("open");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    const QString pictures = QStringLiteral("Image Files (*.jpeg *.jpg *.png *.tiff *.tif *.bmp *.gif)");
    // The test's screen is 800 px wide: at 16 points the kinds of pictures
    // need more than it has. The dialog shows a folder whose path is as long
    // on every machine, which the temporary folder's is not.
    for (const QString &family : DesktopFont::families()) {
        for (const int points : {9, 14}) {
            // The filter is copied into the function, because the rows run after this data
            // function has returned and its locals are gone.
            QTest::addRow("open file, %s %d points", qPrintable(family), points) << Opening([pictures](QWidget *) {
                UiServices::instance().openFileName(nullptr, QStringLiteral("Open"), QStringLiteral("/tmp"), pictures);
            }) << family << points;
        }
        for (const int points : {9, 16}) {
            QTest::addRow("font, %s %d points", qPrintable(family), points) << Opening([](QWidget *) {
                bool accepted = false;
                UiServices::instance().font(nullptr, QFont(), QStringLiteral("Font Dialog"), &accepted);
            }) << family << points;
        }
    }
}

// At the desktop's font, a larger one too, Qt's dialogs as the program opens
// them, in its style, show their lists' choices and their groups' titles
// whole.
void TestUiServices::realDialogsShowTheirChoicesWhole()
{
    QFETCH(Opening, open);
    QFETCH(QString, family);
    QFETCH(int, points);
    // In the program's own style.
    const ProgramLook desktop(family, points);
    // With the family missing, another font would be drawn in its place and the widths measured
    // below would be those of the wrong font.
    QVERIFY(desktop.isInstalled());
    const bool opened = TestSupport::whileModal(
        [&](QWidget *dialog) {
            const auto close = qScopeGuard([dialog] { static_cast<QDialog *>(dialog)->reject(); });
            QVERIFY(QTest::qWaitForWindowExposed(dialog, workWaitMs));
            // Counts what was measured. With no list or group to be seen the loops would check
            // nothing, and the test would pass without having looked.
            int seen = 0;
            for (QComboBox *list : dialog->findChildren<QComboBox *>()) {
                // An editable list shows its text in a line edit, which scrolls, so it is left out
                // of this measurement.
                if (!list->isVisible() || list->isEditable())
                    continue;
                QStyleOptionComboBox option;
                option.initFrom(list);
                // initFrom() takes over what is common to all widgets, such as the rectangle and
                // the font. The frame is particular to the list and changes how much room the
                // style leaves for the text.
                option.frame = list->hasFrame();
                // The style itself is asked for the part where the choice is drawn, which leaves
                // out the arrow and the frame.
                const int room = list->style()
                                     ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list)
                                     .width();
                const QIcon icon = list->itemIcon(list->currentIndex());
                // The icon shares that room with the text, with 4 pixels between them: a text of
                // 120 pixels beside a 16 pixel icon needs 140. The flag keeps the ampersand that
                // marks a shortcut out of the width.
                const int needed = list->fontMetrics().size(Qt::TextShowMnemonic, list->currentText()).width()
                    + (icon.isNull() ? 0 : list->iconSize().width() + 4);
                ++seen;
                QVERIFY2(needed <= room, qPrintable(QStringLiteral("%1 \"%2\": %3 px for %4")
                                                        .arg(list->objectName(), list->currentText())
                                                        .arg(room)
                                                        .arg(needed)));
            }
            for (QGroupBox *group : dialog->findChildren<QGroupBox *>()) {
                if (!group->isVisible() || group->title().isEmpty())
                    continue;
                const QRect title = TestSupport::groupTitleRect(group);
                // What counts is the part of the title inside the group, since a widget cannot
                // paint beyond its edges. The edges are inclusive, hence the 1: a title from -3 to
                // 96 in a group 90 wide has 89 - 0 + 1 = 90 pixels.
                const int room = std::min(title.right(), group->width() - 1) - std::max(title.left(), 0) + 1;
                const int needed = group->fontMetrics().size(Qt::TextShowMnemonic, group->title()).width();
                ++seen;
                QVERIFY2(needed <= room,
                         qPrintable(QStringLiteral("\"%1\": %2 px for %3").arg(group->title()).arg(room).arg(needed)));
            }
            QVERIFY(seen > 0);
        },
        [&] { open(nullptr); });
    QVERIFY(opened);
}

void TestUiServices::fontDialogListsShowSeveralRows_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    for (const QString &family : DesktopFont::families()) {
        for (const int points : {9, 11, 16, 18})
            QTest::addRow("%s, %d points", qPrintable(family), points) << family << points;
    }
}

// At any desktop font, the font dialog's lists of families, styles and
// sizes each show several rows to look along, in a dialog its screen shows
// whole.
void TestUiServices::fontDialogListsShowSeveralRows()
{
    QFETCH(QString, family);
    QFETCH(int, points);
    const ProgramLook desktop(family, points);
    QVERIFY(desktop.isInstalled());
    QStringList shown;
    const bool opened = TestSupport::whileModal(
        [&](QWidget *dialog) {
            const auto close = qScopeGuard([dialog] { static_cast<QDialog *>(dialog)->reject(); });
            QVERIFY(QTest::qWaitForWindowExposed(dialog, workWaitMs));
            const QRect room = dialog->screen()->availableGeometry();
            // The dialog's height leaves out its title bar, so room for one is added before
            // comparing with the part of the screen free for windows.
            QVERIFY2(dialog->height() + UiServices::titleBarRoom <= room.height(),
                     qPrintable(QStringLiteral("%1 px high on a screen of %2").arg(dialog->height()).arg(room.height())));
            for (const QListView *list : dialog->findChildren<QListView *>()) {
                // The visible height in rows of the first entry's height, with fractions: 130
                // pixels at 26 a row are 5.0 rows and just enough. For an empty list the row
                // height is -1, so the result is negative and the check below fails.
                const double rows = double(list->viewport()->height()) / list->sizeHintForRow(0);
                shown << QString::number(rows, 'f', 1);
                QVERIFY2(rows >= 5, qPrintable(QStringLiteral("%1 rows").arg(rows, 0, 'f', 1)));
            }
        },
        [&] {
            bool accepted = false;
            UiServices::instance().font(nullptr, QFont(family, 12), QStringLiteral("Font Dialog"), &accepted);
        });
    QVERIFY(opened);
    // Families, styles and sizes make three lists. A check that failed above left the loop early,
    // and the count would then add a second, misleading failure.
    if (!QTest::currentTestFailed())
        QCOMPARE(shown.size(), 3);
}

void TestUiServices::boxKeepsToItsScreen_data()
{
    QTest::addColumn<int>("textLines");
    QTest::addColumn<int>("listedFiles");

    // The rows pair a short or long text with few or no files or with forty, so that the text, the
    // details and both together are each what would outgrow the screen.
    QTest::newRow("a short message") << 2 << 0;
    QTest::newRow("forty files listed") << 1 << 40;
    QTest::newRow("a text of a hundred lines") << 100 << 0;
    QTest::newRow("a text of a hundred lines and forty files") << 100 << 40;
}

// The real box, on the test's small screen: never taller than the screen,
// its details (what its text counts) in a scrolling area shown from the
// start, and a text too long for the screen cut where it fits, counting the
// lines it moved to the head of the details. Nothing is lost; Enter still
// answers.
void TestUiServices::boxKeepsToItsScreen()
{
    QFETCH(int, textLines);
    QFETCH(int, listedFiles);
    QStringList lines;
    // The lines are numbered, so the comparison at the end notices one that was lost, repeated or
    // moved out of order.
    for (int i = 1; i <= textLines; ++i)
        lines << QStringLiteral("Line %1 of the text.").arg(i);
    QStringList files;
    for (int i = 1; i <= listedFiles; ++i)
        files << QStringLiteral("/home/author/Tours/Museum/pano/a rather long folder name/hall %1.jpg").arg(i);
    UiServices::Message message;
    message.icon = QMessageBox::Warning;
    message.title = QStringLiteral("Warning");
    message.text = lines.join(QLatin1Char('\n'));
    message.details = files.join(QLatin1Char('\n'));
    message.styleSheet = UiServices::darkStyleSheet;

    // Filled while the box is up and compared after it has closed, because the box no longer
    // exists by then and a failed check inside would leave it open.
    QRect screen;
    QRect place;
    QString shownText;
    QString shownDetails;
    bool listShown = false;
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    QVERIFY(TestSupport::whileModal(
        [&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            // A dialog that is no message box, or that never shows, is closed at once so that the
            // call which opened it can return. The variables then keep their starting values and
            // the checks below fail.
            if (!box || !QTest::qWaitForWindowExposed(box, workWaitMs)) {
                modal->close();
                return;
            }
            screen = box->screen()->availableGeometry();
            place = box->geometry();
            shownText = box->text();
            shownDetails = box->detailedText();
            const auto *list = box->findChild<QTextEdit *>();
            listShown = list && list->isVisible();
            QTest::keyClick(box, Qt::Key_Return);
            // Ends the box when Return did not, so that the test fails on its checks instead of
            // waiting.
            if (box->isVisible())
                box->reject();
        },
        [&] { answer = UiServices().showMessage(nullptr, message); }));
    // The message names no buttons, and Return on such a box must answer Ok.
    QCOMPARE(answer, QMessageBox::Ok);
    QVERIFY2(screen.contains(place), qPrintable(QStringLiteral("%1 x %2 at %3,%4 on %5 x %6")
                                                    .arg(place.width())
                                                    .arg(place.height())
                                                    .arg(place.x())
                                                    .arg(place.y())
                                                    .arg(screen.width())
                                                    .arg(screen.height())));
    // The details may be there without any files listed: the lines cut from a text of a hundred go
    // there too, and then the area has to show.
    QCOMPARE(listShown, !shownDetails.isEmpty());

    // Every line shows, in the text or at the head of the details, in order.
    QStringList kept = shownText.split(QLatin1Char('\n'));
    QStringList moved;
    // Fewer lines than were given means that the text was cut, and its last line is then the note
    // on it. With 20 of 100 lines left, 19 are text and one is the note, which must name 81, and
    // the first 81 lines of the details are those that moved.
    if (kept.size() < textLines) {
        const QString note = kept.takeLast();
        QVERIFY2(note.contains(QString::number(textLines - kept.size())), qPrintable(note));
        moved = shownDetails.split(QLatin1Char('\n')).mid(0, textLines - kept.size());
        QVERIFY2(kept.size() >= 3, "the text keeps what fits");
    }
    QCOMPARE(kept + moved, lines);
    // The moved lines go ahead of the files, so the details as given must still stand whole at the
    // end.
    QVERIFY(shownDetails.endsWith(message.details));
}

// Runs the tests in one process under a QApplication, which the widgets here need. The generated
// code is included below because the class with Q_OBJECT is declared in this source and not in a
// header.
QTEST_MAIN(TestUiServices)
#include "tst_uiservices.moc"
