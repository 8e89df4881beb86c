/*
 * Qt Test cases that drive the radar's scan-sector editor on its own with synthetic mouse and
 * wheel events, then the whole panel bound to a radar on a map. Before each case init builds a
 * fresh document with three panoramas and one map in a temporary project; placeRadar then puts a
 * radar on that map and binds it to the panel, and cleanup takes everything down. The cases follow
 * edits from form fields, editor and preview into the radar and back. Sector angles are sixteenths
 * of a degree, counter-clockwise from the right, so 1440 is a quarter turn and 5760 a whole one.
 */
#include "authoredpictures.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "fakeuiservices.h"
#include "fakewidgetitem.h"
#include "panels/qcolorpickerctrl.h"
#include "panels/qfilepickerctrl.h"
#include "stage/cdeletecmd.h"
#include "stage/lxscene.h"
#include "stage/scenevieweritem.h"
#include "items/widgettype.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "viewer/lxplayer.h"
#include "widgets/lxradarsyn.h"
#include "widgets/radaritem.h"
#include "widgets/radarprowidget.h"
#include "widgets/radarprowidgetform.h"
#include "workwait.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QUndoStack>
#include <QtTest>

// The scan-sector editor, and the radar's panel bound to a radar on a map.
class TestRadarPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void editorAimsTheSector_data();
    void editorAimsTheSector();
    void editorDragsAndReleases();
    void wheelKeepsTheRadiusInside_data();
    void wheelKeepsTheRadiusInside();

    void bindingShowsTheRadar();
    void previewTurnsTheSector_data();
    void previewTurnsTheSector();
    void turningPreviewAloneKeepsTheStoredSector();
    void sectorShowsAsItLooksOnItsTurnedPlan();
    void geometryFields_data();
    void geometryFields();
    void pictures();
    void hintAfterCancelAndWithOddName();
    void linkFollowsItsPanorama();
    void radarOrProjectGoneWhilePreviewTurns_data();
    void radarOrProjectGoneWhilePreviewTurns();

private:
    // Returns null when nothing lands on the map or the last item there is no radar. A radar that
    // is found is already bound to the panel on return.
    RadarItem *placeRadar();
    // Both accessors go through m_panel at each call, so they work only between init and cleanup.
    Ui_RadarProwidget *form() const { return m_panel->form(); }
    LxRadarSyn *editor() const { return form()->pScanAreaControl; }

    // Filled once by initTestCase and kept for the whole run, while the project folder is new for
    // each case.
    QTemporaryDir m_resources;
    QTemporaryDir *m_project = nullptr;
    FakeUiServices *m_ui = nullptr;
    StageFixture *m_stage = nullptr;
    RadarProwidget *m_panel = nullptr;
    // Set anew by init for each case. Radars placed by placeRadar join its items list.
    LxPanoInfo *m_plan = nullptr;
};

void TestRadarPanel::initTestCase()
{
    TestSupport::isolateConfiguration();
    // A failure here makes Qt Test skip the cases, which rely on these default pictures for a new
    // radar.
    QVERIFY(TestSupport::installDefaultPictures(m_resources.path()));
}

void TestRadarPanel::init()
{
    m_project = new QTemporaryDir;
    m_ui = new FakeUiServices;
    m_stage = new StageFixture;
    LxDocument *document = m_stage->document;
    // The document has to lie in the project folder: pictures() and the hint case look for
    // imported files under resource/image beside it.
    document->filePath = m_project->filePath(QStringLiteral("tour.lx"));
    // The order of this list fixes the indexes that links use: Hall is 0, Garden 1 and Tower 2.
    for (const char *name : {"Hall", "Garden", "Tower"}) {
        LxPanoInfo *pano = m_stage->addPano(QString::fromLatin1(name));
        pano->path = TestSupport::writePicture(m_project->filePath(QStringLiteral("pano/%1.png").arg(name)),
                                               QSize(64, 32), Qt::darkGreen);
    }
    document->setCurrentPano(document->panoModel.panoAt(0));
    m_plan = m_stage->addMap(QStringLiteral("Plan"));
    m_plan->type = 3;
    m_plan->path = TestSupport::writePicture(m_project->filePath(QStringLiteral("map/plan.png")), QSize(400, 300),
                                             Qt::darkGray);
    m_panel = new RadarProwidget;
    m_panel->setDocument(document);
    // The counter is static and would run on from case to case. Starting at 1 again makes the
    // first radar "Radar1", which bindingShowsTheRadar expects.
    RadarItem::nameCounter = 1;
}

