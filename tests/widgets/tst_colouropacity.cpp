// Every panel that keeps a colour beside an opacity: the colour's alpha is
// the one the opacity gives, whichever of the two the author changed last, so
// that what the stage shows is what the project file gives back, and saving
// the reopened project writes the same file again.
#include "document/lxdocument.h"
#include "document/mapitem.h"
#include "document/popwindow.h"
#include "fakeuiservices.h"
#include "panels/qcolorpickerctrl.h"
#include "panels/sliderctrl.h"
#include "projectfile/projectserializer.h"
#include "testsupport.h"
#include "document/lxpanoinfo.h"
#include "widgets/lxcustomhotspotprowidget.h"
#include "widgets/mapprowidget.h"
#include "widgets/polyhotspotitem.h"
#include "widgets/popupwndprowidget.h"
#include "widgets/radaritem.h"
#include "widgets/radarprowidget.h"
#include "widgets/textareaitem.h"
#include "widgets/textareaprowidget.h"

#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// One colour with its opacity: the kind's item and panel, the names of the
// two controls, and where the item keeps the colour and the percent.
struct ColourBesideOpacity
{
    // Plain function pointers let the rows mix template instances with lambdas that capture
    // nothing, and keep the struct an aggregate that brace lists can fill in this order.
    WidgetItem *(*makeItem)();
    QWidget *(*makePanel)(LxDocument *document);
    const char *picker;
    const char *opacity;
    QColor (*colour)(const WidgetItem &item);
    int (*percent)(const WidgetItem &item);
};

// The cast is unchecked, so a row's colour and percent functions must name the type its makeItem
// creates.
template <class Item>
const Item &as(const WidgetItem &item)
{
    return static_cast<const Item &>(item);
}

template <class Item>
WidgetItem *make()
{
    return new Item;
}

template <class Panel>
QWidget *panelWithDocument(LxDocument *document)
{
    auto *panel = new Panel;
    panel->setDocument(document);
    return panel;
}

// Takes the document and ignores it, so that both kinds of panel fit the same makePanel pointer.
template <class Panel>
QWidget *panelAlone(LxDocument *)
{
    return new Panel;
}

// setItems is called on the panel's own class, found by trying the five in turn. A panel of
// another class would stay unbound without a word, so a new kind needs a branch here as well as a
// row.
void bind(QWidget *panel, WidgetItem *item)
{
    if (auto *text = qobject_cast<TextAreaProWidget *>(panel))
        text->setItems({item});
    else if (auto *window = qobject_cast<PopupWndProWidget *>(panel))
        window->setItems({item});
    else if (auto *radar = qobject_cast<RadarProwidget *>(panel))
        radar->setItems({item});
    else if (auto *map = qobject_cast<MapProWidget *>(panel))
        map->setItems({item});
    else if (auto *polygon = qobject_cast<LxCustomHotspotProwidget *>(panel))
        polygon->setItems({item});
}

// The opacity control may be a slider or a spin box, so both are tried under the one name. If
// neither is found, the test fails with that name as its message.
void setOpacity(QWidget *panel, const char *name, int percent)
{
    if (auto *slider = panel->findChild<SliderCtrl *>(QLatin1String(name)))
        slider->setValue(percent);
    else if (auto *spin = panel->findChild<QSpinBox *>(QLatin1String(name)))
        spin->setValue(percent);
    else
        QFAIL(name);
}

void pick(QWidget *panel, const char *name, const QColor &colour)
{
    auto *picker = panel->findChild<QColorPickerCtrl *>(QLatin1String(name));
    QVERIFY2(picker, name);
    picker->setColor(colour);
}

// The item's place in a project, which then owns it.
void keep(LxDocument &document, WidgetItem *item)
{
    if (auto *window = dynamic_cast<PopWindow *>(item)) {
        document.popWndModel.appendPopWindow(window);
    } else if (dynamic_cast<PolyHotspotItem *>(item)) {
        // Drawn over a panorama.
        auto *pano = new LxPanoInfo;
        pano->name = QStringLiteral("hall");
        pano->items.append(item);
        document.panoModel.appendPano(pano);
    } else
        document.stageItems.append(item);
}

// Finds the item by its place alone: windows first, then the first panorama's items, then the
// stage list, the places keep() chooses from. This works because a test project holds one item.
// value(0) gives null for an empty list, which the caller checks.
WidgetItem *kept(const LxDocument &document)
{
    if (document.popWndModel.rowCount() > 0)
        return document.popWndModel.popWindowAt(0);
    if (document.panoModel.rowCount() > 0)
        return document.panoModel.panoAt(0)->items.value(0);
    return document.stageItems.value(0);
}

} // namespace

// Lets QtTest carry the struct in a data column. The macro has to stand at global scope, after the
// full definition and before addColumn and QFETCH use the type.
Q_DECLARE_METATYPE(ColourBesideOpacity)

class TestColourOpacity : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void colourTakesTheAlphaOfItsOpacity_data();
    void colourTakesTheAlphaOfItsOpacity();
};

