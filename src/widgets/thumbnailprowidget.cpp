/*
 * Builds the property panel of a thumbnail strip and carries values both ways between its controls
 * and the strip. setItems picks the strips out of a selection, binds the first one to the panel
 * and has fill show its values with the controls' signals blocked. After that, each control's slot
 * writes its value into the first strip in items, and does nothing when items is empty. Panel and
 * strip refer to each other, so the destructor cuts the strip's link back to the panel, and
 * forgetItem takes a strip out of the panel's list.
 */
#include "widgets/thumbnailprowidget.h"

#include "panels/panelform.h"
#include "panels/qcolorpickerctrl.h"
#include "panels/qfontpickerctrl.h"
#include "panels/squaredctrl.h"
#include "panels/propertyresources.h"
#include "widgets/geometryfields.h"
#include "widgets/panellook.h"
#include "widgets/thumbnailitem.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QIcon>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <vector>

using PanelLook::makeField;
using PanelLook::makeLabel;
using PanelLook::makeSwatch;
using PanelLook::place;

// The pointers have no values until setupUi has run, so nothing may use them before that. The
// widgets belong to their Qt parents, which delete them; this struct only gives access to them.
struct Ui_ThumbnailProWidget
{
    QWidget *centralWidget;
    QGroupBox *groupBox;
    QLabel *pNameLabel;
    QLineEdit *pXLineEdit;
    QLineEdit *pHeightLineEdit;
    QLineEdit *pNameLineEdit;
    QLabel *pXLabel;
    QLabel *pYLabel;
    QLabel *pWidthLabel;
    QLabel *pHeightLabel;
    QLineEdit *pYLineEdit;
    QLineEdit *pWidthLineEdit;
    QColorPickerCtrl *mSlideButtonColor;
    QLabel *label_6;
    QComboBox *mThumbnailStyle;
    QLabel *label_7;
    QColorPickerCtrl *mSceneNameColor;
    QCheckBox *mIsShowSceneName;
    QFontPickerCtrl *mShowSceneNameFont;
    QGroupBox *groupBox_4;
    SquaredCtrl *widget;
    QGroupBox *groupBox_2;
    QColorPickerCtrl *mOverBgColor;
    QLabel *label;
    QLabel *label_3;
    QColorPickerCtrl *mClickBgColor;
    QLabel *label_5;
    QLineEdit *mItemHeight;
    QLabel *label_2;
    QColorPickerCtrl *mNormalBgColor;
    QLineEdit *mItemWidth;
    QLabel *label_4;

    void setupUi(QScrollArea *panel);
    void retranslateUi(QScrollArea *panel);
};


