#include "properties/stageprowidget.h"

#include "document/uiservices.h"
#include "document/lxdocument.h"
#include "document/picturefile.h"
#include "document/projectfolder.h"
#include "panels/panelform.h"
#include "panels/propertyresources.h"
#include "stage/scenevieweritem.h"
#include "viewer/lxplayer.h"

#include "ui_stageprowidget.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The folder the document's relative paths start from.
QString projectFolderOf(const LxDocument &document)
{
    return QFileInfo(document.filePath).absolutePath();
}

QString absoluteInProject(const LxDocument &document, const QString &path)
{
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    return QDir(projectFolderOf(document)).filePath(path);
}

} // namespace

StageProWidget::StageProWidget(QWidget *parent)
    : QScrollArea(parent)
    , ui(std::make_unique<Ui::StageProWidget>())
{
    initPropertyResources();
    auto *form = new QWidget;
    ui->setupUi(form);
    // With no project open the dock, and so the panel, is disabled: the
    // greyed name must still read on its light field.
    form->setStyleSheet(form->styleSheet() + QLatin1Char('\n') + QLatin1String(PanelForm::greyedFieldText));
    setWidget(form);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWindowTitle(form->windowTitle());

    connect(ui->pWidthLineEdit, &QLineEdit::editingFinished, this, &StageProWidget::editingWidthFinished);
    connect(ui->pHeightLineEdit, &QLineEdit::editingFinished, this, &StageProWidget::editingHeightFinished);
    connect(ui->pColorPickerCtrl, &QColorPickerCtrl::colorChanged, this, &StageProWidget::colorChanged);
    connect(ui->pSncWHCheckBox, &QCheckBox::stateChanged, this, &StageProWidget::lockChanged);
    connect(ui->displaymode, &QCheckBox::stateChanged, this, &StageProWidget::isAplphaDisplay);
    connect(ui->SelectFilePath, &QPushButton::clicked, this, &StageProWidget::on_SelectFilePath_clicked);
}

StageProWidget::~StageProWidget()
{
    // Closing the panel takes the focus off a size field, which would report
    // a finished edit to a panel that is half gone.
    ui->pWidthLineEdit->disconnect(this);
    ui->pHeightLineEdit->disconnect(this);
}

void StageProWidget::setDocument(LxDocument *document)
{
    m_document = document;
    if (!document)
        return;
    // Filling runs the panel's own handlers, which write back what was read.
    ui->pWidthLineEdit->setText(QString::number(document->stageWidth));
    ui->pHeightLineEdit->setText(QString::number(document->stageHeight));
    ui->pColorPickerCtrl->setColor(document->stageColor);
    ui->pBGImagePath->setText(document->backgroundImage);
    ui->pSncWHCheckBox->setChecked(document->linkedWH);
    ui->displaymode->setChecked(document->alphaDisplay);
}

void StageProWidget::editingWidthFinished()
{
    editSide(&LxDocument::stageWidth, &LxDocument::stageHeight, ui->pWidthLineEdit, ui->pHeightLineEdit);
}

void StageProWidget::editingHeightFinished()
{
    editSide(&LxDocument::stageHeight, &LxDocument::stageWidth, ui->pHeightLineEdit, ui->pWidthLineEdit);
}

void StageProWidget::editSide(int LxDocument::*side, int LxDocument::*linkedSide, QLineEdit *field,
                              QLineEdit *linkedField)
{
    if (!m_document)
        return;
    LxDocument &document = *m_document;
    const int oldSide = document.*side;
    bool isNumber = false;
    const int newSide = field->text().toInt(&isNumber, 10);
    // A stage the viewer cannot draw, or no stage at all, is refused.
    if (!isNumber || newSide < 1 || newSide > LxPlayer::maxViewSide) {
        field->setText(QString::number(oldSide));
        return;
    }
    field->setText(QString::number(newSide));
    if (newSide == oldSide)
        return;
    document.*side = newSide;
    emit document.stageChanged();

    // Without an old side there is no ratio to keep.
    if (!document.linkedWH || oldSide <= 0)
        return;
    // The ratio in single precision, rounded half up: 800 x 600 to a width of
    // 1024 gives 768, and to 801 gives 601.
    const float ratio = float(oldSide) / float(newSide);
    const int linked = qBound(1, int(document.*linkedSide / ratio + 0.5), LxPlayer::maxViewSide);
    if (linked != document.*linkedSide) {
        document.*linkedSide = linked;
        emit document.stageChanged();
    }
    linkedField->setText(QString::number(document.*linkedSide));
}

void StageProWidget::lockChanged(int state)
{
    if (m_document)
        m_document->linkedWH = state != Qt::Unchecked;
}

void StageProWidget::isAplphaDisplay(int state)
{
    if (!m_document)
        return;
    m_document->alphaDisplay = state != Qt::Unchecked;
    if (m_document->stageFrame)
        m_document->stageFrame->setAlphaDisplay(m_document->alphaDisplay);
}

void StageProWidget::colorChanged()
{
    if (!m_document)
        return;
    m_document->stageColor = ui->pColorPickerCtrl->color();
    if (m_document->stageFrame)
        m_document->stageFrame->setColor(m_document->stageColor);
}

void StageProWidget::on_SelectFilePath_clicked()
{
    // Imports go into the folder of the panel's own project, which need not
    // be the current one.
    if (!m_document)
        return;
    LxDocument &document = *m_document;
    const QString start = absoluteInProject(document, ui->pBGImagePath->text());
    const QString chosen = UiServices::instance().openFileName(this, tr("GetBackGroundImage"), start,
                                                                 PictureFile::dialogFilter());
    // A file that is no picture, or a broken one, is not copied into the
    // project at all; one that cannot be opened (a pipe would be waited on
    // for ever) is not even read.
    const PictureFile picture(chosen);
    if (picture.problem() == PictureFile::Missing)
        return;
    if (picture.read().isNull()) {
        UiServices::Message message;
        message.icon = QMessageBox::Warning;
        message.title = tr("Warning");
        message.text = picture.canOpen()
            ? tr("The picture '%1' cannot be read; the stage keeps its background.")
                  .arg(QDir::toNativeSeparators(chosen))
            : tr("%1 The stage keeps its background.").arg(picture.message());
        message.styleSheet = UiServices::darkStyleSheet;
        UiServices::instance().showMessage(this, message);
        return;
    }
    const ProjectFolder project(projectFolderOf(document));
    QString error;
    const QString imported = project.importImageFile(chosen, &error);
    if (imported.isEmpty()) {
        project.tellNotImported(this, {chosen}, error);
        return;
    }
    ui->pBGImagePath->setText(imported);
    document.backgroundImage = imported;
    if (document.stageFrame)
        document.stageFrame->setBackgroundImage(absoluteInProject(document, imported));
}
