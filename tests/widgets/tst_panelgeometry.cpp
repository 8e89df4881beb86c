// Every kind's panel moves and resizes its item by one rule: a field its
// validator refuses (emptied, half typed, out of range) keeps the item's
// value, and any place inside the stage, the origin too, is taken.
#include "document/lxdocument.h"
#include "properties/propertydockwidget.h"
#include "stage/itemfactory.h"
#include "stage/lxscene.h"
#include "stage/scenevieweritem.h"
#include "items/widgetitem.h"
#include "items/widgettype.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "widgets/thumbnailitem.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void typeInto(QLineEdit *field, const QString &text, bool enter)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
    if (enter)
        QTest::keyClick(field, Qt::Key_Return);
}

// One kind's item on the stage frame, selected, with the dock showing its
// panel.
struct PanelFixture
{
    explicit PanelFixture(int kind)
    {
        stage.document->filePath = project.filePath(QStringLiteral("Tour.lx"));
        dock.setDocument(stage.document);
        dock.show();
        item = ItemFactory::make(kind);
        if (!item)
            return;
        item->setParentItem(stage.scene->stageFrame);
        item->setPos(100, 60);
        stage.document->stageItems.append(item);
        stage.scene->clearSelection();
        item->setSelected(true);
    }

    QLineEdit *field(const QString &name) const
    {
        return dock.shownPanel() ? dock.shownPanel()->findChild<QLineEdit *>(name) : nullptr;
    }

    QTemporaryDir project;
    StageFixture stage;
    PropertyDockWidget dock;
    WidgetItem *item = nullptr;
};

} // namespace

class TestPanelGeometry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusedFieldKeepsTheItemsValue_data();
    void refusedFieldKeepsTheItemsValue();
    void untouchedFieldsMoveNothing_data();
    void untouchedFieldsMoveNothing();
    void stripCellKeepsItsSize();
};

void TestPanelGeometry::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestPanelGeometry::refusedFieldKeepsTheItemsValue_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("prefix"); // of the four fields' names
    QTest::addColumn<bool>("movable");   // whether the panel edits the place

    const std::tuple<const char *, int, const char *, bool> rows[] = {
        {"button", WidgetType::Button, "p", true},
        {"image hotspot", WidgetType::Hotspot, "p", true},
        {"map viewer", WidgetType::Map, "p", true},
        {"thumbnail strip", WidgetType::Thumbnail, "p", true},
        {"pop-up window", WidgetType::PopupWindow, "p", false},
        {"web map", WidgetType::WebMap, "p", true},
        {"image", WidgetType::Image, "p", true},
        {"text area", WidgetType::TextArea, "p", true},
        {"combo box", WidgetType::ComboBox, "p", true},
        {"Flash", WidgetType::Flash, "p", true},
        {"video", WidgetType::Video, "p", true},
        {"radar", WidgetType::Radar, "p_mRadar", true},
    };
    for (const auto &[name, kind, prefix, movable] : rows)
        QTest::newRow(name) << kind << QString::fromLatin1(prefix) << movable;
}

void TestPanelGeometry::refusedFieldKeepsTheItemsValue()
{
    QFETCH(int, kind);
    QFETCH(QString, prefix);
    QFETCH(bool, movable);
    PanelFixture f(kind);
    QVERIFY(f.item);
    const bool radar = prefix == QLatin1String("p_mRadar");
    QLineEdit *width = f.field(prefix + (radar ? "WidthValue" : "WidthLineEdit"));
    QLineEdit *height = f.field(prefix + (radar ? "HeightValue" : "HeightLineEdit"));
    QLineEdit *x = f.field(prefix + (radar ? "XValue" : "XLineEdit"));
    QLineEdit *y = f.field(prefix + (radar ? "YValue" : "YLineEdit"));
    QVERIFY(width && height && x && y);
    // The combo box keeps its height of 20, so the width is what is typed.
    const double oldHeight = f.item->rect().height();
    QVERIFY(oldHeight >= 10);

    // H emptied and left unfinished, then 150 typed in W.
    typeInto(height, QString(), false);
    typeInto(width, QStringLiteral("150"), true);
    QCOMPARE(f.item->rect().size(), QSizeF(150, oldHeight));

    // Half typed: below the validator's least.
    typeInto(height, QStringLiteral("5"), false);
    typeInto(width, QStringLiteral("160"), true);
    QCOMPARE(f.item->rect().size(), QSizeF(160, oldHeight));
    QCOMPARE(f.item->pos(), QPointF(100, 60));

    if (!movable)
        return;
    // The stage's top-left corner is a place like any other.
    typeInto(x, QStringLiteral("0"), true);
    typeInto(y, QStringLiteral("0"), true);
    QCOMPARE(f.item->pos(), QPointF(0, 0));
    QCOMPARE(f.item->rect().size(), QSizeF(160, oldHeight));
    // An emptied place keeps the item where it is.
    typeInto(x, QString(), false);
    typeInto(y, QStringLiteral("30"), true);
    QCOMPARE(f.item->pos(), QPointF(0, 30));
}

void TestPanelGeometry::untouchedFieldsMoveNothing_data()
{
    refusedFieldKeepsTheItemsValue_data();
}

// An item between whole pixels (dragged under a turned view, resized by its
// grips) keeps its place and size when its fields finish an edit that left
// them as they were shown, as when the field loses the focus: the fields
// show six digits, the item keeps more.
void TestPanelGeometry::untouchedFieldsMoveNothing()
{
    QFETCH(int, kind);
    QFETCH(QString, prefix);
    PanelFixture f(kind);
    QVERIFY(f.item);
    f.item->setPos(62.999998092651367, 149.19999778270721);
    f.item->setRect(0, 0, 80.0000004, f.item->rect().height() + 0.0000003);
    f.stage.scene->clearSelection();
    f.item->setSelected(true);
    const QPointF pos = f.item->pos();
    const QRectF rect = f.item->rect();
    const bool radar = prefix == QLatin1String("p_mRadar");
    for (const char *field : {"Width", "Height", "X", "Y"}) {
        QLineEdit *edit = f.field(prefix + QLatin1String(field) + (radar ? "Value" : "LineEdit"));
        QVERIFY2(edit, field);
        emit edit->editingFinished();
        QCOMPARE(f.item->pos(), pos);
        QCOMPARE(f.item->rect(), rect);
    }
}

void TestPanelGeometry::stripCellKeepsItsSize()
{
    PanelFixture f(WidgetType::Thumbnail);
    auto *strip = static_cast<ThumbnailItem *>(f.item);
    QLineEdit *cellWidth = f.field(QStringLiteral("mItemWidth"));
    QLineEdit *cellHeight = f.field(QStringLiteral("mItemHeight"));
    QVERIFY(cellWidth && cellHeight);
    const int oldWidth = strip->cellWidth;
    QVERIFY(oldWidth > 0);

    typeInto(cellWidth, QString(), false);
    typeInto(cellHeight, QStringLiteral("40"), true);
    QCOMPARE(strip->cellWidth, oldWidth);
    QCOMPARE(strip->cellHeight, 40);
    typeInto(cellWidth, QStringLiteral("0"), false);
    typeInto(cellHeight, QStringLiteral("45"), true);
    QCOMPARE(strip->cellWidth, oldWidth);
    QCOMPARE(strip->cellHeight, 45);
}

QTEST_MAIN(TestPanelGeometry)
#include "tst_panelgeometry.moc"
