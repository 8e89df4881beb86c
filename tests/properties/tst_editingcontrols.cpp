/*
 * Exercises the small controls the property panels are built from (colour, font, file, folder,
 * slider and anchor pickers) and how forms and editors cope with fonts and text colours. The
 * pickers share one table: a row names a kind of control, an action to perform on it, how many
 * signals that should give and what the control should show afterwards. Dialogs there are answered
 * by a scripted service, while the font round trip later opens the real font dialog. The layout
 * tests place widgets at fixed spots, fit the form to a desktop font and compare the geometry
 * before and after. The last test measures the colours painted in an editor's context menu.
 */
#include "document/fonttext.h"
#include "document/uiservices.h"
#include "desktopfont.h"
#include "fakeuiservices.h"
#include "panels/hint.h"
#include "panels/filelineedit.h"
#include "panels/panelform.h"
#include "panels/readableink.h"
#include "panels/qcolorpickerctrl.h"
#include "panels/qdirpickerctrl.h"
#include "panels/qfilepickerctrl.h"
#include "panels/qfontpickerctrl.h"
#include "panels/sliderctrl.h"
#include "panels/squaredctrl.h"
#include "testsupport.h"
#include "widgets/comboxitem.h"
#include "widgets/comboxprowidget.h"
#include "widgets/textareaitem.h"
#include "widgets/textareaprowidget.h"
#include "widgets/thumbnailitem.h"
#include "widgets/thumbnailprowidget.h"
#include "workwait.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialog>
#include <QHash>
#include <QGroupBox>
#include <QDialogButtonBox>
#include <QCheckBox>
#include <QDir>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// What a row does to its control, with the dialogs scripted in ui and a
// scratch folder at hand.
using Act = std::function<void(QWidget *control, FakeUiServices &ui, const QString &scratch)>;

// The composite controls use the same object name for their field, so this works for the file,
// folder and slider kinds. Colour and font controls are buttons and are never asked for one.
QLineEdit *lineEdit(QWidget *control)
{
    return control->findChild<QLineEdit *>(QStringLiteral("pLineEdit"));
}

QAbstractButton *button(QWidget *control, const char *name)
{
    return control->findChild<QAbstractButton *>(QLatin1String(name));
}

// Types the text into the control's line edit as a user would, then Enter.
void typeAndEnter(QWidget *control, const QString &text, bool clearFirst = true)
{
    // Key events pass through the field's validator and its editing signals, which setText() would
    // bypass. With clearFirst false the text goes in at the cursor. An empty text with clearFirst
    // true empties the field and presses Enter.
    QLineEdit *edit = lineEdit(control);
    if (clearFirst) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
    }
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The entering event comes first, as in a real drag, since that is where a widget accepts or
// refuses the data. sendEvent() delivers at once, so the mime data on the stack outlives both
// events.
void drop(QWidget *target, const QList<QUrl> &urls)
{
    QMimeData mime;
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent dropEvent(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropEvent);
}

// The caller owns the control. Any other kind gives the anchor control, and shownValue() and
// spyOn() fall back in the same way, so a new kind has to be added in all three.
QWidget *makeControl(const QString &kind)
{
    if (kind == QLatin1String("color"))
        return new QColorPickerCtrl;
    if (kind == QLatin1String("font"))
        return new QFontPickerCtrl;
    if (kind == QLatin1String("file"))
        return new QFilePickerCtrl;
    if (kind == QLatin1String("dir"))
        return new QDirPickerCtrl;
    if (kind == QLatin1String("slider"))
        return new SliderCtrl;
    return new SquaredCtrl;
}

// The control's value as the author sees it.
QString shownValue(const QString &kind, QWidget *control)
{
    // The name includes the alpha in front, so a change of transparency alone is visible: alpha
    // 128 on white reads "#80ffffff".
    if (kind == QLatin1String("color"))
        return static_cast<QColorPickerCtrl *>(control)->color().name(QColor::HexArgb);
    if (kind == QLatin1String("font"))
        return static_cast<QFontPickerCtrl *>(control)->currentFont().family();
    // The text in the field and the path taken can differ, so both are shown. After the field is
    // emptied the result is "|/media/hall.jpg".
    if (kind == QLatin1String("file"))
        return lineEdit(control)->text() + QLatin1Char('|') + static_cast<QFilePickerCtrl *>(control)->filePath();
    if (kind == QLatin1String("dir"))
        return lineEdit(control)->text();
    // The text and the slider's position are separate too: "150@100" is a text of 150 with the
    // slider at its end, 100.
    if (kind == QLatin1String("slider"))
        return lineEdit(control)->text() + QLatin1Char('@')
            + QString::number(static_cast<SliderCtrl *>(control)->slider()->value());
    return QString::number(static_cast<SquaredCtrl *>(control)->m_pButtonGroup->checkedId());
}

