/*
 * Drives the Flash and video property panels as a user would, through key presses and clicks, with
 * the dock choosing the panel from the selection on the stage. PanelFixture builds the project,
 * stage, items and dock; a test selects an item, edits the form and then checks the item's fields.
 * File and colour dialogs are answered by FakeUiServices, whose answers have to be queued before
 * the click that opens the dialog. Chosen files lie outside the project folder, so the tests can
 * see them copied into it and stored as relative paths.
 */
#include "document/lxdocument.h"
#include "fakeuiservices.h"
#include "properties/propertydockwidget.h"
#include "panels/qcolorpickerctrl.h"
#include "panels/qfilepickerctrl.h"
#include "panels/squaredctrl.h"
#include "stage/lxscene.h"
#include "stage/scenevieweritem.h"
#include "items/widgettype.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "widgets/flashitem.h"
#include "widgets/flashprowidget.h"
#include "widgets/flashprowidgetform.h"
#include "widgets/videoitem.h"
#include "widgets/videoprowidget.h"
#include "widgets/videoprowidgetform.h"
#include "workwait.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Empties the field and types as a user does, so the validator sees each key. Return finishes the
// edit only if the text is acceptable; with enter false the text is left in the field and no edit
// is finished.
void typeAndEnter(QLineEdit *edit, const QString &text, bool enter = true)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    if (enter)
        QTest::keyClick(edit, Qt::Key_Return);
}

// Clicks the picker's browse button; the fake dialog answers.
void browse(QFilePickerCtrl *picker)
{
    // With no answer left in the queue the dialog counts as cancelled.
    QTest::mouseClick(picker->findChild<QPushButton *>(QStringLiteral("pBrowseBtn")), Qt::LeftButton);
}

// Imported paths are stored with the platform's separators, so expected values have to be
// converted before they're compared.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The geometry fields and the file picker of either panel.
struct PanelControls
{
    // The pointers belong to the panel's form and are valid only while the fixture lives.
    // controls() fills the members by position, and since four of them have the same type, a
    // changed order would compile and quietly swap the fields.
    QWidget *panel;
    QLineEdit *width, *height, *x, *y;
    QFilePickerCtrl *movie;
};

} // namespace

// A project with one Flash and one video item on its skin and the dock
// following it.
struct PanelFixture
{
    PanelFixture()
    {
        // The file itself is never written; its path tells where the project folder is, and
        // imports land in the resource folder beside it.
        stage.document->filePath = project.filePath(QStringLiteral("Tour.lx"));
        // The casts give both pointers one type, which the braced list needs.
        for (WidgetItem *item : {static_cast<WidgetItem *>(flash), static_cast<WidgetItem *>(video)}) {
            item->setParentItem(stage.scene->stageFrame);
            item->setPos(100, 60);
            // The item is now known in two places, as a child of the stage frame and in the
            // document's list, so whoever deletes it has to take it off the list as well.
            stage.document->stageItems.append(item);
        }
        dock.setDocument(stage.document);
        dock.show();
    }

    FlashProWidget *flashPanel() const
    {
        // The dock hands out a general panel pointer and the cast isn't checked at run time, so
        // the type id and the class have to match.
        return static_cast<FlashProWidget *>(dock.panel(WidgetType::typeId(WidgetType::Flash)));
    }
    VideoProWidget *videoPanel() const
    {
        return static_cast<VideoProWidget *>(dock.panel(WidgetType::typeId(WidgetType::Video)));
    }
    Ui_VideoProWidget *videoForm() const { return videoPanel()->form(); }

    PanelControls controls(bool ofFlash) const
    {
        if (ofFlash) {
            Ui_FlashProWidget *f = flashPanel()->form();
            return {flashPanel(), f->pWidthLineEdit, f->pHeightLineEdit, f->pXLineEdit, f->pYLineEdit,
                    f->pNormalFilePickerCtrl};
        }
        Ui_VideoProWidget *f = videoForm();
        return {videoPanel(), f->pWidthLineEdit, f->pHeightLineEdit, f->pXLineEdit, f->pYLineEdit,
                f->pNormalFilePickerCtrl};
    }
    WidgetItem *item(bool ofFlash) const
    {
        return ofFlash ? static_cast<WidgetItem *>(flash) : static_cast<WidgetItem *>(video);
    }
    QString movieOf(bool ofFlash) const { return ofFlash ? flash->filePath : video->filePath; }
    void select(WidgetItem *item)
    {
        // Clearing first leaves one item selected, so the dock shows and binds just that one.
        stage.scene->clearSelection();
        item->setSelected(true);
    }

