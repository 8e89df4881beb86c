/*
 * Drives the action dialogs with mouse clicks and key presses and checks what reaches the action
 * model, the document and the project folder. For every test, init builds a document with two
 * panoramas, a widget item and a menu bound to both, and cleanup takes them down. The menu opens a
 * dialog modally, so the test's work is handed over as a function that runs on the dialog while
 * the opening call still waits. The last three tests build dialogs directly instead and measure
 * title widths, or the contrast of text on the painted window, for each font family.
 */
#include "actions/lxactionmodel.h"
#include "actions/lxactplaysoundbehavior.h"
#include "actions/lxactpopupimage.h"
#include "actions/lxactpopupwnd.h"
#include "actions/lxactswitchtopano.h"
#include "desktopfont.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/popwindow.h"
#include "fakeuiservices.h"
#include "fakewidgetitem.h"
#include "panels/actexecutescriptdlg.h"
#include "panels/actmenu.h"
#include "panels/actpopimagedlg.h"
#include "panels/actpopupwnddlg.h"
#include "panels/actswitchtoscenedlg.h"
#include "panels/lxactplaysound.h"
#include "panels/panelform.h"
#include "panels/qfilepickerctrl.h"
#include "panels/readableink.h"
#include "panels/sliderctrl.h"
#include "testsupport.h"
#include "viewer/lxplayer.h"

#include "ui_actpopimagedlg.h"
#include "ui_actpopupwnddlg.h"
#include "ui_actswitchtoscenedlg.h"
#include "ui_lxactplaysound.h"
#include "workwait.h"

#include <QComboBox>
#include <QGroupBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStyleOption>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// The box must contain the button asked for: button() returns null for one it lacks.
void press(QDialogButtonBox *box, QDialogButtonBox::StandardButton which)
{
    QTest::mouseClick(box->button(which), Qt::LeftButton);
}

// Picks the file through the control's browse button, as the author would.
void browseTo(FakeUiServices *ui, QFilePickerCtrl *picker, const QString &path)
{
    // The answer is queued before the click, because the click is what asks for a file.
    ui->fileAnswers << path;
    const QList<QAbstractButton *> buttons = picker->findChildren<QAbstractButton *>();
    // On failure QVERIFY leaves this helper only; the calling test carries on.
    QVERIFY(!buttons.isEmpty());
    // The first button found inside the control is taken for its browse button, so another button
    // placed ahead of it would be clicked instead.
    QTest::mouseClick(buttons.first(), Qt::LeftButton);
}

// Closes the dialog as the author would: a button, Escape or the window's
// close button.
void closeBy(QDialog *dialog, QDialogButtonBox *box, const QString &how)
{
    // Any word other than these two closes the window itself, so a misspelt one would quietly test
    // the close button.
    if (how == QLatin1String("cancel"))
        press(box, QDialogButtonBox::Cancel);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(dialog, Qt::Key_Escape);
    else
        dialog->close();
}

} // namespace

// Where a push button or combo box shows its text, in its own coordinates.
// One of the action dialogs, by its number in the tests' tables.
std::unique_ptr<QDialog> actionDialog(int dialog)
{
    // The numbers are also indexes into actionDialogNames, so both must keep the same order. Any
    // number outside 0 to 3 gives the script dialog.
    switch (dialog) {
    case 0:
        return std::make_unique<ActSwitchTosceneDlg>();
    case 1:
        return std::make_unique<ActPopupWndDlg>();
    case 2:
        return std::make_unique<LxActPlaySound>();
    case 3:
        return std::make_unique<ActPopImageDlg>();
    default:
        return std::make_unique<ActExecuteScriptDlg>();
    }
}
const char *const actionDialogNames[] = {"switch to scene", "pop-up window", "play sound", "pop-up image",
                                         "execute script"};