void TestRadarPanel::cleanup()
{
    // Taken down in the reverse order of init: the panel, which was given the document, goes
    // before the stage that supplied it, and the folder holding their pictures goes last.
    delete m_panel;
    m_panel = nullptr;
    delete m_stage;
    m_stage = nullptr;
    delete m_ui;
    m_ui = nullptr;
    delete m_project;
    m_project = nullptr;
}

RadarItem *TestRadarPanel::placeRadar()
{
    LxDocument *document = m_stage->document;
    // The steps follow an author's: a map item on the stage, map editing entered, the plan made
    // current, the radar tool chosen, and then a point on the map.
    auto *mapItem = new FakeWidgetItem(WidgetType::Map);
    mapItem->setParentItem(m_stage->scene->stageFrame);
    mapItem->setRect(0, 0, 500, 400);
    document->stageItems.append(mapItem);
    document->enterEditStatus(LxDocument::MapItems);
    document->setCurrentMap(m_plan);
    emit document->setWidgetType(WidgetType::Radar);
    // The point is in the container's coordinates and is mapped because createItem takes a scene
    // point. The 40 x 40 radar is centred on it, so its corner lies at 100 - 20 = 80 and 80 - 20 =
    // 60.
    m_stage->scene->createItem(m_stage->scene->containerForEditState()->mapToScene(100, 80));
    auto *radar = m_plan->items.isEmpty() ? nullptr : dynamic_cast<RadarItem *>(m_plan->items.last());
    if (radar)
        m_panel->setItems({radar});
    return radar;
}

// The start is the direction of the click less half the span of 1440. Above the centre is 90
// degrees, 1440, so the start is 1440 - 720 = 720. To the right is 0, giving -720, which wraps to
// 5760 - 720 = 5040.
void TestRadarPanel::editorAimsTheSector_data()
{
    QTest::addColumn<QPoint>("offset"); // from the centre, y down
    QTest::addColumn<int>("start");
    QTest::newRow("above the centre") << QPoint(0, -20) << 720;
    QTest::newRow("right of the centre: -720 wraps") << QPoint(20, 0) << 5040;
    QTest::newRow("left") << QPoint(-20, 0) << 2160;
    QTest::newRow("below") << QPoint(0, 20) << 3600;
    // This row and the next pin the reach of a click: 51 pixels from the centre still aims the
    // sector, 52 leaves the initial 2880 alone.
    QTest::newRow("on the edge") << QPoint(0, 51) << 3600;
    QTest::newRow("outside the circle") << QPoint(0, 52) << 2880;
}

void TestRadarPanel::editorAimsTheSector()
{
    QFETCH(QPoint, offset);
    QFETCH(int, start);
    LxRadarSyn syn;
    // The size fixes the centre used below: 221 / 2 = 110 less 30 gives x 80, and 131 / 2 = 65
    // gives y.
    syn.resize(221, 131);
    QCOMPARE(syn.startAngle, 2880);
    QSignalSpy angles(&syn, &LxRadarSyn::ScanAngleChanged);
    QTest::mouseClick(&syn, Qt::LeftButton, {}, QPoint(80, 65) + offset);
    // The centre lies 30 pixels left of the middle.
    QCOMPARE(QPoint(syn.centerX, syn.centerY), QPoint(80, 65));
    QCOMPARE(syn.startAngle, start);
    QCOMPARE(syn.spanAngle, 1440);
    // Every release reports the angles, changed or not.
    QCOMPARE(angles.count(), 1);
    QCOMPARE(angles.first(), (QVariantList{start, 1440}));
}

