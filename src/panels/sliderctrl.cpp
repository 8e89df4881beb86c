#include "panels/sliderctrl.h"

#include "ui_sliderctrl.h"

#include <QFrame>
#include <QIntValidator>
#include <QSlider>
#include <QVBoxLayout>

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
}

SliderCtrl::~SliderCtrl()
{
    // Closing the control takes the focus off the line edit, which reports a
    // finished edit to a control that is half gone.
    ui->pLineEdit->disconnect(this);
    m_slider->disconnect(this);
}

void SliderCtrl::setRange(int min, int max)
{
    m_slider->setRange(min, max);
    m_validator->setRange(m_slider->minimum() - 1, m_slider->maximum() + 1);
}

void SliderCtrl::setValue(int value)
{
    m_slider->setValue(value);
    ui->pLineEdit->setText(QString::number(value));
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
    ui->pLineEdit->setText(text);
    emit valueChanged(value);
}

void SliderCtrl::editingFinished()
{
    if (!ui->pLineEdit->isModified())
        return;
    // The line edit lets one value beyond each end through while typing;
    // what is passed on stays within the range, as the panels store it.
    const int value = qBound(m_slider->minimum(), ui->pLineEdit->text().toInt(), m_slider->maximum());
    ui->pLineEdit->setText(QString::number(value));
    emit valueChanged(value);
}
