/*
 * Tests the property panel of a web-map item from both sides: edits in its controls must land in
 * the bound item, and changes to the item must show in the panel. A stage fixture supplies the
 * document and the live map, and a fake page under that map records the scripts an edit sends.
 * Edits are always stored in the item, but they reach the live map only while it is loaded. The
 * fixtures depend on each other, so they are built and torn down in a fixed order, and the last
 * test takes item and stage away while the panel stays open.
 */
#include "document/gmapitem.h"
#include "document/lxdocument.h"
#include "fakeuiservices.h"
#include "fakewebmappage.h"
#include "items/widgettype.h"
#include "panels/qcolorpickerctrl.h"
#include "panels/squaredctrl.h"
#include "stage/lxscene.h"
#include "stage/lxview.h"
#include "stage/scenevieweritem.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "widgets/gmap2.h"
#include "widgets/gmapprowidget.h"
#include "workwait.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

// The web map's property panel on a stage whose live map is a fake page.
class TestGMapProWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showsTheBoundItem();
    void startViewReachesTheLiveMapOnlyWhileLoaded_data();
    void startViewReachesTheLiveMapOnlyWhileLoaded();
    void sizeAndCorner_data();
    void sizeAndCorner();
    void movedItemRefreshesThePanel();
    void itemOrStageGoneUnderThePanel();

private:
    // Looks a control up by object name and type. A missing one ends the whole run through
    // qFatal(), so callers may use the result without a null check.
    template <class Control>
    Control *control(const char *name) const
    {
        auto *found = m_panel->findChild<Control *>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    // Types into a field and leaves it with Return, as the author does.
    void type(const char *field, const QString &text)
    {
        // Real key strokes and Return are used because setText() alone does not make a line edit
        // report that editing has finished, and the panel takes the value at that point.
        QLineEdit *edit = control<QLineEdit>(field);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QString shown(const char *field) const { return control<QLineEdit>(field)->text(); }

    StageFixture *m_stage = nullptr;
    FakeUiServices *m_ui = nullptr;
    FakeWebMapPage *m_page = nullptr;
    GMapProWidget *m_panel = nullptr;
    // Appended to the document's stageItems; a test that deletes it must first take it out of that
    // list.
    GMapItem *m_item = nullptr;
};

void TestGMapProWidget::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestGMapProWidget::init()
{
    // The services come before the stage and go after it; cleanup() runs the other way round and
    // starts with the panel.
    m_ui = new FakeUiServices;
    m_stage = new StageFixture;
    m_page = new FakeWebMapPage;
    m_stage->scene->webMapWidget()->setPage(m_page);
    LxDocument *document = m_stage->document;
    document->enterEditStatus(LxDocument::GlobalSkin);
    m_item = new GMapItem(m_stage->scene->stageFrame);
    // A centre of (400, 300) with a size of 320 x 240 puts the corner at (240, 180), the numbers
    // the tests below start from.
    m_item->setCenter(QPointF(400, 300));
    document->stageItems.append(m_item);
    m_panel = new GMapProWidget;
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel, workWaitMs));
}

void TestGMapProWidget::cleanup()
{
    delete m_panel;
    m_panel = nullptr;
    delete m_stage;
    m_stage = nullptr;
    delete m_ui;
    m_ui = nullptr;
}