    // Members are destroyed in reverse order, so the dock goes first, then the stage, and the
    // temporary folders last. The items are raw pointers that the fixture doesn't delete itself,
    // as they hang from the stage frame.
    QTemporaryDir project;
    QTemporaryDir outside;
    StageFixture stage;
    FlashItem *flash = new FlashItem;
    VideoItem *video = new VideoItem;
    PropertyDockWidget dock;
};

class TestMediaPanels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void geometryThroughTheFields_data();
    void geometryThroughTheFields();
    void movieFileIsImported_data();
    void movieFileIsImported();
    void posterIsImportedOrRefused();
    void videoOptionsReachTheItem();
    void unknownNumbersShowNothingAndStay();
    void editsReachOnlyTheBoundItem();
    void deletedItemLeavesThePanel();
};

void TestMediaPanels::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestMediaPanels::geometryThroughTheFields_data()
{
    QTest::addColumn<bool>("flash");
    QTest::newRow("Flash") << true;
    QTest::newRow("video") << false;
}

void TestMediaPanels::geometryThroughTheFields()
{
    QFETCH(bool, flash);
    PanelFixture f;
    WidgetItem *item = f.item(flash);
    f.select(item);
    const PanelControls c = f.controls(flash);
    QCOMPARE(f.dock.shownPanel(), c.panel);
    // These are the place set by the fixture and the default size of 80 x 80.
    QCOMPARE(QStringList({c.x->text(), c.y->text(), c.width->text(), c.height->text()}),
             QStringList({"100", "60", "80", "80"}));

    typeAndEnter(c.x, QStringLiteral("150"));
    QCOMPARE(item->pos(), QPointF(150, 60));
    // The centre moves along with the corner: 150 + 40 = 190 and 60 + 40 = 100.
    QCOMPARE(item->center, QPointF(190, 100));

    typeAndEnter(c.width, QStringLiteral("120"));
    QCOMPARE(item->rect().size(), QSizeF(120, 80));
    // Widening to 120 keeps the left edge at 150, so the item grows to the right.
    QCOMPARE(item->pos(), QPointF(150, 60));

    // A size the validator refuses is left unfinished; another field's edit
    // keeps the item's size instead of making it 0 wide.
    typeAndEnter(c.height, QStringLiteral("5"), false);
    typeAndEnter(c.y, QStringLiteral("70"));
    QCOMPARE(item->rect().size(), QSizeF(120, 80));
    QCOMPARE(item->pos(), QPointF(150, 70));
    // Applying Y also refills the other fields from the item, so the refused 5 gives way to 80.
    QCOMPARE(c.height->text(), QStringLiteral("80"));

    // A move on the stage refreshes the fields.
    item->setCenter(QPointF(300, 300));
    // At 120 x 80 a centre of (300, 300) puts the corner at 300 - 60 = 240 and 300 - 40 = 260.
    QCOMPARE(c.x->text(), QStringLiteral("240"));
    QCOMPARE(c.y->text(), QStringLiteral("260"));
}

void TestMediaPanels::movieFileIsImported_data()
{
    QTest::addColumn<bool>("flash");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("Flash") << true << "intro.swf";
    QTest::newRow("video") << false << "clip.flv";
    // The name has to come through unchanged. QString::arg() would take the %1 for a place to fill
    // in, so such a name shows whether a path was used as a pattern.
    QTest::newRow("Flash, quotes and a marker") << true << "it's \"%1\".swf";
    QTest::newRow("video, quotes and a marker") << false << "a \"%1\" b.flv";
}