QRect textRoomOf(QWidget *widget)
{
    QStyle *style = widget->style();
    if (auto *button = qobject_cast<QPushButton *>(widget)) {
        // The widgets' own initStyleOption is protected, so the option is filled by hand with what
        // the style needs to place the contents.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        return style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    }
    // Whatever is not a push button is cast to a combo box unchecked, so callers must pass one of
    // these two kinds.
    auto *combo = static_cast<QComboBox *>(widget);
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.frame = combo->hasFrame();
    return style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
}

// The colour painted most often on each row of the area: a shaded bevel's
// colour of that row, whatever text stands on it.
QList<QColor> rowGrounds(const QImage &shot, const QRect &area)
{
    QList<QColor> grounds;
    // Clipping keeps pixel() within the image. An area wholly outside the shot yields an empty
    // list, and a caller looping over it checks nothing.
    const QRect inside = area.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        // Counting starts afresh on each row, since a bevel changes colour from row to row.
        QHash<QRgb, int> counts;
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[shot.pixel(x, y)];
        QRgb most = 0;
        int count = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            // On a tie the colour met first stays, and QHash promises no order, so the result is
            // dependable only where the ground clearly outnumbers the shades of the text.
            if (it.value() > count) {
                count = it.value();
                most = it.key();
            }
        }
        grounds << QColor::fromRgb(most);
    }
    return grounds;
}

// The ground behind each row of the widget's line of text, on the shot of
// the window it stands in.
QList<QColor> textLineGrounds(const QImage &shot, QWidget *widget, QWidget *window)
{
    // The widget's own coordinates are moved to the window's, because the shot shows the whole
    // window.
    QRect room = textRoomOf(widget).translated(widget->mapTo(window, QPoint(0, 0)));
    const int line = widget->fontMetrics().height();
    // The area shrinks to one line's height, centred: in a room 24 pixels high with a line of 14
    // it starts (24 - 14) / 2 = 5 pixels down. Bevel rows above and below the text are left out.
    room = QRect(room.left(), room.top() + (room.height() - line) / 2, room.width(), line);
    return rowGrounds(shot, room);
}

// Rows of the action dialogs given, in each family the windows are tried
// in, at the font the dialogs were laid out for and at a larger one.
void addActionDialogRows(std::initializer_list<int> dialogs)
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("dialog");
    QTest::addColumn<int>("points");
    // Each dialog gets two rows per family: five dialogs make ten rows for every family.
    for (const QString &family : DesktopFont::families()) {
        for (const int points : {9, 16}) {
            for (const int dialog : dialogs) {
                // The number indexes the array of names directly, so callers must stay within 0 to
                // 4.
                QTest::addRow("%s at %s %d points", actionDialogNames[dialog], qPrintable(family), points)
                    << family << dialog << points;
            }
        }
    }
}

// The pointers below belong to a single test: init fills them and cleanup deletes what it created,
// so nothing carries over from one test or table row to the next.
class TestActionDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void switchSceneOpensOnCurrentPanorama_data();
    void switchSceneOpensOnCurrentPanorama();
    void switchSceneClosedWithoutOk_data();
    void switchSceneClosedWithoutOk();
    void switchSceneReusedAfterPanoramasRemoved();

    void popupWindowDialogChoosesWindows();

    void popImagePictureLandsInProject();
    void popImageKeepsLookOfExistingWindow();
    void popImageBrokenPictureOrCancelLosesNothing();

    void playSoundNeedsAFile();

    void titlesKeepTheirRoomUnderThePanelsSheets_data();
    void titlesKeepTheirRoomUnderThePanelsSheets();
    void disabledTextReadsOnEveryRowOfItsBevel_data();
    void disabledTextReadsOnEveryRowOfItsBevel();
    void defaultButtonReadsAsClearlyAsTheOthers_data();
    void defaultButtonReadsAsClearlyAsTheOthers();

private:
    // Runs work on the dialog that open brings up; false when none came up.
    template<typename Dialog>
    bool runDialog(const std::function<void(Dialog *)> &work, const std::function<void()> &open);
    // The same for the dialog of a menu entry, or of editing an action.
    template<typename Dialog>
    bool runEntry(const QString &text, const std::function<void(Dialog *)> &work);
    template<typename Dialog>
    bool runEdit(LxAction *action, int kind, const std::function<void(Dialog *)> &work);
    QString picture(const QString &name, QSize size) const;

    // Holds the queued answers to file questions and the messages shown, which the tests read
    // back.
    FakeUiServices *m_ui = nullptr;
    QTemporaryDir *m_project = nullptr;
    QTemporaryDir *m_elsewhere = nullptr; // the current folder, another project's
    QString m_previousFolder;
    LxDocument *m_document = nullptr;
    // Borrowed from the document's model; this class does not delete it.
    LxPanoInfo *m_hall = nullptr;
    FakeWidgetItem *m_item = nullptr;
    ActMenu *m_menu = nullptr;
};

void TestActionDialogs::initTestCase()
{
    // Runs once, ahead of the first init and so before any document or dialog exists.
    TestSupport::isolateConfiguration();
}

