/*
 * Drives the property dock through a real stage and checks which panel it shows, which object that
 * panel is bound to and what its fields write into the document. Except for the teardown test,
 * each test builds its own DockFixture, acts on the selection, the document's current object or a
 * panel field, then compares dock, document and stage frame. Dialogs are answered from queues in
 * FakeUiServices, so an answer has to be queued before the click that asks for it. The last three
 * tests measure the panels' geometry under several fonts and sizes.
 */
#include "desktopfont.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/lxtour.h"
#include "document/popwindow.h"
#include "fakeuiservices.h"
#include "fakewidgetitem.h"
#include "items/itemkind.h"
#include "items/lxfullscreenbar.h"
#include "items/resizehandle.h"
#include "items/widgettype.h"
#include "panels/qcolorpickerctrl.h"
#include "projectfile/projectserializer.h"
#include "properties/propertydockwidget.h"
#include "properties/stageprowidget.h"
#include "stage/cmovecmd.h"
#include "stage/itemfactory.h"
#include "stage/lxscene.h"
#include "stage/scenevieweritem.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "widgets/lxprogressbar.h"
#include "widgets/popupwndprowidget.h"
#include "widgets/radaritem.h"
#include "widgets/radarprowidget.h"
#include "widgets/radarprowidgetform.h"
#include "workwait.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QStyleOption>
#include <QRadioButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTextEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The dock finds a widget kind's panel by this type id and a record's panel by a Subject value;
// both are passed as a plain int to panel().
const int popupType = WidgetType::typeId(WidgetType::PopupWindow);

// Edits a field as a user would: key events pass through any validator, and Return ends the edit.
// setText() would skip both, and the panel would not see a finished edit.
void typeAndEnter(QLineEdit *edit, const QString &text)
{
    // The old text has to go first, or typing 400 into a field that holds 800 could leave both
    // numbers in it.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

// A project with two pop-up windows on its stage and the dock following it.
struct DockFixture
{
    // The document gets its path and its windows first and is handed to the dock last, so the dock
    // starts with a filled document. A path in the temporary directory lets relative resource
    // paths resolve inside the project.
    DockFixture()
    {
        stage.document->filePath = project.filePath(QStringLiteral("Tour.lx"));
        for (const char *name : {"Info", "Help"}) {
            auto *window = new PopWindow;
            window->name = QLatin1String(name);
            // A window has to be in both places: the model is where it is found by name, the scene
            // is where it can be selected.
            stage.document->popWndModel.addPopWindow(window);
            stage.scene->addItem(window);
            // Creation order is what the tests index by: 0 is Info, 1 is Help. The list holds
            // plain pointers and deletes nothing.
            windows.append(window);
        }
        windows.at(1)->setPos(600, 300);
        dock.setDocument(stage.document);
        dock.show();
    }

    // The cast is unchecked, so it holds only as long as the dock registers a PopupWndProWidget
    // for popupType.
    PopupWndProWidget *popupPanel() const { return static_cast<PopupWndProWidget *>(dock.panel(popupType)); }
    StageProWidget *stagePanel() const { return dock.stagePanel(); }
    // Searches the stage panel only, by object name and type, and gives null when nothing matches.
    // Callers use the result without a check, so the object names in that panel are part of what
    // these tests depend on.
    template <class T>
    T *field(const char *name) const
    {
        return stagePanel()->findChild<T *>(QLatin1String(name));
    }

    // Members are destroyed in reverse order: the dock goes before the stage whose document it
    // follows, and the project directory is removed last. Keep this order when adding members.
    QTemporaryDir project;
    StageFixture stage;
    QList<PopWindow *> windows;
    PropertyDockWidget dock;
};

using Selection = std::function<void(DockFixture &)>;
// Lets a callable be a column of a test table, so that a row can carry the step to run and QFETCH
// can hand it back.
Q_DECLARE_METATYPE(Selection)

class TestPropertyDock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // QtTest calls private slots in the order declared here; one whose name ends in _data fills
    // the table for the slot named without that ending, which then runs once for each row.
    void linkedStageSize_data();
    void linkedStageSize();
    void backgroundPicture_data();
    void backgroundPicture();
    void colourAndAlphaReachTheFrame();
    void stageSettingsSaveAndReopen();
    void selectionChoosesPanel_data();
    void selectionChoosesPanel();
    void undoneMoveRebindsPanel();
    void deletedWindowUnbindsPanel();
    void windowTheStageEditsIsShown();
    void tourTheStageShowsIsShown_data();
    void tourTheStageShowsIsShown();
    void panelFirstNeededLaterWorksOnTheFollowedDocument();
    void followingAnotherDocumentShowsItsStage();
    void editEndedAtTeardownReachesNoHalfGoneDock_data();
    void editEndedAtTeardownReachesNoHalfGoneDock();
    void captionsHaveRoomForTheirText_data();
    void captionsHaveRoomForTheirText();
    void groupTitlesStandClearOfTheirControls_data();
    void groupTitlesStandClearOfTheirControls();
    void everyControlScrollsIntoView_data();
    void everyControlScrollsIntoView();
};

void TestPropertyDock::initTestCase()
{
    // QtTest runs this slot once before the others, so the isolation is in place before any
    // fixture or dock exists.
    TestSupport::isolateConfiguration();
}

