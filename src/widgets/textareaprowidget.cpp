/*
 * Shows one text area in the form and writes the author's changes back into it. setItems binds the
 * item and fills the fields with their signals blocked; the first binding also connects the slots,
 * once for the panel's life. From then on each slot reads its field or argument and changes the
 * first item of the list, or writes nothing when the list is empty. The list holds plain pointers,
 * so an item must call forgetItem before it is deleted.
 */
#include "widgets/textareaprowidget.h"

#include "document/lxdocument.h"
#include "panels/panelform.h"
#include "panels/qcolorpickerctrl.h"
#include "panels/qfontpickerctrl.h"
#include "panels/readableink.h"
#include "panels/sliderctrl.h"
#include "panels/squaredctrl.h"
#include "widgets/panelfields.h"
#include "widgets/textareaitem.h"

#include "ui_textareaprowidget.h"

#include <QButtonGroup>
#include <QSignalBlocker>

using namespace PanelFields;

TextAreaProWidget::TextAreaProWidget(QWidget *parent)
    : QScrollArea(parent)
    , ui(std::make_unique<Ui_TextAreaProWidget>())
{
    ui->setupUi(this);
    addGeometryValidators(this, ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit);
    // The sliders give whole percentages, the same range to which the item clamps its opacities.
    for (SliderCtrl *slider : {ui->pBgAlphaSliderCtrl, ui->pBdAlphaSliderCtrl, ui->pSbAlphaSliderCtrl})
        slider->setRange(0, 100);
}

// Defined here and not in the header because unique_ptr needs the complete form class to delete
// it, and the header only declares that class.
TextAreaProWidget::~TextAreaProWidget() = default;

void TextAreaProWidget::setDocument(LxDocument *newDocument)
{
    // Setting the same document again keeps the binding. With a new one the fields still show the
    // old item, but the slots no longer reach it.
    if (newDocument != document)
        items.clear();
    document = newDocument;
}

void TextAreaProWidget::forgetItem(TextAreaItem *item)
{
    items.removeAll(item);
}

void TextAreaProWidget::setItems(QList<QGraphicsItem *> list)
{
    // The old binding goes even when the list has no text area: the fields keep their values, and
    // edits then reach no item.
    items = PanelForm::itemsOfKind<TextAreaItem>(list);
    if (items.isEmpty())
        return;

    TextAreaItem *item = items.first();
    // The item needs this pointer to refresh the panel when it is moved and to leave it when it is
    // deleted.
    item->panel = this;
    {
        // Filling shows the item; it writes nothing back.
        const QSignalBlocker fontBlocker(ui->mFont);
        const QSignalBlocker colorBlocker(ui->mFontColor);
        const QSignalBlocker textBlocker(ui->mTextEdit);
        const QSignalBlocker bgBlocker(ui->pBgColorPickerCtrl);
        const QSignalBlocker bdBlocker(ui->pBdColorPickerCtrl);
        const QSignalBlocker sbBlocker(ui->pScrollBarColorPickerCtrl);
        const QSignalBlocker bgAlphaBlocker(ui->pBgAlphaSliderCtrl);
        const QSignalBlocker bdAlphaBlocker(ui->pBdAlphaSliderCtrl);
        const QSignalBlocker sbAlphaBlocker(ui->pSbAlphaSliderCtrl);
        // The line edits have no blocker because setText does not emit editingFinished, the one
        // signal of the geometry fields used here.
        ui->pNameLineEdit->setText(item->name);
        showGeometry(*item, ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit);
        showAnchor(ui->widget, item->anchor);
        ui->mFont->setCurrentFont(item->font);
        ui->mFontColor->setColor(item->fontColor);
        ui->mTextEdit->setFont(item->font);
        showInkOnReadableGround(ui->mTextEdit, item->fontColor);
        // Only a changed text is put back, so that the cursor stays where
        // the author types when the item refreshes its panel.
        if (ui->mTextEdit->toPlainText() != item->text) {
            ui->mTextEdit->setPlainText(item->text);
            // The new text is selected whole so that the font applies to all of it; moving the
            // cursor to the end then drops the selection.
            ui->mTextEdit->selectAll();
            ui->mTextEdit->setCurrentFont(item->font);
            ui->mTextEdit->moveCursor(QTextCursor::End);
        }
        ui->pBgColorPickerCtrl->setColor(item->bgColor);
        ui->pBdColorPickerCtrl->setColor(item->bdColor);
        ui->pScrollBarColorPickerCtrl->setColor(item->scrollBarColor);
        ui->pBgAlphaSliderCtrl->setValue(item->bgAlpha);
        ui->pBdAlphaSliderCtrl->setValue(item->bdAlpha);
        ui->pSbAlphaSliderCtrl->setValue(item->scrollBarAlpha);
        showAlignment(item->alignStyle);
    }
    // Every later call stops here. Connecting again would run each slot once more for every
    // signal.
    if (connected)
        return;
    connected = true;
    for (QLineEdit *field : {ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit})
        connect(field, &QLineEdit::editingFinished, this, &TextAreaProWidget::editingFinished);
    connect(ui->mFont, &QFontPickerCtrl::fontChanged, this, &TextAreaProWidget::fontChanged);
    connect(ui->mFontColor, &QColorPickerCtrl::colorChanged, this, &TextAreaProWidget::colorChanged);
    connect(ui->mTextEdit, &QTextEdit::textChanged, this, &TextAreaProWidget::textChanged);
    connect(ui->pBgColorPickerCtrl, &QColorPickerCtrl::colorChanged, this, &TextAreaProWidget::bgColorChanged);
    connect(ui->pBdColorPickerCtrl, &QColorPickerCtrl::colorChanged, this, &TextAreaProWidget::bdColorChanged);
    connect(ui->pScrollBarColorPickerCtrl, &QColorPickerCtrl::colorChanged, this,
            &TextAreaProWidget::sbColorChanged);
    connect(ui->pBgAlphaSliderCtrl, &SliderCtrl::valueChanged, this, &TextAreaProWidget::bgAlphaChanged);
    connect(ui->pBdAlphaSliderCtrl, &SliderCtrl::valueChanged, this, &TextAreaProWidget::bdAlphaChanged);
    connect(ui->pSbAlphaSliderCtrl, &SliderCtrl::valueChanged, this, &TextAreaProWidget::sbAlphaChanged);
    // clicked and idClicked come from a click and not from setChecked, so showing another item's
    // alignment or anchor does not run these slots.
    connect(ui->pMAlignLeft, &QPushButton::clicked, this, &TextAreaProWidget::LeftClick);
    connect(ui->pMAlignCenter, &QPushButton::clicked, this, &TextAreaProWidget::CenterClick);
    connect(ui->pMAlignRight, &QPushButton::clicked, this, &TextAreaProWidget::RightClick);
    connect(ui->widget->m_pButtonGroup, &QButtonGroup::idClicked, this, &TextAreaProWidget::Anchor);
}