void TestActionDialogs::init()
{
    m_ui = new FakeUiServices;
    m_project = new QTemporaryDir;
    m_elsewhere = new QTemporaryDir;
    m_previousFolder = QDir::currentPath();
    // The current folder is deliberately not the project's. A relative path such as
    // resource/image/photo.png, if resolved against the current folder, would end up here, where
    // popImagePictureLandsInProject looks for it.
    QDir::setCurrent(m_elsewhere->path());
    m_document = new LxDocument(m_project->filePath(QStringLiteral("tour.lx")));
    for (const QString &name : {QStringLiteral("Hall"), QStringLiteral("Garden")}) {
        auto *pano = new LxPanoInfo;
        pano->name = name;
        pano->path = TestSupport::writePicture(m_project->filePath(QStringLiteral("pano/%1.png").arg(name)),
                                               QSize(400, 200), Qt::darkCyan);
        m_document->panoModel.appendPano(pano);
    }
    // This is Hall, because the loop above appended it first.
    m_hall = m_document->panoModel.panoAt(0);
    m_document->setCurrentPano(m_hall);
    m_item = new FakeWidgetItem(WidgetType::Button);
    m_menu = new ActMenu;
    m_menu->setDocument(m_document);
    // What the dialogs add lands in this item's model, which is where the tests count rows.
    m_menu->setModel(&m_item->actionModel);
}

void TestActionDialogs::cleanup()
{
    // The menu goes first because it was given the document and the item's model, and both must
    // outlive it.
    delete m_menu;
    delete m_item;
    delete m_document;
    // Leave the temporary folder before deleting it: QTemporaryDir removes the folder from disk,
    // and some platforms refuse that while it is the current one.
    QDir::setCurrent(m_previousFolder);
    delete m_elsewhere;
    delete m_project;
    delete m_ui;
}

template<typename Dialog>
bool TestActionDialogs::runDialog(const std::function<void(Dialog *)> &work, const std::function<void()> &open)
{
    return TestSupport::whileModal(
        [&](QWidget *modal) {
            auto *dialog = qobject_cast<Dialog *>(modal);
            if (!dialog) {
                // A modal window of another type is closed without running work; left open, it
                // would keep the opening call from returning.
                modal->close();
                return;
            }
            work(dialog);
            // A failed check inside work must not leave the dialog open.
            if (dialog->isVisible())
                dialog->reject();
        },
        open);
}

template<typename Dialog>
bool TestActionDialogs::runEntry(const QString &text, const std::function<void(Dialog *)> &work)
{
    // The entry is looked up by its exact text, and the last match wins. With no match the
    // function returns false without opening anything, so the caller's QVERIFY fails.
    QAction *chosen = nullptr;
    for (QAction *action : m_menu->findChildren<QAction *>()) {
        if (action->text() == text)
            chosen = action;
    }
    return chosen && runDialog(work, [chosen] { chosen->trigger(); });
}

// A null action asks for a new one: popImagePictureLandsInProject passes nullptr and then finds
// one row in the model.
template<typename Dialog>
bool TestActionDialogs::runEdit(LxAction *action, int kind, const std::function<void(Dialog *)> &work)
{
    return runDialog(work, [&] { m_menu->editAction(action, kind); });
}

QString TestActionDialogs::picture(const QString &name, QSize size) const
{
    // The source lies outside the project, so finding the picture inside the project later proves
    // that it was copied.
    return TestSupport::writePicture(m_elsewhere->filePath(QStringLiteral("source/") + name), size, Qt::red);
}

void TestActionDialogs::switchSceneOpensOnCurrentPanorama_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    // The fraction is cut off, not rounded: 2.9 is stored as 2.
    QTest::newRow("fraction") << "2.9" << 2;
    QTest::newRow("letters") << "soon" << 0;
    // The stored field is unsigned, so -5 must become 0 and not wrap round to a huge time.
    QTest::newRow("negative") << "-5" << 0;
    QTest::newRow("beyond an int") << "1e12" << 0;
}

