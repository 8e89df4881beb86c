/*
 * Checks a map item and the panel that edits it, first the item alone and then the two bound
 * together. The item tests read its public fields directly and paint it into an image without a
 * scene. The panel tests bind items through setItems(), change controls found by object name and
 * read the result back from the item. Item and panel point at each other while bound, so several
 * tests also cover which of the two may be destroyed first. Stored opacity and background alpha
 * are two separate values that have to stay in step when opacity is edited.
 */
#include "document/mapitem.h"
#include "panels/qcolorpickerctrl.h"
#include "panels/squaredctrl.h"
#include "testsupport.h"
#include "widgets/mapprowidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsScene>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

#include <memory>

namespace {

// Paints the item straight into an image of its bounding size. The painter isn't shifted by the
// bounding rectangle's origin, so pixel (x, y) of the result is point (x, y) in the item's own
// coordinates.
QImage render(MapItem &item)
{
    QImage image(item.boundingRect().size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    item.paint(&painter, &option, nullptr);
    return image;
}

} // namespace

class TestMapViewer : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order declared here, initTestCase() first, and feeds a
    // test from the slot of the same name that ends in _data.
    void initTestCase();

    void newItemDefaults();
    void createAtNamesAndCentres();
    void copyKeepsLookButNoActions();
    void opacityGivesBackgroundAlpha_data();
    void opacityGivesBackgroundAlpha();
    void pictureIgnoresModeAndFlags();

    void panelShowsTheItemAndWritesNothing();
    void panelEdits();
    void panelGeometry();
    void panelLetsGoOfDeletedItems();

private:
    // Finds a child of the panel by type and object name. The result is null when either doesn't
    // match, and the callers use it at once, so renaming a control in the form or changing its
    // class breaks these tests with a crash and not with a failed comparison.
    template <class T>
    static T *control(QWidget *panel, const char *name)
    {
        return panel->findChild<T *>(QLatin1String(name));
    }
};

void TestMapViewer::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestMapViewer::newItemDefaults()
{
    MapItem item;
    QCOMPARE(item.type(), 65539);
    QCOMPARE(item.rect(), QRectF(0, 0, 320, 240));
    QCOMPARE(item.name, QStringLiteral("Map"));
    // The background's alpha goes with the opacity.
    QCOMPARE(item.bgColor, QColor(255, 255, 255, 76));
    QCOMPARE(item.borderColor, QColor(110, 110, 110, 255));
    QCOMPARE(item.alpha, 30);
    QCOMPARE(item.displayMode, int(MapItem::ActualSize));
    QVERIFY(!item.hideMapViewer);
    QVERIFY(!item.markedItemVisited);
    QCOMPARE(item.anchor, 0);
    QVERIFY(!item.showFrame);
    QVERIFY(!item.panel);
    QCOMPARE(item.cursor().shape(), Qt::PointingHandCursor);
}

void TestMapViewer::createAtNamesAndCentres()
{
    // createAt() is called on an existing item that serves as a prototype; the new item belongs to
    // the caller, hence the unique_ptr.
    MapItem prototype;
    // The counter is shared by all map items, so it's set here to make the expected name
    // independent of items created earlier.
    MapItem::nameCounter = 1;
    std::unique_ptr<QGraphicsItem> made(prototype.createAt(QPointF(400, 300)));
    auto *map = static_cast<MapItem *>(made.get());
    QCOMPARE(map->name, QStringLiteral("Map1"));
    QCOMPARE(MapItem::nameCounter, 2);
    QCOMPARE(map->center, QPointF(400, 300));
    // The point given is the centre: 400 - 320 / 2 = 240 and 300 - 240 / 2 = 180.
    QCOMPARE(map->pos(), QPointF(240, 180));
    QCOMPARE(map->rect().size(), QSizeF(320, 240));
}

void TestMapViewer::copyKeepsLookButNoActions()
{
    // Declared before the items, so it's destroyed after them and each item can still reach its
    // panel while it goes.
    MapProWidget panel;
    MapItem source;
    // The look fields set here all differ from a new item's defaults, so a field that clone() left
    // out would show up below. Writing alpha directly, without setOpacityPercent(), leaves the
    // background's own alpha of 4 alone.
    source.bgColor = QColor(1, 2, 3, 4);
    source.borderColor = QColor(5, 6, 7);
    source.alpha = 60;
    source.displayMode = MapItem::BestFit;
    source.hideMapViewer = true;
    source.markedItemVisited = true;
    source.anchor = 8;
    source.setPos(50, 60);
    panel.setItems({&source});
    std::unique_ptr<WidgetItem> copy(source.clone());
    auto *map = static_cast<MapItem *>(copy.get());
    // The clone takes over the panel pointer, although only the source was handed to setItems().
    QCOMPARE(map->panel, &panel);
    QCOMPARE(map->bgColor, source.bgColor);
    QCOMPARE(map->borderColor, source.borderColor);
    QCOMPARE(map->alpha, 60);
    QCOMPARE(map->displayMode, int(MapItem::BestFit));
    QVERIFY(map->hideMapViewer && map->markedItemVisited);
    QCOMPARE(map->anchor, 8);
    // The place isn't copied: the source stands at (50, 60), the clone at the origin.
    QCOMPARE(map->pos(), QPointF(0, 0));
    QCOMPARE(map->actionModel.rowCount(), 0);
}