void TestColourOpacity::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestColourOpacity::colourTakesTheAlphaOfItsOpacity_data()
{
    // The control names in the rows are object names, matched exactly by findChild within the
    // row's own panel, so the pop-up window and the map viewer can use the same two names.
    QTest::addColumn<ColourBesideOpacity>("kind");

    QTest::newRow("text area background") << ColourBesideOpacity{
        &make<TextAreaItem>, &panelWithDocument<TextAreaProWidget>, "pBgColorPickerCtrl",
        "pBgAlphaSliderCtrl", [](const WidgetItem &item) { return as<TextAreaItem>(item).bgColor; },
        [](const WidgetItem &item) { return as<TextAreaItem>(item).bgAlpha; }};
    QTest::newRow("text area border") << ColourBesideOpacity{
        &make<TextAreaItem>, &panelWithDocument<TextAreaProWidget>, "pBdColorPickerCtrl",
        "pBdAlphaSliderCtrl", [](const WidgetItem &item) { return as<TextAreaItem>(item).bdColor; },
        [](const WidgetItem &item) { return as<TextAreaItem>(item).bdAlpha; }};
    // The scroll bar's colour and percent belong to the base item, so these two functions need no
    // cast.
    QTest::newRow("text area scroll bar") << ColourBesideOpacity{
        &make<TextAreaItem>, &panelWithDocument<TextAreaProWidget>, "pScrollBarColorPickerCtrl",
        "pSbAlphaSliderCtrl", [](const WidgetItem &item) { return item.scrollBarColor; },
        [](const WidgetItem &item) { return item.scrollBarAlpha; }};
    QTest::newRow("pop-up window") << ColourBesideOpacity{
        &make<PopWindow>, &panelAlone<PopupWndProWidget>, "m_BackGroundColorValue", "m_AlphaValue",
        [](const WidgetItem &item) { return as<PopWindow>(item).bgColor; },
        [](const WidgetItem &item) { return as<PopWindow>(item).alpha; }};
    QTest::newRow("radar scan area") << ColourBesideOpacity{
        &make<RadarItem>, &panelWithDocument<RadarProwidget>, "p_mScanAreaColorValue",
        "p_mScanAreaColorAlphaValue", [](const WidgetItem &item) { return as<RadarItem>(item).scanAreaColor; },
        [](const WidgetItem &item) { return as<RadarItem>(item).scanAreaAlpha; }};
    QTest::newRow("map viewer") << ColourBesideOpacity{
        &make<MapItem>, &panelAlone<MapProWidget>, "m_BackGroundColorValue", "m_AlphaValue",
        [](const WidgetItem &item) { return as<MapItem>(item).bgColor; },
        [](const WidgetItem &item) { return as<MapItem>(item).alpha; }};
    // The three polygon rows share a panel class but get a new panel for each run, so a pair is
    // tested without changes to the other two.
    QTest::newRow("polygon hotspot normal fill") << ColourBesideOpacity{
        &make<PolyHotspotItem>, &panelWithDocument<LxCustomHotspotProwidget>, "mNormalColor",
        "pNormalAlphaSliderCtrl", [](const WidgetItem &item) { return as<PolyHotspotItem>(item).normalColor; },
        [](const WidgetItem &item) { return as<PolyHotspotItem>(item).normalAlpha; }};
    QTest::newRow("polygon hotspot fill under the pointer") << ColourBesideOpacity{
        &make<PolyHotspotItem>, &panelWithDocument<LxCustomHotspotProwidget>, "mOverColor",
        "pOverAlphaSliderCtrl", [](const WidgetItem &item) { return as<PolyHotspotItem>(item).overColor; },
        [](const WidgetItem &item) { return as<PolyHotspotItem>(item).overAlpha; }};
    QTest::newRow("polygon hotspot fill when clicked") << ColourBesideOpacity{
        &make<PolyHotspotItem>, &panelWithDocument<LxCustomHotspotProwidget>, "mClickColor",
        "pClickAlphaSliderCtrl", [](const WidgetItem &item) { return as<PolyHotspotItem>(item).clickColor; },
        [](const WidgetItem &item) { return as<PolyHotspotItem>(item).clickAlpha; }};
}

void TestColourOpacity::colourTakesTheAlphaOfItsOpacity()
{
    QFETCH(ColourBesideOpacity, kind);
    FakeUiServices ui;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Museum.lx"));
    QByteArray firstSave;
    {
        // The block ends the first document before the project is reopened, so what is checked
        // afterwards can come from the file alone.
        LxDocument document(path);
        WidgetItem *item = kind.makeItem();
        // The document owns the item from here on. The panel is declared later than the document
        // and so is destroyed earlier, while the item it is bound to still exists.
        keep(document, item);
        const std::unique_ptr<QWidget> panel(kind.makePanel(&document));
        bind(panel.get(), item);

        setOpacity(panel.get(), kind.opacity, 40);
        QCOMPARE(kind.percent(*item), 40);
        // Percent becomes alpha as percent * 255 / 100: 40 gives 102 and, further down, 80 gives
        // 204, both whole, so rounding plays no part.
        QCOMPARE(kind.colour(*item).alpha(), 102);
        // Picked after the opacity, opaque or with an alpha of its own.
        pick(panel.get(), kind.picker, QColor(10, 20, 30));
        // QColor(10, 20, 30) comes with alpha 255 and the next pick with 4; both lose it to the
        // 102 that the opacity of 40 gives.
        QCOMPARE(kind.colour(*item), QColor(10, 20, 30, 102));
        pick(panel.get(), kind.picker, QColor(40, 50, 60, 4));
        QCOMPARE(kind.colour(*item), QColor(40, 50, 60, 102));
        setOpacity(panel.get(), kind.opacity, 80);
        QCOMPARE(kind.colour(*item), QColor(40, 50, 60, 204));

        QVERIFY(ProjectSerializer(&document).save(path));
        // Kept in memory, because the save after reopening writes over the same path.
        firstSave = TestSupport::readAll(path);
    }
    LxDocument reopened(path);
    QVERIFY(reopened.open());
    const WidgetItem *item = kept(reopened);
    QVERIFY(item);
    QCOMPARE(kind.percent(*item), 80);
    QCOMPARE(kind.colour(*item), QColor(40, 50, 60, 204));
    QVERIFY(ProjectSerializer(&reopened).save(path));
    QCOMPARE(TestSupport::readAll(path), firstSave);
}

QTEST_MAIN(TestColourOpacity)
#include "tst_colouropacity.moc"
