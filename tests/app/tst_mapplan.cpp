// A floor plan in the map state, entered from the map list as an author
// does: drawn on a light ground where its picture is transparent, at the
// scale its stored field gives each time it is shown, moved over with the
// mouse, and a phone's photo of a plan with its items on their rooms.
#include "app/mainwindow.h"
#include "app/mdichild.h"
#include "authoredpictures.h"
#include "browser/lxmapwidget.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/picturedecoder.h"
#include "document/picturefile.h"
#include "document/projectfolder.h"
#include "flashtourreader.h"
#include "items/resizehandle.h"
#include "items/widgetitem.h"
#include "mainwindowfixture.h"
#include "picturesbyformat.h"
#include "projectfile/projectserializer.h"
#include "properties/propertydockwidget.h"
#include "properties/widgettreedockwidget.h"
#include "properties/widgettreemodel.h"
#include "publish/flashpublisher.h"
#include "stage/lxscene.h"
#include "stage/lxview.h"
#include "stage/scenevieweritem.h"
#include "stage/toolboxdockwidget.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "viewer/lxflatplayer.h"
#include "viewer/lxplayer.h"
#include "widgets/hotspotitem.h"
#include "widgets/radaritem.h"
#include "workwait.h"

#include <QAbstractButton>
#include <QAction>
#include <QBuffer>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QTableView>
#include <QToolBox>
#include <QTreeView>
#include <QtTest>

