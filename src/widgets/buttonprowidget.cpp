/*
 * Moves values between a form and the first of the bound buttons. setItems fills the controls from
 * that button, and each control's slot writes its change back through boundButton, doing nothing
 * to a button when none is bound. Pictures and hints pass through shared helpers that take a
 * pointer to the button's field, so the normal and toggled sets run the same code. The constructor
 * must build the form before it sets validators and connects signals, and a button must leave
 * through forgetButton before it dies.
 */
#include "widgets/buttonprowidget.h"

#include "document/lxdocument.h"
#include "document/picturefile.h"
#include "panels/hint.h"
#include "panels/lxactwidget.h"
#include "panels/panelform.h"
#include "panels/propertyresources.h"
#include "panels/qfilepickerctrl.h"
#include "panels/squaredctrl.h"
#include "widgets/buttonitem.h"
#include "widgets/panelfields.h"
#include "widgets/statepicturefields.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

ButtonProWidget::ButtonProWidget(QWidget *parent)
    : QScrollArea(parent)
{
    initPropertyResources();
    buildForm();

    // A line edit reports editingFinished only for input its validator accepts, so a typed width
    // of 5 never reaches the button. Text set by setItems is not checked against these ranges.
    auto *width = new QIntValidator(10, 500, this);
    auto *height = new QIntValidator(10, 500, this);
    auto *x = new QIntValidator(0, 1000, this);
    auto *y = new QIntValidator(0, 1000, this);
    pWidthLineEdit->setValidator(width);
    pHeightLineEdit->setValidator(height);
    pXLineEdit->setValidator(x);
    pYLineEdit->setValidator(y);
    const QString filter = PictureFile::dialogFilter();
    for (QFilePickerCtrl *picker : {pNormalFilePickerCtrl, pClickFilePickerCtrl, pOverFilePickerCtrl,
                                    pToggleNormalFilePickerCtrl, pToggleClickFilePickerCtrl,
                                    pToggleOverFilePickerCtrl})
        picker->m_strFilter = filter;
    // Both hint texts are display only; they change through the hint buttons beside them.
    pTipsTextLineEdit->setEnabled(false);
    pTipsSelectTextLineEdit->setEnabled(false);
    // The style box starts at index 0, Default, and was filled before its signal is connected, so
    // the toggle group has to be hidden by hand here.
    pToggleImageGroupBox->hide();

    // Each control reaches its slot once, however often buttons are bound.
    connect(widget->m_pButtonGroup, &QButtonGroup::idClicked, this, &ButtonProWidget::Anchor);
    for (QLineEdit *field : {pWidthLineEdit, pHeightLineEdit, pXLineEdit, pYLineEdit})
        connect(field, &QLineEdit::editingFinished, this, &ButtonProWidget::editingFinished);
    connect(pNormalFilePickerCtrl, &QFilePickerCtrl::filePathChanged, this, &ButtonProWidget::normalFilePathChanged);
    connect(pClickFilePickerCtrl, &QFilePickerCtrl::filePathChanged, this, &ButtonProWidget::clickFilePathChanged);
    connect(pOverFilePickerCtrl, &QFilePickerCtrl::filePathChanged, this, &ButtonProWidget::overFilePathChanged);
    connect(pToggleNormalFilePickerCtrl, &QFilePickerCtrl::filePathChanged, this,
            &ButtonProWidget::TogglenormalFilePathChanged);
    connect(pToggleClickFilePickerCtrl, &QFilePickerCtrl::filePathChanged, this,
            &ButtonProWidget::ToggleclickFilePathChanged);
    connect(pToggleOverFilePickerCtrl, &QFilePickerCtrl::filePathChanged, this,
            &ButtonProWidget::ToggleoverFilePathChanged);
    connect(pButtonTyleComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ButtonProWidget::currentIndexChanged);
    connect(mHintSet, &QPushButton::clicked, this, &ButtonProWidget::Hintclicked);
    connect(mHintSelectSet, &QPushButton::clicked, this, &ButtonProWidget::SelectedHintclicked);
}

// The child fields are deleted by the base class, after m_items is already gone; a slot running
// then would read a dead list.
ButtonProWidget::~ButtonProWidget()
{
    // Closing takes the focus off a field, which would report a finished
    // edit to a panel that is half gone.
    for (QLineEdit *field : {pWidthLineEdit, pHeightLineEdit, pXLineEdit, pYLineEdit})
        field->disconnect(this);
    PanelForm::releaseItems(this, m_items);
}

