#include "widgets/buttonprowidget.h"

#include "document/lxdocument.h"
#include "document/userpreferences.h"
#include "properties/hint.h"
#include "properties/lxactwidget.h"
#include "properties/panelform.h"
#include "properties/propertyresources.h"
#include "properties/qfilepickerctrl.h"
#include "properties/squaredctrl.h"
#include "widgets/buttonitem.h"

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

    auto *width = new QIntValidator(10, 500, this);
    auto *height = new QIntValidator(10, 500, this);
    auto *x = new QIntValidator(0, 1000, this);
    auto *y = new QIntValidator(0, 1000, this);
    pWidthLineEdit->setValidator(width);
    pHeightLineEdit->setValidator(height);
    pXLineEdit->setValidator(x);
    pYLineEdit->setValidator(y);
    const QString filter = UserPreferences::instance()->ImageFilter;
    for (QFilePickerCtrl *picker : {pNormalFilePickerCtrl, pClickFilePickerCtrl, pOverFilePickerCtrl,
                                    pToggleNormalFilePickerCtrl, pToggleClickFilePickerCtrl,
                                    pToggleOverFilePickerCtrl})
        picker->m_strFilter = filter;
    pTipsTextLineEdit->setEnabled(false);
    pTipsSelectTextLineEdit->setEnabled(false);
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

ButtonProWidget::~ButtonProWidget()
{
    // Closing takes the focus off a field, which would report a finished
    // edit to a panel that is half gone.
    for (QLineEdit *field : {pWidthLineEdit, pHeightLineEdit, pXLineEdit, pYLineEdit})
        field->disconnect(this);
    for (ButtonItem *button : std::as_const(m_items)) {
        if (button->panel == this)
            button->panel = nullptr;
    }
}

void ButtonProWidget::buildForm()
{
    using PanelForm::label;
    using PanelForm::place;
    setObjectName(QStringLiteral("ButtonProWidget"));
    setWindowTitle(tr("Form"));
    resize(263, 630);
    setMinimumWidth(263);
    setStyleSheet(QStringLiteral("background-color: rgba(110, 110, 110, 255);"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    auto *central = new QWidget;
    central->setObjectName(QStringLiteral("centralWidget"));
    central->setGeometry(0, 0, 261, 628);
    central->setMinimumSize(228, 224);
    QPalette palette = central->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 255, 255));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(118, 116, 108));
    central->setPalette(palette);

    auto *geometry = place<QGroupBox>(central, "groupBox_2", {10, 5, 241, 101});
    label(geometry, "pNameLabel", {10, 10, 31, 20}, tr("Name:"));
    pNameLineEdit = place<QLineEdit>(geometry, "pNameLineEdit", {40, 10, 71, 20});
    label(geometry, "label", {120, 10, 31, 20}, tr("style"));
    pButtonTyleComboBox = place<QComboBox>(geometry, "pButtonTyleComboBox", {160, 10, 65, 20});
    pButtonTyleComboBox->addItems({tr("Default"), tr("Toggle")});
    label(geometry, "pWidthLabel", {10, 40, 20, 20}, tr("W:"));
    pWidthLineEdit = place<QLineEdit>(geometry, "pWidthLineEdit", {40, 41, 40, 20});
    label(geometry, "pXLabel", {90, 40, 16, 20}, tr("X"))->setAlignment(Qt::AlignCenter);
    pXLineEdit = place<QLineEdit>(geometry, "pXLineEdit", {110, 41, 40, 20});
    label(geometry, "pHeightLabel", {10, 70, 20, 20}, tr("H:"));
    pHeightLineEdit = place<QLineEdit>(geometry, "pHeightLineEdit", {40, 70, 40, 20});
    label(geometry, "pYLabel", {90, 70, 16, 20}, tr("Y"))->setAlignment(Qt::AlignCenter);
    pYLineEdit = place<QLineEdit>(geometry, "pYLineEdit", {110, 70, 40, 20});
    auto *anchorBox = place<QGroupBox>(geometry, "groupBox_4", {160, 30, 64, 64});
    anchorBox->setTitle(tr("Anchor"));
    widget = place<SquaredCtrl>(anchorBox, "widget", {16, 20, 32, 32});

    auto *images = place<QGroupBox>(central, "groupBox", {10, 110, 241, 141});
    images->setTitle(tr("Image"));
    label(images, "pNormalLabel", {10, 20, 42, 20}, tr("Normal:"));
    pNormalFilePickerCtrl = place<QFilePickerCtrl>(images, "pNormalFilePickerCtrl", {58, 20, 171, 24});
    label(images, "pOverLabel", {10, 50, 30, 20}, tr("Over:"));
    pOverFilePickerCtrl = place<QFilePickerCtrl>(images, "pOverFilePickerCtrl", {58, 50, 171, 24});
    label(images, "pClickLabel", {10, 80, 36, 20}, tr("Click"));
    pClickFilePickerCtrl = place<QFilePickerCtrl>(images, "pClickFilePickerCtrl", {58, 80, 171, 24});
    label(images, "label_2", {10, 110, 31, 20}, tr("Hint"));
    pTipsTextLineEdit = place<QLineEdit>(images, "pTipsTextLineEdit", {63, 110, 131, 24});
    mHintSet = place<QPushButton>(images, "mHintSet", {200, 110, 24, 24});

    pLxActWidget = place<LxActWidget>(central, "pLxActWidget", {10, 260, 241, 172});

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