namespace {

struct Plan
{
    QString name;
    QImage picture;
    float field = 0; // the stored initial field: plan pixels across the view
    // Items stored on the plan, at their points of the picture.
    QList<QPoint> hotspots = {};
    QList<QPoint> radars = {};
};

// Saves a project of one panorama and the plans on a stage of that size,
// and opens it in the window.
bool openProject(MainWindowFixture &app, const QSize &stage, const QList<Plan> &plans, const QString &suffix)
{
    const QDir folder(app.work.filePath(QStringLiteral("Tour")));
    const QString path = folder.filePath(QStringLiteral("Tour.lx"));
    {
        LxDocument document(path);
        document.stageWidth = stage.width();
        document.stageHeight = stage.height();
        auto *pano = new LxPanoInfo;
        pano->name = QStringLiteral("hall");
        pano->path = TestSupport::writePicture(folder.filePath(QStringLiteral("pano/hall.jpg")), {400, 200},
                                               Qt::darkCyan);
        pano->width = 400;
        pano->height = 200;
        pano->computeDefaultView();
        document.panoModel.appendPano(pano);
        for (const Plan &plan : plans) {
            const QString picture = folder.filePath(QStringLiteral("map/%1.%2").arg(plan.name, suffix));
            QDir().mkpath(QFileInfo(picture).absolutePath());
            const bool written = suffix == u"gif" ? PicturesByFormat::writeGif(plan.picture, picture)
                                                  : plan.picture.save(picture);
            if (!written)
                return false;
            auto *map = new LxPanoInfo;
            map->name = plan.name;
            map->path = picture;
            map->type = 3;
            map->width = plan.picture.width();
            map->height = plan.picture.height();
            map->computeDefaultView();
            map->fov = plan.field;
            const auto store = [map](WidgetItem *item, const QString &name, QPoint point) {
                item->name = name;
                item->setRect(0, 0, 32, 32);
                item->panoAnchor.imageX = point.x();
                item->panoAnchor.imageY = point.y();
                map->items.append(item);
            };
            for (qsizetype i = 0; i < plan.hotspots.size(); ++i)
                store(new HotspotItem, QStringLiteral("Spot %1").arg(i + 1), plan.hotspots.at(i));
            for (qsizetype i = 0; i < plan.radars.size(); ++i)
                store(new RadarItem, QStringLiteral("Radar %1").arg(i + 1), plan.radars.at(i));
            document.mapModel.appendMap(map);
        }
        if (!ProjectSerializer(&document).save(path))
            return false;
    }
    return app.window->openRecentFile(path);
}

// Double-clicks the plan's row in the map list, on its page of the data dock.
void enterFromMapList(MainWindowFixture &app, int row)
{
    auto *pages = app.window->dataDock()->findChild<QToolBox *>(QStringLiteral("pToolBox"));
    QVERIFY(pages);
    pages->setCurrentWidget(app.window->mapList());
    auto *table = app.window->mapList()->findChild<QTableView *>(QStringLiteral("pTableView"));
    QVERIFY(table);
    QTRY_VERIFY_WITH_TIMEOUT(table->isVisible(), workWaitMs);
    const QPoint at = table->visualRect(table->model()->index(row, 0)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(app.window->currentMdiChild()->document()->editState, int(LxDocument::MapItems));
}

// Walls drawn in black on a transparent ground, or the ground alone.
QImage planPicture(bool walls, bool indexed)
{
    QImage picture(400, 300, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    if (walls) {
        QPainter painter(&picture);
        painter.setPen(QPen(Qt::black, 6));
        painter.drawRect(20, 20, 360, 260);
        painter.drawLine(200, 20, 200, 280);
    }
    if (!indexed)
        return picture;
    QImage palette(picture.size(), QImage::Format_Indexed8);
    palette.setColorTable({qRgba(0, 0, 0, 0), qRgb(0, 0, 0)});
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            palette.setPixel(x, y, qAlpha(picture.pixel(x, y)) > 127 ? 1 : 0);
    }
    return palette;
}

// The light pixels and the dark ones of the part of the viewer the plan is
// drawn on.
QPair<int, int> lightAndDark(LxPlayer *viewer)
{
    const auto *flat = dynamic_cast<const LxFlatPlayer *>(viewer->renderer());
    if (!flat)
        return {};
    const QImage shown = viewer->grab().toImage();
    const QRect drawn = flat->targetRect();
    int light = 0;
    int dark = 0;
    for (int y = drawn.top(); y <= drawn.bottom(); y += 2) {
        for (int x = drawn.left(); x <= drawn.right(); x += 2) {
            const int grey = qGray(shown.pixel(x, y));
            light += grey > 200 ? 1 : 0;
            dark += grey < 60 ? 1 : 0;
        }
    }
    return {light, dark};
}

// The rooms of the fixture's plan by their colours.
const QList<QPair<QString, QColor>> planRooms = {{QStringLiteral("kitchen"), QColor(220, 40, 40)},
                                                 {QStringLiteral("living room"), QColor(40, 200, 40)},
                                                 {QStringLiteral("bathroom"), QColor(40, 40, 220)},
                                                 {QStringLiteral("bedroom"), QColor(230, 220, 40)}};

// The room of that colour, or what the colour is when it is none.
QString roomOf(const QColor &colour)
{
    for (const auto &[room, shown] : planRooms) {
        if (qAbs(colour.red() - shown.red()) + qAbs(colour.green() - shown.green())
                + qAbs(colour.blue() - shown.blue()) < 90)
            return room;
    }
    return colour.name();
}

// Where each item of the plan on the viewer stands: the room under its
// drawn middle.
QMap<QString, QString> roomsOnViewer(LxPlayer *viewer)
{
    QMap<QString, QString> rooms;
    const QImage shown = viewer->grab().toImage();
    for (const WidgetItem *item : viewer->panoInfo()->items) {
        const QPointF middle = item->mapToParent(item->boundingRect().center())
            - QPointF(item->margin / 2, item->margin / 2);
        rooms.insert(item->name, shown.rect().contains(middle.toPoint()) ? roomOf(shown.pixelColor(middle.toPoint()))
                                                                         : QStringLiteral("off the viewer"));
    }
    return rooms;
}

// Where each hotspot of the plan stands in a Flash tour published of the
// project: the room of the tour's picture of the plan under its point.
QMap<QString, QString> roomsInFlashTour(LxDocument *document, const QString &output)
{
    QMap<QString, QString> rooms;
    const QString description = output + QStringLiteral("/Flash/resources/bindata.lx");
    QDir().mkpath(output);
    FlashPublisher publisher(document);
    if (!publisher.publish(description, nullptr))
        return {{QStringLiteral("publish"), publisher.errorString()}};
    FlashTourReader tour;
    if (!tour.read(output + QStringLiteral("/Flash")))
        return {{QStringLiteral("read"), tour.error}};
    for (const FlashNode *map : tour.root.descendants(QStringLiteral("Map"))) {
        const QImage picture(output + QStringLiteral("/Flash/") + map->value(QStringLiteral("mapImg")));
        for (const FlashNode *hotspot : map->descendants(QStringLiteral("Hotspot"))) {
            const QPoint point(qRound(hotspot->value(QStringLiteral("Lat")).toDouble()),
                               qRound(hotspot->value(QStringLiteral("Lng")).toDouble()));
            rooms.insert(hotspot->value(QStringLiteral("name")),
                         picture.rect().contains(point) ? roomOf(picture.pixelColor(point))
                                                        : QStringLiteral("off the picture"));
        }
    }
    return rooms;
}

// Makes the fixture's plan scale times larger, its orientation tag kept,
// and its hotspots' points with it.
bool enlargePlan(const QDir &folder, int scale)
{
    QFile plan(folder.filePath(QStringLiteral("map/plan.jpg")));
    if (!plan.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = plan.readAll();
    plan.close();
    // The tag's segment follows the start marker.
    if (!bytes.startsWith("\xff\xd8\xff\xe1"))
        return false;
    const int tagEnd = 4 + ((uchar(bytes.at(4)) << 8) | uchar(bytes.at(5)));
    // Enlarged as its bytes lie, not as it shows.
    QImageReader reader(folder.filePath(QStringLiteral("map/plan.jpg")));
    reader.setAutoTransform(false);
    const QImage stored = reader.read();
    const QImage enlarged = stored.scaled(stored.size() * scale);
    QByteArray larger;
    QBuffer buffer(&larger);
    buffer.open(QIODevice::WriteOnly);
    if (!enlarged.save(&buffer, "JPEG", 95))
        return false;
    larger = larger.left(2) + bytes.mid(2, tagEnd - 2) + larger.mid(2);
    if (!TestSupport::writeFile(plan.fileName(), larger))
        return false;

    QFile project(folder.filePath(QStringLiteral("Home.lx")));
    if (!project.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(project.readAll());
    project.close();
    const QRegularExpression point(QStringLiteral("<bounds X=\"(\\d+)\" Y=\"(\\d+)\""));
    QString result;
    qsizetype from = 0;
    for (auto match = point.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        result += text.mid(from, found.capturedStart() - from);
        result += QStringLiteral("<bounds X=\"%1\" Y=\"%2\"")
                      .arg(found.captured(1).toInt() * scale)
                      .arg(found.captured(2).toInt() * scale);
        from = found.capturedEnd();
    }
    result += text.mid(from);
    // The whole plan in view still, within the field's limits.
    result.replace(QStringLiteral("InitFov=\"400\""), QStringLiteral("InitFov=\"%1\"").arg(250 * scale));
    return TestSupport::writeFile(project.fileName(), result.toUtf8());
}

// A plan of the four rooms as the author sees it, a quarter of the picture
// each: the kitchen at the top left, the living room at the top right, the
// bathroom at the bottom left, the bedroom at the bottom right.
QImage roomsPlan()
{
    QImage plan(120, 200, QImage::Format_RGB32);
    QPainter painter(&plan);
    for (int room = 0; room < planRooms.size(); ++room)
        painter.fillRect(QRect((room % 2) * 60, (room / 2) * 100, 60, 100), planRooms.at(room).second);
    return plan;
}

// The items on the plan, a hotspot on each room, by the room they stand on.
const QMap<QString, QString> itemsOnRooms = {{QStringLiteral("Kitchen"), QStringLiteral("kitchen")},
                                             {QStringLiteral("Living"), QStringLiteral("living room")},
                                             {QStringLiteral("Bath"), QStringLiteral("bathroom")},
                                             {QStringLiteral("Bedroom"), QStringLiteral("bedroom")}};

// The names of the items on the plan, a hotspot on each room, in the order
// of planRooms.
const QStringList itemNames = {QStringLiteral("Kitchen"), QStringLiteral("Living"), QStringLiteral("Bath"),
                               QStringLiteral("Bedroom")};

// The middle of each room of the plan, as its pixels lie in a picture that
// its tag turns upright: the points of the items on the rooms, in the order
// of planRooms.
QList<QPointF> roomMiddles(int tag)
{
    const QImage pixels = AuthoredPictures::turned(roomsPlan(), AuthoredPictures::undoing(tag));
    QList<QPointF> middles;
    for (const auto &room : planRooms) {
        QPointF sum;
        int count = 0;
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                if (pixels.pixelColor(x, y) == room.second) {
                    sum += QPointF(x + 0.5, y + 0.5);
                    ++count;
                }
            }
        }
        middles << sum / count;
    }
    return middles;
}

// Where the items of a plan whose picture its tag turned upright stand once
// an editor has straightened it, where they stay on its pixels: the room of
// the upright plan under each item's point.
QMap<QString, QString> itemsOnPixels(int tag)
{
    QMap<QString, QString> rooms;
    const QList<QPointF> middles = roomMiddles(tag);
    const QImage upright = roomsPlan();
    for (qsizetype i = 0; i < middles.size(); ++i)
        rooms.insert(itemNames.at(i), roomOf(upright.pixelColor(middles.at(i).toPoint())));
    return rooms;
}

// Writes a project of one plan whose picture holds pixels turned by its
// tag, with a hotspot in the middle of each room as its pixels lie, as
// every reader that ignores the tag keeps them. With no word of the picture
// the points were taken on, the program takes the picture's when it first
// looks at it; savedBefore writes the project as the version before saved
// it: the picture's MD5 and its size as its pixels lie, and no word of its
// tag.
bool writeTaggedPlanProject(const QDir &folder, int tag, bool savedBefore = false)
{
    const QImage pixels = AuthoredPictures::turned(roomsPlan(), AuthoredPictures::undoing(tag));
    const QString picture = folder.filePath(QStringLiteral("map/plan.jpg"));
    if (!QDir().mkpath(folder.filePath(QStringLiteral("map")))
        || !AuthoredPictures::write(QStringLiteral("JPEG turned %1").arg(tag), pixels, picture))
        return false;
    QString items;
    const QList<QPointF> middles = roomMiddles(tag);
    for (qsizetype room = 0; room < middles.size(); ++room) {
        items += QStringLiteral("<Hotspot Name=\"%1\" Index=\"4\" ZOrder=\"\" isInitShow=\"false\">"
                                "<bounds X=\"%2\" Y=\"%3\" W=\"16\" H=\"16\" Yaw=\"0\" Pitch=\"0\"/>"
                                "<image normal=\"\" press=\"\" over=\"\"/></Hotspot>\n")
                     .arg(itemNames.at(room), QString::number(middles.at(room).x()),
                          QString::number(middles.at(room).y()));
    }
    const QString kept = savedBefore ? QStringLiteral("Md5=\"%1\" PictureWidth=\"%2\" PictureHeight=\"%3\"")
                                           .arg(fileMd5(picture))
                                           .arg(pixels.width())
                                           .arg(pixels.height())
                                     : QStringLiteral("Md5=\"\"");
    const QString project =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Skyloom Version=\"1.0\">\n<System Title=\"\">"
                       "<Stage Width=\"800\" Height=\"600\" LinkedWH=\"1\" AutoWH=\"0\" BgColor=\"255,255,255,150\" "
                       "BGImage=\"\" AlphaDisplay=\"1\"/></System>\n<Global><WidgetSet/></Global>\n<PanoramaSet/>\n"
                       "<MapSet><Map Name=\"Plan\" Path=\"map/plan.jpg\" %2 Effect=\"0\" TransitionTime=\"2\" "
                       "InitFov=\"400\"><WidgetSet>\n%1</WidgetSet></Map></MapSet>\n<GMapSet><GMap><WidgetSet/></GMap>"
                       "</GMapSet>\n<TourSet/>\n</Skyloom>\n")
            .arg(items, kept);
    return TestSupport::writeFile(folder.filePath(QStringLiteral("Home.lx")), project.toUtf8());
}

// Puts another picture in place of the plan's, whose tag is tag, as the
// author does outside the program: the picture as it shows, saved by an
// image editor with its turn in its pixels and no tag ("straightened",
// "straightened and cut"); the picture as it shows turned a quarter
// clockwise, with no tag ("turned a quarter"); the same pixels saved again
// with their tag, at that size ("tagged again", "twice as large"); its
// pixels as they lie without their tag ("tag taken off"); or nothing
// ("none").
bool replacePlanPicture(const QDir &folder, int tag, const QString &change)
{
    const QString path = folder.filePath(QStringLiteral("map/plan.jpg"));
    const QImage shown = PictureFile(path).read();
    const QImage pixels = AuthoredPictures::stored(path);
    if (shown.isNull() || pixels.isNull())
        return false;
    if (change == u"straightened")
        return AuthoredPictures::write(QStringLiteral("JPEG turned 1"), shown, path);
    if (change == u"turned a quarter")
        return AuthoredPictures::write(QStringLiteral("JPEG turned 1"), shown.transformed(QTransform().rotate(90)),
                                       path);
    if (change == u"none")
        return true;
    if (change == u"straightened and cut")
        return AuthoredPictures::write(QStringLiteral("JPEG turned 1"), shown.copy(0, 0, 120, 170), path);
    if (change == u"tagged again")
        return AuthoredPictures::write(QStringLiteral("JPEG turned %1").arg(tag), pixels, path);
    if (change == u"twice as large")
        return AuthoredPictures::write(QStringLiteral("JPEG turned %1").arg(tag), pixels.scaled(pixels.size() * 2),
                                       path);
    if (change == u"tag taken off")
        return AuthoredPictures::write(QStringLiteral("JPEG turned 1"), pixels, path);
    return false;
}

// The messages that told the author the plan changed in a way the program
// cannot tell, with the windows they were shown over.
QList<FakeUiServices::Call> changeNotices(const FakeUiServices &ui)
{
    QList<FakeUiServices::Call> notices;
    for (const FakeUiServices::Call &call : ui.calls) {
        if (call.kind == u"message" && call.text.contains(QStringLiteral("has changed since")))
            notices << call;
    }
    return notices;
}

// The orientation the saved project keeps for the plan's picture, or
// "none".
QString keptOrientation(const QString &project)
{
    const QRegularExpression orientation(QStringLiteral("<Map [^>]*PictureOrientation=\"(\\d+)\""));
    const QRegularExpressionMatch found = orientation.match(QString::fromUtf8(TestSupport::readAll(project)));
    return found.hasMatch() ? found.captured(1) : QStringLiteral("none");
}

} // namespace