void TestMapViewer::opacityGivesBackgroundAlpha_data()
{
    // The first column is the percentage passed in, the second the percentage the item keeps, the
    // third the 0 to 255 alpha of its background. Fractions are dropped: 30 * 255 / 100 is 76.5
    // and gives 76, 50 gives 127.
    QTest::addColumn<int>("opacity");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("alpha");
    QTest::newRow("30") << 30 << 30 << 76;
    QTest::newRow("50") << 50 << 50 << 127;
    QTest::newRow("100") << 100 << 100 << 255;
    QTest::newRow("0") << 0 << 0 << 0;
    QTest::newRow("above 100 is clamped") << 250 << 100 << 255;
    QTest::newRow("below 0 is clamped") << -20 << 0 << 0;
}

void TestMapViewer::opacityGivesBackgroundAlpha()
{
    QFETCH(int, opacity);
    QFETCH(int, stored);
    QFETCH(int, alpha);
    MapItem item;
    item.setOpacityPercent(opacity);
    QCOMPARE(item.alpha, stored);
    QCOMPARE(item.bgColor.alpha(), alpha);
    // QColor::rgb() reports full opacity whatever the alpha is, so this compares red, green and
    // blue only.
    QCOMPARE(item.bgColor.rgb(), QColor(255, 255, 255).rgb());
}

void TestMapViewer::pictureIgnoresModeAndFlags()
{
    MapItem item;
    const QImage before = render(item);
    // The box is framed by its border colour, with no dotted outline on the
    // right edge of the item's frame.
    QCOMPARE(before.pixelColor(2, 100), QColor(110, 110, 110));
    for (int y = 100; y < 110; ++y)
        QCOMPARE(before.pixelColor(322, y), QColor(Qt::white));
    item.displayMode = MapItem::BestFit;
    item.hideMapViewer = true;
    item.markedItemVisited = true;
    // The whole image is compared, so not one pixel may depend on the mode or the two flags.
    QCOMPARE(render(item), before);
}

void TestMapViewer::panelShowsTheItemAndWritesNothing()
{
    MapProWidget panel;
    QCOMPARE(control<QComboBox>(&panel, "m_DisplayModeValue")->itemText(0), QStringLiteral("ActualSize"));
    QCOMPARE(control<QComboBox>(&panel, "m_DisplayModeValue")->itemText(1), QStringLiteral("BestFit"));

    MapItem item;
    item.setPos(12, 34);
    // Binding writes nothing into the item, not even the background's alpha.
    item.bgColor.setAlpha(80);
    panel.setItems({&item});
    // 30 percent would give 76, so an alpha still at 80 proves that filling the controls didn't
    // run the opacity edit.
    QCOMPARE(item.bgColor.alpha(), 80);
    QCOMPARE(item.panel, &panel);
    auto *name = control<QLineEdit>(&panel, "pNameLineEdit");
    QCOMPARE(name->text(), QStringLiteral("Map"));
    QVERIFY(name->isReadOnly());
    QCOMPARE(control<QLineEdit>(&panel, "pWidthLineEdit")->text(), QStringLiteral("320"));
    QCOMPARE(control<QLineEdit>(&panel, "pHeightLineEdit")->text(), QStringLiteral("240"));
    QCOMPARE(control<QLineEdit>(&panel, "pXLineEdit")->text(), QStringLiteral("12"));
    QCOMPARE(control<QColorPickerCtrl>(&panel, "m_BackGroundColorValue")->color(), QColor(255, 255, 255, 80));
    QCOMPARE(control<QColorPickerCtrl>(&panel, "m_BorderColorValue")->color(), QColor(110, 110, 110));
    QCOMPARE(control<QSpinBox>(&panel, "m_AlphaValue")->value(), 30);
    QCOMPARE(control<QComboBox>(&panel, "m_DisplayModeValue")->currentIndex(), 0);
    QVERIFY(!control<QCheckBox>(&panel, "m_hideMapViewer")->isChecked());
    QVERIFY(!control<QCheckBox>(&panel, "m_MarkedItemVisited")->isChecked());
    QCOMPARE(control<SquaredCtrl>(&panel, "widget")->m_pButtonGroup->checkedId(), 0);

    // Two map items bind the first; a list without one edits nothing.
    MapItem second;
    panel.setItems({&second, &item});
    QCOMPARE(panel.boundItems().first(), &second);
    // The list holds one null entry, which setItems() has to skip; the panel is then bound to
    // nothing and the 90 set next may not reach the item bound before.
    panel.setItems({nullptr});
    control<QSpinBox>(&panel, "m_AlphaValue")->setValue(90);
    QCOMPARE(second.alpha, 30);
}

