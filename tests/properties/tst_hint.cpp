/*
 * Drives the hint dialog with real mouse and key events and checks both the edited hint and the
 * PNG it saves. A test prepares a hint and a picture path and calls edit, which queues a callback
 * and then blocks in editHint. The callback runs inside the open dialog, finds its controls, lets
 * the test act on them and records texts and sizes in m_seen. Once the dialog has closed, the test
 * compares the hint, the files on disk, m_seen and the messages held by the fake services. The
 * project folder and the fake services are made anew for each run, so answers for the pickers must
 * be queued before edit is called.
 */
#include "panels/hint.h"
#include "panels/qcolorpickerctrl.h"
#include "panels/qfontpickerctrl.h"
#include "projectfile/widgetforms.h"
#include "fakeuiservices.h"
#include "testsupport.h"
#include "workwait.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <functional>

// Lets the enum travel in a QVariant, which addColumn and QFETCH need for the "picture" column.
Q_DECLARE_METATYPE(HintPicture)

namespace {

// What the dialog's form showed and laid out while it ran.
struct Seen
{
    // Both texts are read before act runs, so they show the values the dialog opened with.
    QString triggerTime;
    QString displayTime;
    // Height and width are read after act, so they cover text typed during the run.
    int documentHeight = 0;
    int fieldWidth = 0;
};

// The dialog's controls, found by their names in the form.
struct Form
{
    // findChild gives null when no child has both that name and that type, so complete() must be
    // checked before a pointer is used.
    explicit Form(Hint &dialog)
        : font(dialog.findChild<QFontPickerCtrl *>(QStringLiteral("mFont")))
        , color(dialog.findChild<QColorPickerCtrl *>(QStringLiteral("mFontColor")))
        , triggerTime(dialog.findChild<QLineEdit *>(QStringLiteral("mTriggerTime")))
        , displayTime(dialog.findChild<QLineEdit *>(QStringLiteral("mDisplayTime")))
        , text(dialog.findChild<QTextEdit *>(QStringLiteral("mTextEdit")))
        , buttons(dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")))
    {
    }

    bool complete() const { return font && color && triggerTime && displayTime && text && buttons; }

    // The dialog owns these controls; the pointers are good only while it exists.
    QFontPickerCtrl *font;
    QColorPickerCtrl *color;
    QLineEdit *triggerTime;
    QLineEdit *displayTime;
    QTextEdit *text;
    QDialogButtonBox *buttons;
};

// Replaces a field's text the way the author does: click, select all, type.
void retype(QLineEdit *field, const QString &text)
{
    QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    // Delete is sent separately because typing an empty string sends no keys: without it, the
    // "empty" row would leave the old text in place.
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

void click(QDialogButtonBox *buttons, QDialogButtonBox::StandardButton which)
{
    QTest::mouseClick(buttons->button(which), Qt::LeftButton);
}

// The picture's pixels: how many are opaque in exactly the colour, and
// whether any visible pixel has another hue.
struct Ink
{
    // Counts only fully opaque pixels of exactly the expected colour; the blended edges of letters
    // are left out.
    int solid = 0;
    bool otherHue = false;
    bool transparentSomewhere = false;
};

// Hue is an angle, so the shorter way round the circle counts: for 356 and 2 the difference is
// 354, and min(354, 6) gives 6. Without this, a red such as the one used below would seem far from
// its own blended edges.
int hueDistance(QColor a, QColor b)
{
    const int d = qAbs(a.hue() - b.hue());
    return qMin(d, 360 - d);
}

Ink inkOf(const QImage &picture, QColor colour)
{
    Ink ink;
    // ARGB32 stores plain, not premultiplied, colour, so a row can be read as QRgb values and a
    // half transparent pixel still shows its own hue.
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const QRgb p = line[x];
            if (qAlpha(p) == 0) {
                ink.transparentSomewhere = true;
                continue;
            }
            // QColor(p) drops the alpha, so opacity has to be tested separately.
            if (qAlpha(p) == 255 && QColor(p) == colour)
                ++ink.solid;
            else if (qAlpha(p) > 64 && hueDistance(QColor(p), colour) > 10)
                ink.otherHue = true;
        }
    }
    return ink;
}

} // namespace