void TestMediaPanels::movieFileIsImported()
{
    QFETCH(bool, flash);
    QFETCH(QString, fileName);
    PanelFixture f;
    FakeUiServices ui;
    f.select(f.item(flash));
    const PanelControls c = f.controls(flash);
    const QString source = f.outside.filePath(fileName);
    QFile movie(source);
    QVERIFY(movie.open(QIODevice::WriteOnly));
    // The bytes form no movie, and the import has to accept them: unlike a poster, the file isn't
    // judged by its content.
    movie.write("any bytes");
    movie.close();

    const QString expected = native(QStringLiteral("resource/video/") + fileName);
    ui.fileAnswers << source;
    browse(c.movie);
    QCOMPARE(f.movieOf(flash), expected);
    QCOMPARE(c.movie->filePath(), expected);
    // The item's path alone could be right without a copy, so the file is looked for on disk too.
    QVERIFY(QFile::exists(f.project.filePath(QStringLiteral("resource/video/") + fileName)));
    QCOMPARE(ui.calls.last().filter, flash ? QStringLiteral("Flash Files (*.swf)") : QStringLiteral("Video Files (*.flv)"));

    // Chosen again, the copy is reused.
    ui.fileAnswers << source;
    browse(c.movie);
    QCOMPARE(f.movieOf(flash), expected);
    // A second import under a changed name would make this 2.
    QCOMPARE(QDir(f.project.filePath(QStringLiteral("resource/video"))).entryList(QDir::Files).size(), 1);

    // A cancelled dialog and a path to no file change nothing.
    browse(c.movie);
    // Both queued answers were used up by the earlier clicks, so this click met a cancelled
    // dialog.
    QCOMPARE(f.movieOf(flash), expected);
    QLineEdit *typed = c.movie->findChild<QLineEdit *>(QStringLiteral("pLineEdit"));
    // A path can also be typed into the picker's own field, which doesn't go through the dialog.
    typeAndEnter(typed, f.outside.filePath(QStringLiteral("missing.swf")));
    QCOMPARE(f.movieOf(flash), expected);
}