void TestPropertyDock::linkedStageSize_data()
{
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QSize>("before");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QSize>("after");
    // Counts the stageChanged signals of a single edit: one for each side that gets a new value,
    // so 2 when the linked side follows and 0 when the text is refused or changes nothing.
    QTest::addColumn<int>("stageChanges");

    QTest::newRow("link off: only the width") << false << QSize(800, 600) << "W" << "400" << QSize(400, 600) << 1;
    QTest::newRow("800x600 to 400") << true << QSize(800, 600) << "W" << "400" << QSize(400, 300) << 2;
    // The linked side is rounded, not cut off: 601 * 400 / 800 = 300.5 becomes 301.
    QTest::newRow("800x601 to 400") << true << QSize(800, 601) << "W" << "400" << QSize(400, 301) << 2;
    QTest::newRow("800x600 to 1024") << true << QSize(800, 600) << "W" << "1024" << QSize(1024, 768) << 2;
    // A step of one pixel still moves the other side: 600 * 801 / 800 = 600.75 becomes 601.
    QTest::newRow("800x600 to 801") << true << QSize(800, 600) << "W" << "801" << QSize(801, 601) << 2;
    // The link works from either side: 800 * 300 / 600 = 400.
    QTest::newRow("height 300 brings the width") << true << QSize(800, 600) << "H" << "300" << QSize(400, 300) << 2;
    QTest::newRow("the same width") << true << QSize(800, 600) << "W" << "800" << QSize(800, 600) << 0;
    QTest::newRow("not a number") << true << QSize(800, 600) << "W" << "abc" << QSize(800, 600) << 0;
    QTest::newRow("zero") << true << QSize(800, 600) << "W" << "0" << QSize(800, 600) << 0;
    QTest::newRow("negative") << true << QSize(800, 600) << "W" << "-5" << QSize(800, 600) << 0;
    // A typed value above the limit is refused outright, unlike a computed one, which is held at
    // the limit in the last row.
    QTest::newRow("beyond the viewer") << true << QSize(800, 600) << "W" << "99999" << QSize(800, 600) << 0;
    // 8192 itself is still accepted, which fixes the limit as inclusive. With the link off only
    // the height reports a change.
    QTest::newRow("the viewer's largest") << false << QSize(800, 600) << "H" << "8192" << QSize(800, 8192) << 1;
    // An old width of 0 would be the divisor of the ratio, so the height stays at 600 although the
    // link is on, and only one change is reported.
    QTest::newRow("no old width to keep a ratio") << true << QSize(0, 600) << "W" << "400" << QSize(400, 600) << 1;
    // The ratio asks for 8000 * 200 / 100 = 16000, which is held at 8192. The typed 200 is kept,
    // so the sides no longer have their old ratio.
    QTest::newRow("a linked side beyond the viewer stops there")
        << true << QSize(100, 8000) << "W" << "200" << QSize(200, 8192) << 2;
}

void TestPropertyDock::linkedStageSize()
{
    QFETCH(bool, linked);
    QFETCH(QSize, before);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QSize, after);
    QFETCH(int, stageChanges);

    DockFixture fixture;
    LxDocument *document = fixture.stage.document;
    document->linkedWH = linked;
    document->stageWidth = before.width();
    document->stageHeight = before.height();
    // The sizes above were written straight into the document's fields, so the panel is given the
    // document again to read them before anything is typed.
    fixture.stagePanel()->setDocument(document);
    // Created after the setup, so that only signals caused by the typed edit are counted.
    QSignalSpy changes(document, &LxDocument::stageChanged);

    auto *width = fixture.field<QLineEdit>("pWidthLineEdit");
    auto *height = fixture.field<QLineEdit>("pHeightLineEdit");
    typeAndEnter(field == QLatin1String("W") ? width : height, typed);

    QCOMPARE(QSize(document->stageWidth, document->stageHeight), after);
    QCOMPARE(changes.count(), stageChanges);
    // Refused text gives way to the size the stage has.
    QCOMPARE(width->text(), QString::number(after.width()));
    QCOMPARE(height->text(), QString::number(after.height()));
    // The stage lays itself out at the new size.
    QCOMPARE(fixture.stage.scene->stageFrame->rect().size(), QSizeF(after));
}

void TestPropertyDock::backgroundPicture_data()
{
    // The word picks the file answer that the test queues; for the empty one it queues none, and
    // the dialog counts as cancelled.
    QTest::addColumn<QString>("chosen"); // "picture", "broken", "missing" or "" for cancel
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("warned");

    // The stored path is relative to the project and uses the platform's separators. The other
    // rows expect the old path exactly as the test set it.
    QTest::newRow("a picture is copied into the project")
        << "picture" << QDir::toNativeSeparators(QStringLiteral("resource/image/backdrop.png")) << false;
    QTest::newRow("cancelled") << "" << "resource/image/old.png" << false;
    QTest::newRow("a broken picture") << "broken" << "resource/image/old.png" << true;
    // A missing file is dropped without a message, whereas a file that exists but cannot be read
    // as a picture warns once.
    QTest::newRow("a file that is not there") << "missing" << "resource/image/old.png" << false;
}

void TestPropertyDock::backgroundPicture()
{
    QFETCH(QString, chosen);
    QFETCH(QString, stored);
    QFETCH(bool, warned);

    // Declared before the fixture, so it is in place when the dock is built and is still there
    // while the dock is destroyed.
    FakeUiServices ui;
    DockFixture fixture;
    LxDocument *document = fixture.stage.document;
    // Only the path is set; no such file is created in the project. That is why the rows that
    // refuse a choice expect an empty picture directory and a null pixmap.
    document->backgroundImage = QStringLiteral("resource/image/old.png");
    fixture.stagePanel()->setDocument(document);

    // The chosen file lies outside the project, so a file found under the project's resource
    // directory can only be a copy made by the panel.
    QTemporaryDir outside;
    const QString picture = outside.filePath(QStringLiteral("backdrop.png"));
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QVERIFY(image.save(picture));
    const QString broken = outside.filePath(QStringLiteral("broken.png"));
    QFile junk(broken);
    QVERIFY(junk.open(QIODevice::WriteOnly));
    // The data begins like a PNG and goes on as plain text, so neither the file name nor the first
    // bytes give it away; reading the picture has to fail.
    junk.write("\x89PNG\r\n\x1a\n this is no picture");
    junk.close();
    if (chosen == QLatin1String("picture"))
        ui.fileAnswers << picture;
    else if (chosen == QLatin1String("broken"))
        ui.fileAnswers << broken;
    else if (chosen == QLatin1String("missing"))
        ui.fileAnswers << outside.filePath(QStringLiteral("gone.png"));

    fixture.field<QPushButton>("SelectFilePath")->click();

    QCOMPARE(ui.calls.first().caption, QStringLiteral("GetBackGroundImage"));
    // The dialog opens at the current picture, its relative path resolved against the project's
    // directory.
    QCOMPARE(ui.calls.first().dir, fixture.project.filePath(QStringLiteral("resource/image/old.png")));
    QCOMPARE(document->backgroundImage, stored);
    QCOMPARE(fixture.field<QLineEdit>("pBGImagePath")->text(), stored);
    QCOMPARE(ui.messages().size(), warned ? 1 : 0);
    const QString copies = fixture.project.filePath(QStringLiteral("resource/image"));
    // Listing a directory that does not exist gives an empty list, so this also holds when nothing
    // was copied and the directory was never made.
    const QStringList copied = QDir(copies).entryList(QDir::Files);
    QCOMPARE(copied, chosen == QLatin1String("picture") ? QStringList{"backdrop.png"} : QStringList());
    const QPixmap &shown = fixture.stage.scene->stageFrame->backgroundPixmap;
    // The picture has to reach the frame as loaded pixels, not only as a path in the document.
    QCOMPARE(shown.isNull(), chosen != QLatin1String("picture"));
}