void TestGMapProWidget::showsTheBoundItem()
{
    // A selection without a web map leaves the panel as it was.
    m_panel->setItems({m_stage->scene->stageFrame});
    QVERIFY(m_panel->boundItems().isEmpty());
    QCOMPARE(shown("pNameLineEdit"), QString());

    m_panel->setItems({m_stage->scene->stageFrame, m_item});
    QCOMPARE(m_panel->boundItems(), QList<GMapItem *>({m_item}));
    // The item also points back to its panel; its moves can refresh the panel through this link.
    QCOMPARE(m_item->panel.data(), m_panel);
    QCOMPARE(m_panel->liveMap(), m_stage->scene->webMapWidget());
    QCOMPARE(shown("pNameLineEdit"), QStringLiteral("GMap"));
    QCOMPARE(shown("pWidthLineEdit"), QStringLiteral("320"));
    QCOMPARE(shown("pHeightLineEdit"), QStringLiteral("240"));
    // The panel shows the corner and not the centre: 400 - 320 / 2 = 240 and 300 - 240 / 2 = 180.
    QCOMPARE(shown("pXLineEdit"), QStringLiteral("240"));
    QCOMPARE(shown("pYLineEdit"), QStringLiteral("180"));
    QCOMPARE(shown("m_initLatitude"), QStringLiteral("31.23816002562"));
    QCOMPARE(shown("m_initLongitude"), QStringLiteral("121.50063514709"));
    QCOMPARE(control<QSpinBox>("m_initZoomLevel")->value(), 8);
    QVERIFY(control<QCheckBox>("m_diffVisited")->isChecked());
    QVERIFY(control<QCheckBox>("m_displayControl")->isChecked());
    QCOMPARE(control<SquaredCtrl>("widget")->m_pButtonGroup->checkedId(), 0);

    // Filling the controls writes nothing back and drives no map.
    QVERIFY(m_page->scripts.isEmpty());

    // Every control writes into the item.
    control<QSpinBox>("m_initZoomLevel")->setValue(21);
    control<QCheckBox>("m_diffVisited")->click();
    control<SquaredCtrl>("widget")->m_pButtonGroup->button(8)->click();
    // The colour has an alpha of 4, so the comparison below also proves that transparency is kept.
    control<QColorPickerCtrl>("m_pBgColor")->setColor(QColor(1, 2, 3, 4));
    control<QColorPickerCtrl>("m_pBdColor")->setColor(QColor(5, 6, 7));
    QCOMPARE(m_item->zoomLevel, 21);
    QVERIFY(!m_item->diffVisited);
    QCOMPARE(m_item->anchor, 8);
    QCOMPARE(m_item->backgroundColor, QColor(1, 2, 3, 4));
    QCOMPARE(m_item->borderColor, QColor(5, 6, 7));
    QCOMPARE(control<QSpinBox>("m_initZoomLevel")->maximum(), 21);
}

// Only a load that ended well and was neither stopped nor begun again lets edits through.
void TestGMapProWidget::startViewReachesTheLiveMapOnlyWhileLoaded_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("reachesMap");
    QTest::newRow("never loaded") << "none" << false;
    QTest::newRow("loaded") << "loaded" << true;
    QTest::newRow("failed") << "failed" << false;
    QTest::newRow("stopped") << "stopped" << false;
    QTest::newRow("reloading") << "reloading" << false;
}

void TestGMapProWidget::startViewReachesTheLiveMapOnlyWhileLoaded()
{
    QFETCH(QString, state);
    QFETCH(bool, reachesMap);
    GMap2 *map = m_stage->scene->webMapWidget();
    if (state != QLatin1String("none")) {
        map->load();
        if (state == QLatin1String("stopped"))
            map->stop();
        else
            m_page->finishLoading(state != QLatin1String("failed"));
        if (state == QLatin1String("reloading"))
            map->reload();
    }
    // Binding comes after the map has reached its state, and the log is cleared then, so only the
    // four edits below can leave scripts.
    m_panel->setItems({m_item});
    m_page->clearScripts();

    type("m_initLatitude", QStringLiteral("north"));
    type("m_initLongitude", QStringLiteral("2.3522"));
    control<QSpinBox>("m_initZoomLevel")->setValue(12);
    control<QCheckBox>("m_displayControl")->click();

    // A latitude that is not a number is stored as 0.
    QCOMPARE(m_item->initLatLng.latitude, 0.0);
    QCOMPARE(m_item->initLatLng.longitude, 2.3522);
    QCOMPARE(m_item->zoomLevel, 12);
    QVERIFY(!m_item->isShowNavigator);
    // Every edit sends its own script with the values stored at that moment. The latitude
    // therefore goes out first with the old longitude, and the longitude follows with the latitude
    // already stored as 0.
    const QStringList expected = {
        QStringLiteral("map.setCenter(new GLatLng(0, 121.50063514709))"),
        QStringLiteral("map.setCenter(new GLatLng(0, 2.3522))"),
        QStringLiteral("map.setZoom(parseInt(12))"),
        QStringLiteral("hideNavigationBar()"),
    };
    // The item has taken all the values in every state, as checked above; only the scripts depend
    // on the load.
    QCOMPARE(m_page->scripts, reachesMap ? expected : QStringList());
}

