/*
 * Shows one combo box in a form and writes each edit straight back into it. Binding a box fills
 * the fields while the colour, style and font controls are silenced, and the first binding also
 * connects the controls to the slots. Each slot then copies its control's value into the first
 * bound box, or returns at once while none is bound. Choosing a data style also replaces the
 * entries with names from the document, so the document has to be set before the list can fill.
 */
#include "widgets/comboxprowidget.h"

#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/lxtour.h"
#include "panels/panelform.h"
#include "panels/qcolorpickerctrl.h"
#include "panels/qfontpickerctrl.h"
#include "panels/squaredctrl.h"
#include "widgets/comboxitem.h"
#include "widgets/panelfields.h"

#include "ui_comboxprowidget.h"

#include <QButtonGroup>
#include <QIntValidator>
#include <QSignalBlocker>

using namespace PanelFields;

ComboxProWidget::ComboxProWidget(QWidget *parent)
    : QScrollArea(parent)
    , ui(std::make_unique<Ui_ComboxProWidget>())
{
    ui->setupUi(this);
    addGeometryValidators(this, ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit);
    // The box is always one row high.
    ui->pWidthLineEdit->setValidator(new QIntValidator(20, 500, this));
    // A line edit holds only the validator set last, so this call and the one above have to stay
    // after addGeometryValidators. The range 20 to 20 accepts no other height, and a box of the
    // least width, 20, is just as wide as its drop-down button.
    ui->pHeightLineEdit->setValidator(new QIntValidator(20, 20, this));
}

ComboxProWidget::~ComboxProWidget() = default;

void ComboxProWidget::setDocument(LxDocument *newDocument)
{
    // Compared before the new document is stored. Setting the same document again keeps the box
    // bound.
    if (newDocument != document)
        items.clear();
    document = newDocument;
}

void ComboxProWidget::forgetItem(ComboxItem *item)
{
    // The list holds plain pointers, so a box has to be taken out before it is gone. The slots
    // then find the list empty and write nothing.
    items.removeAll(item);
}

void ComboxProWidget::setItems(QList<QGraphicsItem *> list)
{
    // The binding is replaced even when the list has no combo box: the fields go on showing the
    // last box, but edits no longer reach it.
    items = PanelForm::itemsOfKind<ComboxItem>(list);
    if (items.isEmpty())
        return;

    ComboxItem *item = items.first();
    item->panel = this;
    {
        // Filling shows the box; it writes nothing back.
        const QSignalBlocker bgBlocker(ui->pBackgroundColor);
        const QSignalBlocker borderBlocker(ui->pborderColor);
        const QSignalBlocker buttonBlocker(ui->pScrollButtonColor);
        const QSignalBlocker selectBlocker(ui->pSelectColor);
        const QSignalBlocker fontColorBlocker(ui->mComboxFontColor);
        // The blocker that matters most: without it, showing a box of another style would run
        // StyleChanged and overwrite the box's entries with the full list of the project.
        const QSignalBlocker styleBlocker(ui->pStyleValue);
        const QSignalBlocker fontBlocker(ui->mFont);
        // The line edits need no blocker, since setText does not emit editingFinished; that comes
        // from Enter or from leaving the field.
        ui->pNameLineEdit->setText(item->name);
        showGeometry(*item, ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit);
        showAnchor(ui->widget, item->anchor);
        ui->pBackgroundColor->setColor(item->bgColor);
        ui->pborderColor->setColor(item->borderColor);
        ui->pScrollButtonColor->setColor(item->scrollButtonColor);
        ui->pSelectColor->setColor(item->selectedItemBgColor);
        ui->mComboxFontColor->setColor(item->fontColor);
        ui->pStyleValue->setCurrentIndex(item->dataStyle);
        ui->mFont->setCurrentFont(item->font);
    }
    // The connections are made once and serve whichever box is bound later. Connecting again at
    // each binding would run every slot several times per edit.
    if (connected)
        return;
    connected = true;
    for (QLineEdit *field : {ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit})
        connect(field, &QLineEdit::editingFinished, this, &ComboxProWidget::editingFinished);
    connect(ui->widget->m_pButtonGroup, &QButtonGroup::idClicked, this, &ComboxProWidget::Anchor);
    connect(ui->pBackgroundColor, &QColorPickerCtrl::colorChanged, this, &ComboxProWidget::BgColorChanged);
    connect(ui->pborderColor, &QColorPickerCtrl::colorChanged, this, &ComboxProWidget::borderColorChanged);
    connect(ui->pScrollButtonColor, &QColorPickerCtrl::colorChanged, this,
            &ComboxProWidget::ScrollButtonColorChanged);
    connect(ui->pSelectColor, &QColorPickerCtrl::colorChanged, this, &ComboxProWidget::SelBgColorChanged);
    connect(ui->pStyleValue, &QComboBox::currentIndexChanged, this, &ComboxProWidget::StyleChanged);
    connect(ui->mFont, &QFontPickerCtrl::fontChanged, this, &ComboxProWidget::fontChanged);
    connect(ui->mComboxFontColor, &QColorPickerCtrl::colorChanged, this, &ComboxProWidget::colorChanged);
}

