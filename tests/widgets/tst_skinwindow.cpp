/*
 * Runs the whole main window with two projects open and checks that skin edits made in the
 * property dock reach the selected item and its own project, and not the other one. Each test
 * writes its projects to disk, opens both, steps back to the first and puts it into global skin
 * editing before it touches the stage. Items are placed and selected with simulated mouse clicks,
 * so the path runs from tool box and stage through selection and dock to panel and document.
 */
#include "app/mainwindow.h"
#include "app/mdichild.h"
#include "document/appsettings.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/projectfolder.h"
#include "document/publishsettings.h"
#include "fakeuiservices.h"
#include "mainwindowfixture.h"
#include "projectfile/projectserializer.h"
#include "properties/propertydockwidget.h"
#include "panels/sliderctrl.h"
#include "stage/lxscene.h"
#include "stage/lxview.h"
#include "stage/scenevieweritem.h"
#include "stage/toolboxdockwidget.h"
#include "testsupport.h"
#include "widgets/comboxitem.h"
#include "widgets/comboxprowidget.h"
#include "widgets/imageitem.h"
#include "widgets/lximageprowidget.h"
#include "widgets/lxprogressbar.h"
#include "widgets/lxprogressbarprowidget.h"
#include "widgets/textareaitem.h"
#include "widgets/textareaprowidget.h"

#include "ui_comboxprowidget.h"
#include "ui_lximageprowidget.h"
#include "ui_lxprogressbarprowidget.h"
#include "ui_textareaprowidget.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Saves a small project as parent/name/name.lx, for instance Museum/Museum.lx, with one panorama
// and a map for each name given. Returns the path, or an empty string if saving failed. The
// document here is temporary; the windows load their own from the file.
QString writeProject(const QString &parent, const QString &name, const QStringList &maps)
{
    const QString folder = parent + QLatin1Char('/') + name;
    QDir().mkpath(folder + QStringLiteral("/map"));
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".lx");
    LxDocument document(path);
    // A panorama, whose undo stack takes the skin's edits.
    auto *hall = new LxPanoInfo;
    hall->name = QStringLiteral("Hall");
    hall->path = TestSupport::writePicture(folder + QStringLiteral("/pano/hall.png"), QSize(64, 32), Qt::darkCyan);
    document.panoModel.appendPano(hall);
    // The names go in order into the map model, and the combo box is later expected to list them
    // in that same order.
    for (const QString &map : maps) {
        auto *record = new LxPanoInfo;
        record->name = map;
        record->type = 3;
        record->path = TestSupport::writePicture(folder + QStringLiteral("/map/") + map + QStringLiteral(".png"),
                                                 QSize(16, 16), Qt::gray);
        document.mapModel.appendMap(record);
    }
    return ProjectSerializer(&document).save(path) ? path : QString();
}

} // namespace

// The tests share two helpers that act on whichever project window is current, so a test must
// switch to the right project before it calls them.
class TestSkinWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void skinItemsEditedThroughTheirPanels();
    void loadingBarEditsStayInTheirProject();

private:
    // Picks the tool in the tool box and clicks the stage of the active
    // project at a point of the stage frame; returns the item made.
    WidgetItem *place(const char *toolButton, QPointF onStage);
    void click(WidgetItem *item);

    // Owns the window, the work folder and the queued answers. The raw pointers below lead into it
    // and hold only until cleanup; init sets them anew for each test.
    std::unique_ptr<MainWindowFixture> m_app;
    // The fixture's, for short.
    QTemporaryDir *m_work = nullptr;
    FakeUiServices *m_ui = nullptr;
    MainWindow *m_window = nullptr;
};

void TestSkinWindow::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestSkinWindow::init()
{
    m_app = std::make_unique<MainWindowFixture>();
    // When a check fails in init, Qt Test skips the test function, so the pointers set below are
    // not used without a window on screen.
    QVERIFY(m_app->isExposed());
    m_work = &m_app->work;
    m_ui = &m_app->ui;
    m_window = m_app->window.get();
}

void TestSkinWindow::cleanup()
{
    m_app.reset();
}