void TestActionDialogs::switchSceneOpensOnCurrentPanorama()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    // A failed check returns from the lambda only. The failure is still recorded, and runDialog
    // then closes the dialog so that the test can end.
    const bool ran = runEntry<ActSwitchTosceneDlg>(QStringLiteral("switchScene"), [&](ActSwitchTosceneDlg *dialog) {
        auto *form = dialog->form();
        // The lock stands at 1 while the dialog shows the panorama and must be back at 0 once it
        // has closed, which the last line of the test checks.
        QCOMPARE(m_hall->imageLock, 1);
        QCOMPARE(form->pComBoxSceneName->currentText(), QStringLiteral("Hall"));
        QCOMPARE(form->pLxPlayDest->panoInfo(), m_hall);
        // The field is polled because its value may arrive after the dialog has opened. Once pan
        // is there, tilt and field of view are compared without waiting.
        QTRY_COMPARE_WITH_TIMEOUT(form->pEditLinePan->text(), QStringLiteral("0"), workWaitMs);
        QCOMPARE(form->pEditLineTilt->text(), QStringLiteral("0"));
        QCOMPARE(form->pEditLineFov->text(), QStringLiteral("90"));

        // Remembered to show that switching the transition changes the width alone.
        const int height = dialog->height();
        form->pComBoxTransEft->setCurrentIndex(LxActSwitchToPano::WalkThrough);
        // Walk-through brings in the second viewer and doubles the width, 2 x 283 = 566; Slide
        // takes it back to 283.
        QCOMPARE(dialog->width(), 566);
        QVERIFY(form->pHideWidget->isVisible());
        QCOMPARE(form->pLxPlaySrc->panoInfo(), m_hall);
        form->pComBoxTransEft->setCurrentIndex(LxActSwitchToPano::Slide);
        QCOMPARE(dialog->width(), 283);
        QVERIFY(!form->pHideWidget->isVisible());
        QCOMPARE(dialog->height(), height);

        form->pEditTransTime->setText(typed);
        press(form->buttonBox, QDialogButtonBox::Ok);
    });
    QVERIFY(ran);
    QCOMPARE(m_item->actionModel.rowCount(), 1);
    const auto *action = dynamic_cast<LxActSwitchToPano *>(m_item->actionModel.actions().first());
    QVERIFY(action);
    QCOMPARE(action->sceneName, QStringLiteral("Hall"));
    QCOMPARE(action->transitionTime, quint32(stored));
    QCOMPARE(action->transformType, int(LxActSwitchToPano::Slide));
    QCOMPARE(action->destFov, 90.0f);
    QCOMPARE(m_hall->imageLock, 0);
}

void TestActionDialogs::switchSceneClosedWithoutOk_data()
{
    QTest::addColumn<QString>("how");
    // These words are the ones closeBy tells apart; the third falls into its last branch.
    QTest::newRow("cancel") << "cancel";
    QTest::newRow("escape") << "escape";
    QTest::newRow("close button") << "close";
}

void TestActionDialogs::switchSceneClosedWithoutOk()
{
    QFETCH(QString, how);
    const bool ran = runEntry<ActSwitchTosceneDlg>(QStringLiteral("switchScene"), [&](ActSwitchTosceneDlg *dialog) {
        QCOMPARE(m_hall->imageLock, 1);
        closeBy(dialog, dialog->form()->buttonBox, how);
    });
    QVERIFY(ran);
    QCOMPARE(m_item->actionModel.rowCount(), 0);
    QCOMPARE(m_hall->imageLock, 0);
    // The menu keeps the dialog after it closes, so its viewer has to let go of the panorama, or
    // it would still point at one that may be removed later.
    QVERIFY(!m_menu->switchSceneDlg->form()->pLxPlayDest->panoInfo());
}

void TestActionDialogs::switchSceneReusedAfterPanoramasRemoved()
{
    // Walk-through is chosen because it uses the source viewer as well, so both viewers have held
    // a panorama before the removal.
    const auto walkThrough = [](ActSwitchTosceneDlg *dialog) {
        dialog->form()->pComBoxTransEft->setCurrentIndex(LxActSwitchToPano::WalkThrough);
        press(dialog->form()->buttonBox, QDialogButtonBox::Ok);
    };
    QVERIFY(runEntry<ActSwitchTosceneDlg>(QStringLiteral("switchScene"), walkThrough));
    // Both viewers showed panoramas that go now.
    m_document->panoModel.removePanos(
        {m_document->panoModel.index(0, 0), m_document->panoModel.index(1, 0)});
    QCOMPARE(m_document->panoModel.rowCount(), 0);

    QVERIFY(runEntry<ActSwitchTosceneDlg>(QStringLiteral("switchScene"), [](ActSwitchTosceneDlg *dialog) {
        QCOMPARE(dialog->form()->pComBoxSceneName->count(), 0);
        QVERIFY(!dialog->form()->pLxPlayDest->panoInfo());
        QVERIFY(!dialog->form()->pLxPlaySrc->panoInfo());
        // Asks for a repaint and lets pending events run while the dialog is open, so that a
        // viewer without a panorama is exercised and not just inspected.
        dialog->form()->pLxPlaySrc->update();
        QCoreApplication::processEvents();
        press(dialog->form()->buttonBox, QDialogButtonBox::Ok);
    }));
    // OK with no scene to choose still adds an action, the second one here, and its scene name is
    // empty.
    QCOMPARE(m_item->actionModel.rowCount(), 2);
    QCOMPARE(static_cast<LxActSwitchToPano *>(m_item->actionModel.actions().at(1))->sceneName, QString());
}