// Creates the widgets in fixed places, then sets the texts. Each group box has to exist before the
// controls that are placed in it, because their rectangles count from the group's own corner. No
// value of a strip is shown here; that is left to fill.
void Ui_ThumbnailProWidget::setupUi(QScrollArea *panel)
{
    if (panel->objectName().isEmpty())
        panel->setObjectName(QStringLiteral("ThumbnailProWidget"));
    panel->resize(263, 424);
    panel->setMinimumSize(226, 0);
    panel->setStyleSheet(PanelLook::rootStyle);
    panel->setWidgetResizable(true);

    centralWidget = new QWidget();
    place(centralWidget, "centralWidget", QRect(0, 0, 261, 422));

    groupBox = new QGroupBox(centralWidget);
    place(groupBox, "groupBox", QRect(10, 5, 241, 211));
    groupBox->setStyleSheet(PanelLook::groupStyle);
    pNameLabel = makeLabel(groupBox, "pNameLabel", QRect(10, 10, 31, 20));
    pXLineEdit = makeField(groupBox, "pXLineEdit", QRect(110, 40, 40, 20));
    pHeightLineEdit = makeField(groupBox, "pHeightLineEdit", QRect(40, 70, 40, 20));
    pNameLineEdit = makeField(groupBox, "pNameLineEdit", QRect(40, 10, 181, 20));
    pXLabel = makeLabel(groupBox, "pXLabel", QRect(90, 40, 16, 20), true);
    pYLabel = makeLabel(groupBox, "pYLabel", QRect(90, 70, 16, 20), true);
    pWidthLabel = makeLabel(groupBox, "pWidthLabel", QRect(10, 40, 16, 20), true);
    pHeightLabel = makeLabel(groupBox, "pHeightLabel", QRect(10, 70, 21, 20), true);
    pYLineEdit = makeField(groupBox, "pYLineEdit", QRect(110, 70, 40, 20));
    pWidthLineEdit = makeField(groupBox, "pWidthLineEdit", QRect(40, 40, 40, 20));
    mSlideButtonColor = makeSwatch(groupBox, "mSlideButtonColor", QRect(100, 140, 24, 24));
    label_6 = makeLabel(groupBox, "label_6", QRect(20, 110, 41, 20));
    mThumbnailStyle = new QComboBox(groupBox);
    place(mThumbnailStyle, "mThumbnailStyle", QRect(70, 110, 91, 24));
    mThumbnailStyle->setStyleSheet(PanelLook::fieldStyle);
    label_7 = makeLabel(groupBox, "label_7", QRect(20, 140, 71, 20));
    mSceneNameColor = makeSwatch(groupBox, "mSceneNameColor", QRect(190, 170, 24, 24));
    mIsShowSceneName = new QCheckBox(groupBox);
    place(mIsShowSceneName, "mIsShowSceneName", QRect(20, 170, 111, 20));
    mIsShowSceneName->setPalette(PanelLook::labelPalette());
    mShowSceneNameFont = new QFontPickerCtrl(groupBox);
    place(mShowSceneNameFont, "mShowSceneNameFont", QRect(140, 170, 24, 24));
    mShowSceneNameFont->setStyleSheet(PanelLook::swatchStyle);
    mShowSceneNameFont->setIcon(QIcon(QStringLiteral(":/Widget/textbold.png")));
    mShowSceneNameFont->setIconSize(QSize(24, 24));
    groupBox_4 = new QGroupBox(groupBox);
    place(groupBox_4, "groupBox_4", QRect(160, 30, 64, 64));
    groupBox_4->setPalette(PanelLook::labelPalette());
    widget = new SquaredCtrl(groupBox_4);
    place(widget, "widget", QRect(16, 20, 32, 32));

    groupBox_2 = PanelLook::makeGroup(centralWidget, "groupBox_2", QRect(10, 230, 241, 171));
    // The two pickers stand in the row that names the colour each edits:
    // "Over" above "Click".
    mOverBgColor = makeSwatch(groupBox_2, "mOverBgColor", QRect(110, 110, 24, 24));
    label = makeLabel(groupBox_2, "label", QRect(30, 20, 61, 20));
    label_3 = makeLabel(groupBox_2, "label_3", QRect(30, 80, 54, 20), true);
    mClickBgColor = makeSwatch(groupBox_2, "mClickBgColor", QRect(110, 140, 24, 24));
    label_5 = makeLabel(groupBox_2, "label_5", QRect(30, 140, 54, 20), true);
    mItemHeight = makeField(groupBox_2, "mItemHeight", QRect(110, 50, 51, 20));
    label_2 = makeLabel(groupBox_2, "label_2", QRect(30, 50, 71, 20));
    mNormalBgColor = makeSwatch(groupBox_2, "mNormalBgColor", QRect(110, 80, 24, 24));
    mItemWidth = makeField(groupBox_2, "mItemWidth", QRect(110, 20, 51, 20));
    label_4 = makeLabel(groupBox_2, "label_4", QRect(30, 110, 54, 20), true);

    // centralWidget was made without a parent; the scroll area takes ownership of it here.
    panel->setWidget(centralWidget);
    retranslateUi(panel);
    // Qt looks through the panel's children by object name for slots named on_<object>_<signal>,
    // so the children must already be in the panel. The connections this panel relies on are made
    // by hand in the constructor.
    QMetaObject::connectSlotsByName(panel);
}