void TestRadarPanel::editorDragsAndReleases()
{
    LxRadarSyn syn;
    syn.resize(221, 131);
    // The press above the centre already aims the sector at 720, so the 2160 after the move can
    // only come from dragging to the left side.
    QTest::mousePress(&syn, Qt::LeftButton, {}, QPoint(80, 45));
    QCOMPARE(syn.cursor().shape(), Qt::ClosedHandCursor);
    // Built by hand so that the event states exactly which buttons are held; the loop below varies
    // just that.
    QMouseEvent left(QEvent::MouseMove, QPointF(60, 65), QPointF(60, 65), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&syn, &left);
    QCOMPARE(syn.startAngle, 2160);
    QTest::mouseRelease(&syn, Qt::LeftButton, {}, QPoint(60, 65));
    QCOMPARE(syn.cursor().shape(), Qt::ArrowCursor);

    // The right button, or both, does not turn the sector after the press.
    for (Qt::MouseButtons held : {Qt::MouseButtons(Qt::RightButton), Qt::LeftButton | Qt::RightButton}) {
        // Pressed where the sector already points, so the press cannot change the start. A move
        // that was obeyed would turn it to 720.
        QTest::mousePress(&syn, Qt::RightButton, {}, QPoint(60, 65));
        QMouseEvent move(QEvent::MouseMove, QPointF(80, 45), QPointF(80, 45), Qt::NoButton, held, {});
        QApplication::sendEvent(&syn, &move);
        QCOMPARE(syn.startAngle, 2160);
        QTest::mouseRelease(&syn, Qt::RightButton, {}, QPoint(80, 45));
    }
}

// A step changes the radius by 5, within a floor of 6 and a ceiling of half the smaller side. For
// 221 x 131 the ceiling is 131 / 2 = 65; 8 - 5 = 3 is raised to 6.
void TestRadarPanel::wheelKeepsTheRadiusInside_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("result");
    QTest::newRow("up at the panel's limit") << QSize(221, 131) << 65 << 120 << 65;
    QTest::newRow("up") << QSize(221, 131) << 50 << 120 << 55;
    QTest::newRow("down to the floor") << QSize(221, 131) << 8 << -120 << 6;
    QTest::newRow("down at the floor") << QSize(221, 131) << 6 << -120 << 6;
    QTest::newRow("no delta shrinks") << QSize(221, 131) << 30 << 0 << 25;
    // Here half of the width, 5, is less than the floor of 6, and the ceiling wins.
    QTest::newRow("tiny widget: below the floor") << QSize(10, 40) << 6 << 120 << 5;
}

void TestRadarPanel::wheelKeepsTheRadiusInside()
{
    QFETCH(QSize, size);
    QFETCH(int, radius);
    QFETCH(int, delta);
    QFETCH(int, result);
    LxRadarSyn syn;
    syn.resize(size);
    syn.radius = radius;
    QSignalSpy radii(&syn, &LxRadarSyn::ScanRadiusChanged);
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, {}, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(&syn, &wheel);
    QCOMPARE(syn.radius, result);
    // The signal comes once per wheel event, also in the rows where the radius ends up unchanged.
    QCOMPARE(radii.count(), 1);
    // An accepted wheel event is not passed on to the parent widget, so resizing the circle does
    // not scroll what lies around the editor.
    QVERIFY(wheel.isAccepted());
}