class TestHint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void typedHintIsSavedAsPicture();
    void pictureSizeFollowsTheTextField_data();
    void pictureSizeFollowsTheTextField();
    void timeFieldsReadNumbersOnly_data();
    void timeFieldsReadNumbersOnly();
    void cancelWritesAndChangesNothing();
    void picturePathStaysInTheImageFolder_data();
    void picturePathStaysInTheImageFolder();
    void failedPictureWarnsAndKeepsTheHint_data();
    void failedPictureWarnsAndKeepsTheHint();
    void pictureGoesThroughNoLink_data();
    void pictureGoesThroughNoLink();

private:
    // Runs editHint on the hint; act drives the dialog while it is open and
    // must close it. Whatever act leaves open is cancelled.
    bool edit(WidgetForms::Hint &hint, const QString &imagePath, const std::function<void(Hint &, Form &)> &act);

    // Deleting the object also removes the folder with everything the test put in it.
    QTemporaryDir *m_project = nullptr;
    FakeUiServices *m_ui = nullptr;
    // Overwritten by each edit that gets as far as driving the dialog, so compare it before
    // calling edit again.
    Seen m_seen;
};

void TestHint::initTestCase()
{
    TestSupport::isolateConfiguration();
}

// Runs before every test function and every data row, so no file, queued answer or message carries
// over from one row to the next.
void TestHint::init()
{
    m_project = new QTemporaryDir;
    QVERIFY(m_project->isValid());
    m_ui = new FakeUiServices;
    m_seen = Seen();
}

void TestHint::cleanup()
{
    delete m_ui;
    delete m_project;
}

bool TestHint::edit(WidgetForms::Hint &hint, const QString &imagePath,
                    const std::function<void(Hint &, Form &)> &act)
{
    bool ran = false;
    // Must be queued before editHint, which does not return until the dialog is closed. The timer
    // then fires from the dialog's own event loop.
    QTimer::singleShot(0, this, [&] {
        // Null when no modal window is open or it is another kind of dialog; ran then stays false
        // and the warning below tells why the test fails.
        auto *dialog = qobject_cast<Hint *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        ran = true;
        Form form(*dialog);
        // Typing and focus changes need an active window. If a control is missing or the window
        // does not become active in time, act is skipped and the dialog is rejected below, so edit
        // does not report an accepted hint.
        if (form.complete() && QTest::qWaitForWindowActive(dialog, workWaitMs)) {
            m_seen.triggerTime = form.triggerTime->text();
            m_seen.displayTime = form.displayTime->text();
            act(*dialog, form);
            // act has usually closed the dialog by now, but the event loop cannot return before
            // this callback does, so the controls can still be read.
            m_seen.documentHeight = qRound(form.text->document()->size().height());
            m_seen.fieldWidth = form.text->viewport()->width();
        }
        // Without this, a dialog left open by act would block editHint and hang the test.
        if (dialog->isVisible())
            dialog->reject();
    });
    const bool accepted = editHint(hint, imagePath, m_project->path());
    if (!ran)
        qWarning("the hint dialog did not open");
    return accepted;
}