void ButtonProWidget::setItems(QList<QGraphicsItem *> items)
{
    for (ButtonItem *button : std::as_const(m_items)) {
        if (button->panel == this)
            button->panel = nullptr;
    }
    m_items.clear();
    for (QGraphicsItem *item : std::as_const(items)) {
        if (auto *button = dynamic_cast<ButtonItem *>(item))
            m_items.append(button);
    }
    if (m_items.isEmpty())
        return;
    ButtonItem *button = m_items.first();
    button->panel = this;
    pLxActWidget->setModel(&button->actionModel);

    const QSignalBlocker blockWidget(widget->m_pButtonGroup);
    const QSignalBlocker blockStyle(pButtonTyleComboBox);
    pNameLineEdit->setText(button->name);
    pWidthLineEdit->setText(PanelForm::numberText(button->rect().width()));
    pHeightLineEdit->setText(PanelForm::numberText(button->rect().height()));
    pXLineEdit->setText(PanelForm::numberText(button->pos().x()));
    pYLineEdit->setText(PanelForm::numberText(button->pos().y()));
    pNormalFilePickerCtrl->setFilePath(button->normalImage);
    pOverFilePickerCtrl->setFilePath(button->overImage);
    pClickFilePickerCtrl->setFilePath(button->pressImage);
    pTipsTextLineEdit->setText(button->hint.text);
    pTipsSelectTextLineEdit->setText(button->toggleHint.text);
    widget->clickButton(button->anchor);
    pButtonTyleComboBox->setCurrentIndex(button->style);
    showStyle(button->style);
    pToggleClickFilePickerCtrl->setFilePath(button->togglePressImage);
    pToggleNormalFilePickerCtrl->setFilePath(button->toggleNormalImage);
    pToggleOverFilePickerCtrl->setFilePath(button->toggleOverImage);
}

void ButtonProWidget::forgetButton(ButtonItem *button)
{
    m_items.removeAll(button);
    if (m_items.isEmpty())
        pLxActWidget->setModel(nullptr);
}

void ButtonProWidget::showStyle(int style)
{
    const bool toggle = style != 0;
    for (QWidget *control : std::initializer_list<QWidget *>{
             pToggleNormalFilePickerCtrl, pToggleClickFilePickerCtrl, pToggleOverFilePickerCtrl, mHintSelectSet})
        control->setEnabled(toggle);
    pToggleImageGroupBox->setVisible(toggle);
}

void ButtonProWidget::Anchor(int id)
{
    if (ButtonItem *button = boundButton())
        button->anchor = id;
}

void ButtonProWidget::editingFinished()
{
    ButtonItem *button = boundButton();
    if (!button)
        return;
    const int w = pWidthLineEdit->text().toInt();
    const int h = pHeightLineEdit->text().toInt();
    button->setRect(QRectF(button->rect().topLeft(), QSizeF(w, h)));
    const float x = pXLineEdit->text().toFloat();
    const float y = pYLineEdit->text().toFloat();
    button->setCenter(QPointF(x + 0.5 * w, y + 0.5 * h));
}

QString ButtonProWidget::importPicked(QFilePickerCtrl *picker, const QString &oldPath)
{
    ButtonItem *button = boundButton();
    const QString folder = m_document ? m_document->projectFolder() : button->projectFolder;
    return PanelForm::importPickedPicture(picker, folder, oldPath, this);
}

void ButtonProWidget::normalFilePathChanged()
{
    ButtonItem *button = boundButton();
    if (!button)
        return;
    const QString path = importPicked(pNormalFilePickerCtrl, button->normalImage);
    if (path.isEmpty())
        return;
    if (m_document)
        button->projectFolder = m_document->projectFolder();
    button->setNormalImage(path);
    // The button takes the picture's size around its centre.
    button->fitToPicture();
    button->update();
}

void ButtonProWidget::storePicked(QFilePickerCtrl *picker, QString ButtonItem::*field)
{
    ButtonItem *button = boundButton();
    if (!button)
        return;
    const QString path = importPicked(picker, button->*field);
    if (!path.isEmpty())
        button->*field = path;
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

void ButtonProWidget::editHintOf(bool toggled)
{
    ButtonItem *button = boundButton();
    if (!button || !m_document)
        return;
    WidgetForms::Hint hint = toggled ? button->toggleHint : button->hint;
    const QString imagePath = hintImagePath(m_document->filePath, button->name,
                                            toggled ? HintPicture::Toggle : HintPicture::Hover);
    // A button deleted while the editor runs has left the panel.
    if (!editHint(hint, imagePath, this) || boundButton() != button)
        return;
    (toggled ? button->toggleHint : button->hint) = hint;
    (toggled ? pTipsSelectTextLineEdit : pTipsTextLineEdit)->setText(hint.text);
}