// The caller owns the spy. The string forms are looked up at run time, so renaming one of these
// signals is not caught by the compiler.
QSignalSpy *spyOn(const QString &kind, QWidget *control)
{
    if (kind == QLatin1String("color"))
        return new QSignalSpy(control, SIGNAL(colorChanged(QColor)));
    if (kind == QLatin1String("font"))
        return new QSignalSpy(control, SIGNAL(fontChanged(QFont)));
    if (kind == QLatin1String("file"))
        return new QSignalSpy(control, SIGNAL(filePathChanged()));
    if (kind == QLatin1String("dir"))
        return new QSignalSpy(control, SIGNAL(dirPathChanged()));
    if (kind == QLatin1String("slider"))
        return new QSignalSpy(control, SIGNAL(valueChanged(int)));
    // The anchor's clicks are watched on its button group. idClicked comes from clicks, including
    // a click on a button that is already checked, and not from changing the checked button in
    // code.
    return new QSignalSpy(static_cast<SquaredCtrl *>(control)->m_pButtonGroup, &QButtonGroup::idClicked);
}

} // namespace

// The test data columns hold Act values in a QVariant, which needs the type declared to the
// meta-type system. The macro has to stand at global scope, so it follows the anonymous namespace.
Q_DECLARE_METATYPE(Act)

class TestEditingControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void controlSignals_data();
    void controlSignals();
    void folderPickerMakesNoFolder();
    void colourSwatchAndLooks();
    void windowTallerThanItsScreenGrowsAcross_data();
    void windowTallerThanItsScreenGrowsAcross();
    void formRowsHoldTheirTextAtEveryFont_data();
    void formRowsHoldTheirTextAtEveryFont();
    void fontLeftUnchangedStaysInEveryPlace_data();
    void fontLeftUnchangedStaysInEveryPlace();
    void editorMenuShowsWhatIsUnavailable_data();
    void editorMenuShowsWhatIsUnavailable();
};

void TestEditingControls::initTestCase()
{
    TestSupport::isolateConfiguration();
}