class TestMapPlan : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void transparentPlanShowsItsWalls_data();
    void transparentPlanShowsItsWalls();
    void planShowsAtItsStoredField_data();
    void planShowsAtItsStoredField();
    void turnedPlanKeepsItsItemsOnTheirRooms_data();
    void turnedPlanKeepsItsItemsOnTheirRooms();
    void changedPlanPictureKeepsItemsOnTheirRooms_data();
    void changedPlanPictureKeepsItemsOnTheirRooms();
    void storedItemsOnPlanAreSelectable_data();
    void storedItemsOnPlanAreSelectable();

private:
    // Opens the project, enters its plan from the map list and waits for
    // its picture: *viewer, the map viewer showing it.
    void openPlan(MainWindowFixture &app, const QString &path, LxPlayer **viewer);
    void closeProject(MainWindowFixture &app);
};

void TestMapPlan::openPlan(MainWindowFixture &app, const QString &path, LxPlayer **viewer)
{
    *viewer = nullptr;
    QVERIFY(app.window->openRecentFile(path));
    enterFromMapList(app, 0);
    LxPlayer *player = app.window->currentMdiChild()->scene()->mapPlayer;
    QTRY_VERIFY_WITH_TIMEOUT(!PictureDecoder::instance()->isBusy() && player->panoInfo(), workWaitMs);
    *viewer = player;
}