void TestHint::typedHintIsSavedAsPicture()
{
    // Only the path of tour.lx is used; the test does not create that file.
    const QString imagePath = hintImagePath(m_project->filePath(QStringLiteral("tour.lx")), QStringLiteral("Button1"));
    QCOMPARE(imagePath, m_project->filePath(QStringLiteral("resource/image/Button1_hint.png")));

    const QFont chosenFont(QStringLiteral("Arial"), 20, QFont::Bold);
    const QColor chosenColour(200, 30, 40);
    m_ui->fontAnswers << chosenFont;
    m_ui->colorAnswers << chosenColour;

    WidgetForms::Hint hint;
    const bool accepted = edit(hint, imagePath, [&](Hint &, Form &form) {
        QTest::mouseClick(form.font, Qt::LeftButton);
        QTest::mouseClick(form.color, Qt::LeftButton);
        retype(form.triggerTime, QStringLiteral("1.25"));
        // Not a number on purpose: the hint must end up with 0, not with the 2 it started with.
        retype(form.displayTime, QStringLiteral("abc"));
        // A text edit takes mouse events on its viewport, not on the widget itself. The click also
        // moves the focus out of the display time field.
        QTest::mouseClick(form.text->viewport(), Qt::LeftButton);
        QTest::keyClicks(form.text, QStringLiteral("Open the door"));
        click(form.buttons, QDialogButtonBox::Ok);
    });

    QVERIFY(accepted);
    // A new hint starts with 0.5 and 2 seconds; these were read before anything was typed.
    QCOMPARE(m_seen.triggerTime, QStringLiteral("0.5"));
    QCOMPARE(m_seen.displayTime, QStringLiteral("2"));
    QCOMPARE(hint.text, QStringLiteral("Open the door"));
    QCOMPARE(hint.font, chosenFont);
    QCOMPARE(hint.color, chosenColour);
    QCOMPARE(hint.triggerTime, 1.25f);
    QCOMPARE(hint.displayTime, 0.0f);
    QCOMPARE(hint.imagePath, imagePath);

    const QImage picture(imagePath, "PNG");
    QVERIFY(!picture.isNull());
    QVERIFY(picture.hasAlphaChannel());
    const QFontMetrics metrics(chosenFont);
    // The width is that of the text on a single line plus one blank, measured in the chosen font.
    QCOMPARE(picture.width(), metrics.horizontalAdvance(hint.text) + metrics.horizontalAdvance(QLatin1Char(' ')));
    QCOMPARE(picture.height(), m_seen.documentHeight);
    QVERIFY(picture.height() >= metrics.height()); // laid out in the chosen font
    const Ink ink = inkOf(picture, chosenColour);
    // Enough solid pixels show that the text was really drawn in the colour, since blended edges
    // do not count.
    QVERIFY(ink.solid > 20);
    QVERIFY(!ink.otherHue);
    // The background must stay transparent rather than be filled.
    QVERIFY(ink.transparentSomewhere);
    QVERIFY(m_ui->messages().isEmpty());

    // Accepting again without a change writes the picture again and keeps
    // every value.
    QVERIFY(QFile::remove(imagePath));
    const WidgetForms::Hint before = hint;
    QVERIFY(edit(hint, imagePath, [](Hint &, Form &form) { click(form.buttons, QDialogButtonBox::Ok); }));
    // The fields now open with the saved values; "abc" was stored as 0 and so shows as "0".
    QCOMPARE(m_seen.triggerTime, QStringLiteral("1.25"));
    QCOMPARE(m_seen.displayTime, QStringLiteral("0"));
    QVERIFY(QFile::exists(imagePath));
    QCOMPARE(hint.text, before.text);
    QCOMPARE(hint.font, before.font);
    QCOMPARE(hint.color, before.color);
    QCOMPARE(hint.triggerTime, before.triggerTime);
    QCOMPARE(hint.displayTime, before.displayTime);
}

void TestHint::pictureSizeFollowsTheTextField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wraps");

    // No text still gives a picture, one blank wide and one line high.
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("two lines") << QStringLiteral("first\nsecond") << false;
    QTest::newRow("wrapped") << QStringLiteral("a hint long enough to wrap several times in the dialog's text field")
                             << true;
}

