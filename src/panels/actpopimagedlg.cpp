/*
 * Edits a pop-up image action with a scaled preview of its picture. setAction remembers the
 * action's values and fills the controls; while the dialog is open, the slots write each change
 * straight into the action, and done puts the old values back unless the dialog was accepted. The
 * project folder must be set before setAction, since relative paths are resolved against it.
 */
#include "panels/actpopimagedlg.h"

#include "actions/lxactpopupimage.h"
#include "document/uiservices.h"
#include "document/picturefile.h"
#include "document/projectfolder.h"
#include "panels/actiondialogsupport.h"
#include "panels/panelform.h"

#include "ui_actpopimagedlg.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>

#include <cmath>

ActPopImageDlg::ActPopImageDlg(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::ActPopImageDlg>())
{
    ui->setupUi(this);
    // Captions placed for one font get the room another font needs.
    PanelForm::giveCaptionsRoom(this);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    centreOnPrimaryScreen(this);

    imageLabel = new QLabel;
    imageLabel->setBackgroundRole(QPalette::Base);
    // With the size hint ignored and the contents scaled, the label takes whatever size scaleImage
    // gives it and stretches the picture to fit. The pixmap keeps its own size, so repeated
    // scaling loses no quality.
    imageLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    imageLabel->setScaledContents(true);
    // The slider counts in percent: 25 to 400 stands for factors from 0.25 to 4.
    ui->pImageScaleSlider->setRange(25, 400);
    ui->pImageScaleSlider->setValue(100);
    ui->pFilePickerCtrl->m_strFilter = PictureFile::dialogFilter();
    ui->pImageScrollArea->setBackgroundRole(QPalette::Dark);
    // The form's empty content widget goes with the replacement.
    ui->pImageScrollArea->setWidget(imageLabel);

    connect(ui->pFilePickerCtrl, &QFilePickerCtrl::filePathChanged, this, &ActPopImageDlg::ImageFilePathChanged);
    connect(ui->pImageScaleSlider, &SliderCtrl::valueChanged, this, &ActPopImageDlg::ImageScaleChanged);
    giveDisabledInk(this);
}

ActPopImageDlg::~ActPopImageDlg() = default;

void ActPopImageDlg::setAction(LxActPopupImage *edited)
{
    action = edited;
    if (!action)
        return;
    // Saved before the controls below are set, because the slots connected to them write into the
    // action.
    openedImagePath = action->imagePath;
    openedScale = action->scaleFactor;
    openedWidth = action->width;
    openedHeight = action->height;

    ui->pImageScaleSlider->setValue(int(100 * double(action->scaleFactor)));
    ui->pFilePickerCtrl->setFilePath(action->imagePath);
    imagePath = action->imagePath;
    if (imagePath.isEmpty())
        return;
    const PictureFile picture(pathInProject(projectFolder, imagePath));
    const QImage image = picture.read();
    // The action keeps its path even if the picture cannot be read; only the preview stays empty.
    if (image.isNull()) {
        reportUnreadable(imagePath, picture.message());
        return;
    }
    imageLabel->setPixmap(QPixmap::fromImage(image));
    previewScale = action->scaleFactor;
    scaleImage(previewScale);
}

void ActPopImageDlg::done(int result)
{
    // accept and reject both end here. Since the edits are already in the action, anything but
    // acceptance has to undo them.
    if (result != Accepted && action) {
        action->imagePath = openedImagePath;
        action->scaleFactor = openedScale;
        action->width = openedWidth;
        action->height = openedHeight;
    }
    // Empties the preview for the next action, which may have no picture. imagePath is left alone
    // because ActMenu reads it after the dialog has closed.
    imageLabel->clear();
    imageLabel->setMinimumSize(0, 0);
    QDialog::done(result);
}

void ActPopImageDlg::ImageFilePathChanged()
{
    const QString chosen = ui->pFilePickerCtrl->filePath();
    if (chosen.isEmpty())
        return;
    // Only a picture that can be shown is copied and kept; anything else
    // leaves the picture there was.
    const QString source = pathInProject(projectFolder, chosen);
    const PictureFile picture(source);
    const QImage image = picture.read();
    if (image.isNull()) {
        // Shows the last good path again, so the field agrees with imagePath and the preview.
        ui->pFilePickerCtrl->setFilePath(imagePath);
        reportUnreadable(chosen, picture.message());
        return;
    }
    const ProjectFolder project(projectFolder);
    QString error;
    // An empty result means the import failed. From here on the imported path is used, not the one
    // chosen.
    const QString imported = project.importImageFile(source, &error);
    if (imported.isEmpty()) {
        ui->pFilePickerCtrl->setFilePath(imagePath);
        project.tellNotImported(this, {source}, error);
        return;
    }
    imagePath = imported;
    ui->pFilePickerCtrl->setFilePath(imagePath);
    if (action)
        action->imagePath = imagePath;
    imageLabel->setPixmap(QPixmap::fromImage(image));
    scaleImage(previewScale);
}

void ActPopImageDlg::ImageScaleChanged(int value)
{
    const double factor = value / 100.0;
    // Nothing to do if the preview already has this scale; 150 on the slider gives 1.5.
    if (factor == previewScale)
        return;
    previewScale = factor;
    if (action)
        action->scaleFactor = float(factor);
    scaleImage(factor);
    const QPixmap pixmap = imageLabel->pixmap();
    if (action && !pixmap.isNull()) {
        action->height = pixmap.height();
        action->width = pixmap.width();
    }
}

void ActPopImageDlg::scaleImage(double factor)
{
    previewScale = factor;
    const QPixmap pixmap = imageLabel->pixmap();
    if (pixmap.isNull())
        return;
    // Rounds to the nearest pixel: a width of 333 at factor 1.5 is 499.5 and becomes 500, at 0.25
    // it is 83.25 and becomes 83.
    const QSize size(int(std::floor(factor * pixmap.width() + 0.5)), int(std::floor(factor * pixmap.height() + 0.5)));
    imageLabel->setMinimumSize(size);
    imageLabel->resize(size);
    adjustScrollBar(ui->pImageScrollArea->horizontalScrollBar(), factor);
    adjustScrollBar(ui->pImageScrollArea->verticalScrollBar(), factor);
}

void ActPopImageDlg::adjustScrollBar(QScrollBar *bar, double factor)
{
    bar->setValue(int(factor * bar->value() + (factor - 1) * bar->pageStep() * 0.5));
}

void ActPopImageDlg::reportUnreadable(const QString &path, const QString &reason)
{
    // The reason, if there is one, goes on a second line below the path.
    const QString text = tr("Cannot load %1.").arg(path);
    UiServices::instance().information(this, tr("Pop Image"),
                                       reason.isEmpty() ? text : text + QLatin1Char('\n') + reason);
}
