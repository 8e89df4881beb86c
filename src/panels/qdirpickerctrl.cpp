#include "panels/qdirpickerctrl.h"

#include "document/uiservices.h"
#include "panels/panelform.h"
#include "panels/propertyresources.h"
#include "panels/qfilepickerctrl.h"

#include "ui_qdirpickerctrl.h"

#include <QResizeEvent>


QDirPickerCtrl::QDirPickerCtrl(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::QDirPickerCtrl>())
{
    initPropertyResources();
    ui->setupUi(this);
    setFocusPolicy(Qt::NoFocus);
    ui->pLineEdit->setValidator(QFilePickerCtrl::newPathValidator(ui->pLineEdit));
    connect(ui->pBrowseBtn, &QPushButton::clicked, this, &QDirPickerCtrl::browse);
    connect(ui->pLineEdit, &QLineEdit::editingFinished, this, &QDirPickerCtrl::editingFinished);
}

QDirPickerCtrl::~QDirPickerCtrl()
{
    // Closing the control takes the focus off the line edit, which reports a
    // finished edit to a control that is half gone.
    ui->pLineEdit->disconnect(this);
}

QString QDirPickerCtrl::dirPath()
{
    m_strPath = ui->pLineEdit->text();
    return m_strPath;
}

void QDirPickerCtrl::setDirPath(const QString &path)
{
    m_strPath = path;
    ui->pLineEdit->setText(path);
}

void QDirPickerCtrl::browse()
{
    const QString chosen = UiServices::instance().existingDirectory(this, windowTitle(), dirPath());
    if (chosen.isEmpty())
        return;
    setDirPath(chosen);
    emit dirPathChanged();
}

void QDirPickerCtrl::editingFinished()
{
    const QString text = ui->pLineEdit->text();
    // Nothing is made here: the dialog around the control may yet be
    // cancelled, and the command it confirms makes the folder it needs.
    if (text.isEmpty())
        return;
    setDirPath(text);
    emit dirPathChanged();
}

void QDirPickerCtrl::resizeEvent(QResizeEvent *event)
{
    PanelForm::centreRow(this, ui->pLineEdit->minimumHeight());
    QWidget::resizeEvent(event);
}