void TestRadarPanel::bindingShowsTheRadar()
{
    // The numbers below are the defaults of a new radar and the place where placeRadar puts it.
    // They are read from the form first, then from the radar, to show that binding is one-way.
    RadarItem *radar = placeRadar();
    QVERIFY(radar);
    QCOMPARE(radar->panel.data(), m_panel);
    QCOMPARE(form()->p_mRadarNameValue->text(), QStringLiteral("Radar1"));
    QCOMPARE(form()->p_mRadarWidthValue->text(), QStringLiteral("40"));
    QCOMPARE(form()->p_mRadarHeightValue->text(), QStringLiteral("40"));
    QCOMPARE(form()->p_mRadarXValue->text(), QStringLiteral("80"));
    QCOMPARE(form()->p_mRadarYValue->text(), QStringLiteral("60"));
    QCOMPARE(form()->pNormalFilePickerCtrl->filePath(), radar->normalImage);
    QCOMPARE(form()->pOverFilePickerCtrl->filePath(), radar->overImage);
    QCOMPARE(form()->pClickFilePickerCtrl->filePath(), radar->pressImage);
    QVERIFY(form()->p_mBackgroundImage->isChecked());
    QVERIFY(!form()->p_mBackgroundColor->isChecked());
    QVERIFY(!form()->p_mBgColorValue->isEnabled());
    QCOMPARE(form()->p_mScanAreaColorAlphaValue->value(), 100);
    QCOMPARE(editor()->startAngle, 2160);
    QCOMPARE(editor()->spanAngle, 1440);
    QCOMPARE(editor()->radius, 50);
    QCOMPARE(editor()->picture.size(), QSize(24, 24));
    QCOMPARE(form()->pPanoComboBox->count(), 3);
    QCOMPARE(form()->pPanoComboBox->currentIndex(), 0);
    QCOMPARE(form()->pLxPlayer->panoInfo(), m_stage->document->panoModel.panoAt(0));
    // Filling the form wrote nothing back.
    QCOMPARE(radar->startAngle, 2160);
    QCOMPARE(radar->linkScene, 0);

    // Edits go straight into the radar.
    form()->pPanoComboBox->setCurrentIndex(2);
    QCOMPARE(radar->linkScene, 2);
    QCOMPARE(form()->pLxPlayer->panoInfo(), m_stage->document->panoModel.panoAt(2));
    form()->p_mScanAreaColorAlphaValue->setValue(40);
    QCOMPARE(radar->scanAreaAlpha, 40);
    QCOMPARE(editor()->alpha, 40);
    // Picture and colour exclude each other as background: the click has to flip both flags in the
    // radar and swap which inputs are enabled.
    form()->p_mBackgroundColor->click();
    QVERIFY(radar->bgColorCheck && !radar->bgImageCheck);
    QVERIFY(form()->p_mBgColorValue->isEnabled() && !form()->pNormalFilePickerCtrl->isEnabled());
    form()->p_mBgColorValue->setColor(QColor(1, 2, 3));
    QCOMPARE(radar->bgColor, QColor(1, 2, 3));
    QWheelEvent wheel(QPointF(80, 65), QPointF(80, 65), QPoint(), QPoint(0, 120), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    // One step up adds 5, so the default radius of 50 becomes 55 in the radar too.
    QApplication::sendEvent(editor(), &wheel);
    QCOMPARE(radar->radius, 55);

    // A link past the panoramas leaves the list without a current entry.
    radar->linkScene = 7;
    m_panel->setItems({radar});
    QCOMPARE(form()->pPanoComboBox->currentIndex(), -1);
    // The preview stays on panorama 2, chosen earlier, and clearing the list's current entry must
    // not write -1 over the radar's link of 7.
    QCOMPARE(form()->pLxPlayer->panoInfo(), m_stage->document->panoModel.panoAt(2));
    QCOMPARE(radar->linkScene, 7);

    // Moving the radar on the stage refreshes the panel.
    radar->moveTopLeftTo(QPointF(10, 20));
    QCOMPARE(form()->p_mRadarXValue->text(), QStringLiteral("10"));
}

// A pan is stored plus 180, so a viewYaw of 180 means pan 0. The sector turns by the change in pan
// times 16: from 2160, pan 30 adds 480 and gives 2640. Results past either end wrap by 5760: 5700
// + 240 = 5940 becomes 180, and 100 - 480 = -380 becomes 5380.
void TestRadarPanel::previewTurnsTheSector_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("viewYaw");
    QTest::addColumn<int>("yaw");
    QTest::addColumn<int>("turned");
    QTest::newRow("pan 0 turns nothing") << 2160 << 180 << 0 << 2160;
    QTest::newRow("pan 30") << 2160 << 180 << 30 << 2640;
    QTest::newRow("over a whole turn") << 5700 << 180 << 15 << 180;
    QTest::newRow("below zero") << 100 << 180 << -30 << 5380;
    // 47 x 16 = 752, and 5008 + 752 = 5760. Only a value above 5760 wraps, so this one is not
    // turned into 0.
    QTest::newRow("exactly a whole turn stays") << 5008 << 180 << 47 << 5760;
}

void TestRadarPanel::previewTurnsTheSector()
{
    QFETCH(int, start);
    QFETCH(int, viewYaw);
    QFETCH(int, yaw);
    QFETCH(int, turned);
    RadarItem *radar = placeRadar();
    radar->startAngle = start;
    radar->viewYaw = viewYaw;
    // placeRadar has bound the radar with its default sector already; binding it again brings the
    // changed start and view into the editor.
    m_panel->setItems({radar});
    emit form()->pLxPlayer->YawPitchFovChanged(nullptr, yaw, 5, 75);
    QCOMPARE(editor()->startAngle, turned);
    // The span follows the preview's field of view: 75 degrees x 16 = 1200, in place of the
    // default 1440.
    QCOMPARE(editor()->spanAngle, 1200);
    QCOMPARE(radar->viewYaw, yaw + 180);
}