// Gives null if the tool button is missing or disabled, or if the stage is still empty after the
// click. Callers cast the result with dynamic_cast and verify it, which also catches an item of
// another kind.
WidgetItem *TestSkinWindow::place(const char *toolButton, QPointF onStage)
{
    MdiChild *child = m_window->currentMdiChild();
    auto *button = m_window->toolBoxDock()->findChild<QAbstractButton *>(QLatin1String(toolButton));
    if (!button || !button->isEnabled())
        return nullptr;
    button->click();
    LxScene *scene = child->scene();
    // The point goes from stage frame to scene to view coordinates, so the click lands correctly
    // whatever the view's scroll position or scale.
    const QPoint at = child->view()->mapFromScene(scene->stageFrame->mapToScene(onStage));
    // Sent to the viewport, because that is the widget in which a graphics view receives its mouse
    // events.
    QTest::mouseClick(child->view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    const QVector<WidgetItem *> &items = child->document()->stageItems;
    // A new item is appended, so the last one is taken as the item just made. If the click made
    // nothing, this would be an older item.
    return items.isEmpty() ? nullptr : items.last();
}

// Selects an item as a user would, by its middle: for one of 300 by 120 that is the point (150,
// 60) in its own coordinates. Whatever lies on top there gets the click, so items must not cover
// each other's middles.
void TestSkinWindow::click(WidgetItem *item)
{
    MdiChild *child = m_window->currentMdiChild();
    const QPointF middle = item->mapToScene(QPointF(item->rect().width() / 2, item->rect().height() / 2));
    QTest::mouseClick(child->view()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      child->view()->mapFromScene(middle));
}

// Places an image, a text area and a combo box in one project, edits each through its panel, then
// selects the first two again to see the dock follow the selection.
void TestSkinWindow::skinItemsEditedThroughTheirPanels()
{
    // Only this project has maps, so names that turn up in the combo box below can have come from
    // nowhere else.
    const QString museum = writeProject(m_work->path(), QStringLiteral("Museum"), {"Ground", "Upper"});
    const QString park = writeProject(m_work->path(), QStringLiteral("Park"), {});
    QVERIFY(m_window->openRecentFile(museum));
    QVERIFY(m_window->openRecentFile(park));
    // The project opened last is the current one, so this steps back to the first. The path
    // comparison below confirms it.
    m_window->findChild<QAction *>(QStringLiteral("actionPrevious"))->trigger();
    MdiChild *museumWindow = m_window->currentMdiChild();
    LxDocument *document = museumWindow->document();
    QCOMPARE(document->filePath, museum);
    // The current folder belongs to the project opened last.
    QDir::setCurrent(QFileInfo(park).absolutePath());
    document->enterEditStatus(LxDocument::GlobalSkin);
    PropertyDockWidget *dock = m_window->propertyDock();

    // The image: its panel shows on selection; a width typed keeps the corner.
    auto *image = dynamic_cast<ImageItem *>(place("m_ImageItem", QPointF(200, 150)));
    QVERIFY(image);
    auto *imagePanel = static_cast<LxImageProWidget *>(dock->panel(ImageItem::Type));
    // Nothing was selected by hand: placing an item already selects it and brings up its panel.
    QCOMPARE(dock->shownPanel(), imagePanel);
    QCOMPARE(imagePanel->boundItems(), QList<ImageItem *>{image});
    // Read from the placed item instead of computed, so the check does not depend on how the
    // clicked point relates to the corner.
    const QPointF corner = image->pos();
    TestSupport::typeAndEnter(imagePanel->form()->pWidthLineEdit, QStringLiteral("300"));
    QCOMPARE(image->rect().width(), 300.0);
    QCOMPARE(image->pos(), corner);

    // A picture picked lands in this project's folder, not the current one.
    const QString picked = TestSupport::writePicture(m_work->filePath(QStringLiteral("picked/portrait.png")),
                                                     QSize(30, 20), Qt::red);
    m_ui->fileAnswers << picked;
    imagePanel->form()->pNormalFilePickerCtrl->findChild<QAbstractButton *>(QStringLiteral("pBrowseBtn"))->click();
    const QString museumFolder = QFileInfo(museum).absolutePath();
    // The item refers to the copy in the project's folder and no longer to the file that was
    // picked.
    QCOMPARE(image->normalImage, museumFolder + QStringLiteral("/resource/image/portrait.png"));
    QVERIFY(image->hasPicture());
    QVERIFY(!QFileInfo::exists(QFileInfo(park).absolutePath() + QStringLiteral("/resource/image/portrait.png")));

    // The text area: typed text, half opacity and alignment reach the item.
    auto *area = dynamic_cast<TextAreaItem *>(place("pTextArea", QPointF(500, 250)));
    QVERIFY(area);
    auto *textPanel = static_cast<TextAreaProWidget *>(dock->panel(TextAreaItem::Type));
    QCOMPARE(dock->shownPanel(), textPanel);
    // The click goes to the viewport, which takes the mouse for a text editor, while the keys are
    // sent to the editor itself.
    QTest::mouseClick(textPanel->form()->mTextEdit->viewport(), Qt::LeftButton);
    QTest::keyClicks(textPanel->form()->mTextEdit, QStringLiteral("Open daily"));
    QCOMPARE(area->text, QStringLiteral("Open daily"));
    TestSupport::typeAndEnter(textPanel->form()->pBgAlphaSliderCtrl->findChild<QLineEdit *>(QStringLiteral("pLineEdit")),
           QStringLiteral("50"));
    // Half of 255 with the fraction dropped.
    QCOMPARE(area->bgColor.alpha(), 127);
    QTest::mouseClick(textPanel->form()->pMAlignCenter, Qt::LeftButton);
    QCOMPARE(area->alignStyle, 2);

    // The combo box takes the names of this project's maps.
    auto *box = dynamic_cast<ComboxItem *>(place("pCombox", QPointF(600, 40)));
    QVERIFY(box);
    auto *comboPanel = static_cast<ComboxProWidget *>(dock->panel(ComboxItem::Type));
    QCOMPARE(dock->shownPanel(), comboPanel);
    QComboBox *style = comboPanel->form()->pStyleValue;
    // Looked up by its label, so the step does not rely on the order of the entries. A label that
    // is not found gives -1, and the comparison below would then fail.
    style->setCurrentIndex(style->findText(QStringLiteral("Map Image")));
    QCOMPARE(box->dataStyle, int(ComboxItem::Maps));
    QCOMPARE(box->entries, (QStringList{"Ground", "Upper"}));

    // Selecting the others again shows their panels.
    click(image);
    QCOMPARE(dock->shownPanel(), imagePanel);
    click(area);
    QCOMPARE(dock->shownPanel(), textPanel);
    QCOMPARE(textPanel->form()->mTextEdit->toPlainText(), QStringLiteral("Open daily"));
}

// The loading bar comes with each scene and is not placed by a tool. Its edits are also stored in
// the publish settings, so both the bar and the settings are compared for each project.
void TestSkinWindow::loadingBarEditsStayInTheirProject()
{
    const QString museum = writeProject(m_work->path(), QStringLiteral("Museum"), {});
    const QString park = writeProject(m_work->path(), QStringLiteral("Park"), {});
    QVERIFY(m_window->openRecentFile(museum));
    QVERIFY(m_window->openRecentFile(park));
    // Kept before switching back, since currentMdiChild() returns the other window afterwards.
    MdiChild *parkWindow = m_window->currentMdiChild();
    m_window->findChild<QAction *>(QStringLiteral("actionPrevious"))->trigger();
    MdiChild *museumWindow = m_window->currentMdiChild();
    LxDocument *museumDocument = museumWindow->document();
    museumDocument->enterEditStatus(LxDocument::GlobalSkin);
    // A copy taken before the edits, while parkAfter further down refers to the live settings.
    // Comparing the two reveals any edit that strayed into the second project.
    const PublishSettings parkBefore = parkWindow->document()->publishSettings;

    LxProgressBar *bar = museumWindow->scene()->progressBar;
    click(bar);
    PropertyDockWidget *dock = m_window->propertyDock();
    auto *panel = static_cast<LxProgressBarProWidget *>(dock->panel(LxProgressBar::Type));
    QCOMPARE(dock->shownPanel(), panel);
    QTest::mouseClick(panel->form()->m_isShowText, Qt::LeftButton);
    // The checked box is stored as 2, in the bar and in the project's settings alike.
    QCOMPARE(bar->showText, 2);
    QCOMPARE(museumDocument->publishSettings.ShowProgressText, 2);
    const QPointF corner = bar->pos();
    TestSupport::typeAndEnter(panel->form()->pWidthLineEdit, QStringLiteral("300"));
    QCOMPARE(bar->pos(), corner);
    QCOMPARE(museumDocument->publishSettings.Width, 300);

    const PublishSettings &parkAfter = parkWindow->document()->publishSettings;
    QCOMPARE(parkAfter.ShowProgressText, parkBefore.ShowProgressText);
    QCOMPARE(parkAfter.Width, parkBefore.Width);
    // The second project's bar is checked as well as its settings, because an edit could reach the
    // item on the stage without being stored.
    QCOMPARE(parkWindow->scene()->progressBar->showText, parkBefore.ShowProgressText);
}

QTEST_MAIN(TestSkinWindow)
#include "tst_skinwindow.moc"