void TestPropertyDock::colourAndAlphaReachTheFrame()
{
    FakeUiServices ui;
    DockFixture fixture;
    LxDocument *document = fixture.stage.document;
    SceneViewerItem *frame = fixture.stage.scene->stageFrame;
    // The expected alphas below depend on the document starting with translucent display switched
    // on.
    QVERIFY(document->alphaDisplay);

    ui.colorAnswers << QColor(10, 20, 30, 200);
    fixture.field<QColorPickerCtrl>("pColorPickerCtrl")->click();
    // The document keeps the chosen alpha of 200, while the frame takes only red, green and blue
    // from it and sets one of two fixed alphas according to the display mode.
    QCOMPARE(document->stageColor, QColor(10, 20, 30, 200));
    QCOMPARE(frame->color, QColor(10, 20, 30, SceneViewerItem::translucentAlpha));

    // click() flips the box, here from on to off; the frame has to be recoloured at once, without
    // another choice of colour.
    fixture.field<QCheckBox>("displaymode")->click();
    QVERIFY(!document->alphaDisplay);
    QCOMPARE(frame->color, QColor(10, 20, 30, SceneViewerItem::opaqueAlpha));

    auto *lock = fixture.field<QCheckBox>("pSncWHCheckBox");
    // Compared with the document before and after the click, so the test holds whichever state the
    // link starts in.
    QCOMPARE(lock->isChecked(), document->linkedWH);
    lock->click();
    QCOMPARE(document->linkedWH, lock->isChecked());
}