void TextAreaProWidget::showAlignment(int alignStyle)
{
    ui->pMAlignLeft->setChecked(alignStyle != 2 && alignStyle != 3);
    ui->pMAlignCenter->setChecked(alignStyle == 2);
    ui->pMAlignRight->setChecked(alignStyle == 3);
}

void TextAreaProWidget::setAlignment(int alignStyle)
{
    // All three buttons are set anew, so the clicked one ends up checked whatever the click itself
    // toggled. This happens even when no item is bound.
    showAlignment(alignStyle);
    if (items.isEmpty())
        return;
    items.first()->alignStyle = alignStyle;
    items.first()->update();
}

void TextAreaProWidget::editingFinished()
{
    if (items.isEmpty())
        return;
    // Leaving any one of the four fields, or pressing Enter in it, applies all four together.
    applyGeometry(*items.first(), ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit);
}

void TextAreaProWidget::fontChanged(QFont font)
{
    if (items.isEmpty())
        return;
    // The editor takes the font too, so that the author types in the font the item is painted
    // with.
    ui->mTextEdit->setFont(font);
    items.first()->font = font;
    items.first()->update();
}

void TextAreaProWidget::colorChanged(QColor fonColor)
{
    if (items.isEmpty())
        return;
    showInkOnReadableGround(ui->mTextEdit, fonColor);
    items.first()->fontColor = fonColor;
    items.first()->update();
}

void TextAreaProWidget::textChanged()
{
    if (items.isEmpty())
        return;
    // toPlainText separates lines with a newline character, which is what the item's textSize
    // splits at. With both texts equal again, a later setItems leaves the editor's text and cursor
    // alone.
    items.first()->text = ui->mTextEdit->toPlainText();
    items.first()->update();
}

void TextAreaProWidget::bgColorChanged()
{
    if (items.isEmpty())
        return;
    // The colour is read from the picker, as the slot takes no argument. The item uses its red,
    // green and blue and keeps its own opacity, which the slider sets.
    items.first()->setBgColor(ui->pBgColorPickerCtrl->color());
}

void TextAreaProWidget::bdColorChanged()
{
    if (items.isEmpty())
        return;
    items.first()->setBdColor(ui->pBdColorPickerCtrl->color());
}

void TextAreaProWidget::sbColorChanged()
{
    if (items.isEmpty())
        return;
    items.first()->setScrollBarColor(ui->pScrollBarColorPickerCtrl->color());
    items.first()->update();
}

void TextAreaProWidget::bgAlphaChanged(int value)
{
    if (items.isEmpty())
        return;
    // No update is needed here, because the item's opacity setters ask for the repaint themselves.
    items.first()->setBgAlpha(value);
}

void TextAreaProWidget::bdAlphaChanged(int value)
{
    if (items.isEmpty())
        return;
    items.first()->setBdAlpha(value);
}

void TextAreaProWidget::sbAlphaChanged(int value)
{
    if (items.isEmpty())
        return;
    items.first()->setScrollBarAlpha(value);
}

void TextAreaProWidget::LeftClick(bool)
{
    setAlignment(1);
}

void TextAreaProWidget::CenterClick(bool)
{
    setAlignment(2);
}

void TextAreaProWidget::RightClick(bool)
{
    setAlignment(3);
}

void TextAreaProWidget::Anchor(int value)
{
    if (items.isEmpty())
        return;
    // No repaint is asked for, because the item's painting does not use the anchor.
    items.first()->anchor = value;
}