// One row is one scenario. The number of signals counts everything from the moment the control is
// shown, so set-up calls inside the action are included where they emit.
void TestEditingControls::controlSignals_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Act>("act");
    QTest::addColumn<int>("emitted");
    QTest::addColumn<QVariant>("lastArgument"); // invalid: not checked
    QTest::addColumn<QString>("shown");

    // The lambdas capture this colour by value: they run in controlSignals(), after this function
    // has returned.
    const QColor red(255, 0, 0);
    QTest::newRow("colour: the same colour emits nothing")
        << "color" << Act([](QWidget *c, FakeUiServices &, const QString &) {
               // White is the colour the control starts with, so setting it again is no change.
               static_cast<QColorPickerCtrl *>(c)->setColor(QColor(255, 255, 255));
           })
        << 0 << QVariant() << "#ffffffff";
    QTest::newRow("colour: the same colour with another alpha")
        << "color" << Act([](QWidget *c, FakeUiServices &, const QString &) {
               // Alpha counts as part of the colour, so the same white at 128 is a change and is
               // reported once.
               static_cast<QColorPickerCtrl *>(c)->setColor(QColor(255, 255, 255, 128));
           })
        << 1 << QVariant(QColor(255, 255, 255, 128)) << "#80ffffff";
    QTest::newRow("colour: an invalid colour is ignored")
        << "color" << Act([](QWidget *c, FakeUiServices &, const QString &) {
               static_cast<QColorPickerCtrl *>(c)->setColor(QColor());
           })
        << 0 << QVariant() << "#ffffffff";
    QTest::newRow("colour: the property goes through setColor")
        << "color" << Act([red](QWidget *c, FakeUiServices &, const QString &) { c->setProperty("mColor", red); })
        << 1 << QVariant(red) << "#ffff0000";
    QTest::newRow("colour: picked in the dialog")
        << "color" << Act([red](QWidget *c, FakeUiServices &ui, const QString &) {
               // The answer is queued before the click, because the click opens the dialog and
               // takes the answer before it returns.
               ui.colorAnswers << red;
               static_cast<QAbstractButton *>(c)->click();
           })
        << 1 << QVariant(red) << "#ffff0000";
    QTest::newRow("colour: dialog cancelled")
        << "color" << Act([](QWidget *c, FakeUiServices &, const QString &) {
               // With no answer queued the scripted dialog counts as cancelled.
               static_cast<QAbstractButton *>(c)->click();
           })
        << 0 << QVariant() << "#ffffffff";

    // QFont keeps the family it was asked for, so comparing family names here does not depend on
    // the font being installed.
    const QFont serif(QStringLiteral("Liberation Serif"), 14);
    QTest::newRow("font: the same font emits nothing")
        << "font" << Act([](QWidget *c, FakeUiServices &, const QString &) {
               // A default-made QFont is what the control starts with.
               static_cast<QFontPickerCtrl *>(c)->setCurrentFont(QFont());
           })
        << 0 << QVariant() << QFont().family();
    QTest::newRow("font: picked in the dialog")
        << "font" << Act([serif](QWidget *c, FakeUiServices &ui, const QString &) {
               ui.fontAnswers << serif;
               static_cast<QAbstractButton *>(c)->click();
               // A failed check inside a lambda leaves only the lambda, though the test is still
               // marked as failed and the row goes on to its own comparisons.
               QCOMPARE(ui.calls.last().caption, QStringLiteral("Font Dialog"));
           })
        << 1 << QVariant(serif) << serif.family();
    QTest::newRow("font: dialog cancelled")
        << "font" << Act([](QWidget *c, FakeUiServices &, const QString &) {
               static_cast<QAbstractButton *>(c)->click();
           })
        << 0 << QVariant() << QFont().family();

    QTest::newRow("file: a typed path, Enter twice")
        << "file" << Act([](QWidget *c, FakeUiServices &, const QString &) {
               // The first Enter takes the path and reports it. The second finds it unchanged and
               // reports nothing, so the total is 1.
               typeAndEnter(c, QStringLiteral("/media/hall.jpg"));
               QTest::keyClick(lineEdit(c), Qt::Key_Return);
           })
        << 1 << QVariant() << "/media/hall.jpg|/media/hall.jpg";
    QTest::newRow("file: excluded characters cannot be typed")
        << "file" << Act([](QWidget *c, FakeUiServices &, const QString &) {
               // Between a and b, the six characters a file name may not hold are refused as they
               // are typed, leaving "ab".
               typeAndEnter(c, QStringLiteral("a*?\"<>|b"));
           })
        << 1 << QVariant() << "ab|ab";
    QTest::newRow("file: an emptied field is never taken")
        << "file" << Act([](QWidget *c, FakeUiServices &, const QString &) {
               // setFilePath() is silent, so the 0 speaks for the emptied field alone: the text
               // stays empty while the path taken earlier is kept.
               static_cast<QFilePickerCtrl *>(c)->setFilePath(QStringLiteral("/media/hall.jpg"));
               typeAndEnter(c, QString());
           })
        << 0 << QVariant() << "|/media/hall.jpg";
    QTest::newRow("file: setFilePath reports nothing")
        << "file" << Act([](QWidget *c, FakeUiServices &, const QString &) {
               c->setProperty("m_strPath", QStringLiteral("/media/hall.jpg"));
           })
        << 0 << QVariant() << "/media/hall.jpg|/media/hall.jpg";
    QTest::newRow("file: browsed, with the panel's filter")
        << "file" << Act([](QWidget *c, FakeUiServices &ui, const QString &) {
               auto *picker = static_cast<QFilePickerCtrl *>(c);
               // The present path is where the dialog should start, which the recorded call
               // confirms below.
               picker->setFilePath(QStringLiteral("/media/old.jpg"));
               picker->m_strFilter = QStringLiteral("Images (*.jpg)");
               ui.fileAnswers << QStringLiteral("/media/new.jpg");
               button(c, "pBrowseBtn")->click();
               QCOMPARE(ui.calls.last().caption, QStringLiteral("Form"));
               QCOMPARE(ui.calls.last().dir, QStringLiteral("/media/old.jpg"));
               QCOMPARE(ui.calls.last().filter, QStringLiteral("Images (*.jpg)"));
           })
        << 1 << QVariant() << "/media/new.jpg|/media/new.jpg";
    QTest::newRow("file: browsing cancelled or to the same file")
        << "file" << Act([](QWidget *c, FakeUiServices &ui, const QString &) {
               static_cast<QFilePickerCtrl *>(c)->setFilePath(QStringLiteral("/media/old.jpg"));
               // The first click finds no answer and is cancelled. The second returns the path
               // already set, so neither is reported.
               button(c, "pBrowseBtn")->click();
               ui.fileAnswers << QStringLiteral("/media/old.jpg");
               button(c, "pBrowseBtn")->click();
           })
        << 0 << QVariant() << "/media/old.jpg|/media/old.jpg";
    QTest::newRow("file: a dropped file is taken at once")
        << "file" << Act([](QWidget *c, FakeUiServices &, const QString &) {
               // The drop goes to the control itself, while the folder row further down drops on
               // the field inside.
               drop(c, {QUrl::fromLocalFile(QStringLiteral("/media/dropped.png"))});
           })
        << 1 << QVariant() << "/media/dropped.png|/media/dropped.png";
    QTest::newRow("file: a dropped web address is not")
        << "file" << Act([](QWidget *c, FakeUiServices &, const QString &) {
               drop(c, {QUrl(QStringLiteral("https://example.org/a.png"))});
           })
        << 0 << QVariant() << "|";

    QTest::newRow("folder: Enter reports even an unchanged path")
        << "dir" << Act([](QWidget *c, FakeUiServices &, const QString &scratch) {
               // Setting the path reports nothing, and the one signal comes from Enter. The
               // scratch folder's name is not known when the table is built, so the expected text
               // is left empty and filled in by controlSignals().
               static_cast<QDirPickerCtrl *>(c)->setDirPath(scratch);
               QTest::keyClick(lineEdit(c), Qt::Key_Return);
           })
        << 1 << QVariant() << "";
    QTest::newRow("folder: a drop only fills the text")
        << "dir" << Act([](QWidget *c, FakeUiServices &, const QString &) {
               // Unlike the file control, the folder control leaves a dropped path as text and
               // reports nothing until it is confirmed.
               drop(lineEdit(c), {QUrl::fromLocalFile(QStringLiteral("/media/out"))});
           })
        << 0 << QVariant() << "/media/out";
    QTest::newRow("folder: browsed")
        << "dir" << Act([](QWidget *c, FakeUiServices &ui, const QString &) {
               // The single answer is used up by the first click, so the second one is a cancelled
               // dialog and changes nothing.
               ui.fileAnswers << QStringLiteral("/media/chosen");
               button(c, "pBrowseBtn")->click();
               button(c, "pBrowseBtn")->click(); // cancelled
           })
        << 1 << QVariant() << "/media/chosen";

    // The panels set the range, which lets one value beyond each end be typed.
    QTest::newRow("slider: typed 101 is kept at the top")
        << "slider" << Act([](QWidget *c, FakeUiServices &, const QString &) {
               // The slider already stands at 0, so setting this range moves nothing and emits
               // nothing. Typing 101 reports 100 and corrects the text, but the slider stays at 0:
               // a typed value does not move it.
               static_cast<SliderCtrl *>(c)->setRange(0, 100);
               typeAndEnter(c, "101");
           })
        << 1 << QVariant(100) << "100@0";
    QTest::newRow("slider: typed -1 is kept at the bottom")
        << "slider" << Act([](QWidget *c, FakeUiServices &, const QString &) {
               static_cast<SliderCtrl *>(c)->setRange(0, 100);
               // At the lower end, -1 becomes 0 in the same way, reported once although the slider
               // was at 0 already.
               typeAndEnter(c, "-1");
           })
        << 1 << QVariant(0) << "0@0";
    // Digits the field lets through beyond that are never left on show
    // untaken: they are taken at the range's end too.
    QTest::newRow("slider: typed 102 is kept at the top")
        << "slider" << Act([](QWidget *c, FakeUiServices &, const QString &) {
               static_cast<SliderCtrl *>(c)->setRange(0, 100);
               typeAndEnter(c, "102");
           })
        << 1 << QVariant(100) << "100@0";
    // No setRange() here, so this row holds the control to its built-in upper end of 100.
    QTest::newRow("slider: without a range set, 101 is kept at the top")
        << "slider" << Act([](QWidget *c, FakeUiServices &, const QString &) { typeAndEnter(c, "101"); })
        << 1 << QVariant(100) << "100@0";
    // A value shown beyond the range (a panorama's field limit of 180 in
    // 10..120), typed over in place as an author does.
    QTest::newRow("slider: a value shown beyond the range, typed over")
        << "slider" << Act([](QWidget *c, FakeUiServices &, const QString &) {
               auto *slider = static_cast<SliderCtrl *>(c);
               slider->setRange(10, 120);
               // The slider moves from 0 to 10 with the range and to 120 with this value, which
               // gives two signals, while the text shows 180.
               slider->setValue(180);
               QLineEdit *edit = lineEdit(c);
               edit->setFocus();
               // The cursor stands after "18". Backspace leaves "10" and typing 7 makes "170",
               // still above 120. Enter therefore takes 120, the third signal.
               edit->setCursorPosition(2);
               QTest::keyClick(edit, Qt::Key_Backspace);
               QTest::keyClicks(edit, "7");
               QTest::keyClick(edit, Qt::Key_Return);
           })
        << 3 << QVariant(120) << "120@120"; // the slider moving into the range and to its end reports first
    QTest::newRow("slider: leaving a field typed beyond the range")
        << "slider" << Act([](QWidget *c, FakeUiServices &, const QString &) {
               // The range pushes the slider from 0 to 10, the first signal. Losing the focus
               // takes the typed 80 as 50, the second, and the slider stays at 10.
               static_cast<SliderCtrl *>(c)->setRange(10, 50);
               QLineEdit *edit = lineEdit(c);
               edit->setFocus();
               edit->selectAll();
               QTest::keyClicks(edit, "80");
               edit->clearFocus();
           })
        << 2 << QVariant(50) << "50@10";
    QTest::newRow("slider: Enter on an emptied field shows the value again")
        << "slider" << Act([](QWidget *c, FakeUiServices &, const QString &) {
               // The one signal comes from this call. Enter on the emptied field puts 40 back and
               // reports nothing.
               static_cast<SliderCtrl *>(c)->setValue(40);
               typeAndEnter(c, "");
           })
        << 1 << QVariant(40) << "40@40";
    QTest::newRow("slider: a narrower range clamps to it")
        << "slider" << Act([](QWidget *c, FakeUiServices &, const QString &) {
               // Three signals: the slider moving from 0 to 10, then 51 taken as 50, then 9 taken
               // as 10.
               static_cast<SliderCtrl *>(c)->setRange(10, 50);
               typeAndEnter(c, "51");
               typeAndEnter(c, "9");
           })
        << 3 << QVariant(10) << "10@10"; // the slider moving into the range reports first
    QTest::newRow("slider: Enter without typing emits nothing")
        << "slider" << Act([](QWidget *c, FakeUiServices &, const QString &) {
               // The one expected signal is from setting 40. Enter on the unchanged text adds
               // none.
               static_cast<SliderCtrl *>(c)->setValue(40);
               QTest::keyClick(lineEdit(c), Qt::Key_Return);
           })
        << 1 << QVariant(40) << "40@40";
    QTest::newRow("slider: setValue beyond the range")
        << "slider" << Act([](QWidget *c, FakeUiServices &, const QString &) {
               // The text keeps 150 while the slider stops at 100, and the signal carries the
               // slider's 100.
               static_cast<SliderCtrl *>(c)->setValue(150);
           })
        << 1 << QVariant(100) << "150@100";
    QTest::newRow("slider: dragged to the value shown")
        << "slider" << Act([](QWidget *c, FakeUiServices &, const QString &) {
               auto *slider = static_cast<SliderCtrl *>(c);
               // Moving to 30, 31 and 30 again gives three signals and typing 70 the fourth. The
               // last move brings the slider to the 70 already on show, so it adds none.
               slider->setValue(30);
               slider->slider()->setValue(31);
               slider->slider()->setValue(30);
               typeAndEnter(c, "70");
               slider->slider()->setValue(70);
           })
        << 4 << QVariant(70) << "70@70";

    QTest::newRow("anchor: the centre clicked again still reports")
        << "squared" << Act([](QWidget *c, FakeUiServices &, const QString &) {
               // Button 4 is checked from the start, and clicking it again still counts as a
               // choice.
               static_cast<SquaredCtrl *>(c)->clickButton(4);
           })
        << 1 << QVariant(4) << "4";
    QTest::newRow("anchor: bottom right")
        << "squared" << Act([](QWidget *c, FakeUiServices &, const QString &) {
               static_cast<SquaredCtrl *>(c)->clickButton(8);
           })
        << 1 << QVariant(8) << "8";
    QTest::newRow("anchor: ids without a button do nothing")
        << "squared" << Act([](QWidget *c, FakeUiServices &, const QString &) {
               // The ids run from 0 to 8, so 9 and -1 are just outside at either end. The checked
               // button stays at 4.
               static_cast<SquaredCtrl *>(c)->clickButton(9);
               static_cast<SquaredCtrl *>(c)->clickButton(-1);
           })
        << 0 << QVariant() << "4";
}