void TestHint::pictureSizeFollowsTheTextField()
{
    QFETCH(QString, text);
    QFETCH(bool, wraps);

    WidgetForms::Hint hint;
    // The text is given to the dialog instead of typed, so accepting alone must lay it out and
    // draw it.
    hint.text = text;
    const QString imagePath = hintImagePath(m_project->filePath(QStringLiteral("tour.lx")), QStringLiteral("Spot"));
    QVERIFY(edit(hint, imagePath, [](Hint &, Form &form) { click(form.buttons, QDialogButtonBox::Ok); }));

    const QImage picture(imagePath);
    const QFontMetrics metrics(hint.font);
    // As wide as the text on one line plus a blank, however the field wraps it.
    QCOMPARE(picture.width(), metrics.horizontalAdvance(text) + metrics.horizontalAdvance(QLatin1Char(' ')));
    QCOMPARE(picture.height(), m_seen.documentHeight);
    // Counts the lines the text itself asks for: "first\nsecond" has one line break and gives 2.
    // Lines added by wrapping are not included.
    const int lines = text.isEmpty() ? 1 : text.count(QLatin1Char('\n')) + 1;
    QVERIFY(picture.height() >= lines * metrics.height());
    if (wraps) {
        // Proves that the row tests wrapping: the text on one line is wider than the field.
        QVERIFY(picture.width() > m_seen.fieldWidth);
        QVERIFY(picture.height() >= 2 * metrics.height());
    } else {
        // Less than one extra line is left for the document's margins: two lines must give between
        // 2 and 3 line heights.
        QVERIFY(picture.height() < (lines + 1) * metrics.height());
    }
}

void TestHint::timeFieldsReadNumbersOnly_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<float>("seconds");

    QTest::newRow("number") << QStringLiteral("3.5") << 3.5f;
    // Negative times are kept as typed; there is no lower limit.
    QTest::newRow("no range") << QStringLiteral("-2") << -2.0f;
    QTest::newRow("exponent") << QStringLiteral("1e1") << 10.0f;
    QTest::newRow("letters") << QStringLiteral("abc") << 0.0f;
    QTest::newRow("empty") << QString() << 0.0f;
    // Qt's own conversion from text to float accepts "nan" and "inf", so these two rows check that
    // the dialog turns them into 0.
    QTest::newRow("nan") << QStringLiteral("nan") << 0.0f;
    QTest::newRow("inf") << QStringLiteral("inf") << 0.0f;
}

void TestHint::timeFieldsReadNumbersOnly()
{
    QFETCH(QString, typed);
    QFETCH(float, seconds);

    // The field finishes editing when the author moves on to the other one.
    WidgetForms::Hint hint;
    const QString imagePath = hintImagePath(m_project->filePath(QStringLiteral("tour.lx")), QStringLiteral("Spot"));
    QVERIFY(edit(hint, imagePath, [&](Hint &dialog, Form &form) {
        retype(form.triggerTime, typed);
        QTest::mouseClick(form.displayTime, Qt::LeftButton);
        // Looks at the dialog's value while it is still open, before Ok. On a mismatch the dialog
        // is left open, edit rejects it and the QVERIFY around the call fails. A NaN would be
        // caught too, as it is unequal to every number.
        if (dialog.triggerTime != seconds)
            qWarning("the trigger time did not follow the field");
        else
            click(form.buttons, QDialogButtonBox::Ok);
    }));
    QCOMPARE(hint.triggerTime, seconds);
    // The display field was clicked but not changed, so it keeps its starting value.
    QCOMPARE(hint.displayTime, 2.0f);
}

void TestHint::cancelWritesAndChangesNothing()
{
    m_ui->colorAnswers << QColor(Qt::green);
    WidgetForms::Hint hint;
    hint.text = QStringLiteral("Stay");
    const QString imagePath = hintImagePath(m_project->filePath(QStringLiteral("tour.lx")), QStringLiteral("Spot"));

    const bool accepted = edit(hint, imagePath, [](Hint &, Form &form) {
        QTest::mouseClick(form.color, Qt::LeftButton);
        retype(form.displayTime, QStringLiteral("9"));
        QTest::keyClicks(form.text, QStringLiteral(" changed"));
        click(form.buttons, QDialogButtonBox::Cancel);
    });

    QVERIFY(!accepted);
    QCOMPARE(hint.text, QStringLiteral("Stay"));
    // Opaque white is the colour a new hint starts with; the green picked in the dialog must not
    // reach it.
    QCOMPARE(hint.color, QColor(255, 255, 255, 255));
    QCOMPARE(hint.displayTime, 2.0f);
    QVERIFY(hint.imagePath.isEmpty());
    // Not even the folder may appear: opening and cancelling leave the project folder as it was.
    QVERIFY(!QFileInfo::exists(m_project->filePath(QStringLiteral("resource"))));
}

void TestHint::picturePathStaysInTheImageFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<HintPicture>("picture");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("plain toggle") << QStringLiteral("Button2") << HintPicture::Toggle
                                  << QStringLiteral("Button2_toggle_hint.png");
    // The three characters "../" become two underscores, so the name can no longer lead to another
    // folder.
    QTest::newRow("parent folder") << QStringLiteral("../x") << HintPicture::Hover << QStringLiteral("__x_hint.png");
    QTest::newRow("separator") << QStringLiteral("a/b") << HintPicture::Toggle
                               << QStringLiteral("a_b_toggle_hint.png");
    QTest::newRow("quotes") << QStringLiteral("say \"hi\" 'x'") << HintPicture::Hover
                            << QStringLiteral("say \"hi\" 'x'_hint.png");
    // Text such as "%1" would be replaced if the name were used as a pattern for QString::arg; it
    // must come through unchanged.
    QTest::newRow("markers") << QStringLiteral("%1 %2 100%") << HintPicture::Hover
                             << QStringLiteral("%1 %2 100%_hint.png");
}

void TestHint::picturePathStaysInTheImageFolder()
{
    QFETCH(QString, name);
    QFETCH(HintPicture, picture);
    QFETCH(QString, fileName);

    const QString imageFolder = m_project->filePath(QStringLiteral("resource/image"));
    const QString imagePath = hintImagePath(m_project->filePath(QStringLiteral("tour.lx")), name, picture);
    // A name that kept its "../" or "/" would show up here as another folder.
    QCOMPARE(QFileInfo(imagePath).absolutePath(), imageFolder);
    QCOMPARE(QFileInfo(imagePath).fileName(), fileName);

    // The folder is made when missing, and the picture lands in it.
    WidgetForms::Hint hint;
    hint.text = name;
    QVERIFY(edit(hint, imagePath, [](Hint &, Form &form) { click(form.buttons, QDialogButtonBox::Ok); }));
    // Exactly one entry, hidden files included, so saving must not leave a temporary file behind.
    QCOMPARE(QDir(imageFolder).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(imagePath).fileName()});
    QCOMPARE(hint.imagePath, imagePath);
}

void TestHint::failedPictureWarnsAndKeepsTheHint_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("folderBlocked");

    QTest::newRow("unwritable folder") << QStringLiteral("Fine text") << true;
    // The picture is as wide as the text on one line: at 10 pixels a letter, 4000 letters would
    // need 40000 pixels.
    QTest::newRow("text too long for a picture") << QString(4000, QLatin1Char('W')) << false;
}