// What the panel edits is what the project file keeps.
void TestPropertyDock::stageSettingsSaveAndReopen()
{
    FakeUiServices ui;
    DockFixture fixture;
    LxDocument *document = fixture.stage.document;
    QTemporaryDir outside;
    const QString picture = outside.filePath(QStringLiteral("sky.png"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::cyan);
    QVERIFY(image.save(picture));

    // The link has to be off before the sizes are typed; otherwise entering the height 700 would
    // rescale the width and 1024 would be lost.
    fixture.field<QCheckBox>("pSncWHCheckBox")->setChecked(false);
    typeAndEnter(fixture.field<QLineEdit>("pWidthLineEdit"), QStringLiteral("1024"));
    typeAndEnter(fixture.field<QLineEdit>("pHeightLineEdit"), QStringLiteral("700"));
    ui.colorAnswers << QColor(200, 100, 50, 180);
    fixture.field<QColorPickerCtrl>("pColorPickerCtrl")->click();
    // setChecked() gives a known state whatever the box held before, where click() would only flip
    // it. It emits toggled() but not clicked(), so the panel has to listen to the former.
    fixture.field<QCheckBox>("displaymode")->setChecked(false);
    ui.fileAnswers << picture;
    fixture.field<QPushButton>("SelectFilePath")->click();

    ProjectSerializer writer(document);
    QVERIFY(writer.save(document->filePath));
    // A second document read from disk shares no state with the edited one, so the values compared
    // below must have passed through the file.
    LxDocument reread(document->filePath);
    QVERIFY(reread.open());
    QCOMPARE(reread.stageWidth, 1024);
    QCOMPARE(reread.stageHeight, 700);
    QCOMPARE(reread.linkedWH, false);
    QCOMPARE(reread.stageColor, QColor(200, 100, 50, 180));
    QCOMPARE(reread.alphaDisplay, false);
    // Compared with the edited document rather than a literal, because the panel itself decides
    // the stored path when it copies the picture.
    QCOMPARE(reread.backgroundImage, document->backgroundImage);

    // Shown again, the panel holds what was saved.
    StageProWidget panel;
    // A panel of its own, outside any dock, filled only from the reread document. Declared after
    // that document, it is also destroyed before it.
    panel.setDocument(&reread);
    QCOMPARE(panel.findChild<QLineEdit *>(QStringLiteral("pWidthLineEdit"))->text(), QStringLiteral("1024"));
    QCOMPARE(panel.findChild<QColorPickerCtrl *>(QStringLiteral("pColorPickerCtrl"))->color(),
             QColor(200, 100, 50, 180));
    // Filling the colour control must not write a changed colour back into the document.
    QCOMPARE(reread.stageColor, QColor(200, 100, 50, 180));
}

void TestPropertyDock::selectionChoosesPanel_data()
{
    // The step is stored now and run later, once the test has built its fixture; for that reason
    // the lambdas take the fixture as a parameter and capture nothing.
    QTest::addColumn<Selection>("select");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("bound"); // the window the pop-up window panel edits

    // Before each row the first window ("Info") is selected on the stage.
    QTest::newRow("one pop-up window binds its panel")
        << Selection([](DockFixture &f) {
               // Info has to be deselected first, or Help would make it a selection of two, which
               // is the case of the next row.
               f.stage.scene->clearSelection();
               f.windows.at(1)->setSelected(true);
           })
        << popupType << "Help";
    QTest::newRow("two items change nothing")
        << Selection([](DockFixture &f) { f.windows.at(1)->setSelected(true); }) << popupType << "Info";
    QTest::newRow("the stage frame changes nothing")
        << Selection([](DockFixture &f) { f.stage.document->selectItems({f.stage.scene->stageFrame}); })
        << popupType << "Info";
    QTest::newRow("a grip changes nothing")
        << Selection([](DockFixture &f) {
               // The grip belongs to Help while the panel is bound to Info, so a dock that
               // followed a grip to its window would show up as the wrong name.
               f.stage.document->selectItems({gripOfKind(*f.windows.at(1), ResizeHandle::Right)});
           })
        << popupType << "Info";
    QTest::newRow("a kind without a panel changes nothing")
        << Selection([](DockFixture &f) {
               // The item lives on the stack and is gone when the step returns, before the test
               // compares anything; nothing may hold on to it.
               FakeWidgetItem orphan(10);
               f.stage.document->selectItems({&orphan});
           })
        << popupType << "Info";
    // The panel on show changes but the binding does not: the hidden pop-up window panel still
    // edits Info.
    QTest::newRow("an empty selection shows the stage panel")
        << Selection([](DockFixture &f) { f.stage.scene->clearSelection(); })
        << int(PropertyDockWidget::StageSubject) << "Info";
}

void TestPropertyDock::selectionChoosesPanel()
{
    QFETCH(Selection, select);
    QFETCH(int, shown);
    QFETCH(QString, bound);

    DockFixture fixture;
    // Fixes the starting point: with nothing selected the stage panel shows, so the next check
    // proves that the selection made the switch.
    QCOMPARE(fixture.dock.shownPanel(), fixture.dock.stagePanel());
    fixture.windows.at(0)->setSelected(true);
    QCOMPARE(fixture.dock.shownPanel(), fixture.dock.panel(popupType));

    select(fixture);

    QCOMPARE(fixture.dock.shownPanel(), fixture.dock.panel(shown));
    const QList<PopWindow *> boundWindows = fixture.popupPanel()->boundWindows();
    QCOMPARE(boundWindows.size(), 1);
    QCOMPARE(boundWindows.first()->name, bound);
    // The binding is kept on both sides: the panel lists the window and the window points back to
    // the panel.
    QCOMPARE(boundWindows.first()->panel, fixture.popupPanel());
}

void TestPropertyDock::undoneMoveRebindsPanel()
{
    DockFixture fixture;
    PopWindow *info = fixture.windows.at(0);
    PopWindow *help = fixture.windows.at(1);
    QUndoStack stack;

    // The panel has shown Info before; Info is moved.
    info->setSelected(true);
    const QPointF start = info->pos();
    // The item is moved by hand before the command exists, as a drag would do it. The command is
    // then built while Info is still selected, since it is given the scene and an offset but no
    // item.
    info->moveTopLeftTo(start + QPointF(40, 30));
    // QUndoStack::push() calls redo() at once, on an item that has already moved; the undo below
    // still has to end exactly at the start position.
    stack.push(new CMoveCmd(fixture.stage.scene, {QPointF(40, 30)}));

    fixture.stage.scene->clearSelection();
    help->setSelected(true);
    // Without this check the last comparison could pass simply because the panel had never left
    // Info.
    QCOMPARE(fixture.popupPanel()->boundWindows().first(), help);

    stack.undo();
    QCOMPARE(info->pos(), start);
    QCOMPARE(fixture.popupPanel()->boundWindows().first(), info);
    // Undo rebinds the panel to the window it moved but leaves the selection alone, so for the
    // moment the bound window and the selected one differ.
    QVERIFY(help->isSelected());
}

void TestPropertyDock::deletedWindowUnbindsPanel()
{
    DockFixture fixture;
    PopWindow *help = fixture.windows.at(1);
    help->setSelected(true);
    QCOMPARE(fixture.popupPanel()->boundWindows().first(), help);

    // Removal through the model alone has to reach the panel. The pointer to Help is not used
    // after this line.
    fixture.stage.document->popWndModel.removeByName(QStringLiteral("Help"));
    QVERIFY(fixture.popupPanel()->boundWindows().isEmpty());
    // With its only window gone, the pop-up window panel gives way to the stage panel instead of
    // staying on show empty.
    QCOMPARE(fixture.dock.shownPanel(), fixture.dock.stagePanel());
}

// A window the stage starts to edit (new from the list's "+", opened by a
// double-click there, or made current while windows are edited) is what the
// dock shows, whatever it showed before.
void TestPropertyDock::windowTheStageEditsIsShown()
{
    DockFixture fixture;
    LxDocument *doc = fixture.stage.document;
    // Puts an unrelated panel on show first, so that the switch to the pop-up window panel can be
    // seen.
    doc->setCurrentMap(fixture.stage.addMap(QStringLiteral("Plan")));
    QCOMPARE(fixture.dock.shownPanel(), fixture.dock.panel(PropertyDockWidget::MapSubject));

    // The current window is chosen before the editing mode starts, because the mode on its own
    // does not say which window is meant.
    doc->setCurrentPopWnd(fixture.windows.at(0));
    doc->enterEditStatus(LxDocument::PopupWindowItems);
    QCOMPARE(fixture.dock.shownPanel(), fixture.popupPanel());
    QCOMPARE(fixture.popupPanel()->boundWindows().first(), fixture.windows.at(0));

    // Already in the editing mode, a change of the current window is enough to rebind the panel;
    // the mode is not entered again.
    doc->setCurrentPopWnd(fixture.windows.at(1));
    QCOMPARE(fixture.dock.shownPanel(), fixture.popupPanel());
    QCOMPARE(fixture.popupPanel()->boundWindows().first(), fixture.windows.at(1));
}

void TestPropertyDock::tourTheStageShowsIsShown_data()
{
    QTest::addColumn<bool>("itemSelected");
    QTest::newRow("a panorama's panel on show") << false;
    QTest::newRow("a skin item selected") << true;
}

// The tour the stage turns to (from the global skin, with whatever panel the
// author left on show) is what the dock shows, not the panel left behind nor
// the stage's, which a selection lost on the way would bring.
void TestPropertyDock::tourTheStageShowsIsShown()
{
    QFETCH(bool, itemSelected);
    DockFixture fixture;
    LxDocument *doc = fixture.stage.document;
    doc->addTour();
    LxTour *tour = doc->currentTour;
    // Leaves the new tour for the global skin, so that entering the timeline later is a real
    // change of mode.
    doc->enterEditStatus(LxDocument::GlobalSkin);
    doc->setCurrentPano(fixture.stage.addPano(QStringLiteral("Hall")));
    QCOMPARE(fixture.dock.shownPanel(), fixture.dock.panel(PropertyDockWidget::PanoramaSubject));
    if (itemSelected) {
        WidgetItem *button = ItemFactory::make(WidgetType::Button);
        button->setParentItem(fixture.stage.scene->stageFrame);
        // The button is made known to the document as well as placed on the frame, so that leaving
        // the skin treats it like any item the author placed.
        doc->stageItems.append(button);
        button->setEditable(true);
        button->setSelected(true);
        QCOMPARE(fixture.dock.shownPanel(), fixture.dock.panel(WidgetType::typeId(WidgetType::Button)));
    }

    doc->enterEditStatus(LxDocument::TourTimeline);
    QWidget *shown = fixture.dock.shownPanel();
    QCOMPARE(shown, fixture.dock.panel(PropertyDockWidget::TourSubject));
    // The right panel could still be showing another tour's data; the name shows that it was
    // filled from the current one.
    QCOMPARE(shown->findChild<QLineEdit *>(QStringLiteral("pNameLineEdit"))->text(), tour->name);
}

// The dock builds a kind's panel when it is first needed: one built after
// the dock took a document works on that document, and follows the next.
void TestPropertyDock::panelFirstNeededLaterWorksOnTheFollowedDocument()
{
    DockFixture fixture;
    // Declared after the fixture and so destroyed before it: at the end of the test this document
    // goes while the dock is still alive.
    StageFixture other;
    const auto addPanorama = [](LxDocument *document, const char *name) {
        auto *pano = new LxPanoInfo;
        pano->name = QLatin1String(name);
        document->panoModel.appendPano(pano);
    };
    addPanorama(fixture.stage.document, "Hall");
    addPanorama(other.document, "Garden");
    // Selects the radar and returns the panorama names its panel offers. If another panel is on
    // show it returns a marker text, so the comparison fails readably instead of using a null
    // pointer.
    const auto panoramasListed = [&fixture](RadarItem *radar) {
        radar->setSelected(true);
        auto *panel = qobject_cast<RadarProwidget *>(fixture.dock.shownPanel());
        if (!panel)
            return QStringList{QStringLiteral("(another panel)")};
        QStringList names;
        for (int i = 0; i < panel->form()->pPanoComboBox->count(); ++i)
            names << panel->form()->pPanoComboBox->itemText(i);
        return names;
    };

    auto *radar = new RadarItem;
    fixture.stage.scene->addItem(radar);
    // This is the first time a radar panel is needed, well after the dock took the document; a
    // panel that heard of documents only through later changes would list nothing.
    QCOMPARE(panoramasListed(radar), QStringList{QStringLiteral("Hall")});

    fixture.dock.setDocument(other.document);
    auto *otherRadar = new RadarItem;
    other.scene->addItem(otherRadar);
    // The whole list is compared, so a leftover Hall from the first document would fail as well as
    // a missing Garden.
    QCOMPARE(panoramasListed(otherRadar), QStringList{QStringLiteral("Garden")});
}

void TestPropertyDock::followingAnotherDocumentShowsItsStage()
{
    DockFixture fixture;
    // A size of its own, so that the width field shows which document the stage panel has read.
    StageFixture other(1024, 768);
    fixture.windows.at(0)->setSelected(true);
    QCOMPARE(fixture.dock.shownPanel(), fixture.dock.panel(popupType));

    fixture.dock.setDocument(other.document);
    QCOMPARE(fixture.dock.document(), other.document);
    QCOMPARE(fixture.dock.shownPanel(), fixture.dock.stagePanel());
    QCOMPARE(fixture.stagePanel()->document(), other.document);
    QCOMPARE(fixture.field<QLineEdit>("pWidthLineEdit")->text(), QStringLiteral("1024"));

    // The document left behind reaches the dock no more.
    fixture.windows.at(0)->setSelected(false);
    // Were the dock still listening to the first document, this selection would bring up the
    // pop-up window panel bound to Help.
    fixture.windows.at(1)->setSelected(true);
    QCOMPARE(fixture.dock.shownPanel(), fixture.dock.stagePanel());
    // Leaving a document does not clear the hidden panel's binding; it still names the window
    // bound last.
    QCOMPARE(fixture.popupPanel()->boundWindows().first(), fixture.windows.at(0));

    // With none, the stage panel edits nothing.
    fixture.dock.setDocument(nullptr);
    QCOMPARE(fixture.dock.shownPanel(), fixture.dock.stagePanel());
    QVERIFY(!fixture.stagePanel()->document());
    typeAndEnter(fixture.field<QLineEdit>("pWidthLineEdit"), QStringLiteral("640"));
    // The typed 640 must not land in the document followed just before; it keeps its 1024.
    QCOMPARE(other.document->stageWidth, 1024);
}

void TestPropertyDock::editEndedAtTeardownReachesNoHalfGoneDock_data()
{
    QTest::addColumn<int>("subject");
    QTest::addColumn<QString>("field");
    QTest::newRow("a map's transition time") << int(PropertyDockWidget::MapSubject) << "pDurationLineEdit";
    QTest::newRow("the stage's width") << int(PropertyDockWidget::StageSubject) << "pWidthLineEdit";
    QTest::newRow("a pop-up window's width") << popupType << "pWidthLineEdit";
}

// The dock goes while the project stays open (its window closes first): a
// field that holds the focus ends its edit as the dock goes, and what its
// panel tells the document must not come back to a dock half destroyed
// (the sanitizers' build sees it). The edit itself is kept.
void TestPropertyDock::editEndedAtTeardownReachesNoHalfGoneDock()
{
    QFETCH(int, subject);
    QFETCH(QString, field);
    // The parts are built by hand rather than with DockFixture because the dock has to be deleted
    // while stage, map and window live on.
    StageFixture stage;
    LxDocument *document = stage.document;
    LxPanoInfo *map = stage.addMap(QStringLiteral("Plan"));
    auto *window = new PopWindow;
    window->name = QStringLiteral("Info");
    // Starts at a width other than the 170 typed later, so the final comparison can only pass if
    // the edit was kept.
    window->setRect(0, 0, 200, 100);
    document->popWndModel.addPopWindow(window);
    stage.scene->addItem(window);
    auto *dock = new PropertyDockWidget;
    dock->setDocument(document);
    dock->show();
    // A field takes the keyboard focus only in an active window, and without the focus the
    // teardown would not end any edit.
    QVERIFY(QTest::qWaitForWindowActive(dock, workWaitMs));
    if (subject == PropertyDockWidget::MapSubject)
        document->setCurrentMap(map);
    else if (subject == popupType)
        window->setSelected(true);
    // The stage needs no step of its own above, because its panel is what the dock shows from the
    // start.
    QCOMPARE(dock->shownPanel(), dock->panel(subject));

    auto *edit = dock->shownPanel()->findChild<QLineEdit *>(field);
    QVERIFY(edit);
    edit->setFocus();
    QVERIFY(edit->hasFocus());
    edit->selectAll();
    // No Return follows, so the edit is still open when the dock is deleted; only the loss of
    // focus during that deletion can finish it.
    QTest::keyClicks(edit, QStringLiteral("170"));
    delete dock;

    // The document and its objects outlive the dock, so the value can be read where the panel
    // should have left it.
    if (subject == PropertyDockWidget::MapSubject)
        QCOMPARE(map->transitionTime, 170);
    else if (subject == popupType)
        QCOMPARE(window->rect().width(), 170.0);
    else
        QCOMPARE(document->stageWidth, 170);
}

void TestPropertyDock::captionsHaveRoomForTheirText_data()
{
    // A widget kind whose item is selected, or -1 for a new tour; at the
    // font the panels were laid out for, and at a desktop's larger one.
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("points");
    // The minus one for a tour is only a marker of this table; it is turned into TourSubject where
    // the expected panel is looked up.
    const std::pair<const char *, int> kinds[] = {
        {"tour", -1},
        {"button", WidgetType::Button},         {"thumbnail strip", WidgetType::Thumbnail},
        {"text area", WidgetType::TextArea},    {"image", WidgetType::Image},
        {"image hotspot", WidgetType::Hotspot}, {"polygon hotspot", WidgetType::PolygonHotspot},
        {"radar", WidgetType::Radar},           {"Flash", WidgetType::Flash},
        {"video", WidgetType::Video},           {"pop-up window", WidgetType::PopupWindow},
        {"loading bar", WidgetType::LoadingBar}, {"combo box", WidgetType::ComboBox},
        {"map viewer", WidgetType::Map},
    };
    // Each font family gets 42 rows: 14 kinds at 3 sizes.
    for (const QString &family : DesktopFont::families()) {
        for (const int points : {9, 10, 12}) {
            for (const auto &[name, kind] : kinds)
                QTest::addRow("%s at %d points, %s", name, points, qPrintable(family)) << family << kind << points;
        }
    }
}

void TestPropertyDock::captionsHaveRoomForTheirText()
{
    QFETCH(QString, family);
    QFETCH(int, kind);
    QFETCH(int, points);
    // Set up before the fixture, so that the panels are built and measured under this font.
    const DesktopFont desktop(family, points);
    QVERIFY(desktop.isInstalled());
    DockFixture fixture;
    LxDocument *document = fixture.stage.document;
    if (kind < 0) {
        document->addTour();
    } else {
        fixture.stage.scene->clearSelection();
        // The stage makes the loading bar itself, with no tool.
        WidgetItem *item = kind == WidgetType::LoadingBar ? new LxProgressBar : ItemFactory::make(kind);
        QVERIFY(item);
        // The order matters: the parent puts the item into the scene, and only an item in a scene
        // raises a selection change for the dock to follow.
        item->setParentItem(fixture.stage.scene->stageFrame);
        document->stageItems.append(item);
        item->setSelected(true);
    }
    QWidget *panel = fixture.dock.shownPanel();
    // Makes sure that the geometry measured below belongs to the panel this row names.
    QCOMPARE(panel, fixture.dock.panel(kind < 0 ? int(PropertyDockWidget::TourSubject) : WidgetType::typeId(kind)));

    QList<QWidget *> captions;
    // Labels without text are left out because they have nothing that could be cut off.
    for (QLabel *label : panel->findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            captions.append(label);
    }
    for (QWidget *button : panel->findChildren<QCheckBox *>())
        captions.append(button);
    for (QWidget *button : panel->findChildren<QRadioButton *>())
        captions.append(button);
    int checked = 0;
    for (QWidget *caption : std::as_const(captions)) {
        QWidget *parent = caption->parentWidget();
        // Controls placed beyond the panel's width are not seen there.
        if (caption->window() != panel->window() || caption->isHidden() || caption->x() >= parent->width()
            || (parent->layout() && parent->layout()->indexOf(caption) >= 0))
            continue;
        // Only captions placed by hand get this far, as those managed by a layout are skipped. The
        // count keeps the test from passing when all of them were.
        ++checked;
        const QByteArray name = caption->objectName().toUtf8();
        // For check boxes and radio buttons the size hint includes the indicator as well as the
        // text.
        const int needed = caption->sizeHint().width();
        QVERIFY2(caption->width() >= needed, name.constData());
        // QRect::right() is x + width - 1, so a caption that ends exactly at the parent's edge
        // still passes.
        QVERIFY2(caption->x() >= 0 && caption->geometry().right() < parent->width(), name.constData());
        // Inside a group, clear of its frame's lines by two pixels.
        if (auto *group = qobject_cast<QGroupBox *>(parent)) {
            // The style is asked where it draws the frame. The option is filled by hand because
            // QGroupBox::initStyleOption() is protected.
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = group->title();
            option.lineWidth = 1;
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            const QRect frame =
                group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, group);
            // The frame line takes one pixel, so with a frame starting at 0 a caption at x = 3 has
            // 3 - 0 - 1 = 2 clear pixels and passes, while one at x = 2 fails.
            QVERIFY2(caption->x() - frame.left() - 1 >= 2, name.constData());
        }
        // No control beside it stands over the text.
        QRect text = caption->geometry();
        // Only the part the text needs is tested; a neighbour may overlap the unused rest of a
        // caption that is wider than its text.
        text.setWidth(needed);
        // Centred text does not start at the label's left edge: 100 pixels wide with 60 needed, it
        // begins 20 pixels in.
        if (auto *label = qobject_cast<QLabel *>(caption); label && (label->alignment() & Qt::AlignHCenter))
            text.moveLeft(caption->x() + (caption->width() - needed) / 2);
        // Direct children of one parent share its coordinates, so their geometries can be compared
        // as they are. Only widgets that start to the right of the caption count as standing
        // beside it.
        for (QWidget *other : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (other != caption && !other->isHidden() && other->x() > caption->x())
                QVERIFY2(!other->geometry().intersects(text), (name + " under " + other->objectName().toUtf8()).constData());
        }
    }
    QVERIFY(checked > 0);
}