void TestEditingControls::controlSignals()
{
    QFETCH(QString, kind);
    QFETCH(Act, act);
    QFETCH(int, emitted);
    QFETCH(QVariant, lastArgument);
    QFETCH(QString, shown);

    // The scripted dialogs are made anew for each row, so no answer is left over from an earlier
    // one. The object is never handed to the control.
    FakeUiServices ui;
    QTemporaryDir scratch;
    std::unique_ptr<QWidget> control(makeControl(kind));
    control->show();
    QVERIFY(QTest::qWaitForWindowExposed(control.get(), workWaitMs));
    // The spy is attached after the control is shown, so signals sent while it was being built or
    // shown do not count. It is declared after the control and goes before it.
    std::unique_ptr<QSignalSpy> spy(spyOn(kind, control.get()));

    act(control.get(), ui, scratch.path());

    QCOMPARE(spy->count(), emitted);
    // Signals without parameters have no first argument to read, so their rows leave this value
    // invalid.
    if (lastArgument.isValid())
        QCOMPARE(spy->last().at(0), lastArgument);
    // An empty text in a folder row stands for the scratch folder, whose name exists only now.
    if (kind == QLatin1String("dir") && shown.isEmpty())
        shown = scratch.path();
    QCOMPARE(shownValue(kind, control.get()), shown);
}