void TestGMapProWidget::sizeAndCorner_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("y"); // shown, not yet committed
    QTest::addColumn<QString>("x");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<QPointF>("centre");
    // The item stands at (240, 180), 320 x 240, centred on (400, 300).
    QTest::newRow("nothing changed") << "320" << "180" << "240" << QRectF(0, 0, 320, 240) << QPointF(240, 180)
                                     << QPointF(400, 300);
    // Only x changes: the corner goes to 100 and the centre to 100 + 320 / 2 = 260.
    QTest::newRow("moved") << "320" << "180" << "100" << QRectF(0, 0, 320, 240) << QPointF(100, 180)
                           << QPointF(260, 300);
    // A corner half the item's size up and left of its own: the item moves
    // there, it is not taken for a centre that stayed put.
    QTest::newRow("moved by half its size") << "320" << "60" << "80" << QRectF(0, 0, 320, 240)
                                            << QPointF(80, 60) << QPointF(240, 180);
    // A new width keeps the corner and moves the centre: 240 + 100 / 2 = 290. The rectangle stays
    // at (0, 0), since the place is held by pos().
    QTest::newRow("resized in place") << "100" << "180" << "240" << QRectF(0, 0, 100, 240) << QPointF(240, 180)
                                      << QPointF(290, 300);
    // Outside 10 to 500 the side is never taken, not even when the next
    // field is left.
    QTest::newRow("too wide, then moved") << "900" << "180" << "100" << QRectF(0, 0, 320, 240)
                                          << QPointF(100, 180) << QPointF(260, 300);
}

void TestGMapProWidget::sizeAndCorner()
{
    QFETCH(QString, width);
    QFETCH(QString, y);
    QFETCH(QString, x);
    QFETCH(QRectF, rect);
    QFETCH(QPointF, pos);
    QFETCH(QPointF, centre);
    m_panel->setItems({m_item});
    // The width is committed before the corner, so the centre is worked out from the new size.
    type("pWidthLineEdit", width);
    // setText() leaves y uncommitted; it takes effect when Return in the x field commits the
    // corner, so both coordinates must be read together.
    control<QLineEdit>("pYLineEdit")->setText(y);
    type("pXLineEdit", x);
    QCOMPARE(m_item->rect(), rect);
    QCOMPARE(m_item->pos(), pos);
    QCOMPARE(m_item->center, centre);
    // The panel shows where the item went.
    QCOMPARE(shown("pXLineEdit"), QString::number(pos.x()));
}

void TestGMapProWidget::movedItemRefreshesThePanel()
{
    m_panel->setItems({m_item});
    // The new corner is 300 - 160 = 140 and 200 - 120 = 80.
    m_item->setCenter(QPointF(300, 200));
    QCOMPARE(shown("pXLineEdit"), QStringLiteral("140"));
    QCOMPARE(shown("pYLineEdit"), QStringLiteral("80"));

    // A copy made while the panel is bound refreshes it when centred.
    std::unique_ptr<WidgetItem> copy(m_item->clone());
    // Writing the field tells the panel nothing; it is setCenter() that makes it read the copy and
    // bind to it in place of the original.
    static_cast<GMapItem *>(copy.get())->zoomLevel = 3;
    copy->setCenter(QPointF(500, 500));
    QCOMPARE(control<QSpinBox>("m_initZoomLevel")->value(), 3);
    QCOMPARE(m_panel->boundItems().first(), copy.get());
}

void TestGMapProWidget::itemOrStageGoneUnderThePanel()
{
    m_panel->setItems({m_item});
    // The item leaves the document's list before it is deleted, so that the list keeps no pointer
    // to a dead item.
    m_stage->document->stageItems.removeAll(m_item);
    delete m_item;
    m_item = nullptr;
    QVERIFY(m_panel->boundItems().isEmpty());
    // With no item bound these edits have nowhere to go; the test is that they do no harm.
    type("pXLineEdit", QStringLiteral("10"));
    type("m_initLatitude", QStringLiteral("1"));

    // The project closes: its stage and live map go, the panel stays.
    auto *other = new GMapItem(m_stage->scene->stageFrame);
    m_stage->document->stageItems.append(other);
    m_panel->setItems({other});
    QVERIFY(m_panel->liveMap());
    m_stage->close(true);
    delete m_stage;
    // Cleared so that cleanup() deletes a null pointer, which does nothing, and not the stage a
    // second time.
    m_stage = nullptr;
    QVERIFY(!m_panel->liveMap());
    QVERIFY(m_panel->boundItems().isEmpty());
    // Nothing is compared after these edits: the test passes by getting to its end with neither
    // item nor map behind the panel.
    type("m_initLatitude", QStringLiteral("2"));
    control<QCheckBox>("m_displayControl")->click();
}

QTEST_MAIN(TestGMapProWidget)
#include "tst_gmapprowidget.moc"