void TestMapPlan::closeProject(MainWindowFixture &app)
{
    auto *close = app.window->findChild<QAction *>(QStringLiteral("actionClose"));
    QVERIFY(close);
    close->trigger();
    MainWindowFixture::settle();
    QVERIFY(!app.window->currentMdiChild());
}

void TestMapPlan::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestMapPlan::transparentPlanShowsItsWalls_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("PNG with alpha") << QStringLiteral("png");
    QTest::newRow("GIF with a transparent colour") << QStringLiteral("gif");
}

// A plan of black walls on a transparent ground, as drawing programs
// export plans, shows its walls on a light ground in the map state; the
// same plan without walls shows the ground alone.
void TestMapPlan::transparentPlanShowsItsWalls()
{
    QFETCH(QString, suffix);
    const bool indexed = suffix == u"gif";
    MainWindowFixture app;
    QVERIFY(app.isExposed());
    QVERIFY(openProject(app, {800, 600},
                        {{QStringLiteral("walls"), planPicture(true, indexed), 400},
                         {QStringLiteral("ground"), planPicture(false, indexed), 400}},
                        suffix));
    LxPlayer *viewer = app.window->currentMdiChild()->scene()->mapPlayer;

    enterFromMapList(app, 0);
    QCOMPARE(viewer->panoInfo()->name, QStringLiteral("walls"));
    const auto [wallsLight, wallsDark] = lightAndDark(viewer);
    enterFromMapList(app, 1);
    QCOMPARE(viewer->panoInfo()->name, QStringLiteral("ground"));
    const auto [groundLight, groundDark] = lightAndDark(viewer);

    QVERIFY2(groundDark == 0 && groundLight > 0, qPrintable(QStringLiteral("%1 dark").arg(groundDark)));
    // The walls take a few percent of the plan; the rest is ground.
    QVERIFY2(wallsDark > groundLight / 50 && wallsDark < groundLight / 5,
             qPrintable(QStringLiteral("%1 dark of %2").arg(wallsDark).arg(groundLight)));
    QCOMPARE(wallsLight + wallsDark, groundLight);
}