void ButtonProWidget::buildForm()
{
    using PanelForm::label;
    using PanelForm::place;
    QWidget *central = PanelForm::startForm(this, "ButtonProWidget", 630);
    central->setMinimumSize(228, 224);

    auto *geometry = place<QGroupBox>(central, "groupBox_2", {10, 5, 241, 101});
    label(geometry, "pNameLabel", {10, 10, 31, 20}, tr("Name:"));
    pNameLineEdit = place<QLineEdit>(geometry, "pNameLineEdit", {40, 10, 71, 20});
    // The name is shown, not edited here.
    pNameLineEdit->setReadOnly(true);
    label(geometry, "label", {120, 10, 31, 20}, tr("style"));
    pButtonTyleComboBox = place<QComboBox>(geometry, "pButtonTyleComboBox", {160, 10, 65, 20});
    pButtonTyleComboBox->addItems({tr("Default"), tr("Toggle")});
    const PanelForm::GeometryFields size = PanelForm::placeGeometryFields(geometry);
    pWidthLineEdit = size.width;
    pHeightLineEdit = size.height;
    pXLineEdit = size.x;
    pYLineEdit = size.y;
    auto *anchorBox = place<QGroupBox>(geometry, "groupBox_4", {160, 30, 64, 64});
    anchorBox->setTitle(tr("Anchor"));
    // This member hides QScrollArea::widget() inside the class: widget is the anchor grid here,
    // and the scrolled form is reached only as QScrollArea::widget().
    widget = place<SquaredCtrl>(anchorBox, "widget", {16, 20, 32, 32});

    const PanelForm::StatePictureFields pictures = PanelForm::placeStatePictureFields(central);
    pNormalFilePickerCtrl = pictures.normal;
    pOverFilePickerCtrl = pictures.over;
    pClickFilePickerCtrl = pictures.click;
    pTipsTextLineEdit = pictures.hintText;
    mHintSet = pictures.hintButton;

    pLxActWidget = place<LxActWidget>(central, "pLxActWidget", {10, 260, 241, 172});

    // Placed last, below the action list that ends at 260 + 172 = 432, so hiding it leaves no gap
    // between other controls.
    pToggleImageGroupBox = place<QGroupBox>(central, "pToggleImageGroupBox", {10, 440, 241, 151});
    pToggleImageGroupBox->setTitle(tr("Toggle Image"));
    label(pToggleImageGroupBox, "pNormalLabel_3", {10, 22, 42, 20}, tr("Normal:"));
    pToggleNormalFilePickerCtrl =
        place<QFilePickerCtrl>(pToggleImageGroupBox, "pToggleNormalFilePickerCtrl", {58, 22, 166, 24});
    label(pToggleImageGroupBox, "pOverLabel_3", {10, 54, 30, 20}, tr("Over:"));
    pToggleOverFilePickerCtrl =
        place<QFilePickerCtrl>(pToggleImageGroupBox, "pToggleOverFilePickerCtrl", {58, 54, 166, 24});
    label(pToggleImageGroupBox, "pClickLabel_3", {10, 85, 36, 20}, tr("Click:"));
    pToggleClickFilePickerCtrl =
        place<QFilePickerCtrl>(pToggleImageGroupBox, "pToggleClickFilePickerCtrl", {58, 85, 166, 24});
    label(pToggleImageGroupBox, "label_3", {10, 120, 31, 20}, tr("Hint"));
    pTipsSelectTextLineEdit = place<QLineEdit>(pToggleImageGroupBox, "pTipsSelectTextLineEdit", {62, 120, 126, 24});
    mHintSelectSet = place<QPushButton>(pToggleImageGroupBox, "mHintSelectSet", {195, 120, 24, 24});
    PanelForm::giveHintIcon(mHintSelectSet);

    // The element type is spelled out because the list mixes line edits, pickers and a combo box,
    // from which no common type can be deduced.
    for (QWidget *field : std::initializer_list<QWidget *>{
             pNameLineEdit, pButtonTyleComboBox, pWidthLineEdit, pHeightLineEdit, pXLineEdit, pYLineEdit,
             pNormalFilePickerCtrl, pOverFilePickerCtrl, pClickFilePickerCtrl, pTipsTextLineEdit,
             pToggleNormalFilePickerCtrl, pToggleOverFilePickerCtrl, pToggleClickFilePickerCtrl,
             pTipsSelectTextLineEdit})
        field->setStyleSheet(QLatin1String(PanelForm::fieldStyle));
    setWidget(central);
}

void ButtonProWidget::setDocument(LxDocument *document)
{
    m_document = document;
    pLxActWidget->setDocument(document);
}

