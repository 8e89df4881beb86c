/*
 * Builds the form for polygon hotspots and writes colour, opacity and hint edits into the first
 * bound polygon. setItems fills the controls with their signals blocked; later each colour or
 * alpha slot fetches the polygon through boundPolygon and does nothing when there is none. Every
 * state has a colour and a separate slider value, and the two are combined when either changes.
 * Name and geometry are only shown. A deleted polygon leaves through forgetPolygon, directly or by
 * way of forgetShownItem.
 */
#include "widgets/lxcustomhotspotprowidget.h"

#include "document/lxdocument.h"
#include "panels/hint.h"
#include "panels/lxactwidget.h"
#include "panels/panelform.h"
#include "panels/propertyresources.h"
#include "panels/qcolorpickerctrl.h"
#include "panels/sliderctrl.h"
#include "widgets/panelfields.h"
#include "widgets/polyhotspotitem.h"

#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

const char polygonGroupStyle[] = "background-color: rgba(110, 110, 110, 150);";
const char colourSwatchStyle[] = "background-color: rgba(230, 230, 230, 230);";

// Works on its own copy of the palette and returns it. The backgrounds are the same in all three
// groups; only the disabled group gets a greyed text colour instead of white.
QPalette polygonPanelPalette(QPalette palette)
{
    const QColor text(255, 255, 255);
    const QColor background(110, 110, 110, 150);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::WindowText, group == QPalette::Disabled ? QColor(118, 116, 108) : text);
        for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
            palette.setColor(group, role, background);
    }
    return palette;
}

// Adds the polygon panel's palette to a common form label; the alignment is left alone unless
// centring is asked for.
QLabel *polygonPanelLabel(QWidget *parent, const char *objectName, const QRect &geometry, const QString &text,
                          bool centred = false)
{
    QLabel *caption = PanelForm::label(parent, objectName, geometry, text);
    caption->setPalette(polygonPanelPalette(caption->palette()));
    if (centred)
        caption->setAlignment(Qt::AlignCenter);
    return caption;
}

} // namespace

LxCustomHotspotProwidget::LxCustomHotspotProwidget(QWidget *parent)
    : ItemPanel(parent)
{
    initPropertyResources();
    buildForm();
    pWidthLineEdit->setValidator(new QIntValidator(10, 500, this));
    pHeightLineEdit->setValidator(new QIntValidator(10, 500, this));
    pXLineEdit->setValidator(new QIntValidator(0, 1000, this));
    pYLineEdit->setValidator(new QIntValidator(0, 1000, this));
    // The hint line only displays the text; editing goes through the mHintSet button.
    pTipsTextLineEdit->setEnabled(false);

    // Each control reaches its slot once, however often polygons are bound.
    connect(mHintSet, &QPushButton::clicked, this, &LxCustomHotspotProwidget::Hintclicked);
    connect(mNormalColor, &QColorPickerCtrl::colorChanged, this, &LxCustomHotspotProwidget::normalColorChanged);
    connect(mClickColor, &QColorPickerCtrl::colorChanged, this, &LxCustomHotspotProwidget::clickColorChanged);
    connect(mOverColor, &QColorPickerCtrl::colorChanged, this, &LxCustomHotspotProwidget::overColorChanged);
    connect(pNormalAlphaSliderCtrl, &SliderCtrl::valueChanged, this, &LxCustomHotspotProwidget::normalAlphaChanged);
    connect(pClickAlphaSliderCtrl, &SliderCtrl::valueChanged, this, &LxCustomHotspotProwidget::clickAlphaChanged);
    connect(pOverAlphaSliderCtrl, &SliderCtrl::valueChanged, this, &LxCustomHotspotProwidget::overAlphaChanged);
}

LxCustomHotspotProwidget::~LxCustomHotspotProwidget()
{
    // Done in the destructor's body, while m_items still exists.
    PanelForm::releaseItems(this, m_items);
}