void TestMapPlan::planShowsAtItsStoredField_data()
{
    QTest::addColumn<QSize>("stage");
    QTest::addColumn<QSize>("plan");
    QTest::addColumn<int>("field");

    // A narrow plan is imported at its own width.
    QTest::newRow("the shop's plan") << QSize(900, 600) << QSize(480, 320) << 480;
    QTest::newRow("a wide plan on a wide stage") << QSize(1270, 700) << QSize(2048, 1024) << 640;
}

// A plan entered from the map list, the first time after the project
// opened and again after the panoramas were edited, is drawn at the scale
// its stored field gives the stage, whatever the wheel zoomed it to before,
// and the mouse moves over it.
void TestMapPlan::planShowsAtItsStoredField()
{
    QFETCH(QSize, stage);
    QFETCH(QSize, plan);
    QFETCH(int, field);
    MainWindowFixture app;
    QVERIFY(app.isExposed());
    QImage picture(plan, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QVERIFY(openProject(app, stage, {{QStringLiteral("plan"), picture, float(field)}}, QStringLiteral("png")));
    LxDocument *document = app.window->currentMdiChild()->document();
    LxPlayer *viewer = app.window->currentMdiChild()->scene()->mapPlayer;

    for (int showing = 1; showing <= 2; ++showing) {
        enterFromMapList(app, 0);
        QCOMPARE(viewer->size(), stage);
        const auto *flat = dynamic_cast<const LxFlatPlayer *>(viewer->renderer());
        QVERIFY(flat);
        QCOMPARE(int(viewer->fovDegrees()), field);
        const double scale = double(flat->targetRect().width()) / flat->sourceRect().width();
        QVERIFY2(qAbs(scale - double(stage.width()) / field) < 0.01,
                 qPrintable(QStringLiteral("showing %1 at %2 x").arg(showing).arg(scale)));
        QVERIFY(viewer->isInteractive());
        // The author zooms in with the wheel to reach a room, then leaves.
        QWheelEvent wheel(QPointF(100, 100), viewer->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewer, &wheel);
        QTimerEvent tick(0);
        QCoreApplication::sendEvent(viewer, &tick);
        QVERIFY(int(viewer->fovDegrees()) < field);
        document->enterEditStatus(LxDocument::PanoramaItems);
    }
}

// A phone's photo of a plan, its pixels lying on their side and turned
// upright by its orientation tag, in a project made before the program read
// the tag: its hotspots are stored where their rooms lie in the file, as
// every reader that ignores the tag stores them. Each shows on its room in
// the map state and in the Flash tour. One the author places on a room of
// the upright plan is stored where that room lies in the file, and shows
// on it again once the project is opened again.
void TestMapPlan::turnedPlanKeepsItsItemsOnTheirRooms_data()
{
    QTest::addColumn<int>("scale");
    QTest::newRow("small plan, read at once") << 1;
    // A phone's photo: read away from the window, its turn known only once
    // it has come.
    QTest::newRow("photo-sized plan, read on its own thread") << 16;
}

void TestMapPlan::turnedPlanKeepsItsItemsOnTheirRooms()
{
    QFETCH(int, scale);
    MainWindowFixture app;
    QVERIFY(app.isExposed());
    const QDir folder(app.work.filePath(QStringLiteral("Home")));
    QVERIFY(TestSupport::copyFolder(TestSupport::dataPath(QStringLiteral("projectfile/turnedplan")), folder.path()));
    const QString path = folder.filePath(QStringLiteral("Home.lx"));
    if (scale != 1)
        QVERIFY(enlargePlan(folder, scale));
    QVERIFY(app.window->openRecentFile(path));
    enterFromMapList(app, 0);
    LxDocument *document = app.window->currentMdiChild()->document();
    LxPlayer *viewer = app.window->currentMdiChild()->scene()->mapPlayer;
    QTRY_VERIFY_WITH_TIMEOUT(!PictureDecoder::instance()->isBusy() && viewer->panoInfo(), workWaitMs);
    LxPanoInfo *plan = viewer->panoInfo();
    // Upright, as the author's viewers show it.
    QCOMPARE(QSize(plan->width, plan->height), QSize(120, 200) * scale);

    QMap<QString, QString> onRooms = {{QStringLiteral("Kitchen"), QStringLiteral("kitchen")},
                                      {QStringLiteral("Living"), QStringLiteral("living room")},
                                      {QStringLiteral("Bath"), QStringLiteral("bathroom")},
                                      {QStringLiteral("Bedroom"), QStringLiteral("bedroom")}};
    QCOMPARE(roomsOnViewer(viewer), onRooms);
    QCOMPARE(roomsInFlashTour(document, app.work.filePath(QStringLiteral("out"))), onRooms);

    // The living room lies at the top right of the file, and shows at the
    // bottom right of the upright plan.
    const auto *flat = dynamic_cast<const LxFlatPlayer *>(viewer->renderer());
    QVERIFY(flat);
    const QRect drawn = flat->targetRect();
    const QRect part = flat->sourceRect();
    const QPointF onViewer(drawn.x() + (90.0 * scale - part.x()) * drawn.width() / part.width(),
                           drawn.y() + (150.0 * scale - part.y()) * drawn.height() / part.height());
    LxScene *scene = app.window->currentMdiChild()->scene();
    const QPointF onStage = scene->stageFrame->mapFromScene(scene->mapProxy->mapToScene(onViewer));
    WidgetItem *placed = app.placeWithTool("pHotspotBtn", onStage);
    QVERIFY(placed);
    placed->name = QStringLiteral("Placed");
    QVERIFY2(qAbs(placed->panoAnchor.imageX - 150 * scale) <= 2 * scale
                 && qAbs(placed->panoAnchor.imageY - 30 * scale) <= 2 * scale,
             qPrintable(QStringLiteral("stored at %1,%2").arg(placed->panoAnchor.imageX).arg(placed->panoAnchor.imageY)));
    onRooms.insert(QStringLiteral("Placed"), QStringLiteral("living room"));
    QCOMPARE(roomsOnViewer(viewer), onRooms);

    QVERIFY(app.window->currentMdiChild()->save());
    auto *close = app.window->findChild<QAction *>(QStringLiteral("actionClose"));
    QVERIFY(close);
    close->trigger();
    MainWindowFixture::settle();
    QVERIFY(!app.window->currentMdiChild());
    QVERIFY(app.window->openRecentFile(path));
    enterFromMapList(app, 0);
    viewer = app.window->currentMdiChild()->scene()->mapPlayer;
    QTRY_VERIFY_WITH_TIMEOUT(!PictureDecoder::instance()->isBusy() && viewer->panoInfo(), workWaitMs);
    QCOMPARE(roomsOnViewer(viewer), onRooms);
    QCOMPARE(roomsInFlashTour(app.window->currentMdiChild()->document(), app.work.filePath(QStringLiteral("again"))),
             onRooms);
}

void TestMapPlan::changedPlanPictureKeepsItemsOnTheirRooms_data()
{
    // A tag the test writes and saves, a tag written as the version before
    // saved it ("before 3"), or the fixture saved before.
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("told");    // the author is told the program cannot tell the change
    QTest::addColumn<bool>("onRooms"); // every item stays on its room; else it stays on its pixels
    // When the picture changes: "before opening", or while the project is
    // open, before the plan is first "shown" or the project "published".
    QTest::addColumn<QString>("when");

    // An image editor saves a phone's photo upright, its turn in its pixels.
    // A half turn or a mirror leaves its pixels at the same shape: whether
    // they were turned cannot be told, and the author is told so.
    for (int tag = 2; tag <= 8; ++tag) {
        QTest::addRow("tag %d, straightened", tag)
            << QString::number(tag) << "straightened" << (tag <= 4) << true << "before opening";
    }
    QTest::newRow("tag 6, tagged again") << "6" << "tagged again" << false << true << "before opening";
    QTest::newRow("tag 6, stitched again twice as large") << "6" << "twice as large" << false << true
                                                          << "before opening";
    QTest::newRow("tag 6, its tag taken off its pixels") << "6" << "tag taken off" << false << true << "before opening";
    QTest::newRow("tag 6, straightened and cut") << "6" << "straightened and cut" << true << true << "before opening";
    QTest::newRow("upright, cut") << "1" << "straightened and cut" << true << true << "before opening";
    // Turned a quarter to put north up: one way or the other.
    QTest::newRow("upright, turned a quarter") << "1" << "turned a quarter" << true << true << "before opening";
    // Changed while the project is open: told where the author next acts
    // on it.
    QTest::newRow("tag 3, straightened while open, then shown") << "3" << "straightened" << true << true << "shown";
    QTest::newRow("tag 3, straightened while open, then published") << "3" << "straightened" << true << true
                                                                    << "published";
    // Saved by the version before, which kept the picture's size alone.
    QTest::newRow("saved before, unchanged") << "saved before" << "tagged again" << false << true << "before opening";
    QTest::newRow("saved before, twice as large") << "saved before" << "twice as large" << false << true
                                                  << "before opening";
    QTest::newRow("saved before, straightened") << "saved before" << "straightened" << true << true << "before opening";
    // Its MD5 tells the picture is the one the points were taken on.
    QTest::newRow("saved before with tag 3, unchanged") << "before 3" << "none" << false << true << "before opening";
    // Another picture of the same shape, without a tag: which way the one
    // before showed is not known.
    for (int tag = 2; tag <= 4; ++tag) {
        QTest::addRow("saved before with tag %d, straightened", tag)
            << QStringLiteral("before %1").arg(tag) << "straightened" << true << false << "before opening";
    }
}

// A phone's photo of a plan with a hotspot on each room, saved by the
// program, whose picture the author then changes outside it: each item
// stays on its room in the map state and in the Flash tour. A change the
// program cannot tell for sure is told once, over the project's window,
// where the author acts on the picture first: as the project opens, when
// the plan is shown or in the publish's closing message; the items stay
// where the program shows them, no turn the program does not know is
// written, and once the author has seen the plan and saved, that is what
// the project keeps, and it opens again without a word.
void TestMapPlan::changedPlanPictureKeepsItemsOnTheirRooms()
{
    QFETCH(QString, project);
    QFETCH(QString, change);
    QFETCH(bool, told);
    QFETCH(bool, onRooms);
    QFETCH(QString, when);
    MainWindowFixture app;
    QVERIFY(app.isExposed());
    const QDir folder(app.work.filePath(QStringLiteral("Home")));
    QString path = folder.filePath(QStringLiteral("Home.lx"));
    // The fixture saved before is a phone's photo, tagged 6.
    int tag = 6;
    if (project == u"saved before") {
        QVERIFY(TestSupport::copyFolder(TestSupport::dataPath(QStringLiteral("projectfile/turnedplan")), folder.path()));
        path = folder.filePath(QStringLiteral("HomeSavedWithSize.lx"));
    } else if (project.startsWith(u"before ")) {
        tag = project.mid(7).toInt();
        QVERIFY(writeTaggedPlanProject(folder, tag, true));
    } else {
        tag = project.toInt();
        QVERIFY(writeTaggedPlanProject(folder, tag));
        LxPlayer *viewer = nullptr;
        openPlan(app, path, &viewer);
        QVERIFY(viewer);
        QCOMPARE(roomsOnViewer(viewer), itemsOnRooms);
        QVERIFY(app.window->currentMdiChild()->save());
        closeProject(app);
    }
    const QMap<QString, QString> shownOn = onRooms ? itemsOnRooms : itemsOnPixels(tag);
    const QString orientationBefore = keptOrientation(path);

    if (when == u"before opening")
        QVERIFY(replacePlanPicture(folder, tag, change));
    QVERIFY(app.window->openRecentFile(path));
    MdiChild *child = app.window->currentMdiChild();
    const bool toldOpening = told && when == u"before opening";
    QCOMPARE(changeNotices(app.ui).size(), toldOpening ? 1 : 0);
    if (toldOpening) {
        // A save before the author saw the plan keeps what the file said.
        QVERIFY(child->save());
        QCOMPARE(keptOrientation(path), orientationBefore);
    }
    if (when != u"before opening")
        QVERIFY(replacePlanPicture(folder, tag, change));
    if (when == u"published") {
        child->document()->publishSettings.autoOpenFolder = false;
        QVERIFY(QTest::qWaitForWindowActive(app.window.get(), workWaitMs));
        QVERIFY(TestSupport::whileModal(
            [](QWidget *dialog) {
                auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
                QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            },
            [&app] { QTest::keyClick(app.window.get(), Qt::Key_P, Qt::ControlModifier); }));
        // In the closing message, with where the tours went.
        QCOMPARE(changeNotices(app.ui).size(), 1);
        QVERIFY(changeNotices(app.ui).first().text.contains(QStringLiteral("was published in")));
    }

    enterFromMapList(app, 0);
    LxPlayer *viewer = child->scene()->mapPlayer;
    QTRY_VERIFY_WITH_TIMEOUT(!PictureDecoder::instance()->isBusy() && viewer->panoInfo(), workWaitMs);
    QCOMPARE(roomsOnViewer(viewer), shownOn);
    QCOMPARE(roomsInFlashTour(child->document(), app.work.filePath(QStringLiteral("out"))), shownOn);
    // Once, however often the plan is shown, over the project's window.
    if (told)
        QTRY_COMPARE_WITH_TIMEOUT(changeNotices(app.ui).size(), 1, workWaitMs);
    child->document()->enterEditStatus(LxDocument::PanoramaItems);
    enterFromMapList(app, 0);
    MainWindowFixture::settle();
    const QList<FakeUiServices::Call> notices = changeNotices(app.ui);
    QCOMPARE(notices.size(), told ? 1 : 0);
    if (told)
        QCOMPARE(notices.first().parent, app.window.get());
    // Showing the plan changes nothing the project keeps (a plan stored
    // again twice as large takes the largest field its view may have).
    child->updateModifiedMark();
    QVERIFY(!child->isWindowModified() || change == u"twice as large");
    if (!told)
        return;

    // The author has seen the plan: saved, it keeps the items where they
    // stand, and opens again without a word.
    QVERIFY(child->save());
    QVERIFY(keptOrientation(path) != u"none");
    closeProject(app);
    LxPlayer *again = nullptr;
    openPlan(app, path, &again);
    QVERIFY(again);
    QCOMPARE(roomsOnViewer(again), shownOn);
    QCOMPARE(roomsInFlashTour(app.window->currentMdiChild()->document(), app.work.filePath(QStringLiteral("again"))),
             shownOn);
    MainWindowFixture::settle();
    QCOMPARE(changeNotices(app.ui).size(), 1);
}

void TestMapPlan::storedItemsOnPlanAreSelectable_data()
{
    QTest::addColumn<QSize>("plan");
    QTest::addColumn<QString>("how");
    const struct { const char *name; QSize size; } plans[] = {
        {"small plan", {600, 400}},
        // Read away from the window, its picture coming after the plan
        // showed.
        {"large plan", {3000, 2000}}};
    for (const auto &plan : plans) {
        for (const char *how : {"click", "rubber band", "component list"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(plan.name), QLatin1String(how))))
                << plan.size << QString::fromLatin1(how);
    }
}