// Also called by ButtonItem::setCenter with that button alone, which is how the position fields
// follow a move. Without a button among the items it returns before touching the fields.
void ButtonProWidget::setItems(QList<QGraphicsItem *> items)
{
    ButtonItem *button = PanelForm::bindItems(this, items, m_items);
    if (!button)
        return;
    // The list now works on a model that lives inside the button, so it must let go of it before
    // the button is deleted.
    pLxActWidget->setModel(&button->actionModel);

    // Both blockers last to the end of the method and cover clickButton and setCurrentIndex below,
    // whose signals would otherwise run the slots that write to the button. The line edits need
    // none, since setText does not emit editingFinished.
    const QSignalBlocker blockWidget(widget->m_pButtonGroup);
    const QSignalBlocker blockStyle(pButtonTyleComboBox);
    pNameLineEdit->setText(button->name);
    PanelFields::showGeometry(*button, pWidthLineEdit, pHeightLineEdit, pXLineEdit, pYLineEdit);
    pNormalFilePickerCtrl->setFilePath(button->normalImage);
    pOverFilePickerCtrl->setFilePath(button->overImage);
    pClickFilePickerCtrl->setFilePath(button->pressImage);
    pTipsTextLineEdit->setText(button->hint.text);
    pTipsSelectTextLineEdit->setText(button->toggleHint.text);
    widget->clickButton(button->anchor);
    pButtonTyleComboBox->setCurrentIndex(button->style);
    // With the combo box's signals blocked, currentIndexChanged does not run, so the toggle group
    // is brought in line here.
    showStyle(button->style);
    pToggleClickFilePickerCtrl->setFilePath(button->togglePressImage);
    pToggleNormalFilePickerCtrl->setFilePath(button->toggleNormalImage);
    pToggleOverFilePickerCtrl->setFilePath(button->toggleOverImage);
}

// Called from the button's destructor. The action list is handed over along with the items because
// setItems gave it a pointer into this button.
void ButtonProWidget::forgetButton(ButtonItem *button)
{
    PanelForm::forgetItem(m_items, button, pLxActWidget);
}

// Style 0 hides and disables the toggle controls, any other value shows them. The toggled hint's
// text field is left out of the list because it stays disabled in both styles.
void ButtonProWidget::showStyle(int style)
{
    const bool toggle = style != 0;
    for (QWidget *control : std::initializer_list<QWidget *>{
             pToggleNormalFilePickerCtrl, pToggleClickFilePickerCtrl, pToggleOverFilePickerCtrl, mHintSelectSet})
        control->setEnabled(toggle);
    pToggleImageGroupBox->setVisible(toggle);
}

// The id is stored as it comes, so the grid's button ids must match the anchor numbers 0 to 8 that
// setItems passes to clickButton.
void ButtonProWidget::Anchor(int id)
{
    if (ButtonItem *button = boundButton())
        button->anchor = id;
}

// Shared by all four fields: finishing one hands the width, height and position over together.
void ButtonProWidget::editingFinished()
{
    ButtonItem *button = boundButton();
    if (!button)
        return;
    PanelFields::applyGeometry(*button, pWidthLineEdit, pHeightLineEdit, pXLineEdit, pYLineEdit);
}

void ButtonProWidget::normalFilePathChanged()
{
    ButtonItem *button = boundButton();
    // The button takes the picture's size around its centre.
    if (!button || !PanelForm::takePickedNormalPicture(*button, pNormalFilePickerCtrl, m_document, this, true))
        return;
    // Reached only when a button is bound and the picture was taken; otherwise nothing is
    // repainted here.
    button->update();
}

// The member pointer picks the target, so the five slots below differ only in picker and field.
// For instance, the over picker with &ButtonItem::overImage fills button->overImage, a field
// inherited from the base class. The normal picture has its own path because it also resizes the
// button.
void ButtonProWidget::storePicked(QFilePickerCtrl *picker, QString ButtonItem::*field)
{
    if (ButtonItem *button = boundButton())
        PanelForm::takePickedPicture(*button, button->*field, picker, m_document, this);
}

void ButtonProWidget::clickFilePathChanged()
{
    storePicked(pClickFilePickerCtrl, &ButtonItem::pressImage);
}

void ButtonProWidget::overFilePathChanged()
{
    storePicked(pOverFilePickerCtrl, &ButtonItem::overImage);
}

void ButtonProWidget::TogglenormalFilePathChanged()
{
    storePicked(pToggleNormalFilePickerCtrl, &ButtonItem::toggleNormalImage);
}

void ButtonProWidget::ToggleclickFilePathChanged()
{
    storePicked(pToggleClickFilePickerCtrl, &ButtonItem::togglePressImage);
}

void ButtonProWidget::ToggleoverFilePathChanged()
{
    storePicked(pToggleOverFilePickerCtrl, &ButtonItem::toggleOverImage);
}

// The index is stored directly as the style, so the order of the entries added in buildForm must
// match ButtonItem::Style: 0 is Default, 1 is Toggle. The controls follow the index even when no
// button is bound.
void ButtonProWidget::currentIndexChanged(int index)
{
    if (ButtonItem *button = boundButton())
        button->style = index;
    showStyle(index);
}

void ButtonProWidget::Hintclicked()
{
    editHintOf(false);
}

void ButtonProWidget::SelectedHintclicked()
{
    editHintOf(true);
}

// The flag chooses the hint and the text field together; mixing them would show one state's text
// beside the other's button.
void ButtonProWidget::editHintOf(bool toggled)
{
    if (toggled)
        editBoundHint(this, m_items, m_document.data(), &ButtonItem::toggleHint, pTipsSelectTextLineEdit,
                      HintPicture::Toggle);
    else
        editBoundHint(this, m_items, m_document.data(), &ButtonItem::hint, pTipsTextLineEdit);
}