void TestPropertyDock::groupTitlesStandClearOfTheirControls_data()
{
    // The panels whose groups lay their controls out, at the font they were
    // laid out for and at larger ones.
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("subject");
    QTest::addColumn<int>("points");
    for (const QString &family : DesktopFont::families()) {
        for (const int points : {9, 12, 16}) {
            QTest::addRow("stage at %d points, %s", points, qPrintable(family))
                << family << int(PropertyDockWidget::StageSubject) << points;
            QTest::addRow("panorama at %d points, %s", points, qPrintable(family))
                << family << int(PropertyDockWidget::PanoramaSubject) << points;
        }
    }
}

// A group's title reads whole at any font: no control of the group, each
// painting its own ground, stands over the title's ink.
void TestPropertyDock::groupTitlesStandClearOfTheirControls()
{
    QFETCH(QString, family);
    QFETCH(int, subject);
    QFETCH(int, points);
    const DesktopFont desktop(family, points);
    QVERIFY(desktop.isInstalled());
    DockFixture fixture;
    if (subject == PropertyDockWidget::PanoramaSubject)
        fixture.stage.document->setCurrentPano(fixture.stage.addPano(QStringLiteral("Hall")));
    else
        fixture.stage.scene->clearSelection();
    QWidget *panel = fixture.dock.shownPanel();
    QCOMPARE(panel, fixture.dock.panel(subject));
    // Lets pending layout requests run, so that the geometry read below is the final one.
    QCoreApplication::processEvents();
    int seen = 0;
    for (QGroupBox *group : panel->findChildren<QGroupBox *>()) {
        // isVisibleTo() asks whether the group would show if the panel did, so groups hidden on
        // purpose are skipped whatever the state of the dock itself.
        if (group->title().isEmpty() || !group->isVisibleTo(panel))
            continue;
        ++seen;
        const QRect ink = TestSupport::groupTitleInk(group);
        for (QWidget *inside : group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // A child that is a window has its geometry in screen coordinates, which cannot be
            // compared with the title's place in the group.
            if (inside->isVisibleTo(panel) && !inside->isWindow())
                QVERIFY2(!inside->geometry().intersects(ink),
                         qPrintable(QStringLiteral("%1 over \"%2\"").arg(inside->objectName(), group->title())));
        }
    }
    // Guards against a pass in which no titled group was found at all.
    QVERIFY(seen > 0);
}