void TestRadarPanel::turningPreviewAloneKeepsTheStoredSector()
{
    RadarItem *radar = placeRadar();
    m_panel->resize(263, 610);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel, workWaitMs));
    // The preview turned by the author to pan 30 with a field of 75.
    form()->pLxPlayer->setView(30, 0, 75);
    // The preview reports its view through the event loop, hence the wait. The radar's view
    // becomes 30 + 180 = 210, which also tells that the editor can be checked now.
    QTRY_COMPARE_WITH_TIMEOUT(radar->viewYaw, 210, workWaitMs);
    QCOMPARE(editor()->startAngle, 2160 + 480);
    QCOMPARE(editor()->spanAngle, 1200);
    // Turning the view updates the editor and the radar's viewYaw, but the stored sector must stay
    // until the author releases the mouse in the editor.
    QCOMPARE(radar->startAngle, 2160);
    QCOMPARE(radar->spanAngle, 1440);
    // A click outside the circle stores the turned sector as it stands.
    QTest::mouseClick(editor(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(radar->startAngle, 2640);
    QCOMPARE(radar->spanAngle, 1200);
}

// On a phone's photo of a plan, turned a quarter clockwise by its tag, the
// editor shows the sector as it looks on the plan the author sees, and the
// sector the author aims there is kept as the plan's pixels lie, as the
// radar's point is.
void TestRadarPanel::sectorShowsAsItLooksOnItsTurnedPlan()
{
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(Qt::darkGray);
    // The path is replaced before placeRadar makes the plan current, so that the radar is placed
    // on the turned picture.
    m_plan->path = m_project->filePath(QStringLiteral("map/photo.jpg"));
    QVERIFY(AuthoredPictures::write(QStringLiteral("JPEG turned 6"), photo, m_plan->path));
    RadarItem *radar = placeRadar();
    QVERIFY(radar);
    // Width and height are those of the plan as shown: the 400 x 300 pixels, turned a quarter,
    // stand 300 wide and 400 high.
    QCOMPARE(QSize(m_plan->width, m_plan->height), QSize(300, 400));
    // From the left of the picture as it lies, which shows at its top.
    QCOMPARE(radar->startAngle, 2160);
    // A quarter turn clockwise takes 1440 off the stored start: 2160 - 1440 = 720, a sector
    // centred on the top.
    QCOMPARE(editor()->startAngle, 720);
    QCOMPARE(editor()->spanAngle, 1440);
    // Stored as it stands, it is what it was.
    QTest::mouseClick(editor(), Qt::LeftButton, {}, QPoint(5, 5));
    // The click misses the circle but still reports the editor's angles. The quarter turn must be
    // added back on the way in, 720 + 1440 = 2160, or the sector would drift with every click.
    QCOMPARE(radar->startAngle, 2160);
    QCOMPARE(radar->spanAngle, 1440);
    // Aimed down the plan as it shows: to the right of its pixels.
    emit editor()->ScanAngleChanged(3600, 1440);
    // 3600 + 1440 = 5040, a sector centred on the right of the stored pixels.
    QCOMPARE(radar->startAngle, 5040);
    QCOMPARE(radar->spanAngle, 1440);
}

void TestRadarPanel::geometryFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRectF>("bounds"); // position and size afterwards
    // The radar stands at (80, 60), 40 x 40, centred on (100, 80).
    QTest::newRow("x 100") << "p_mRadarXValue" << "100" << QRectF(100, 60, 40, 40);
    QTest::newRow("y 0 moves it to the top") << "p_mRadarYValue" << "0" << QRectF(80, 0, 40, 40);
    // Only the corner is kept when the size changes: at x 80, a width of 60 moves the centre from
    // 100 to 80 + 30 = 110.
    QTest::newRow("a width alone re-centres") << "p_mRadarWidthValue" << "60" << QRectF(80, 60, 60, 40);
    QTest::newRow("a refused width keeps the radar's") << "p_mRadarWidthValue" << "900" << QRectF(80, 60, 40, 40);
    QTest::newRow("a refused x keeps the radar's") << "p_mRadarXValue" << "abc" << QRectF(80, 60, 40, 40);
}

void TestRadarPanel::geometryFields()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QRectF, bounds);
    RadarItem *radar = placeRadar();
    auto *edit = m_panel->findChild<QLineEdit *>(field);
    QVERIFY(edit);
    edit->setText(text);
    // Setting the text from code does not emit editingFinished, so the test emits it as leaving
    // the field would.
    emit edit->editingFinished();
    // The item's rect is in its own coordinates, so the place on the map comes from pos() and only
    // the size from rect().
    QCOMPARE(QRectF(radar->pos(), radar->rect().size()), bounds);
    QCOMPARE(radar->center, bounds.center());
    // The panel shows the radar as it now stands.
    QCOMPARE(form()->p_mRadarXValue->text(), QString::number(bounds.x()));
    // The anchor follows the centre.
    const WidgetItem::PanoAnchor anchor = radar->panoAnchor;
    m_stage->scene->mapPlayer->mapItemToPano(radar);
    QCOMPARE(radar->panoAnchor.imageX, anchor.imageX);
}