// Sets every visible text, with "ThumbnailProWidget" as the translation context. The swatches and
// the font button get an empty text, as they show a colour or an icon instead.
void Ui_ThumbnailProWidget::retranslateUi(QScrollArea *panel)
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("ThumbnailProWidget", text); };
    panel->setWindowTitle(tr("ScrollArea"));
    groupBox->setTitle(QString());
    pNameLabel->setText(tr("Name"));
    pXLabel->setText(tr("X"));
    pYLabel->setText(tr("Y"));
    pWidthLabel->setText(tr("W"));
    pHeightLabel->setText(tr("H"));
    mSlideButtonColor->setText(QString());
    label_6->setText(tr("Style"));
    // Emptied first, so that a second call does not double the entries. Refilling also moves the
    // current index, which would reach styleChanged once the box is connected; during setupUi it
    // is not yet.
    mThumbnailStyle->clear();
    // The position of an entry is the style number that styleChanged hands to setStyle: 0 for a
    // row, 1 for a column. Changing the order would swap the two styles.
    mThumbnailStyle->insertItems(0, {tr("Horizontal"), tr("Veritical")});
    label_7->setText(tr("Slide Color"));
    mSceneNameColor->setText(QString());
    mIsShowSceneName->setText(tr("isShowSceneName"));
    mShowSceneNameFont->setText(QString());
    groupBox_4->setTitle(tr("Anchor"));
    groupBox_2->setTitle(tr("Item"));
    mOverBgColor->setText(QString());
    label->setText(tr("Item Width"));
    label_3->setText(tr("Normal"));
    mClickBgColor->setText(QString());
    label_5->setText(tr("Click"));
    label_2->setText(tr("Item Height"));
    mNormalBgColor->setText(QString());
    label_4->setText(tr("Over"));
}

// The order matters: the controls must exist before they get validators and connections, and
// connecting last keeps the filling of the style box in setupUi from calling a slot.
ThumbnailProWidget::ThumbnailProWidget(QWidget *parent)
    : QScrollArea(parent)
    , ui(std::make_unique<Ui_ThumbnailProWidget>())
{
    // Comes before setupUi, which takes the font button's icon from a ":/Widget/" resource path.
    initPropertyResources();
    ui->setupUi(this);

    // The sizes and places the other panels take, and cells of 1 to 500.
    ui->pWidthLineEdit->setValidator(new QIntValidator(10, 500, this));
    ui->pHeightLineEdit->setValidator(new QIntValidator(10, 500, this));
    ui->pXLineEdit->setValidator(new QIntValidator(0, 1000, this));
    ui->pYLineEdit->setValidator(new QIntValidator(0, 1000, this));
    // The lower limit of 1 keeps a cell from being typed as empty: layoutThumbnailStrip draws no
    // partial cell when the cell has no extent.
    ui->mItemWidth->setValidator(new QIntValidator(1, 500, this));
    ui->mItemHeight->setValidator(new QIntValidator(1, 500, this));
    ui->pNameLineEdit->setReadOnly(true);

    // One slot serves all six fields. It reads the cell sizes and the geometry together, so it
    // need not know which field was left.
    for (QLineEdit *field : {ui->pWidthLineEdit, ui->pHeightLineEdit, ui->mItemWidth, ui->mItemHeight,
                             ui->pXLineEdit, ui->pYLineEdit})
        connect(field, &QLineEdit::editingFinished, this, &ThumbnailProWidget::editingFinished);
    connect(ui->mClickBgColor, &QColorPickerCtrl::colorChanged, this, &ThumbnailProWidget::clickbgcolor);
    connect(ui->mOverBgColor, &QColorPickerCtrl::colorChanged, this, &ThumbnailProWidget::overbgcolor);
    connect(ui->mNormalBgColor, &QColorPickerCtrl::colorChanged, this, &ThumbnailProWidget::normalbgcolor);
    connect(ui->mSlideButtonColor, &QColorPickerCtrl::colorChanged, this, &ThumbnailProWidget::slidebgcolor);
    connect(ui->mIsShowSceneName, &QCheckBox::stateChanged, this, &ThumbnailProWidget::isShowSceneName);
    connect(ui->mThumbnailStyle, &QComboBox::currentIndexChanged, this, &ThumbnailProWidget::styleChanged);
    connect(ui->mShowSceneNameFont, &QFontPickerCtrl::fontChanged, this, &ThumbnailProWidget::fontChanged);
    connect(ui->mSceneNameColor, &QColorPickerCtrl::colorChanged, this, &ThumbnailProWidget::SceneNamecolor);
    // The group reports the id of the anchor button, not the button itself. idClicked answers to
    // clicks, which is why fill has to block the group when it calls clickButton.
    connect(ui->widget->m_pButtonGroup, &QButtonGroup::idClicked, this, &ThumbnailProWidget::Anchor);
}