void TestPropertyDock::everyControlScrollsIntoView_data()
{
    // What is shown: a record's panel (a Subject), or the panel of a widget
    // kind's item; the button's also with its second set of pictures shown.
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("subject");
    QTest::addColumn<bool>("toggleButton");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("docked");
    // Records come first, under their Subject values. Widget kinds are added to the same int
    // column, and the test tells the two apart by sign.
    QList<std::pair<QByteArray, int>> subjects = {
        {"stage", PropertyDockWidget::StageSubject},
        {"panorama", PropertyDockWidget::PanoramaSubject},
        {"map", PropertyDockWidget::MapSubject},
        {"tour", PropertyDockWidget::TourSubject},
    };
    // The rows come from the table of kinds itself, so a new kind with a panel is covered without
    // a change here.
    for (const ItemKind &kind : ItemKind::all()) {
        if (kind.panel.create)
            subjects.append({"kind " + QByteArray::number(kind.type), kind.type});
    }
    for (const QString &family : DesktopFont::families()) {
        for (const bool docked : {false, true}) {
            for (const int points : {9, 12}) {
                const char *place = docked ? "docked" : "floating";
                for (const auto &[name, subject] : subjects) {
                    QTest::addRow("%s, %s %d points, %s", name.constData(), qPrintable(family), points, place)
                        << family << subject << false << points << docked;
                }
                // The second set of pictures makes the button's form longer, so it gets one more
                // row for each place and size.
                QTest::addRow("toggle button, %s %d points, %s", qPrintable(family), points, place)
                    << family << int(WidgetType::Button) << true << points << docked;
            }
        }
    }
}