void TestRadarPanel::pictures()
{
    RadarItem *radar = placeRadar();
    const QString project = m_project->path();
    // A normal picture on a map: the radar takes its size around its centre.
    const QString wide = TestSupport::writePicture(project + QStringLiteral("/pick/wide.png"), QSize(60, 20), Qt::red);
    form()->pNormalFilePickerCtrl->setFilePath(wide);
    emit form()->pNormalFilePickerCtrl->filePathChanged();
    QCOMPARE(QDir::fromNativeSeparators(radar->normalImage), QStringLiteral("resource/image/wide.png"));
    QCOMPARE(form()->pNormalFilePickerCtrl->filePath(), radar->normalImage);
    // The centre stays at (100, 80), so a 60 x 20 picture puts the corner at 100 - 30 = 70 and 80
    // - 10 = 70.
    QCOMPARE(QRectF(radar->pos(), radar->rect().size()), QRectF(70, 70, 60, 20));
    QCOMPARE(editor()->picture.size(), QSize(60, 20));

    // Over and press pictures are imported and stored.
    const QString over = TestSupport::writePicture(project + QStringLiteral("/pick/over.png"), QSize(8, 8), Qt::blue);
    form()->pOverFilePickerCtrl->setFilePath(over);
    emit form()->pOverFilePickerCtrl->filePathChanged();
    QCOMPARE(QDir::fromNativeSeparators(radar->overImage), QStringLiteral("resource/image/over.png"));

    // An unreadable picture is refused with a message: picture, size and the
    // picker's path stay.
    QFile broken(project + QStringLiteral("/pick/broken.png"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    form()->pNormalFilePickerCtrl->setFilePath(broken.fileName());
    emit form()->pNormalFilePickerCtrl->filePathChanged();
    QCOMPARE(m_ui->messages().size(), 1);
    QCOMPARE(QDir::fromNativeSeparators(radar->normalImage), QStringLiteral("resource/image/wide.png"));
    QCOMPARE(radar->rect().size(), QSizeF(60, 20));
    QCOMPARE(radar->shownPicture().size(), QSize(60, 20));
    QCOMPARE(form()->pNormalFilePickerCtrl->filePath(), radar->normalImage);
    // The import must not leave a copy of the refused file behind in the project.
    QVERIFY(!QFileInfo::exists(project + QStringLiteral("/resource/image/broken.png")));

    // A path naming no file changes nothing; the picker shows the radar's.
    form()->pClickFilePickerCtrl->setFilePath(QStringLiteral("nowhere.png"));
    emit form()->pClickFilePickerCtrl->filePathChanged();
    QCOMPARE(form()->pClickFilePickerCtrl->filePath(), radar->pressImage);
    QVERIFY(radar->pressImage.endsWith(QStringLiteral("radar_over.png")));
    // Still the one message from the broken picture: a missing file is passed over silently.
    QCOMPARE(m_ui->messages().size(), 1);
}

void TestRadarPanel::hintAfterCancelAndWithOddName()
{
    RadarItem *radar = placeRadar();
    // The editor answers as the author would: first Cancel, then a text.
    const auto answer = [this](const QString &text) {
        QTimer::singleShot(0, this, [text] {
            auto *editor = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!editor)
                return;
            auto *field = editor->findChild<QTextEdit *>();
            // An empty text stands for Cancel. Rejecting also when the field is missing or the
            // window never appears keeps the test from hanging in the modal dialog.
            if (text.isEmpty() || !field || !QTest::qWaitForWindowExposed(editor, workWaitMs)) {
                editor->reject();
                return;
            }
            QTest::keyClicks(field, text);
            editor->accept();
        });
    };
    answer(QString());
    QTest::mouseClick(form()->mHintSet, Qt::LeftButton);
    QCOMPARE(radar->hint.text, QString());
    QCOMPARE(radar->hint.imagePath, QString());

    // The button works again; a name that climbs out of the folder keeps
    // its picture among the project's pictures.
    radar->name = QStringLiteral("../x");
    answer(QStringLiteral("Look out"));
    QTest::mouseClick(form()->mHintSet, Qt::LeftButton);
    QCOMPARE(radar->hint.text, QStringLiteral("Look out"));
    QCOMPARE(form()->pTipsTextLineEdit->text(), QStringLiteral("Look out"));
    const QFileInfo picture(radar->hint.imagePath);
    QVERIFY(picture.exists());
    QCOMPARE(picture.absolutePath(), m_project->filePath(QStringLiteral("resource/image")));
}

void TestRadarPanel::linkFollowsItsPanorama()
{
    RadarItem *radar = placeRadar();
    // Two more radars cover the links that must not follow the moved panorama: one to Tower, and
    // one to index 9, which no panorama has.
    auto *other = new RadarItem;
    other->linkScene = 2;
    m_plan->items.append(other);
    auto *unlinked = new RadarItem;
    unlinked->linkScene = 9;
    m_plan->items.append(unlinked);
    radar->linkScene = 1;
    LxPanoModel &panos = m_stage->document->panoModel;

    // Garden moves from 1 to 0 and the radar's link goes with it; Tower keeps index 2, so the
    // second link stays.
    panos.moveUp(1); // Garden, Hall, Tower
    QCOMPARE(radar->linkScene, 0);
    QCOMPARE(other->linkScene, 2);
    // Removing Garden unlinks its radar with -1 and shifts Tower, with the link to it, from 2 to
    // 1. The index that matches no panorama is left as it is.
    panos.removePanos({panos.index(0, 0)}); // Hall, Tower
    QCOMPARE(radar->linkScene, -1);
    QCOMPARE(other->linkScene, 1);
    QCOMPARE(unlinked->linkScene, 9);
}

void TestRadarPanel::radarOrProjectGoneWhilePreviewTurns_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("deleted, history dropped, project closed") << "history";
    QTest::newRow("its map removed") << "map";
    QTest::newRow("its panorama removed") << "panorama";
    QTest::newRow("project closed") << "project";
}