void TestEditingControls::folderPickerMakesNoFolder()
{
    QTemporaryDir scratch;
    const QString previous = QDir::currentPath();
    // The working folder is moved into the scratch one, so the relative path would also leave its
    // trace there if a folder were made. It is set back at the end for the tests that follow.
    QVERIFY(QDir::setCurrent(scratch.path()));
    QDirPickerCtrl picker;
    QSignalSpy changed(&picker, &QDirPickerCtrl::dirPathChanged);

    // The dialog around the picker may yet be cancelled: a typed folder is
    // taken as the path, and made by whoever confirms it, never here.
    const QStringList typed = {scratch.filePath(QStringLiteral("out")), scratch.filePath(QStringLiteral("a/b")),
                               QStringLiteral("relative")};
    for (const QString &path : typed) {
        typeAndEnter(&picker, path);
        // The path is kept as it was typed: the relative one is not made absolute.
        QCOMPARE(picker.dirPath(), path);
    }
    QCOMPARE(changed.count(), typed.size());
    // One look covers the three cases: a single new folder, a nested one and a relative one.
    QVERIFY(QDir(scratch.path()).isEmpty());
    QVERIFY(QDir::setCurrent(previous));
}

void TestEditingControls::colourSwatchAndLooks()
{
    QColorPickerCtrl colour;
    // The swatch drawn for a 20 pixel icon is asked for at 18 pixels, and has to come back at
    // exactly that size.
    colour.setIconSize(QSize(20, 20));
    colour.setColor(QColor(0, 128, 0));
    const QImage swatch = colour.icon().pixmap(QSize(18, 18)).toImage();
    QCOMPARE(swatch.size(), QSize(18, 18));
    // Pixel (9, 9) lies in the middle, where the chosen colour must fill the swatch. The corner
    // below belongs to the border and must differ.
    QCOMPARE(swatch.pixelColor(9, 9), QColor(0, 128, 0));
    QVERIFY(swatch.pixelColor(0, 0) != QColor(0, 128, 0)); // the border

    QDirPickerCtrl folder;
    QCOMPARE(folder.focusPolicy(), Qt::NoFocus);
    // The folder's field has to be the kind made for paths: the drop row in the table above sends
    // its files to the field and not to the picker.
    QVERIFY(qobject_cast<FileLineEdit *>(lineEdit(&folder)));
    QCOMPARE(folder.windowTitle(), QStringLiteral("Form"));

    SquaredCtrl anchor;
    const auto buttons = anchor.m_pButtonGroup->buttons();
    QCOMPARE(buttons.size(), 9);
    for (int id = 0; id < 9; ++id) {
        const QAbstractButton *cell = anchor.m_pButtonGroup->button(id);
        // Ids run row by row through a grid of 10 pixel cells. Id 5 has column 5 % 3 = 2 and row 5
        // / 3 = 1, so it sits at (20, 10).
        QCOMPARE(cell->geometry(), QRect((id % 3) * 10, (id / 3) * 10, 10, 10));
    }
    QCOMPARE(anchor.m_pButtonGroup->checkedId(), 4);
}