void TestActionDialogs::popupWindowDialogChoosesWindows()
{
    for (const QString &name : {QStringLiteral("Info"), QStringLiteral("Map")}) {
        auto *window = new PopWindow;
        window->name = name;
        m_document->popWndModel.addPopWindow(window);
    }
    const auto addSecondTwice = [](ActPopupWndDlg *dialog) {
        auto *form = dialog->form();
        // Row 1 is Map, as Info was added first.
        form->pSrcTableView->selectRow(1);
        QTest::mouseClick(form->pAddBtn, Qt::LeftButton);
        // The second click tries to add the same window again; the list must still hold Map once.
        QTest::mouseClick(form->pAddBtn, Qt::LeftButton);
        QCOMPARE(dialog->chosenModel->stringList(), QStringList{QStringLiteral("Map")});
        press(form->buttonBox, QDialogButtonBox::Ok);
    };
    QVERIFY(runEntry<ActPopupWndDlg>(QStringLiteral("HidePopupWindow"), addSecondTwice));
    QCOMPARE(m_item->actionModel.rowCount(), 1);
    const auto *action = dynamic_cast<LxActPopupWnd *>(m_item->actionModel.actions().first());
    QVERIFY(action);
    // The same dialog class serves both the hide and the show entry, so the stored kind has to
    // follow the entry that opened it.
    QCOMPARE(action->type, int(LxAction::KindHidePopupWindow));
    QCOMPARE(action->popupWndList, QStringList{QStringLiteral("Map")});

    // Nothing chosen: nothing added.
    QVERIFY(runEntry<ActPopupWndDlg>(QStringLiteral("ShowPopupWindow"), [](ActPopupWndDlg *dialog) {
        // The list starts empty again, although the run before chose Map.
        QCOMPARE(dialog->chosenModel->rowCount(), 0);
        press(dialog->form()->buttonBox, QDialogButtonBox::Ok);
    }));
    QCOMPARE(m_item->actionModel.rowCount(), 1);
}

void TestActionDialogs::popImagePictureLandsInProject()
{
    const QString photo = picture(QStringLiteral("photo.png"), QSize(120, 80));
    QString windowName;
    const bool ran = runEdit<ActPopImageDlg>(nullptr, LxAction::KindPopImage, [&](ActPopImageDlg *dialog) {
        browseTo(m_ui, dialog->form()->pFilePickerCtrl, photo);
        dialog->form()->pImageScaleSlider->setValue(150);
        // The slider counts in percent: 150 turns the 120 x 80 picture into a preview of 180 x
        // 120.
        QCOMPARE(dialog->preview()->minimumSize(), QSize(180, 120));
        press(dialog->form()->buttonBox, QDialogButtonBox::Ok);
    });
    QVERIFY(ran);
    QVERIFY(m_ui->messages().isEmpty());
    // The path is stored relative to the project folder, with forward slashes.
    const QString stored = QStringLiteral("resource/image/photo.png");
    QVERIFY(QFile::exists(m_project->filePath(stored)));
    // Catches a copy made relative to the current folder instead of the project's.
    QVERIFY(!QFile::exists(m_elsewhere->filePath(stored)));

    QCOMPARE(m_item->actionModel.rowCount(), 1);
    const auto *action = dynamic_cast<LxActPopupImage *>(m_item->actionModel.actions().first());
    QVERIFY(action);
    QCOMPARE(action->imagePath, stored);
    QCOMPARE(action->scaleFactor, 1.5f);
    // The size stays that of the picture itself; the enlargement is kept apart, in scaleFactor.
    QCOMPARE(QSize(action->width, action->height), QSize(120, 80));
    QCOMPARE(m_document->popWndModel.rowCount(), 1);
    const PopWindow *window = m_document->popWndModel.popWindowAt(0);
    // Action and window are tied by name, and OK creates the window along with the action.
    QCOMPARE(window->name, action->windowName);
    QCOMPARE(window->rect(), QRectF(0, 0, 120, 80));
    QCOMPARE(window->bgImagePath, stored);
}

