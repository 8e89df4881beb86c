#include "panels/sliderctrl.h"

#include "ui_sliderctrl.h"

#include <QFrame>
#include <QIntValidator>
#include <QKeyEvent>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

SliderCtrl::SliderCtrl(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::SliderCtrl>())
{
    ui->setupUi(this);
    m_validator = new QIntValidator(0, 100, ui->pLineEdit);
    ui->pLineEdit->setValidator(m_validator);
    ui->pSetBtn->setFixedSize(18, 18);

    m_popup = new QFrame(this, Qt::Popup);
    m_popup->resize(20, 150);
    auto *layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(0, 0, 0, 0);
    m_slider = new QSlider(Qt::Vertical, m_popup);
    m_slider->setRange(0, 100);
    layout->addWidget(m_slider);
    m_popup->hide();

    connect(ui->pSetBtn, &QToolButton::clicked, this, &SliderCtrl::pressed);
    connect(m_slider, &QSlider::valueChanged, this, &SliderCtrl::ValueChanged);
    connect(ui->pLineEdit, &QLineEdit::editingFinished, this, &SliderCtrl::editingFinished);
    ui->pLineEdit->installEventFilter(this);
    m_shownText = ui->pLineEdit->text();
}

SliderCtrl::~SliderCtrl()
{
    // Closing the control takes the focus off the line edit, which reports a
    // finished edit to a control that is half gone.
    ui->pLineEdit->disconnect(this);
    ui->pLineEdit->removeEventFilter(this);
    m_slider->disconnect(this);
}

bool SliderCtrl::eventFilter(QObject *watched, QEvent *event)
{
    // The field lets digits through that its range does not take (102 in
    // 0..100, or any change to a value shown beyond the range), and then
    // reports no finished edit at all: the typed number would be shown and
    // never taken. Such an edit ends here as a taken one does.
    if (watched == ui->pLineEdit && !ui->pLineEdit->hasAcceptableInput()) {
        const bool enter = event->type() == QEvent::KeyPress
            && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return
                || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter);
        if (enter || event->type() == QEvent::FocusOut)
            editingFinished();
    }
    return QWidget::eventFilter(watched, event);
}

void SliderCtrl::setRange(int min, int max)
{
    m_slider->setRange(min, max);
    m_validator->setRange(m_slider->minimum() - 1, m_slider->maximum() + 1);
}

void SliderCtrl::setValue(int value)
{
    m_slider->setValue(value);
    m_shownText = QString::number(value);
    ui->pLineEdit->setText(m_shownText);
}

void SliderCtrl::pressed()
{
    const QPoint corner = ui->pSetBtn->mapToGlobal(ui->pSetBtn->rect().bottomRight());
    m_popup->move(corner - QPoint(0, 80));
    m_popup->show();
    m_slider->setFocus();
}

void SliderCtrl::ValueChanged(int value)
{
    const QString text = QString::number(value);
    if (ui->pLineEdit->text() == text)
        return;
    m_shownText = text;
    ui->pLineEdit->setText(text);
    emit valueChanged(value);
}

void SliderCtrl::editingFinished()
{
    if (!ui->pLineEdit->isModified())
        return;
    bool isNumber = false;
    const qlonglong typed = ui->pLineEdit->text().toLongLong(&isNumber);
    // No number (an emptied field, a lone sign): the value stays as shown.
    if (!isNumber) {
        ui->pLineEdit->setText(m_shownText);
        return;
    }
    // What is passed on stays within the range, as the panels store it.
    const int value = int(std::clamp<qlonglong>(typed, m_slider->minimum(), m_slider->maximum()));
    m_shownText = QString::number(value);
    ui->pLineEdit->setText(m_shownText);
    emit valueChanged(value);
}
