/*
 * Edits the first bound loading bar and mirrors each edit into the publish settings of that bar's
 * own project, so the two stay in step. setItems fills the form and connects the slots once; the
 * bar also calls it on itself when moved by setCenter, which keeps the fields current. Without a
 * project, settings gives null and only the bar changes. The panel's own document serves only to
 * notice a change of project.
 */
#include "widgets/lxprogressbarprowidget.h"

#include "document/lxdocument.h"
#include "document/publishsettings.h"
#include "panels/panelform.h"
#include "panels/qcolorpickerctrl.h"
#include "panels/squaredctrl.h"
#include "widgets/lxprogressbar.h"
#include "widgets/panelfields.h"

#include "ui_lxprogressbarprowidget.h"

#include <QButtonGroup>
#include <QSignalBlocker>

using namespace PanelFields;

LxProgressBarProWidget::LxProgressBarProWidget(QWidget *parent)
    : QScrollArea(parent)
    , ui(std::make_unique<Ui_LxProgressBarProWidget>())
{
    ui->setupUi(this);
    addGeometryValidators(this, ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit);
    // The name is only displayed; no slot takes it back.
    ui->pNameLineEdit->setEnabled(false);
}

// Defined where the form class is complete, as unique_ptr needs to delete it.
LxProgressBarProWidget::~LxProgressBarProWidget() = default;

void LxProgressBarProWidget::setDocument(LxDocument *newDocument)
{
    if (newDocument != document)
        items.clear();
    document = newDocument;
}

void LxProgressBarProWidget::forgetItem(LxProgressBar *item)
{
    items.removeAll(item);
}

PublishSettings *LxProgressBarProWidget::settings() const
{
    if (items.isEmpty())
        return nullptr;
    // Looked up at each edit rather than kept, since the bar's document pointer turns null when
    // the project is destroyed.
    LxDocument *owner = items.first()->document;
    return owner ? &owner->publishSettings : nullptr;
}

void LxProgressBarProWidget::setItems(QList<QGraphicsItem *> list)
{
    // Without a loading bar in the list the form keeps its contents, but the slots find nothing to
    // edit.
    items = PanelForm::itemsOfKind<LxProgressBar>(list);
    if (items.isEmpty())
        return;

    LxProgressBar *bar = items.first();
    // From here on the bar's destructor and setCenter reach this panel.
    bar->panel = this;
    {
        // Filling shows the bar; it writes nothing back.
        const QSignalBlocker bgBlocker(ui->mBgColor);
        // Needed from the second binding on, when the slots are connected: a changed colour or
        // check state would otherwise be written straight back to the bar and its project.
        const QSignalBlocker barBlocker(ui->mBarColor);
        const QSignalBlocker textBlocker(ui->mTextColor);
        const QSignalBlocker stateBlocker(ui->m_isShowText);
        ui->pNameLineEdit->setText(bar->name);
        showGeometry(*bar, ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit);
        showAnchor(ui->widget, bar->anchor);
        ui->mBgColor->setColor(bar->backgroundColor);
        ui->mBarColor->setColor(bar->barColor);
        ui->mTextColor->setColor(bar->textColor);
        ui->m_isShowText->setChecked(bar->showText != 0);
        // Set by hand because the blocked check box does not run TextStateChanged, which does this
        // for the user's clicks.
        ui->mTextColor->setEnabled(bar->showText != 0);
    }
    // Moving a bar can bind it many times over; connecting each time would make one edit run its
    // slot as often.
    if (connected)
        return;
    connected = true;
    for (QLineEdit *field : {ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit})
        connect(field, &QLineEdit::editingFinished, this, &LxProgressBarProWidget::editingFinished);
    connect(ui->widget->m_pButtonGroup, &QButtonGroup::idClicked, this, &LxProgressBarProWidget::Anchor);
    connect(ui->mBgColor, &QColorPickerCtrl::colorChanged, this, &LxProgressBarProWidget::BgColorChanged);
    connect(ui->mBarColor, &QColorPickerCtrl::colorChanged, this, &LxProgressBarProWidget::BarColorChanged);
    connect(ui->mTextColor, &QColorPickerCtrl::colorChanged, this, &LxProgressBarProWidget::TextColorChanged);
    connect(ui->m_isShowText, &QCheckBox::stateChanged, this, &LxProgressBarProWidget::TextStateChanged);
}

void LxProgressBarProWidget::Anchor(int id)
{
    if (items.isEmpty())
        return;
    // No repaint is asked for, since the bar's painting does not use the anchor.
    items.first()->anchor = id;
    if (PublishSettings *s = settings())
        s->Anchor = id;
}

void LxProgressBarProWidget::BgColorChanged(QColor color)
{
    if (items.isEmpty())
        return;
    items.first()->backgroundColor = color;
    // The colour is a plain field, so assigning it does not redraw the bar; the same holds in the
    // slots below.
    items.first()->update();
    if (PublishSettings *s = settings())
        s->bgColor = color;
}

void LxProgressBarProWidget::BarColorChanged(QColor color)
{
    if (items.isEmpty())
        return;
    items.first()->barColor = color;
    items.first()->update();
    if (PublishSettings *s = settings())
        s->barColor = color;
}

void LxProgressBarProWidget::TextColorChanged(QColor color)
{
    if (items.isEmpty())
        return;
    // In the settings the text colour is progressbarColor, while barColor is the bar itself;
    // makeForStage reads them back the same way.
    items.first()->textColor = color;
    items.first()->update();
    if (PublishSettings *s = settings())
        s->progressbarColor = color;
}

void LxProgressBarProWidget::TextStateChanged(int state)
{
    if (items.isEmpty())
        return;
    // The raw check state is stored, 0 or 2 rather than a bool, in both the bar and the settings.
    items.first()->showText = state;
    items.first()->update();
    ui->mTextColor->setEnabled(state != 0);
    if (PublishSettings *s = settings())
        s->ShowProgressText = state;
}

void LxProgressBarProWidget::editingFinished()
{
    if (items.isEmpty())
        return;
    LxProgressBar *bar = items.first();
    // The bar takes the fields first and the settings are then read from the bar, so they record
    // what it really has.
    applyGeometry(*bar, ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit);
    if (PublishSettings *s = settings()) {
        // The settings get whole numbers, cut towards zero: a width of 399.9 is stored as 399, and
        // makeForStage will use that.
        s->Width = int(bar->rect().width());
        s->Height = int(bar->rect().height());
        s->PosX = int(bar->pos().x());
        s->PosY = int(bar->pos().y());
    }
}