void TestActionDialogs::popImageKeepsLookOfExistingWindow()
{
    auto *action = new LxActPopupImage;
    m_item->actionModel.addAction(action);
    auto *window = new PopWindow;
    // Sharing the action's name makes this the window the dialog has to update; the row count of 1
    // below shows that no second one was added.
    window->name = action->windowName;
    // The size differs from the picture's 160 x 90, so the check after OK can tell that it was
    // replaced.
    window->setRect(0, 0, 300, 300);
    window->bgColor = QColor(10, 20, 30);
    window->anchor = 2;
    window->alpha = 75;
    window->hideClosedButton = true;
    m_document->popWndModel.addPopWindow(window);

    const QString photo = picture(QStringLiteral("wide.png"), QSize(160, 90));
    QVERIFY(runEdit<ActPopImageDlg>(action, LxAction::KindPopImage, [&](ActPopImageDlg *dialog) {
        browseTo(m_ui, dialog->form()->pFilePickerCtrl, photo);
        dialog->form()->pImageScaleSlider->setValue(200);
        press(dialog->form()->buttonBox, QDialogButtonBox::Ok);
    }));
    QCOMPARE(m_item->actionModel.rowCount(), 1);
    QCOMPARE(m_document->popWndModel.rowCount(), 1);
    // The window takes the picture's own size, not 320 x 180, even with the slider at 200. The
    // colour, anchor, transparency and close button setting below must come through untouched.
    QCOMPARE(window->rect(), QRectF(0, 0, 160, 90));
    QCOMPARE(window->bgImagePath, QStringLiteral("resource/image/wide.png"));
    QCOMPARE(window->bgColor, QColor(10, 20, 30));
    QCOMPARE(window->anchor, 2);
    QCOMPARE(window->alpha, 75);
    QVERIFY(window->hideClosedButton);
}

void TestActionDialogs::popImageBrokenPictureOrCancelLosesNothing()
{
    auto *action = new LxActPopupImage;
    action->imagePath = QStringLiteral("resource/image/good.png");
    action->scaleFactor = 0.5f;
    // The old picture must really exist in the project; an empty path from writePicture would mean
    // that it was not written.
    QVERIFY(!TestSupport::writePicture(m_project->filePath(action->imagePath), QSize(40, 40), Qt::blue).isEmpty());
    m_item->actionModel.addAction(action);
    // The name has a picture's ending but the content is plain text, so it takes reading the file
    // to find it broken.
    const QString broken = m_elsewhere->filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();

    QVERIFY(runEdit<ActPopImageDlg>(action, LxAction::KindPopImage, [&](ActPopImageDlg *dialog) {
        browseTo(m_ui, dialog->form()->pFilePickerCtrl, broken);
        // After the broken choice the control shows the earlier picture again, so OK stores what
        // was there before.
        QCOMPARE(dialog->form()->pFilePickerCtrl->filePath(), QStringLiteral("resource/image/good.png"));
        press(dialog->form()->buttonBox, QDialogButtonBox::Ok);
    }));
    QCOMPARE(m_ui->messages().size(), 1);
    // A single arg() call fills both %1 places, as it replaces every occurrence of the lowest
    // marker.
    QCOMPARE(m_ui->messages().first().text,
             QStringLiteral("Cannot load %1.\nThe file %1 is not a picture that can be read.").arg(broken));
    QCOMPARE(action->imagePath, QStringLiteral("resource/image/good.png"));
    QVERIFY(!QFile::exists(m_project->filePath(QStringLiteral("resource/image/broken.png"))));

    // A good picture and a new scale, then Cancel: the action is as it was.
    const QString other = picture(QStringLiteral("other.png"), QSize(30, 30));
    QVERIFY(runEdit<ActPopImageDlg>(action, LxAction::KindPopImage, [&](ActPopImageDlg *dialog) {
        browseTo(m_ui, dialog->form()->pFilePickerCtrl, other);
        dialog->form()->pImageScaleSlider->setValue(300);
        press(dialog->form()->buttonBox, QDialogButtonBox::Cancel);
    }));
    QCOMPARE(action->imagePath, QStringLiteral("resource/image/good.png"));
    QCOMPARE(action->scaleFactor, 0.5f);
    QCOMPARE(m_document->popWndModel.rowCount(), 1); // from the first OK only
}