// The tests defined below still run: the class declares them as slots, and the moc output included
// at the end of the file makes them known.
QTEST_MAIN(TestEditingControls)
// A window laid out for 9 points that its screen would not show whole, grown
// down, still grows across as far as the desktop's larger text needs: a
// caption's line takes the room across.
void TestEditingControls::windowTallerThanItsScreenGrowsAcross_data()
{
    QTest::addColumn<QString>("family");
    for (const QString &family : DesktopFont::families())
        QTest::newRow(qPrintable(family)) << family;
}

void TestEditingControls::windowTallerThanItsScreenGrowsAcross()
{
    QFETCH(QString, family);
    const DesktopFont desktop(family, 16);
    // Without the family, Qt would quietly use another one and the measurements would say nothing
    // about it.
    QVERIFY(desktop.isInstalled());
    QDialog window;
    const QRect room = window.screen()->availableGeometry();
    // The window starts 60 pixels short of the screen's free height and may end no more than 40
    // short, so it has at most 20 to gain downwards. On a screen with 1000 free pixels that is
    // from 940 to 960, far less than text of 16 points needs in place of 9.
    window.resize(300, room.height() - 60);
    auto *caption = new QLabel(QStringLiteral("Shop for Mobile"), &window);
    caption->setGeometry(10, 10, 100, 20);
    PanelForm::fitToFont(&window);
    QVERIFY2(window.height() <= room.height() - 40, qPrintable(QString::number(window.height())));
    QVERIFY(window.width() <= room.width());
    // The caption was given 100 pixels. It must reach the width of its text in the larger font,
    // even though the window could not grow in height by the same measure.
    QVERIFY2(caption->width() >= caption->sizeHint().width(),
             qPrintable(QStringLiteral("%1 px for a caption of %2").arg(caption->width()).arg(caption->sizeHint().width())));
}

void TestEditingControls::formRowsHoldTheirTextAtEveryFont_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("height");
    // Every family is combined with four sizes and two heights, and the row's name carries the
    // three values so a failure tells which combination it was.
    for (const QString &family : DesktopFont::families()) {
        for (const int points : {9, 12, 16, 18}) {
            // One the screen has room for at every size, and one it has not
            // at the larger sizes.
            for (const int height : {240, 470})
                QTest::addRow("%s %d pt, %d px", qPrintable(family), points, height) << family << points << height;
        }
    }
}