void TestMediaPanels::posterIsImportedOrRefused()
{
    PanelFixture f;
    FakeUiServices ui;
    f.select(f.video);
    QFilePickerCtrl *picker = f.videoForm()->pInitEndFile;
    const QString good = TestSupport::writePicture(f.outside.filePath(QStringLiteral("poster.png")), QSize(6, 4), Qt::green);
    QFile broken(f.outside.filePath(QStringLiteral("broken.png")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();

    ui.fileAnswers << good;
    browse(picker);
    const QString imported = native(QStringLiteral("resource/image/poster.png"));
    QCOMPARE(f.video->initEndFilePath, imported);
    // 6 x 4 is the size of the written picture, so the poster has been loaded and not just its
    // path stored.
    QCOMPARE(f.video->pixmap.size(), QSize(6, 4));
    QCOMPARE(picker->filePath(), imported);
    QVERIFY(ui.messages().isEmpty());

    ui.fileAnswers << broken.fileName();
    browse(picker);
    // The unreadable picture is refused with one message, and the item and the picker keep the
    // earlier poster. The item alone would have stored the path, as setInitEndFilePath() keeps one
    // it can't read, so the refusal is the panel's part.
    QCOMPARE(ui.messages().size(), 1);
    QCOMPARE(f.video->initEndFilePath, imported);
    QCOMPARE(f.video->pixmap.size(), QSize(6, 4));
    QCOMPARE(picker->filePath(), imported);
    // A refused file may not leave a copy in the project.
    QVERIFY(!QFile::exists(f.project.filePath(QStringLiteral("resource/image/broken.png"))));
}

void TestMediaPanels::videoOptionsReachTheItem()
{
    PanelFixture f;
    FakeUiServices ui;
    // The two flags get opposite values before the item is selected, so crossed check boxes would
    // show.
    f.video->autoPlay = false;
    f.video->loop = true;
    f.select(f.video);
    Ui_VideoProWidget *form = f.videoForm();
    QVERIFY(!form->p_AutoPlay->isChecked());
    QVERIFY(form->pLoop->isChecked());
    // Selecting the other item and coming back refills the form, which may not write into the
    // item.
    f.select(f.flash);
    f.select(f.video);
    QVERIFY(!f.video->autoPlay && f.video->loop);

    // A check box reacts to clicks on its box and label only. Its centre may be empty space when
    // the layout makes it wide, so the click goes near the left edge.
    QTest::mouseClick(form->p_AutoPlay, Qt::LeftButton, {}, QPoint(5, form->p_AutoPlay->height() / 2));
    QVERIFY(f.video->autoPlay);
    QVERIFY(f.video->loop);

    // The answers are used in the order queued: the first goes to the track colour, the second to
    // the background.
    ui.colorAnswers << QColor(1, 2, 3, 255) << QColor(4, 5, 6, 255);
    QTest::mouseClick(form->pTrackColor, Qt::LeftButton);
    QTest::mouseClick(form->pBackgroundColor, Qt::LeftButton);
    QCOMPARE(f.video->trackColor, QColor(1, 2, 3, 255));
    QCOMPARE(f.video->bgColor, QColor(4, 5, 6, 255));

    // "None" hides the bar at once.
    QSignalSpy repaints(f.stage.scene, &QGraphicsScene::changed);
    form->pStyleValue->setCurrentIndex(1);
    QCOMPARE(f.video->style, int(VideoItem::NoBarStyle));
    // The scene emits changed() from the event loop and not within the call, so the check has to
    // wait for it.
    QTRY_VERIFY_WITH_TIMEOUT(!repaints.isEmpty(), workWaitMs);

    QTest::mouseClick(form->widget->m_pButtonGroup->button(6), Qt::LeftButton);
    QCOMPARE(f.video->anchor, 6);
}

void TestMediaPanels::unknownNumbersShowNothingAndStay()
{
    PanelFixture f;
    // The fields are written before the item is selected, since a plain assignment doesn't refresh
    // a panel.
    f.flash->anchor = 2;
    f.select(f.flash);
    f.video->anchor = 9;
    f.video->style = 3;
    f.select(f.video);
    Ui_VideoProWidget *form = f.videoForm();
    // No button stands for 9 and no list entry for 3, so nothing is shown as chosen. Showing
    // nothing may not count as an edit: the item keeps both numbers.
    QCOMPARE(form->widget->m_pButtonGroup->checkedButton(), nullptr);
    QCOMPARE(form->pStyleValue->currentIndex(), -1);
    QCOMPARE(f.video->anchor, 9);
    QCOMPARE(f.video->style, 3);
    // The video panel's cleared buttons may not affect those of the Flash panel, which still shows
    // 2.
    QCOMPARE(f.flashPanel()->form()->widget->m_pButtonGroup->checkedId(), 2);
}

void TestMediaPanels::editsReachOnlyTheBoundItem()
{
    PanelFixture f;
    auto *other = new VideoItem;
    other->setParentItem(f.stage.scene->stageFrame);
    other->setPos(400, 300);
    f.stage.document->stageItems.append(other);

    // Many moves and rebinds, then one edit: it reaches the item bound last.
    for (int i = 0; i < 5; ++i) {
        // Each turn binds the panel to one item and then to the other. If a rebind left the
        // earlier connection or binding in place, the single edit after the loop would reach both
        // items.
        f.select(f.video);
        f.video->setCenter(QPointF(200 + i, 200));
        f.select(other);
        other->setCenter(QPointF(450, 350 + i));
    }
    Ui_VideoProWidget *form = f.videoForm();
    typeAndEnter(form->pXLineEdit, QStringLiteral("20"));
    QCOMPARE(other->pos().x(), 20.0);
    // The last turn put this item's centre at (204, 200), so its corner is 204 - 40 = 164 and 200
    // - 40 = 160, untouched by the 20 typed for the other one.
    QCOMPARE(f.video->pos(), QPointF(164, 160));
    QTest::mouseClick(form->pLoop, Qt::LeftButton, {}, QPoint(5, form->pLoop->height() / 2));
    QVERIFY(!other->loop);
    QVERIFY(f.video->loop);
    QCOMPARE(f.videoPanel()->boundItems(), QList<VideoItem *>{other});
}

void TestMediaPanels::deletedItemLeavesThePanel()
{
    PanelFixture f;
    // Selecting both in turn makes each panel bind its item once.
    f.select(f.flash);
    f.select(f.video);
    // The document's list holds plain pointers, so the items are taken off before they're deleted.
    // From then on the fixture's flash and video pointers are dangling and item(), select() and
    // movieOf() may not use them.
    f.stage.document->stageItems.removeAll(f.flash);
    f.stage.document->stageItems.removeAll(f.video);
    delete f.flash;
    delete f.video;
    QVERIFY(f.flashPanel()->boundItems().isEmpty());
    QVERIFY(f.videoPanel()->boundItems().isEmpty());
    // With nothing bound, a finished edit has to pass without touching an item.
    typeAndEnter(f.videoForm()->pXLineEdit, QStringLiteral("20"));
    typeAndEnter(f.flashPanel()->form()->pXLineEdit, QStringLiteral("20"));

    // A panel that goes first leaves no pointer behind in its items.
    auto *item = new FlashItem;
    {
        // The inner block ends the panel's life before the item's. The item has no parent or
        // scene, so the test deletes it itself.
        FlashProWidget panel;
        panel.setItems({item});
        QCOMPARE(item->panel, &panel);
    }
    QVERIFY(!item->panel);
    delete item;
}

QTEST_MAIN(TestMediaPanels)
#include "tst_mediapanels.moc"