void TestActionDialogs::playSoundNeedsAFile()
{
    // No file is created at this path, which is what the first half of the test needs.
    const QString missing = m_elsewhere->filePath(QStringLiteral("gone.mp3"));
    QVERIFY(runEntry<LxActPlaySound>(QStringLiteral("PlaySound"), [&](LxActPlaySound *dialog) {
        browseTo(m_ui, dialog->form()->pNormalFilePickerCtrl, missing);
        press(dialog->form()->buttonBox, QDialogButtonBox::Ok);
        // OK must refuse the missing file and leave the dialog open, so it takes Cancel to end
        // this run.
        QVERIFY(dialog->isVisible());
        press(dialog->form()->buttonBox, QDialogButtonBox::Cancel);
    }));
    QCOMPARE(m_ui->messages().size(), 1);
    QCOMPARE(m_item->actionModel.rowCount(), 0);

    const QString sound = m_elsewhere->filePath(QStringLiteral("beep.mp3"));
    QFile file(sound);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A few bytes are enough: the dialog needs a file that exists, not a sound that plays.
    file.write("ID3");
    file.close();
    QVERIFY(runEntry<LxActPlaySound>(QStringLiteral("PlaySound"), [&](LxActPlaySound *dialog) {
        browseTo(m_ui, dialog->form()->pNormalFilePickerCtrl, sound);
        press(dialog->form()->buttonBox, QDialogButtonBox::Ok);
    }));
    QCOMPARE(m_item->actionModel.rowCount(), 1);
    const auto *action = dynamic_cast<LxActPlaySoundBehavior *>(m_item->actionModel.actions().first());
    // As with pictures, the sound is copied into the project and the action keeps the relative
    // path.
    QCOMPARE(action->path, QStringLiteral("resource/audio/beep.mp3"));
    QVERIFY(QFile::exists(m_project->filePath(action->path)));
}

// A dialog an action list makes before its panel stands in the property
// dock takes the dock's sheets later, which place its groups' titles
// themselves: each title keeps the room its whole text takes.
void TestActionDialogs::titlesKeepTheirRoomUnderThePanelsSheets_data()
{
    QTest::addColumn<QString>("family");
    for (const QString &family : DesktopFont::families())
        QTest::newRow(qPrintable(family)) << family;
}

void TestActionDialogs::titlesKeepTheirRoomUnderThePanelsSheets()
{
    QFETCH(QString, family);
    // At 11 points the sheets' room for "Link Scene" fell a pixel short.
    const DesktopFont desktop(family, 11);
    QVERIFY(desktop.isInstalled());
    // Becomes the dialog's parent and so its owner: the dialog is deleted with it when the test
    // ends.
    QWidget dock;
    dock.setStyleSheet(QLatin1String(PanelForm::groupFrames));
    auto *dialog = new ActSwitchTosceneDlg;
    // The dialog is built first and put under the sheet afterwards, which is the order being
    // tested. The flags are passed along because setParent without them would turn the dialog into
    // a plain child widget.
    dialog->setParent(&dock, dialog->windowFlags());
    int seen = 0;
    for (QGroupBox *group : dialog->findChildren<QGroupBox *>()) {
        // A group without a title has no text to measure.
        if (group->title().isEmpty())
            continue;
        ++seen;
        const QRect title = TestSupport::groupTitleRect(group);
        // Measured with mnemonics in mind: an ampersand that marks a shortcut key takes no width.
        const int needed = group->fontMetrics().size(Qt::TextShowMnemonic, group->title()).width();
        QVERIFY2(title.width() >= needed,
                 qPrintable(QStringLiteral("\"%1\": %2 px for %3").arg(group->title()).arg(title.width()).arg(needed)));
    }
    // Without this the test would pass if no group with a title were found.
    QVERIFY(seen > 0);
}

void TestActionDialogs::disabledTextReadsOnEveryRowOfItsBevel_data()
{
    // Small buttons are mostly their outline, large ones mostly their face.
    addActionDialogRows({0, 1, 2, 3, 4});
}