// In a dock far shorter than its panels, floating or in a window, every
// control of the panel on show can be scrolled into view, whole: its form
// scrolls rather than being squeezed into the view and cut off.
void TestPropertyDock::everyControlScrollsIntoView()
{
    QFETCH(QString, family);
    QFETCH(int, subject);
    QFETCH(bool, toggleButton);
    QFETCH(int, points);
    QFETCH(bool, docked);
    const DesktopFont desktop(family, points);
    QVERIFY(desktop.isInstalled());
    DockFixture fixture;
    PropertyDockWidget &dock = fixture.dock;
    // Declared after the fixture, so it is destroyed first, and as the dock's parent it would
    // delete the dock with it, although the dock is a member of the fixture.
    QMainWindow window;
    // Runs before the window is destroyed, also when a failed check returns early, and takes the
    // dock out of the window so that it is deleted only once, by the fixture.
    const auto undock = qScopeGuard([&] {
        if (docked) {
            window.removeDockWidget(&dock);
            dock.setParent(nullptr);
        }
    });
    if (docked) {
        window.setCentralWidget(new QWidget);
        window.addDockWidget(Qt::RightDockWidgetArea, &dock);
        window.resize(800, 300);
        window.show();
    } else {
        // Floating or docked, the height is held to 300 pixels, less than the forms need, so that
        // scrolling is required.
        dock.resize(dock.width(), 300);
    }
    LxDocument *document = fixture.stage.document;
    // Each case takes the route that brings up its panel: the current record for panoramas and
    // maps, a new tour for tours, and a selected item for widget kinds.
    switch (subject) {
    case PropertyDockWidget::StageSubject:
        fixture.stage.scene->clearSelection();
        break;
    case PropertyDockWidget::PanoramaSubject:
        document->setCurrentPano(fixture.stage.addPano(QStringLiteral("Hall")));
        break;
    case PropertyDockWidget::MapSubject:
        document->setCurrentMap(fixture.stage.addMap(QStringLiteral("Plan")));
        break;
    case PropertyDockWidget::TourSubject:
        document->addTour();
        break;
    case WidgetType::FullScreenBar: {
        // A set of buttons, placed as one item group.
        auto *bar = new LxFullScreenBar;
        bar->setParentItem(fixture.stage.scene->stageFrame);
        document->selectItems({bar});
        break;
    }
    default: {
        // The stage makes its loading bar itself, with no tool.
        WidgetItem *item = subject == WidgetType::LoadingBar ? new LxProgressBar : ItemFactory::make(subject);
        // The factory may have no item for a kind; the row then fails here instead of using a null
        // pointer.
        QVERIFY(item);
        item->setParentItem(fixture.stage.scene->stageFrame);
        document->stageItems.append(item);
        document->selectItems({item});
        break;
    }
    }
    // The panel itself has to be the scroll area; a plain widget would be squeezed into the dock,
    // and the cast gives null for it.
    auto *panel = qobject_cast<QScrollArea *>(dock.shownPanel());
    QVERIFY(panel);
    // Subject values are negative and are used as they stand; a widget kind is first turned into
    // its type id.
    QCOMPARE(dock.shownPanel(), dock.panel(subject < 0 ? subject : WidgetType::typeId(subject)));
    if (toggleButton) {
        auto *style = panel->findChild<QComboBox *>(QStringLiteral("pButtonTyleComboBox"));
        QVERIFY(style);
        style->setCurrentIndex(1);
        // Confirms that the style chosen above really brought up the second group; otherwise this
        // row would only repeat the plain button's.
        QVERIFY(panel->findChild<QWidget *>(QStringLiteral("pToggleImageGroupBox"))->isVisibleTo(panel));
    }
    QCoreApplication::processEvents();
    QWidget *viewport = panel->viewport();
    // Proves that the height limit took hold; in a taller view the controls might fit without
    // scrolling.
    QVERIFY(viewport->height() < 300);

    int seen = 0;
    // Picks out what a user can operate. The line edit inside a spin box or an editable combo box
    // is part of its holder, which is tested as a whole.
    for (QWidget *control : panel->widget()->findChildren<QWidget *>()) {
        QWidget *holder = control->parentWidget();
        const bool input = (qobject_cast<QLineEdit *>(control) && !qobject_cast<QAbstractSpinBox *>(holder)
                            && !qobject_cast<QComboBox *>(holder))
            || qobject_cast<QAbstractButton *>(control) || qobject_cast<QComboBox *>(control)
            || qobject_cast<QAbstractSpinBox *>(control) || qobject_cast<QSlider *>(control)
            || qobject_cast<QTextEdit *>(control) || qobject_cast<QPlainTextEdit *>(control);
        // Controls hidden in the current state, and those in a window of their own such as a
        // drop-down list, cannot be scrolled into this view.
        if (!input || !control->isVisibleTo(panel) || control->window() != panel->window())
            continue;
        ++seen;
        TestSupport::scrollIntoView(panel, control);
        // What of the control shows through every widget that holds it.
        QRect shown(control->mapTo(viewport, QPoint(0, 0)), control->size());
        // Cuts the control's rectangle by each ancestor up to the viewport, all in viewport
        // coordinates. A control 24 pixels high at y = 280 in a view 290 high would keep only 10
        // of them, and the comparison below would fail.
        for (QWidget *up = holder; up != viewport; up = up->parentWidget())
            shown &= QRect(up->mapTo(viewport, QPoint(0, 0)), up->size());
        shown &= viewport->rect();
        // A control taller than the view fills it.
        QVERIFY2(shown.size() == control->size().boundedTo(QSize(control->width(), viewport->height())),
                 qPrintable(QStringLiteral("%1 %2: %3 x %4 of %5 x %6 shows")
                                .arg(QLatin1String(control->metaObject()->className()), control->objectName())
                                .arg(shown.width())
                                .arg(shown.height())
                                .arg(control->width())
                                .arg(control->height())));
    }
    // A form in which no input was recognised would otherwise pass without a single check.
    QVERIFY(seen > 0);
}

// Supplies a main() with a QApplication, which widgets need. The generated file is included after
// it because the test class with its Q_OBJECT is declared in a source file, not a header.
QTEST_MAIN(TestPropertyDock)
#include "tst_propertydock.moc"