void TestHint::failedPictureWarnsAndKeepsTheHint()
{
    QFETCH(QString, text);
    QFETCH(bool, folderBlocked);

    if (folderBlocked) {
        // A file where the resource folder should be: no folder can be made.
        QFile blocker(m_project->filePath(QStringLiteral("resource")));
        // Opening for writing creates the file, and it stays on disk when blocker goes out of
        // scope.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    WidgetForms::Hint hint;
    hint.text = text;
    // Differs from the path passed to edit, so the check below can tell whether a failed save
    // replaced it.
    hint.imagePath = QStringLiteral("/earlier/Spot_hint.png");
    const QString imagePath = hintImagePath(m_project->filePath(QStringLiteral("tour.lx")), QStringLiteral("Spot"));

    const bool accepted = edit(hint, imagePath, [](Hint &, Form &form) {
        // A changed value shows whether a failed save still copies the fields: the hint must keep
        // 0.5, not take 4.
        retype(form.triggerTime, QStringLiteral("4"));
        click(form.buttons, QDialogButtonBox::Ok);
    });

    QVERIFY(!accepted);
    QCOMPARE(m_ui->messages().size(), 1);
    QCOMPARE(m_ui->messages().first().icon, QMessageBox::Warning);
    QVERIFY(!m_ui->messages().first().text.isEmpty());
    QCOMPARE(hint.triggerTime, 0.5f);
    QCOMPARE(hint.imagePath, QStringLiteral("/earlier/Spot_hint.png"));
    QVERIFY(!QFileInfo::exists(imagePath));
}

void TestHint::pictureGoesThroughNoLink_data()
{
    QTest::addColumn<QString>("link");   // under the project folder
    QTest::addColumn<QString>("target"); // what it points to: "outside/..." beside the project, else in it
    QTest::addColumn<bool>("saved");

    QTest::newRow("picture, a link to a file outside") << "resource/image/Spot_hint.png" << "outside/key.png"
                                                        << true;
    // Here the folder itself leads out of the project, so saving must be refused with one message.
    QTest::newRow("image folder, a link outside") << "resource/image" << "outside" << false;
    // A linked folder is accepted as long as it really lies within the project.
    QTest::newRow("image folder, a link inside the project") << "resource/image" << "pictures" << true;
}

// A received project may hold links where the picture goes: the picture
// replaces a link, and is never written into a folder out of the project.
void TestHint::pictureGoesThroughNoLink()
{
    QFETCH(QString, link);
    QFETCH(QString, target);
    QFETCH(bool, saved);

    // A second temporary folder stands for everything outside the project.
    QTemporaryDir beside;
    const bool outside = target.startsWith(QLatin1String("outside"));
    const QString targetPath = outside ? beside.filePath(target) : m_project->filePath(target);
    const QString outsideFile = beside.filePath(QStringLiteral("outside/key.png"));
    QVERIFY(TestSupport::writeFile(outsideFile, "the author's key"));
    // For a picture only the parent folder of the target is made; for a folder, the target itself.
    QVERIFY(QDir().mkpath(targetPath.endsWith(QLatin1String(".png")) ? QFileInfo(targetPath).absolutePath() : targetPath));
    // Makes only the link's parent. For "resource/image" that is "resource", which leaves the name
    // "image" free for the link.
    QVERIFY(QDir().mkpath(QFileInfo(m_project->filePath(link)).absolutePath()));
    QVERIFY(QFile::link(targetPath, m_project->filePath(link)));
    // Taken after the links and targets are set up, so any difference later comes from the dialog.
    const QStringList outsideBefore = TestSupport::entriesBelow(beside.path());
    const QString imagePath = hintImagePath(m_project->filePath(QStringLiteral("tour.lx")), QStringLiteral("Spot"));

    WidgetForms::Hint hint;
    hint.text = QStringLiteral("Mind the step");
    const bool accepted = edit(hint, imagePath, [](Hint &, Form &form) { click(form.buttons, QDialogButtonBox::Ok); });

    QCOMPARE(accepted, saved);
    QCOMPARE(TestSupport::entriesBelow(beside.path()), outsideBefore);
    // The contents are compared too, because writing through the link into key.png would add no
    // new entry.
    QCOMPARE(TestSupport::readAll(outsideFile), QByteArray("the author's key"));
    QCOMPARE(m_ui->messages().size(), saved ? 0 : 1);
    if (saved) {
        QVERIFY(!QImage(imagePath).isNull());
        // The canonical path resolves links, so this checks where the picture really lies. The
        // project path is resolved as well, because the temporary folder may itself be reached
        // through a link.
        QVERIFY(QFileInfo(QFileInfo(imagePath).canonicalFilePath()).absolutePath().startsWith(
            QFileInfo(m_project->path()).canonicalFilePath()));
    }
}

// Creates the application object the dialog needs and runs the tests. The moc output is included
// after it because a Q_OBJECT class declared in a .cpp file needs its generated code in the same
// file.
QTEST_MAIN(TestHint)
#include "tst_hint.moc"
