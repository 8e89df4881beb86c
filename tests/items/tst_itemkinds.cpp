// The table of item kinds: one row for each kind of stage item, and rows
// whose columns agree with one another, so that a kind added as one row
// works everywhere the table is asked.
#include "items/itemkind.h"
#include "items/widgetitem.h"
#include "items/widgettype.h"

#include <QSet>
#include <QWidget>
#include <QtTest>

#include <memory>

class TestItemKinds : public QObject
{
    Q_OBJECT

private slots:
    void everyItemKindHasOneRow();
    void makersMakeTheirKind();
    void elementNamesAreUniqueAndFindTheirRow();
    void panelsAreMadeAndBoundInOneOrder();
};

void TestItemKinds::everyItemKindHasOneRow()
{
    // Every WidgetType but the tools' own, the stage frame and the grips.
    const QList<int> itemKinds{
        WidgetType::Map,       WidgetType::WebMap,        WidgetType::Button,     WidgetType::Thumbnail,
        WidgetType::TextArea,  WidgetType::Image,         WidgetType::Hotspot,    WidgetType::Radar,
        WidgetType::Flash,     WidgetType::Video,         WidgetType::FullScreenBar, WidgetType::PopupWindow,
        WidgetType::LoadingBar, WidgetType::PolygonHotspot, WidgetType::ComboBox,
    };
    QSet<int> seen;
    for (const ItemKind &kind : ItemKind::all()) {
        QVERIFY2(!seen.contains(kind.type), qPrintable(QString::number(kind.type)));
        seen.insert(kind.type);
    }
    QCOMPARE(seen, QSet<int>(itemKinds.cbegin(), itemKinds.cend()));
    for (int kind : itemKinds) {
        QVERIFY(ItemKind::forType(kind));
        QCOMPARE(ItemKind::forType(kind)->type, kind);
        QCOMPARE(ItemKind::forItemType(WidgetType::typeId(kind)), ItemKind::forType(kind));
    }
    for (int other : {int(WidgetType::PointerTool), int(WidgetType::StageFrame), int(WidgetType::ResizeGrip), 10})
        QVERIFY(!ItemKind::forType(other));
}

void TestItemKinds::makersMakeTheirKind()
{
    for (const ItemKind &kind : ItemKind::all()) {
        const QByteArray row = QByteArray::number(kind.type);
        // A tool makes one item or places a set (the full-screen bar), never both.
        if (kind.tool.button)
            QVERIFY2(bool(kind.stage.make) != bool(kind.stage.placeSet), row);
        if (!kind.stage.make) {
            QVERIFY2(!kind.stage.nameCounter, row);
            continue;
        }
        const std::unique_ptr<WidgetItem> item(kind.stage.make());
        QVERIFY2(item, row);
        QCOMPARE(item->type(), kind.itemType());
        QVERIFY2(!item->parentItem(), row);
    }
}

void TestItemKinds::elementNamesAreUniqueAndFindTheirRow()
{
    QSet<QString> names;
    for (const ItemKind &kind : ItemKind::all()) {
        if (kind.element.name.isEmpty()) {
            QVERIFY(!kind.element.read && !kind.element.write);
            continue;
        }
        const QString name = kind.element.name;
        QVERIFY2(!names.contains(name), qPrintable(name));
        names.insert(name);
        QVERIFY2(kind.element.read && kind.element.write, qPrintable(name));
        QCOMPARE(ItemKind::forElementName(name), &kind);
    }
    // Kinds without an element are not found by an empty or unknown name.
    QCOMPARE(ItemKind::forElementName(QString()), nullptr);
    QCOMPARE(ItemKind::forElementName(u"WidgetSet"), nullptr);
    QCOMPARE(ItemKind::forElementName(u"button"), nullptr);
}

void TestItemKinds::panelsAreMadeAndBoundInOneOrder()
{
    // The dock hands the document to the stage's, a panorama's and a map's
    // panels first (1 to 3); the kinds' places follow, each once.
    QSet<int> bindings;
    for (const ItemKind &kind : ItemKind::all()) {
        const ItemKind::Panel &panel = kind.panel;
        const QByteArray row = QByteArray::number(kind.type);
        if (!panel.create) {
            QVERIFY2(!panel.fill && !panel.setDocument, row);
            continue;
        }
        QVERIFY2(panel.fill, row);
        QCOMPARE(panel.binding != 0, panel.setDocument != nullptr);
        if (panel.binding) {
            QVERIFY2(panel.binding > 3 && !bindings.contains(panel.binding), row);
            bindings.insert(panel.binding);
        }
        const std::unique_ptr<QWidget> widget(panel.create());
        QVERIFY2(widget, row);
        if (panel.setDocument)
            panel.setDocument(widget.get(), nullptr);
    }
}

QTEST_MAIN(TestItemKinds)
#include "tst_itemkinds.moc"