// Each row takes away the bound radar or what the preview shows, by a different route, while the
// panel stays open. The common end then sends further views through the preview.
void TestRadarPanel::radarOrProjectGoneWhilePreviewTurns()
{
    QFETCH(QString, how);
    RadarItem *radar = placeRadar();
    m_panel->resize(263, 610);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel, workWaitMs));
    LxDocument *document = m_stage->document;
    LxPlayer *preview = form()->pLxPlayer;
    QCOMPARE(preview->panoInfo(), document->panoModel.panoAt(0));

    if (how == QLatin1String("history")) {
        // The deleted radar waits with the project, out of every history,
        // and goes with it.
        radar->setSelected(true);
        // The command receives no radar, only the scene, the container and the item list, so the
        // radar has to be selected first.
        QVERIFY(document->pushCommand(
            new CDeleteCmd(m_stage->scene, m_stage->scene->containerForEditState(), &m_plan->items)));
        // Clearing the stack destroys the delete command, after which no undo can bring the radar
        // back.
        document->undoGroup->activeStack()->clear();
        m_stage->close(true);
        QVERIFY(!m_panel->boundRadar());
    } else if (how == QLatin1String("map")) {
        document->mapModel.removeMaps({document->mapModel.index(0, 0)});
        QVERIFY(!m_panel->boundRadar());
    } else if (how == QLatin1String("panorama")) {
        document->panoModel.removePanos({document->panoModel.index(0, 0)});
        // The map and its radar remain in this row, so only the preview has to let go of what it
        // showed.
        QCOMPARE(preview->panoInfo(), nullptr);
    } else {
        m_stage->close(false);
        QVERIFY(!m_panel->boundRadar());
        QCOMPARE(preview->panoInfo(), nullptr);
    }
    // The preview goes on turning and painting, and its frames reach no
    // freed radar.
    preview->setView(40, 0, 80);
    preview->repaint();
    // Emitted by hand so that a view certainly reaches the panel, even if a preview without a
    // panorama reports none itself.
    emit preview->YawPitchFovChanged(nullptr, 50, 0, 80);
    // 80 degrees x 16 = 1280: the editor goes on following the view with or without a bound radar.
    QCOMPARE(editor()->spanAngle, 1280);
}

QTEST_MAIN(TestRadarPanel)
#include "tst_radarpanel.moc"