void LxCustomHotspotProwidget::buildForm()
{
    using PanelForm::fieldStyle;
    using PanelForm::place;
    // A name given to the panel beforehand is kept.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("LxCustomHotspotProwidget"));
    resize(263, 557);
    setStyleSheet(QStringLiteral("* { background-color: rgba(110, 110, 110 ,255); }\n")
                  + QLatin1String(PanelForm::greyedFieldText));
    setWidgetResizable(true);
    setWindowTitle(tr("ScrollArea"));
    // The contents start without a parent, so nothing owns them until setWidget at the end hands
    // them to the scroll area.
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    contents->setGeometry(0, 0, 261, 555);

    auto *image = place<QGroupBox>(contents, "groupBox", {10, 110, 241, 161}, polygonGroupStyle);
    image->setTitle(tr("Image"));
    image->setPalette(polygonPanelPalette(image->palette()));
    polygonPanelLabel(image, "m_strNormalLabel", {10, 30, 54, 20}, tr("Normal"), true);
    mNormalColor = place<QColorPickerCtrl>(image, "mNormalColor", {70, 30, 24, 24}, colourSwatchStyle);
    pNormalAlphaSliderCtrl = place<SliderCtrl>(image, "pNormalAlphaSliderCtrl", {130, 30, 50, 28}, fieldStyle);
    polygonPanelLabel(image, "m_NormalAlphaLabel", {180, 30, 45, 20}, tr("Alhpa"), true);
    polygonPanelLabel(image, "m_strOverLabel", {10, 60, 54, 20}, tr("Over"), true);
    mOverColor = place<QColorPickerCtrl>(image, "mOverColor", {70, 60, 24, 24}, colourSwatchStyle);
    pOverAlphaSliderCtrl = place<SliderCtrl>(image, "pOverAlphaSliderCtrl", {130, 60, 50, 28}, fieldStyle);
    polygonPanelLabel(image, "m_OverAlphaLabel", {180, 60, 45, 20}, tr("Alpha"), true);
    polygonPanelLabel(image, "m_strClickLabel", {10, 90, 54, 20}, tr("Click"), true);
    mClickColor = place<QColorPickerCtrl>(image, "mClickColor", {70, 90, 24, 24}, colourSwatchStyle);
    pClickAlphaSliderCtrl = place<SliderCtrl>(image, "pClickAlphaSliderCtrl", {130, 90, 50, 28}, fieldStyle);
    polygonPanelLabel(image, "m_ClickAlphaLabel", {180, 90, 45, 20}, tr("Alpha"), true);
    polygonPanelLabel(image, "label_2", {10, 130, 41, 20}, tr("Hint"));
    pTipsTextLineEdit = place<QLineEdit>(image, "pTipsTextLineEdit", {60, 130, 131, 24}, fieldStyle);
    mHintSet = place<QPushButton>(image, "mHintSet", {195, 130, 24, 24});
    PanelForm::giveHintIcon(mHintSet);
    // A 20 pixel icon in a 24 pixel button leaves a rim of 2 pixels around the colour.
    for (QColorPickerCtrl *swatch : {mNormalColor, mOverColor, mClickColor})
        swatch->setIconSize(QSize(20, 20));
    for (SliderCtrl *slider : {pNormalAlphaSliderCtrl, pOverAlphaSliderCtrl, pClickAlphaSliderCtrl}) {
        slider->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        slider->setMinimumSize(50, 28);
    }

    pLxActWidget = place<LxActWidget>(contents, "pLxActWidget", {10, 290, 241, 251});

    auto *geometry = place<QGroupBox>(contents, "groupBox_2", {10, 5, 241, 101}, polygonGroupStyle);
    polygonPanelLabel(geometry, "pNameLabel", {10, 10, 31, 20}, tr("Name:"));
    pNameLineEdit = place<QLineEdit>(geometry, "pNameLineEdit", {50, 10, 171, 20}, fieldStyle);
    polygonPanelLabel(geometry, "pWidthLabel", {20, 40, 16, 20}, tr("W"), true);
    pWidthLineEdit = place<QLineEdit>(geometry, "pWidthLineEdit", {50, 40, 61, 20}, fieldStyle);
    polygonPanelLabel(geometry, "pXLabel", {140, 40, 16, 20}, tr("X"), true);
    pXLineEdit = place<QLineEdit>(geometry, "pXLineEdit", {160, 40, 61, 20}, fieldStyle);
    polygonPanelLabel(geometry, "pHeightLabel", {20, 70, 16, 20}, tr("H"), true);
    pHeightLineEdit = place<QLineEdit>(geometry, "pHeightLineEdit", {50, 70, 61, 20}, fieldStyle);
    polygonPanelLabel(geometry, "pYLabel", {140, 70, 16, 20}, tr("Y"), true);
    pYLineEdit = place<QLineEdit>(geometry, "pYLineEdit", {160, 70, 61, 20}, fieldStyle);

    setWidget(contents);
}

// The action list needs the project as well, so both are set together; the panel's own copy is
// used when the hint is edited.
void LxCustomHotspotProwidget::setDocument(LxDocument *document)
{
    m_document = document;
    pLxActWidget->setDocument(document);
}