// Disabled, every push button and combo box of the action dialogs shows its
// text at 3:1 at least on each row of the shaded bevel behind it, at the
// desktop font the dialogs were laid out for and at a larger one.
void TestActionDialogs::disabledTextReadsOnEveryRowOfItsBevel()
{
    QFETCH(QString, family);
    QFETCH(int, dialog);
    QFETCH(int, points);
    // Built before the dialog and destroyed after it, so the look covers the dialog's whole life.
    const ProgramLook desktop(family, points);
    QVERIFY(desktop.isInstalled());
    std::unique_ptr<QDialog> shown = actionDialog(dialog);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get(), workWaitMs));
    // Disabling the dialog disables its children too, and grab() paints them anew, so the shot
    // shows the disabled look.
    shown->setEnabled(false);
    // The format has no transparency, so pixels of the same colour give the same key when
    // rowGrounds counts them.
    const QImage shot = shown->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int seen = 0;
    QList<QWidget *> widgets;
    for (QPushButton *button : shown->findChildren<QPushButton *>())
        widgets << button;
    for (QComboBox *combo : shown->findChildren<QComboBox *>())
        widgets << combo;
    for (QWidget *widget : std::as_const(widgets)) {
        const auto *button = qobject_cast<QPushButton *>(widget);
        // Hidden widgets are not on the shot, and those without text have nothing to read.
        if (!widget->isVisible() || (button ? button->text() : static_cast<QComboBox *>(widget)->currentText()).isEmpty())
            continue;
        ++seen;
        // The ink comes from the palette, not from the shot, where smoothed letter edges blend
        // into the ground.
        const QColor ink = widget->palette().color(QPalette::Disabled, widget->foregroundRole());
        // Every row has to pass by itself; an average could hide a dark band of the bevel running
        // behind the text.
        for (const QColor &ground : textLineGrounds(shot, widget, shown.get())) {
            QVERIFY2(contrastOf(ink, ground) >= 3.0,
                     qPrintable(QStringLiteral("%1 %2: %3 on %4, %5:1")
                                    .arg(QLatin1String(widget->metaObject()->className()), widget->objectName(),
                                         ink.name(), ground.name())
                                    .arg(contrastOf(ink, ground), 0, 'f', 2)));
        }
    }
    // Guards against a run in which nearly everything was skipped and nothing was compared.
    QVERIFY(seen >= 2);
}

void TestActionDialogs::defaultButtonReadsAsClearlyAsTheOthers_data()
{
    // The dialogs whose buttons have dark captions.
    addActionDialogRows({0, 1, 4});
}

// The default button stands out by its face's hue, never by a darker face:
// on every row of its bevel its dark caption reads at least as clearly as
// the other buttons' on theirs (a family's thin strokes, which never reach
// the caption's full black, had none of the margin left).
void TestActionDialogs::defaultButtonReadsAsClearlyAsTheOthers()
{
    QFETCH(QString, family);
    QFETCH(int, dialog);
    QFETCH(int, points);
    const ProgramLook desktop(family, points);
    QVERIFY(desktop.isInstalled());
    std::unique_ptr<QDialog> shown = actionDialog(dialog);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get(), workWaitMs));
    const QImage shot = shown->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The least contrast of each dark caption on its face, the default
    // button's apart.
    double defaultLeast = 0;
    // 21 is the highest contrast ratio there is, black on white, so the first measured value
    // replaces it. defaultLeast starts at 0 instead, so that a missing default button shows up
    // below.
    double othersLeast = 21;
    for (QPushButton *button : shown->findChildren<QPushButton *>()) {
        const QColor ink = button->palette().color(QPalette::ButtonText);
        // Light captions are left out, because a darker face would help them and the comparison is
        // about dark text.
        if (!button->isVisible() || button->text().isEmpty() || ink.lightness() >= 128)
            continue;
        // A button is judged by its worst row.
        double least = 21;
        for (const QColor &ground : textLineGrounds(shot, button, shown.get()))
            least = std::min(least, contrastOf(ink, ground));
        if (button->isDefault())
            defaultLeast = least;
        else
            othersLeast = std::min(othersLeast, least);
    }
    QVERIFY2(defaultLeast > 0, "no default button with a dark caption");
    // The demand is capped at 7:1. If the others reach 9:1, the default button passes with 7:1; if
    // they reach only 5.5:1, it needs 5.5:1.
    QVERIFY2(defaultLeast >= std::min(othersLeast, 7.0),
             qPrintable(QStringLiteral("%1:1 on the default button, %2:1 on the others")
                            .arg(defaultLeast, 0, 'f', 2)
                            .arg(othersLeast, 0, 'f', 2)));
}

// Widgets need a full QApplication, which this main creates.
QTEST_MAIN(TestActionDialogs)
#include "tst_actiondialogs.moc"