ThumbnailProWidget::~ThumbnailProWidget()
{
    // Leaving a field on the way out would report a finished edit.
    for (QLineEdit *field : {ui->pWidthLineEdit, ui->pHeightLineEdit, ui->mItemWidth, ui->mItemHeight,
                             ui->pXLineEdit, ui->pYLineEdit})
        field->disconnect(this);
    // Only a link to this panel is cut. A strip that another panel has bound in the meantime keeps
    // its link to that one.
    for (ThumbnailItem *item : std::as_const(items)) {
        if (item->panel == this)
            item->panel = nullptr;
    }
}

// Strips are filtered out of a mixed selection, and only the first is bound, shown and edited.
// Without a strip, items is left empty, which turns every slot into a no-op, and the controls keep
// what they last showed.
void ThumbnailProWidget::setItems(QList<QGraphicsItem *> list)
{
    items = PanelForm::itemsOfKind<ThumbnailItem>(list);
    if (items.isEmpty())
        return;
    items.first()->panel = this;
    fill(items.first());
}

// From here on neither a slot nor the destructor reaches the strip through items. If it was the
// first, the next one in the list takes its place as the strip that edits go to.
void ThumbnailProWidget::forgetItem(ThumbnailItem *item)
{
    items.removeAll(item);
}

void ThumbnailProWidget::fill(ThumbnailItem *item)
{
    // Showing a strip must not write into it: a vertical strip would
    // otherwise be cut back to three cells by the style box.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    // A control missing from this list would write back while it is being filled. The button group
    // is blocked rather than its buttons, because the group sends idClicked. QSignalBlocker cannot
    // be copied, hence the unique_ptr; all blocks end together when the vector goes out of scope,
    // after the last control is set.
    for (QObject *control : std::initializer_list<QObject *>{
             ui->pNameLineEdit, ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit,
             ui->mItemHeight, ui->mItemWidth, ui->mClickBgColor, ui->mOverBgColor, ui->mNormalBgColor,
             ui->mSlideButtonColor, ui->mShowSceneNameFont, ui->mIsShowSceneName, ui->mThumbnailStyle,
             ui->mSceneNameColor, ui->widget->m_pButtonGroup})
        blockers.push_back(std::make_unique<QSignalBlocker>(control));

    geometryFields().show(*item);
    ui->mItemHeight->setText(QString::number(item->cellHeight));
    ui->mItemWidth->setText(QString::number(item->cellWidth));
    ui->mClickBgColor->setColor(item->clickColor);
    ui->mOverBgColor->setColor(item->overColor);
    ui->mNormalBgColor->setColor(item->normalColor);
    ui->mSlideButtonColor->setColor(item->slideColor);
    ui->mShowSceneNameFont->setCurrentFont(item->nameFont);
    ui->mIsShowSceneName->setChecked(item->isShowName);
    // A strip may hold any number as its style, while the box has two entries. Everything but 0
    // counts as a column, so a style of 3 shows as entry 1.
    ui->mThumbnailStyle->setCurrentIndex(item->style == 0 ? 0 : 1);
    ui->mSceneNameColor->setColor(item->nameColor);
    // Presses the button whose id is the stored anchor. With the group blocked, this changes the
    // display without calling Anchor.
    ui->widget->clickButton(item->anchor);
}

