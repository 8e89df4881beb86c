/*
 * Fills a form from the first bound image and writes the user's edits back into that image.
 * setItems is the way in: it replaces the list, fills the fields and, on the first successful
 * binding, connects the slots, which work on the first item and do nothing when the list is empty.
 * A newly chosen picture takes the longest path: it is found, read and imported into the project
 * before the image changes. Only that path needs the document's folder.
 */
#include "widgets/lximageprowidget.h"

#include "document/uiservices.h"
#include "document/lxdocument.h"
#include "document/picturefile.h"
#include "document/projectfolder.h"
#include "panels/lxactwidget.h"
#include "panels/panelform.h"
#include "panels/qfilepickerctrl.h"
#include "panels/squaredctrl.h"
#include "widgets/imageitem.h"
#include "widgets/panelfields.h"

#include "ui_lximageprowidget.h"

#include <QButtonGroup>
#include <QDir>
#include <QSignalBlocker>

using namespace PanelFields;

LxImageProWidget::LxImageProWidget(QWidget *parent)
    : QScrollArea(parent)
    , ui(std::make_unique<Ui_LxImageProWidget>())
{
    ui->setupUi(this);
    addGeometryValidators(this, ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit);
    ui->pNormalFilePickerCtrl->m_strFilter = PictureFile::dialogFilter();
}

// Defined here because unique_ptr needs the complete form class to delete it, and the header only
// declares that class.
LxImageProWidget::~LxImageProWidget() = default;

void LxImageProWidget::setDocument(LxDocument *newDocument)
{
    // Compared before document is overwritten. The action widget drops its model as well, since
    // that model is a member of an image being let go.
    if (newDocument != document) {
        items.clear();
        ui->pLxActWidget->setModel(nullptr);
    }
    document = newDocument;
    ui->pLxActWidget->setDocument(newDocument);
}

void LxImageProWidget::forgetItem(ImageItem *item)
{
    // The action widget is passed along because its model is part of the image and dies with it.
    PanelForm::forgetItem(items, item, ui->pLxActWidget);
}

void LxImageProWidget::setItems(QList<QGraphicsItem *> list)
{
    // The list is replaced even when no image is found: the form keeps its contents, but the slots
    // then have nothing to edit.
    items = PanelForm::itemsOfKind<ImageItem>(list);
    if (items.isEmpty())
        return;

    ImageItem *item = items.first();
    item->panel = this;
    ui->pLxActWidget->setModel(&item->actionModel);
    {
        // Filling shows the image; it writes nothing back.
        const QSignalBlocker modeBlocker(ui->pButtonTyleComboBox);
        // Setting text from code does not emit editingFinished, so the line edits need no blocker.
        ui->pNameLineEdit->setText(item->name);
        showGeometry(*item);
        ui->pNormalFilePickerCtrl->setFilePath(item->normalImage);
        showAnchor(ui->widget, item->anchor);
        // Entry 0 is Actual Size; every other mode shows as entry 1.
        ui->pButtonTyleComboBox->setCurrentIndex(item->displayMode == ImageItem::ActualSize ? 0 : 1);
    }
    item->resizable = item->displayMode != ImageItem::ActualSize;
    // The connections outlast a binding. Without this flag a third selection would make each edit
    // run its slot three times.
    if (connected)
        return;
    connected = true;
    for (QLineEdit *field : {ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit})
        connect(field, &QLineEdit::editingFinished, this, &LxImageProWidget::editingFinished);
    connect(ui->pNormalFilePickerCtrl, &QFilePickerCtrl::filePathChanged, this,
            &LxImageProWidget::normalFilePathChanged);
    connect(ui->pButtonTyleComboBox, &QComboBox::currentIndexChanged, this,
            &LxImageProWidget::currentIndexChanged);
    connect(ui->widget->m_pButtonGroup, &QButtonGroup::idClicked, this, &LxImageProWidget::Anchor);
}

void LxImageProWidget::Anchor(int value)
{
    if (items.isEmpty())
        return;
    items.first()->anchor = value;
}

void LxImageProWidget::currentIndexChanged(int index)
{
    if (items.isEmpty())
        return;
    ImageItem *item = items.first();
    // The combo box index is passed on directly as the display mode.
    item->setDisplayMode(index);
    // Actual Size gives the image its picture's size, which the fields show.
    showGeometry(*item);
}

void LxImageProWidget::showGeometry(const ImageItem &item)
{
    // Qualified because the member of the same name hides the namespace's function.
    PanelFields::showGeometry(item, ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit);
    // Only the size is locked; the corner can be edited in either mode.
    for (QLineEdit *field : {ui->pWidthLineEdit, ui->pHeightLineEdit})
        field->setReadOnly(item.displayMode == ImageItem::ActualSize);
}

void LxImageProWidget::editingFinished()
{
    if (items.isEmpty())
        return;
    // All four fields are applied together, whichever one was finished.
    applyGeometry(*items.first(), ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit);
}

void LxImageProWidget::normalFilePathChanged()
{
    if (items.isEmpty() || !document)
        return;
    ImageItem *item = items.first();
    const QString folder = document->projectFolder();
    const QString chosen = ui->pNormalFilePickerCtrl->filePath();
    // The chosen text is kept beside the result, which is empty on refusal, so that the warning
    // can still name the file.
    const QString path = existingFile(folder, chosen);
    // Whatever is refused, the picker goes back to the image's picture. A
    // file that cannot be opened (a pipe would be waited on for ever) is not.
    const PictureFile picture(path);
    // The empty path is tested first, so read runs only on a path that was found; a null result
    // means the file did not decode.
    if (path.isEmpty() || picture.read().isNull()) {
        ui->pNormalFilePickerCtrl->setFilePath(item->normalImage);
        UiServices::instance().warning(this, tr("Warning"),
                                       path.isEmpty() || picture.canOpen()
                                           ? tr("%1 is not a picture that can be read.").arg(chosen)
                                           : picture.message());
        return;
    }
    const ProjectFolder project(folder);
    QString error;
    // An empty result means failure, with the reason in error, and the image is still untouched
    // then. A relative result is taken from the project folder: with folder /tour, images/a.png
    // becomes /tour/images/a.png.
    const QString imported = project.importImageFile(path, &error);
    if (imported.isEmpty()) {
        ui->pNormalFilePickerCtrl->setFilePath(item->normalImage);
        project.tellNotImported(this, {path}, error);
        return;
    }
    // The image keeps the picture by its full path, so that loading it never
    // depends on the current folder; the project file stores it relative.
    // At Actual Size the image takes the new picture's size, as it does
    // when the project is opened again.
    item->choosePicture(QDir::cleanPath(QDir(folder).absoluteFilePath(QDir::fromNativeSeparators(imported))));
    // The picker now shows the imported file the image uses, not the one the user picked.
    ui->pNormalFilePickerCtrl->setFilePath(item->normalImage);
    showGeometry(*item);
}