void TestMapViewer::panelEdits()
{
    MapProWidget panel;
    MapItem item;
    panel.setItems({&item});
    // The value has to differ from the 30 already shown, since QSpinBox signals only a real
    // change.
    control<QSpinBox>(&panel, "m_AlphaValue")->setValue(100);
    QCOMPARE(item.alpha, 100);
    QCOMPARE(item.bgColor.alpha(), 255);
    control<QSpinBox>(&panel, "m_AlphaValue")->setValue(0);
    QCOMPARE(item.bgColor.alpha(), 0);
    control<QComboBox>(&panel, "m_DisplayModeValue")->setCurrentIndex(1);
    QCOMPARE(item.displayMode, int(MapItem::BestFit));
    control<QCheckBox>(&panel, "m_hideMapViewer")->setChecked(true);
    QVERIFY(item.hideMapViewer);
    control<QCheckBox>(&panel, "m_MarkedItemVisited")->setChecked(true);
    QVERIFY(item.markedItemVisited);
    // A picked background takes the opacity's alpha, as the project file
    // reads it back.
    control<QColorPickerCtrl>(&panel, "m_BackGroundColorValue")->setColor(QColor(1, 2, 3, 4));
    // The opacity is still 0 from the edit above, so the picked alpha of 4 is replaced by 0. After
    // the opacity goes back to 30, an opaque colour ends up with 76.
    QCOMPARE(item.bgColor, QColor(1, 2, 3, 0));
    control<QSpinBox>(&panel, "m_AlphaValue")->setValue(30);
    control<QColorPickerCtrl>(&panel, "m_BackGroundColorValue")->setColor(QColor(5, 6, 7));
    QCOMPARE(item.bgColor, QColor(5, 6, 7, 76));
    control<QColorPickerCtrl>(&panel, "m_BorderColorValue")->setColor(QColor(9, 8, 7));
    QCOMPARE(item.borderColor, QColor(9, 8, 7));
    control<SquaredCtrl>(&panel, "widget")->clickButton(5);
    QCOMPARE(item.anchor, 5);
}

void TestMapViewer::panelGeometry()
{
    MapProWidget panel;
    QGraphicsScene scene;
    auto *item = new MapItem;
    // The scene takes ownership of the item. It's declared after the panel and so deletes the item
    // while the panel still exists.
    scene.addItem(item);
    item->setCenter(QPointF(300, 200));
    panel.setItems({item});
    const auto type = [&panel](const char *field, const QString &text) {
        auto *edit = control<QLineEdit>(&panel, field);
        edit->setText(text);
        // setText() doesn't emit editingFinished(), the signal that makes the panel apply the
        // field, so it's sent by hand.
        emit edit->editingFinished();
    };
    type("pXLineEdit", QStringLiteral("0"));
    type("pYLineEdit", QStringLiteral("0"));
    QCOMPARE(item->pos(), QPointF(0, 0));
    // The centre follows the corner: (0, 0) plus half of 320 x 240.
    QCOMPARE(item->center, QPointF(160, 120));

    // A corner that puts the new centre on the old corner still moves.
    item->setCenter(QPointF(400, 300)); // corner (240, 180)
    // With the corner at (80, 60) the new centre is 80 + 160 = 240 and 60 + 120 = 180, the same
    // numbers as the corner before the move.
    type("pXLineEdit", QStringLiteral("80"));
    type("pYLineEdit", QStringLiteral("60"));
    QCOMPARE(item->pos(), QPointF(80, 60));

    type("pWidthLineEdit", QStringLiteral("300"));
    type("pHeightLineEdit", QStringLiteral("200"));
    QCOMPARE(item->rect().size(), QSizeF(300, 200));
    // A resize keeps the top-left corner, so it's the centre that shifts.
    QCOMPARE(item->pos(), QPointF(80, 60));

    auto *width = control<QLineEdit>(&panel, "pWidthLineEdit");
    width->clear();
    // Real key presses go through the field's validator, which setText() would bypass.
    QTest::keyClicks(width, QStringLiteral("5"));
    QVERIFY(!width->hasAcceptableInput());
    auto *x = control<QLineEdit>(&panel, "pXLineEdit");
    x->clear();
    QTest::keyClicks(x, QStringLiteral("1001"));
    QVERIFY(!x->hasAcceptableInput());
}

void TestMapViewer::panelLetsGoOfDeletedItems()
{
    auto panel = std::make_unique<MapProWidget>();
    auto *item = new MapItem;
    panel->setItems({item});
    delete item;
    // A deleted item has to take itself off the panel's list, or the edit that follows would write
    // through a dangling pointer.
    QVERIFY(panel->boundItems().isEmpty());
    control<QSpinBox>(panel.get(), "m_AlphaValue")->setValue(70); // reaches no item

    MapItem kept;
    panel->setItems({&kept});
    // Now the panel goes first. It has to clear the item's pointer to it, because the item lives
    // on and refreshPanel() then runs with no panel.
    panel.reset();
    QVERIFY(!kept.panel);
    kept.refreshPanel();
}

QTEST_MAIN(TestMapViewer)
#include "tst_mapviewer.moc"