// Takes over the cell sizes first and the strip's own geometry after them. The two cell fields are
// checked one by one: with a width of "0" and a height of "60", the strip keeps its old cellWidth
// and gets 60 as its cellHeight.
void ThumbnailProWidget::editingFinished()
{
    if (items.isEmpty())
        return;
    ThumbnailItem *item = items.first();
    // A cell size its validator refuses keeps the strip's.
    if (ui->mItemWidth->hasAcceptableInput())
        item->cellWidth = ui->mItemWidth->text().toInt();
    if (ui->mItemHeight->hasAcceptableInput())
        item->cellHeight = ui->mItemHeight->text().toInt();
    // A new cell size changes the drawing even when the strip's own size and place stay the same,
    // so the repaint is asked for here.
    item->update();
    geometryFields().apply(*item);
}

// Bundles the fields that fill shows and editingFinished applies, so that both work on the same
// five. They are matched by position (name, width, height, x, y) and are all of one type, so the
// compiler would not notice two of them swapped.
GeometryFields ThumbnailProWidget::geometryFields() const
{
    return {ui->pNameLineEdit, ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit};
}

// Like the over and click colours below, this is stored without asking for a repaint, whereas the
// slide and name colours do ask for one.
void ThumbnailProWidget::normalbgcolor()
{
    if (!items.isEmpty())
        items.first()->normalColor = ui->mNormalBgColor->color();
}

void ThumbnailProWidget::overbgcolor()
{
    if (!items.isEmpty())
        items.first()->overColor = ui->mOverBgColor->color();
}

void ThumbnailProWidget::clickbgcolor()
{
    if (!items.isEmpty())
        items.first()->clickColor = ui->mClickBgColor->color();
}

// The strip keeps its own copy of the colour, and the update makes the stage show it at once.
void ThumbnailProWidget::slidebgcolor()
{
    if (items.isEmpty())
        return;
    items.first()->slideColor = ui->mSlideButtonColor->color();
    items.first()->update();
}

void ThumbnailProWidget::SceneNamecolor()
{
    if (items.isEmpty())
        return;
    items.first()->nameColor = ui->mSceneNameColor->color();
    items.first()->update();
}

// The font arrives with the signal, so it is taken from there and not read back from the button as
// the colours are.
void ThumbnailProWidget::fontChanged(QFont font)
{
    if (items.isEmpty())
        return;
    items.first()->nameFont = font;
    items.first()->update();
}

// The state that stateChanged passes is not used; the box is asked directly, which gives the plain
// yes or no that isShowName holds.
void ThumbnailProWidget::isShowSceneName()
{
    if (items.isEmpty())
        return;
    items.first()->isShowName = ui->mIsShowSceneName->isChecked();
    items.first()->update();
}

// setStyle also gives the strip a new size, so the whole panel is filled again. That sets the
// style box a second time, but with its signals blocked, so this slot is not entered again.
void ThumbnailProWidget::styleChanged()
{
    if (items.isEmpty())
        return;
    ThumbnailItem *item = items.first();
    item->setStyle(ui->mThumbnailStyle->currentIndex());
    // The new size shows in the size fields.
    fill(item);
}

// loc is a button id of the anchor group, the same number that fill hands back to clickButton, so
// it is stored unchanged. Nothing is moved or repainted here.
void ThumbnailProWidget::Anchor(int loc)
{
    if (!items.isEmpty())
        items.first()->anchor = loc;
}