// A form laid out at fixed places for 9 points, grown for the desktop's
// font: whatever the family and size, every line of text stands whole in
// its control, the group's title stays clear of the controls under it, and
// no controls that stood apart overlap, in a window its screen shows whole
// (the rows take the room first where the screen is too short for all).
void TestEditingControls::formRowsHoldTheirTextAtEveryFont()
{
    QFETCH(QString, family);
    QFETCH(int, points);
    QFETCH(int, height);
    const DesktopFont desktop(family, points);
    QVERIFY(desktop.isInstalled());

    QDialog window;
    // The rows hang from the bottom and the editor takes what is left. At a height of 240 the
    // editor spans 30 to 70, the group 80 to 181, the field row starts at 188 and the buttons run
    // from 212 to 237. At 470 the editor alone is 230 higher.
    window.resize(400, height);
    PanelForm::label(&window, "caption", {10, 10, 81, 16}, QStringLiteral("Java Script"));
    PanelForm::place<QTextEdit>(&window, "editor", {10, 30, 380, height - 200});
    auto *group = PanelForm::place<QGroupBox>(&window, "group", {10, height - 160, 380, 101});
    group->setTitle(QStringLiteral("Options"));
    // The boxes start at 20, 40, 60 and 80, each 20 high. They touch without overlapping and end
    // at 100 in a group 101 high, so any growth in text height has to move them.
    for (int row = 0; row < 4; ++row) {
        PanelForm::place<QCheckBox>(group, "check", {10, 20 + 20 * row, 231, 20})
            ->setText(QStringLiteral("Display Scene initially To Full Screen"));
    }
    PanelForm::label(&window, "fieldCaption", {10, height - 52, 61, 20}, QStringLiteral("File Name"));
    PanelForm::place<QLineEdit>(&window, "field", {80, height - 52, 150, 20})->setText(QStringLiteral("Project1"));
    PanelForm::place<QPushButton>(&window, "button", {240, height - 52, 91, 21})->setText(QStringLiteral("Open Project"));
    auto *buttons = PanelForm::place<QDialogButtonBox>(&window, "buttons", {200, height - 28, 190, 25});
    buttons->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // The form's own controls (the parts of Qt's widgets stand where their
    // widgets put them).
    QList<QWidget *> controls = window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // The boxes inside the group are added beside the group itself, so both levels of the form are
    // checked.
    controls += group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // The places before fitting serve twice: to show that nothing moved at the original font, and
    // to tell which controls stood apart to begin with.
    QHash<QWidget *, QRect> laidOut;
    for (QWidget *control : controls)
        laidOut.insert(control, control->geometry());

    PanelForm::fitToFont(&window);
    const QRect room = window.screen()->availableGeometry();
    // Describes a control for the failure messages. Its coordinates are relative to its parent.
    const auto place = [](const QWidget *control) {
        return QStringLiteral("%1 at %2,%3 %4 x %5")
            .arg(control->objectName())
            .arg(control->x())
            .arg(control->y())
            .arg(control->width())
            .arg(control->height());
    };
    // The window may not shrink, and may grow only up to the screen's free height less the title
    // bar. The larger of the two limits is used, so a window that was too tall from the start is
    // not asked to become smaller.
    QVERIFY2(window.height() >= height && window.height() <= std::max(height, room.height() - UiServices::titleBarRoom),
             qPrintable(QString::number(window.height())));
    if (points == 9 && family == QLatin1String("DejaVu Sans")) {
        // The font the forms were laid out for: nothing moves.
        QCOMPARE(window.height(), height);
        for (QWidget *control : controls)
            QCOMPARE(control->geometry(), laidOut.value(control));
    }
    for (QWidget *control : controls) {
        const auto *label = qobject_cast<const QLabel *>(control);
        const auto *button = qobject_cast<const QAbstractButton *>(control);
        // A label or button counts only when it has a text. A line edit counts even when empty,
        // because it must have room for what is typed. The text editor, the group and the button
        // box are left out.
        if ((label && !label->text().isEmpty()) || (button && !button->text().isEmpty())
            || qobject_cast<const QLineEdit *>(control)) {
            QVERIFY2(control->height() >= control->fontMetrics().height(),
                     qPrintable(QStringLiteral("%1, for a line of %2").arg(place(control)).arg(control->fontMetrics().height())));
        }
        // A control pushed past the edge of its parent would be cut off without overlapping
        // anything, so this is checked separately from the overlaps.
        QVERIFY2(control->parentWidget()->rect().contains(control->geometry()), qPrintable(place(control)));
        for (QWidget *other : controls) {
            // Only controls of the same parent are compared, since their coordinates share an
            // origin. Pairs that overlapped in the original layout are left out.
            if (other != control && other->parentWidget() == control->parentWidget()
                && !laidOut.value(other).intersects(laidOut.value(control))) {
                QVERIFY2(!other->geometry().intersects(control->geometry()),
                         qPrintable(place(control) + QStringLiteral(" over ") + place(other)));
            }
        }
    }
    // The title is painted by the group and is no control of its own, so the overlap check cannot
    // see it. Its painted area is measured instead, and the boxes must start below it.
    for (const QCheckBox *check : group->findChildren<QCheckBox *>())
        QVERIFY2(check->y() > TestSupport::groupTitleInk(group).bottom(), qPrintable(place(check)));
}

void TestEditingControls::fontLeftUnchangedStaysInEveryPlace_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("stored");
    // Four places and four stored fonts make 16 rows. The stored texts differ in family, size and
    // style, so a part lost on the way through the dialog shows up in at least one of them.
    for (const char *place : {"hint editor", "text area panel", "combo box panel", "thumbnail panel"}) {
        for (const char *stored : {"DejaVu Sans,0,9,0,0,50", "DejaVu Sans,1,12,1,0,75", "Liberation Sans,0,10,0,1,50",
                                   "Arial,1,14,0,0,75"})
            QTest::addRow("%s, %s", place, stored) << QString::fromLatin1(place) << QString::fromLatin1(stored);
    }
}

// Each place that picks a font opens the real font dialog on the text's
// font; OK without a change leaves the font it edits, and its stored form,
// as they were.
void TestEditingControls::fontLeftUnchangedStaysInEveryPlace()
{
    QFETCH(QString, place);
    QFETCH(QString, stored);
    const QFont font = fontFromText(stored);
    std::unique_ptr<QWidget> holder;
    // Reads the font from where it is really kept, the hint or the item, at the moment of the
    // call. It therefore gives the value after the dialog has closed, not a copy from before.
    std::function<QFont()> kept;
    TextAreaItem area;
    ComboxItem box;
    ThumbnailItem strip;
    if (place == QLatin1String("hint editor")) {
        auto *hint = new Hint;
        hint->font = font;
        // The field is set first and then brought into the controls. Without this call the picker
        // would open on the font it had before.
        hint->updateUi();
        holder.reset(hint);
        kept = [hint] { return hint->font; };
    } else if (place == QLatin1String("text area panel")) {
        auto *panel = new TextAreaProWidget;
        // The font is in the item before the panel receives it, because setItems() is where the
        // panel loads what its controls show. The two panels below are set up in the same order.
        area.font = font;
        panel->setItems({&area});
        holder.reset(panel);
        kept = [&area] { return area.font; };
    } else if (place == QLatin1String("combo box panel")) {
        auto *panel = new ComboxProWidget;
        box.font = font;
        panel->setItems({&box});
        holder.reset(panel);
        kept = [&box] { return box.font; };
    } else {
        auto *panel = new ThumbnailProWidget;
        // A thumbnail strip keeps this font under nameFont, so that is the field set here and read
        // back at the end.
        strip.nameFont = font;
        panel->setItems({&strip});
        holder.reset(panel);
        kept = [&strip] { return strip.nameFont; };
    }
    holder->show();
    QVERIFY(QTest::qWaitForWindowExposed(holder.get(), workWaitMs));
    auto *picker = holder->findChild<QFontPickerCtrl *>();
    QVERIFY(picker);
    QFont opened;
    // Here the result must be true: the click has to open a dialog. If none came up, the font
    // would be unchanged for the wrong reason.
    QVERIFY(TestSupport::whileModal(
        [&](QWidget *dialog) {
            // The font is read before the dialog is accepted, so it is the one the dialog opened
            // on. The cast relies on a real QFontDialog: this test makes no FakeUiServices to
            // answer in its place.
            opened = static_cast<QFontDialog *>(dialog)->currentFont();
            static_cast<QDialog *>(dialog)->accept();
        },
        [picker] { picker->click(); }));
    // Family and style name go into the failure message, because a wrong weight or slant usually
    // means that the dialog settled on a different style of the family.
    const QString shown = QStringLiteral("%1 %2").arg(opened.family(), opened.styleName());
    QVERIFY2(opened.weight() == font.weight(), qPrintable(shown));
    QVERIFY2(opened.italic() == font.italic(), qPrintable(shown));
    QCOMPARE(opened.pointSize(), font.pointSize());
    QCOMPARE(kept(), font);
    // The stored form is compared as well as the font, since two fonts can be equal while the text
    // written to the project differs.
    QCOMPARE(fontToText(kept()), stored);
}

