/*
 * Builds the property form of a Flash item in code and writes edits straight into the bound item.
 * The form has to be set up before anything else touches its controls, so the constructor does
 * that first. Binding an item hands its actions to the action widget, fills the fields and, the
 * first time, connects the slots, which write to the first bound item. A picked movie is imported
 * into the project folder, so that step also needs a document.
 */
#include "widgets/flashprowidget.h"

#include "document/lxdocument.h"
#include "document/userpreferences.h"
#include "panels/lxactwidget.h"
#include "panels/panelform.h"
#include "panels/qcolorpickerctrl.h"
#include "panels/qfilepickerctrl.h"
#include "panels/squaredctrl.h"
#include "widgets/flashitem.h"
#include "widgets/panelfields.h"
#include "widgets/flashprowidgetform.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

using namespace PanelFields;

void Ui_FlashProWidget::setupUi(QScrollArea *panel)
{
    // A name the caller has already given the panel is kept.
    if (panel->objectName().isEmpty())
        panel->setObjectName(QStringLiteral("FlashProWidget"));
    panel->resize(263, 460);
    panel->setMinimumSize(263, 0);
    panel->setStyleSheet(QStringLiteral("background-color: rgba(110, 110, 110, 255);"));
    panel->setWidgetResizable(true);

    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    // Two pixels less each way than the panel's 263 by 460. This is only a starting size, since
    // the scroll area resizes a resizable widget to its view.
    scrollAreaWidgetContents->setGeometry(0, 0, 261, 458);
    pLxActWidget = new LxActWidget(scrollAreaWidgetContents);
    pLxActWidget->setObjectName(QStringLiteral("pLxActWidget"));
    // The group box below ends at 5 + 191 = 196, so the action widget starts 14 pixels under it.
    pLxActWidget->setGeometry(10, 210, 241, 231);
    groupBox = new QGroupBox(scrollAreaWidgetContents);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    groupBox->setGeometry(10, 5, 241, 191);

    // The positions from here on are relative to the group box and no layout adjusts them: a
    // translated text longer than its rectangle is cut off, not given more room.
    label = addLabel(groupBox, QStringLiteral("label"), QRect(20, 160, 101, 24), true);
    pYLineEdit = addField(groupBox, QStringLiteral("pYLineEdit"), QRect(110, 80, 41, 20));
    pWidthLabel = addLabel(groupBox, QStringLiteral("pWidthLabel"), QRect(20, 50, 20, 20), true);
    pNameLabel = addLabel(groupBox, QStringLiteral("pNameLabel"), QRect(10, 10, 31, 20), true);
    pNameLineEdit = addField(groupBox, QStringLiteral("pNameLineEdit"), QRect(50, 10, 171, 20));
    m_bgColor = new QColorPickerCtrl(groupBox);
    m_bgColor->setObjectName(QStringLiteral("m_bgColor"));
    m_bgColor->setGeometry(130, 160, 24, 24);
    m_bgColor->setStyleSheet(swatchStyle);
    m_bgColor->setIconSize(QSize(20, 20));
    pHeightLabel = addLabel(groupBox, QStringLiteral("pHeightLabel"), QRect(20, 80, 20, 20), true);
    pHeightLineEdit = addField(groupBox, QStringLiteral("pHeightLineEdit"), QRect(40, 80, 40, 20));
    pNormalLabel = addLabel(groupBox, QStringLiteral("pNormalLabel"), QRect(20, 120, 71, 30), true);
    QSizePolicy fixedWidth(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // A new QSizePolicy starts with this flag off, so it is carried over from the label before the
    // policy is replaced.
    fixedWidth.setHeightForWidth(pNormalLabel->sizePolicy().hasHeightForWidth());
    pNormalLabel->setSizePolicy(fixedWidth);
    pXLabel = addLabel(groupBox, QStringLiteral("pXLabel"), QRect(90, 50, 20, 20), true);
    pNormalFilePickerCtrl = new QFilePickerCtrl(groupBox);
    pNormalFilePickerCtrl->setObjectName(QStringLiteral("pNormalFilePickerCtrl"));
    pNormalFilePickerCtrl->setGeometry(90, 120, 131, 26);
    pNormalFilePickerCtrl->setStyleSheet(fieldStyle);
    pWidthLineEdit = addField(groupBox, QStringLiteral("pWidthLineEdit"), QRect(40, 50, 40, 20));
    pYLabel = addLabel(groupBox, QStringLiteral("pYLabel"), QRect(90, 80, 20, 20), true);
    pXLineEdit = addField(groupBox, QStringLiteral("pXLineEdit"), QRect(110, 50, 41, 20));
    groupBox_4 = new QGroupBox(groupBox);
    groupBox_4->setObjectName(QStringLiteral("groupBox_4"));
    groupBox_4->setGeometry(160, 40, 64, 64);
    groupBox_4->setPalette(labelPalette());
    widget = new SquaredCtrl(groupBox_4);
    widget->setObjectName(QStringLiteral("widget"));
    // Centred across the 64 wide group, 16 + 32 + 16. The 20 pixels above and 12 below leave room
    // for the group's title.
    widget->setGeometry(16, 20, 32, 32);

    // The scroll area takes ownership of the contents here and deletes the controls with them, so
    // the form's plain pointers must not be deleted by hand.
    panel->setWidget(scrollAreaWidgetContents);
    // Writes to controls from all over the form, so it has to come after the last of them is made.
    retranslateUi(panel);
    // Finds children by object name, so it too comes last. It connects only slots named after the
    // pattern on_object_signal; those defined below are connected in setItems.
    QMetaObject::connectSlotsByName(panel);
}

void Ui_FlashProWidget::retranslateUi(QScrollArea *panel)
{
    // Translations are looked up under this context; under another one translate would find none
    // and return the English text. The texts are fetched when this method runs, so after a change
    // of language it has to run again.
    const char *context = "FlashProWidget";
    panel->setWindowTitle(QCoreApplication::translate(context, "ScrollArea"));
    groupBox->setTitle(QString());
    label->setText(QCoreApplication::translate(context, "Background Color"));
    pWidthLabel->setText(QCoreApplication::translate(context, "W"));
    pNameLabel->setText(QCoreApplication::translate(context, "Name"));
    m_bgColor->setText(QString());
    pHeightLabel->setText(QCoreApplication::translate(context, "H"));
    pNormalLabel->setText(QCoreApplication::translate(context, "Flash File:"));
    pXLabel->setText(QCoreApplication::translate(context, "X"));
    pYLabel->setText(QCoreApplication::translate(context, "Y"));
    groupBox_4->setTitle(QCoreApplication::translate(context, "Anchor"));
}

FlashProWidget::FlashProWidget(QWidget *parent)
    : QScrollArea(parent)
    , ui(std::make_unique<Ui_FlashProWidget>())
{
    ui->setupUi(this);
    addGeometryValidators(this, ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit);
    // The filter is read once, when the panel is made.
    ui->pNormalFilePickerCtrl->m_strFilter = UserPreferences::instance()->FlashFilter;
}

FlashProWidget::~FlashProWidget() = default;

void FlashProWidget::setDocument(LxDocument *newDocument)
{
    document = newDocument;
    // The action widget gets the document together with the panel, so that both work on the same
    // project. The bound item stays bound.
    ui->pLxActWidget->setDocument(newDocument);
}

void FlashProWidget::forgetItem(FlashItem *item)
{
    // The action widget is passed along because setItems gave it a pointer to the item's own
    // action model, which goes away with the item.
    PanelForm::forgetItem(items, item, ui->pLxActWidget);
}

void FlashProWidget::setItems(QList<QGraphicsItem *> list)
{
    // As the binding is replaced even when no Flash item is found, the slots then write nothing,
    // though the fields still show the last item.
    items = PanelForm::itemsOfKind<FlashItem>(list);
    if (items.isEmpty())
        return;

    FlashItem *item = items.first();
    item->panel = this;
    // This is the item's own model, not a copy, so what is changed through it changes the item
    // directly.
    ui->pLxActWidget->setModel(&item->actionModel);
    {
        // Filling shows the item; it writes nothing back.
        const QSignalBlocker colorBlocker(ui->m_bgColor);
        // Setting the text of a line edit does not emit editingFinished, so only the colour
        // control is silenced here.
        ui->pNameLineEdit->setText(item->name);
        showGeometry(*item, ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit);
        ui->pNormalFilePickerCtrl->setFilePath(item->filePath);
        ui->m_bgColor->setColor(item->bgColor);
        showAnchor(ui->widget, item->anchor);
    }
    if (connected)
        return;
    // Set once and never reset: the connections outlast the binding, and a second round would run
    // each slot twice per edit.
    connected = true;
    for (QLineEdit *field : {ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit})
        connect(field, &QLineEdit::editingFinished, this, &FlashProWidget::editingFinished);
    connect(ui->pNormalFilePickerCtrl, &QFilePickerCtrl::filePathChanged, this, &FlashProWidget::filePathChanged);
    connect(ui->m_bgColor, &QColorPickerCtrl::colorChanged, this, &FlashProWidget::bgColorChanged);
    connect(ui->widget->m_pButtonGroup, &QButtonGroup::idClicked, this, &FlashProWidget::Anchor);
}

void FlashProWidget::bgColorChanged()
{
    if (items.isEmpty())
        return;
    // No repaint is needed, since the stage does not draw this colour.
    items.first()->bgColor = ui->m_bgColor->color();
}

void FlashProWidget::editingFinished()
{
    if (items.isEmpty())
        return;
    // All four values are applied together, whichever field was left.
    applyGeometry(*items.first(), ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit);
}

void FlashProWidget::filePathChanged()
{
    // Without a document there is no project folder to import into, so the pick is not taken over.
    if (items.isEmpty() || !document)
        return;
    const QString imported = importPickedMovie(ui->pNormalFilePickerCtrl, document->projectFolder());
    // An empty result leaves the item with the movie it had.
    if (!imported.isEmpty())
        items.first()->filePath = imported;
}

void FlashProWidget::Anchor(int loc)
{
    if (items.isEmpty())
        return;
    items.first()->anchor = loc;
}