void ComboxProWidget::Anchor(int value)
{
    if (items.isEmpty())
        return;
    // The id of the clicked button is the anchor itself, from 0 for top left to 8 for bottom
    // right.
    items.first()->anchor = value;
}

void ComboxProWidget::editingFinished()
{
    if (items.isEmpty())
        return;
    // The four geometry fields share this slot, so leaving any one of them applies all four.
    applyGeometry(*items.first(), ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit);
}

void ComboxProWidget::BgColorChanged()
{
    if (items.isEmpty())
        return;
    items.first()->bgColor = ui->pBackgroundColor->color();
    items.first()->update();
}

void ComboxProWidget::borderColorChanged()
{
    if (items.isEmpty())
        return;
    items.first()->borderColor = ui->pborderColor->color();
    items.first()->update();
}

void ComboxProWidget::ScrollButtonColorChanged()
{
    if (items.isEmpty())
        return;
    items.first()->scrollButtonColor = ui->pScrollButtonColor->color();
    items.first()->update();
}

void ComboxProWidget::SelBgColorChanged()
{
    if (items.isEmpty())
        return;
    // Asks for no repaint: this colour belongs to the selected row of the published list, which
    // the closed box on the stage does not show.
    items.first()->selectedItemBgColor = ui->pSelectColor->color();
}

void ComboxProWidget::StyleChanged()
{
    if (items.isEmpty())
        return;
    ComboxItem *item = items.first();
    item->dataStyle = ui->pStyleValue->currentIndex();
    // This only schedules a repaint, so the box is drawn after the slot has returned, with the
    // names taken below.
    item->update();
    // Without a project there are no names to take; the style alone is kept.
    if (!document)
        return;
    QStringList names;
    if (item->dataStyle == ComboxItem::Panoramas) {
        for (const LxPanoInfo *pano : std::as_const(document->panoModel.records))
            names << pano->name;
    } else if (item->dataStyle == ComboxItem::Maps) {
        for (const LxPanoInfo *map : std::as_const(document->mapModel.records))
            names << map->name;
    } else {
        // Any index but those of the panoramas and the maps takes the tours, as
        // ComboxItem::namedList does; the two have to agree, or ComboxLinks would follow the wrong
        // list.
        for (const LxTour *tour : std::as_const(document->tourModel.records))
            names << tour->name;
    }
    // Replaces the whole list, including entries that name no record.
    item->entries = names;
}

void ComboxProWidget::fontChanged(QFont font)
{
    if (items.isEmpty())
        return;
    items.first()->font = font;
    items.first()->update();
}

void ComboxProWidget::colorChanged(QColor fonColor)
{
    if (items.isEmpty())
        return;
    items.first()->fontColor = fonColor;
    items.first()->update();
}