// The hotspots and the radar a project stores on a plan, the first time
// the plan is entered from the map list after the project opened: a click
// on each, a rubber band around each and a double-click on its row in the
// component list select it alone, with its grips and its panel.
void TestMapPlan::storedItemsOnPlanAreSelectable()
{
    QFETCH(QSize, plan);
    QFETCH(QString, how);
    MainWindowFixture app;
    QVERIFY(app.isExposed());
    QImage picture(plan, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const int w = plan.width();
    const int h = plan.height();
    QVERIFY(openProject(app, {800, 600},
                        {{QStringLiteral("plan"), picture, float(w), {{w / 4, h / 4}, {3 * w / 4, 3 * h / 4}},
                          {{w / 2, h / 2}}}},
                        QStringLiteral("png")));
    MdiChild *child = app.window->currentMdiChild();
    LxScene *scene = child->scene();
    LxView *view = child->view();
    enterFromMapList(app, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!PictureDecoder::instance()->isBusy() && scene->mapPlayer->panoInfo(), workWaitMs);
    const QVector<WidgetItem *> stored = scene->mapPlayer->panoInfo()->items;
    QCOMPARE(stored.size(), 3);
    // The viewer puts each item over its point as it draws.
    scene->mapPlayer->grab();

    if (how == u"rubber band") {
        auto *groupSelect = app.window->toolBoxDock()->findChild<QAbstractButton *>(QStringLiteral("pSelectBtn"));
        QVERIFY(groupSelect);
        groupSelect->click();
        QCOMPARE(view->dragMode(), QGraphicsView::RubberBandDrag);
    }
    QTreeView *tree = app.window->componentList()->findChild<QTreeView *>();
    if (how == u"component list") {
        auto *pages = app.window->dataDock()->findChild<QToolBox *>(QStringLiteral("pToolBox"));
        pages->setCurrentWidget(app.window->componentList());
        QTRY_VERIFY_WITH_TIMEOUT(tree->isVisible(), workWaitMs);
    }
    for (WidgetItem *item : stored) {
        QVERIFY2(item->scene() == scene && item->isVisible(), qPrintable(item->name));
        view->ensureVisible(item);
        const QRectF around = item->sceneBoundingRect();
        if (how == u"click") {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(around.center()));
        } else if (how == u"rubber band") {
            const QPoint from = view->mapFromScene(around.topLeft()) - QPoint(12, 12);
            const QPoint to = view->mapFromScene(around.bottomRight()) + QPoint(12, 12);
            StageInput::sendMouse(view->viewport(), QEvent::MouseButtonPress, from, Qt::LeftButton);
            for (int step = 1; step <= 4; ++step)
                StageInput::sendMouse(view->viewport(), QEvent::MouseMove, from + (to - from) * step / 4,
                                      Qt::LeftButton);
            StageInput::sendMouse(view->viewport(), QEvent::MouseButtonRelease, to, Qt::NoButton);
        } else {
            const QModelIndex top = tree->model()->index(0, 0);
            const QModelIndexList rows = tree->model()->match(tree->model()->index(0, 0, top), Qt::DisplayRole,
                                                              item->name, 1, Qt::MatchExactly);
            QVERIFY2(rows.size() == 1, qPrintable(item->name));
            const QPoint at = tree->visualRect(rows.first()).center();
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
        }
        QCOMPARE(scene->selectedItems(), QList<QGraphicsItem *>{item});
        QTRY_VERIFY2_WITH_TIMEOUT(!item->grips.isEmpty() && item->grips.first()->isVisible(), qPrintable(item->name),
                                  workWaitMs);
        QCOMPARE(app.window->propertyDock()->shownPanel(), app.window->propertyDock()->panel(item->type()));
    }
}

QTEST_MAIN(TestMapPlan)
#include "tst_mapplan.moc"
