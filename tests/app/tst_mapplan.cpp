// A floor plan in the map state, entered from the map list as an author
// does: drawn on a light ground where its picture is transparent.
#include "app/mainwindow.h"
#include "app/mdichild.h"
#include "browser/lxmapwidget.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "mainwindowfixture.h"
#include "picturesbyformat.h"
#include "projectfile/projectserializer.h"
#include "stage/lxscene.h"
#include "testsupport.h"
#include "viewer/lxflatplayer.h"
#include "viewer/lxplayer.h"

#include <QDockWidget>
#include <QPainter>
#include <QTableView>
#include <QToolBox>
#include <QtTest>

namespace {

struct Plan
{
    QString name;
    QImage picture;
    float field = 0; // the stored initial field: plan pixels across the view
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
    QTRY_VERIFY(table->isVisible());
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

} // namespace

class TestMapPlan : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void transparentPlanShowsItsWalls_data();
    void transparentPlanShowsItsWalls();
};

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

QTEST_MAIN(TestMapPlan)
#include "tst_mapplan.moc"