// Without a polygon among the items the controls keep what they show, and the action list keeps
// its model.
void LxCustomHotspotProwidget::setItems(QList<QGraphicsItem *> items)
{
    PolyHotspotItem *polygon = PanelForm::bindItems(this, items, m_items);
    if (!polygon)
        return;

    // Filling the controls must not look like editing. An alpha slider that reported its new value
    // would run its slot, and that slot calls showFill: merely selecting a polygon could leave it
    // drawn in its over fill, since the over slider is set last.
    const QSignalBlocker blockNormal(mNormalColor);
    const QSignalBlocker blockOver(mOverColor);
    const QSignalBlocker blockClick(mClickColor);
    const QSignalBlocker blockNormalAlpha(pNormalAlphaSliderCtrl);
    const QSignalBlocker blockOverAlpha(pOverAlphaSliderCtrl);
    const QSignalBlocker blockClickAlpha(pClickAlphaSliderCtrl);
    pNameLineEdit->setText(polygon->name);
    PanelFields::showGeometry(*polygon, pWidthLineEdit, pHeightLineEdit, pXLineEdit, pYLineEdit);
    // The constructor connects no slot to these fields, so typing in them would have no effect;
    // they are greyed out to show that.
    for (QLineEdit *field : {pNameLineEdit, pWidthLineEdit, pHeightLineEdit, pXLineEdit, pYLineEdit})
        field->setEnabled(false);
    mOverColor->setColor(polygon->overColor);
    mClickColor->setColor(polygon->clickColor);
    mNormalColor->setColor(polygon->normalColor);
    pTipsTextLineEdit->setText(polygon->hint.text);
    pNormalAlphaSliderCtrl->setValue(polygon->normalAlpha);
    pClickAlphaSliderCtrl->setValue(polygon->clickAlpha);
    pOverAlphaSliderCtrl->setValue(polygon->overAlpha);
    // The list works on the polygon's own model, by address. It has to drop that model before the
    // polygon is gone, which is why forgetPolygon passes the list on.
    pLxActWidget->setModel(&polygon->actionModel);
}

void LxCustomHotspotProwidget::forgetPolygon(PolyHotspotItem *polygon)
{
    PanelForm::forgetItem(m_items, polygon, pLxActWidget);
}

// The cast is not checked at run time, so the caller must pass a polygon and nothing else.
void LxCustomHotspotProwidget::forgetShownItem(WidgetItem *item)
{
    forgetPolygon(static_cast<PolyHotspotItem *>(item));
}

// The normal colour goes through the polygon's setter, while the click and over colours are
// written straight into their fields.
void LxCustomHotspotProwidget::normalColorChanged()
{
    if (PolyHotspotItem *polygon = boundPolygon())
        polygon->setNormalColor(mNormalColor->color());
}

// The picked colour replaces the whole field, including its alpha, so the alpha is put back from
// the stored slider value. The clamp keeps it in the range QColor accepts: a result of 300 would
// become 255, and -5 would become 0. The fill on the stage is not switched here.
void LxCustomHotspotProwidget::clickColorChanged()
{
    if (PolyHotspotItem *polygon = boundPolygon()) {
        polygon->clickColor = mClickColor->color();
        polygon->clickColor.setAlpha(std::clamp(PolyHotspotItem::alphaOf(polygon->clickAlpha), 0, 255));
    }
}

// Same steps as for the click colour, with the over state's own slider value; leaving out setAlpha
// would lose the opacity set earlier.
void LxCustomHotspotProwidget::overColorChanged()
{
    if (PolyHotspotItem *polygon = boundPolygon()) {
        polygon->overColor = mOverColor->color();
        polygon->overColor.setAlpha(std::clamp(PolyHotspotItem::alphaOf(polygon->overAlpha), 0, 255));
    }
}

// Stores the slider value first, so that a later colour change finds it, then shows the normal
// fill with it.
void LxCustomHotspotProwidget::normalAlphaChanged(int value)
{
    if (PolyHotspotItem *polygon = boundPolygon()) {
        polygon->normalAlpha = value;
        polygon->showFill(polygon->normalColor, value);
    }
}

// Shows the polygon in its click fill while the slider moves, so the opacity can be judged without
// holding the polygon down. Nothing here switches back to the normal fill afterwards.
void LxCustomHotspotProwidget::clickAlphaChanged(int value)
{
    if (PolyHotspotItem *polygon = boundPolygon()) {
        polygon->clickAlpha = value;
        polygon->showFill(polygon->clickColor, value);
    }
}

// Previews the over fill in the same way; the slider moved last decides which of the three fills
// is showing.
void LxCustomHotspotProwidget::overAlphaChanged(int value)
{
    if (PolyHotspotItem *polygon = boundPolygon()) {
        polygon->overAlpha = value;
        polygon->showFill(polygon->overColor, value);
    }
}

// Passes all bound polygons and names the hint by a member pointer. The project pointer may be
// null when none is set or it has been deleted.
void LxCustomHotspotProwidget::Hintclicked()
{
    editBoundHint(this, m_items, m_document.data(), &PolyHotspotItem::hint, pTipsTextLineEdit);
}
