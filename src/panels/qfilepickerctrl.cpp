/*
 * Keeps one path in step with the line edit. A path arrives from the dialog, a finished edit or a
 * dropped file, and each route calls setFilePath and then emits filePathChanged. The dialog and
 * the edit stop at an empty or unchanged path, while a drop reports even the path already held.
 */
#include "panels/qfilepickerctrl.h"

#include "document/uiservices.h"
#include "panels/panelform.h"
#include "panels/propertyresources.h"

#include "ui_qfilepickerctrl.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QUrl>

QFilePickerCtrl::QFilePickerCtrl(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::QFilePickerCtrl>())
{
    initPropertyResources();
    ui->setupUi(this);
    setAcceptDrops(true);
    // setValidator takes no ownership; the line edit deletes the validator because it is passed as
    // its parent.
    ui->pLineEdit->setValidator(newPathValidator(ui->pLineEdit));
    connect(ui->pBrowseBtn, &QPushButton::clicked, this, &QFilePickerCtrl::Browse);
    connect(ui->pLineEdit, &QLineEdit::editingFinished, this, &QFilePickerCtrl::editingFinished);
}

QFilePickerCtrl::~QFilePickerCtrl()
{
    // Closing the control takes the focus off the line edit, which reports a
    // finished edit to a control that is half gone.
    ui->pLineEdit->disconnect(this);
}

QValidator *QFilePickerCtrl::newPathValidator(QObject *parent)
{
    // The validator matches the whole text.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^*?\"<>|]+$")), parent);
}

void QFilePickerCtrl::setFilePath(const QString &path)
{
    m_strPath = path;
    ui->pLineEdit->setText(path);
}

void QFilePickerCtrl::Browse()
{
    const QString chosen = UiServices::instance().openFileName(this, windowTitle(), m_strPath, m_strFilter);
    if (chosen.isEmpty() || chosen == m_strPath)
        return;
    setFilePath(chosen);
    emit filePathChanged();
}

void QFilePickerCtrl::editingFinished()
{
    // Enter and a later loss of focus can both report the same edit. The second time the text
    // equals m_strPath, so it is not passed on twice.
    const QString text = ui->pLineEdit->text();
    if (text.isEmpty() || text == m_strPath)
        return;
    setFilePath(text);
    emit filePathChanged();
}

void QFilePickerCtrl::dragEnterEvent(QDragEnterEvent *event)
{
    // Without this acceptance Qt would not deliver the drop to dropEvent.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void QFilePickerCtrl::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Of several dropped files the first is taken. toLocalFile gives an empty string for a web
    // address, which is then ignored.
    const QString path = urls.isEmpty() ? QString() : urls.first().toLocalFile();
    if (path.isEmpty())
        return;
    setFilePath(path);
    ui->pLineEdit->activateWindow();
    emit filePathChanged();
}

void QFilePickerCtrl::resizeEvent(QResizeEvent *event)
{
    PanelForm::centreRow(this, ui->pLineEdit->minimumHeight());
    QWidget::resizeEvent(event);
}