void TestEditingControls::editorMenuShowsWhatIsUnavailable_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QColor>("ink");
    // White and black are the extremes that could vanish into a light or dark menu, and the other
    // two are strong colours. With two places that makes 8 rows.
    for (const char *place : {"hint editor", "text area panel"}) {
        for (const QColor &ink : {QColor(Qt::white), QColor(Qt::black), QColor(200, 0, 0), QColor(255, 255, 0)})
            QTest::addRow("%s, %s", place, qPrintable(ink.name())) << QString::fromLatin1(place) << ink;
    }
}

// The text's own menu (a right-click in the editor) keeps the program's
// look whatever ink the text is shown in: an entry that cannot be used now
// is drawn apart from one that can.
void TestEditingControls::editorMenuShowsWhatIsUnavailable()
{
    QFETCH(QString, place);
    QFETCH(QColor, ink);
    std::unique_ptr<QWidget> holder;
    TextAreaItem area;
    if (place == QLatin1String("hint editor")) {
        auto *hint = new Hint;
        holder.reset(hint);
        // As with the font above, the colour is set first and then brought into the editor by
        // updateUi().
        hint->color = ink;
        hint->updateUi();
    } else {
        auto *panel = new TextAreaProWidget;
        holder.reset(panel);
        area.fontColor = ink;
        panel->setItems({&area});
    }
    auto *editor = holder->findChild<QTextEdit *>();
    QVERIFY(editor);
    // The editor needs some text, or Select All would be unavailable too and there would be
    // nothing to compare Copy with.
    editor->setPlainText(QStringLiteral("Opening hours"));
    holder->show();
    QVERIFY(QTest::qWaitForWindowExposed(holder.get(), workWaitMs));

    // Nothing is selected: Copy cannot be used, Select All can.
    const std::unique_ptr<QMenu> menu(editor->createStandardContextMenu());
    // The menu is never popped up, so it is given its size here. The entries then have places, and
    // the picture below shows the whole of it.
    menu->adjustSize();
    const QImage shot = menu->grab().toImage();
    // Finds the colour an entry's text is painted in. It takes a pixel near the row's left edge as
    // the ground and then looks for the pixel in the row that stands out from it the most. The
    // softened edges of letters lie between the two colours, so the solid part of a stroke wins.
    const auto inkOf = [&](const QString &entry) {
        QAction *found = nullptr;
        for (QAction *action : menu->actions()) {
            // Qt marks the shortcut letter with & and may add the key after the text, as in
            // "&Copy" followed by a tab and the keys. The mark is removed and only the beginning
            // is compared.
            if (action->text().remove(QLatin1Char('&')).startsWith(entry))
                found = action;
        }
        // The colour returned here is invalid, which the check after the two calls reports as a
        // missing entry.
        if (!found)
            return QColor();
        const QRect row = menu->actionGeometry(found);
        const QColor ground = shot.pixelColor(row.left() + 2, row.center().y());
        QColor text = ground;
        for (int y = row.top(); y <= row.bottom(); ++y) {
            for (int x = row.left(); x <= row.right(); ++x) {
                const QColor pixel = shot.pixelColor(x, y);
                if (contrastOf(pixel, ground) > contrastOf(text, ground))
                    text = pixel;
            }
        }
        return text;
    };
    const QColor unavailable = inkOf(QStringLiteral("Copy"));
    const QColor available = inkOf(QStringLiteral("Select All"));
    QVERIFY(unavailable.isValid() && available.isValid());
    // The two colours are compared with each other and not with fixed values, so the check holds
    // for whatever palette the program uses.
    QVERIFY2(contrastOf(unavailable, available) >= 1.5,
             qPrintable(QStringLiteral("Copy drawn in %1, Select All in %2").arg(unavailable.name(), available.name())));
}

#include "tst_editingcontrols.moc"
