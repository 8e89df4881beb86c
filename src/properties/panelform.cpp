/*
 * Builds the shared parts of property forms at fixed pixel positions and brings picked picture
 * files into a project. The form builders return the created controls, which the parent widget
 * passed in owns, so the caller only fills and connects them. When a picker changes,
 * takePickedPicture chooses the project folder and hands the file to importPickedPicture, which
 * checks and copies it and updates the picker. Only a non-empty imported path reaches the item.
 */
#include "properties/panelform.h"

#include "app/uiservices.h"
#include "document/lxdocument.h"
#include "document/projectfolder.h"
#include "properties/qfilepickerctrl.h"
#include "widgets/statepictureitem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPalette>
#include <QScrollArea>
#include <QSignalBlocker>

namespace PanelForm {

QLabel *label(QWidget *parent, const char *objectName, const QRect &geometry, const QString &text)
{
    auto *caption = place<QLabel>(parent, objectName, geometry);
    caption->setText(text);
    return caption;
}

// Styles the scroll area and returns a content widget that has no parent yet and is not installed
// in the panel. The caller must hand it over, for instance with setWidget, or keep ownership. The
// object name doubles as the translation context of the title.
QWidget *startForm(QScrollArea *panel, const char *objectName, int height)
{
    panel->setObjectName(QLatin1String(objectName));
    panel->setWindowTitle(QCoreApplication::translate(objectName, "Form"));
    panel->resize(263, height);
    panel->setMinimumWidth(263);
    panel->setStyleSheet(QStringLiteral("background-color: rgba(110, 110, 110, 255);"));
    panel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panel->setWidgetResizable(true);
    auto *central = new QWidget;
    central->setObjectName(QStringLiteral("centralWidget"));
    central->setGeometry(0, 0, 261, height - 2);
    QPalette palette = central->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 255, 255));
    // The call above sets the colour for every state, so the disabled colour has to follow it or
    // it would be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(118, 116, 108));
    central->setPalette(palette);
    return central;
}

// Positions are relative to the box and no layout is involved, so the box must leave room down to
// y = 90, where the second row ends (70 + 20).
GeometryFields placeGeometryFields(QWidget *box)
{
    const auto text = [](const char *source) { return QCoreApplication::translate("PanelForm", source); };
    GeometryFields fields;
    label(box, "pWidthLabel", {10, 40, 20, 20}, text("W:"));
    fields.width = place<QLineEdit>(box, "pWidthLineEdit", {40, 41, 40, 20});
    label(box, "pXLabel", {90, 40, 16, 20}, text("X"))->setAlignment(Qt::AlignCenter);
    fields.x = place<QLineEdit>(box, "pXLineEdit", {110, 41, 40, 20});
    label(box, "pHeightLabel", {10, 70, 20, 20}, text("H:"));
    fields.height = place<QLineEdit>(box, "pHeightLineEdit", {40, 70, 40, 20});
    label(box, "pYLabel", {90, 70, 16, 20}, text("Y"))->setAlignment(Qt::AlignCenter);
    fields.y = place<QLineEdit>(box, "pYLineEdit", {110, 70, 40, 20});
    return fields;
}

StatePictureFields placeStatePictureFields(QWidget *central)
{
    const auto text = [](const char *source) { return QCoreApplication::translate("PanelForm", source); };
    StatePictureFields fields;
    // The group covers y 110 to 251 (110 + 141), so the form has to keep that band free and be at
    // least that high.
    auto *images = place<QGroupBox>(central, "groupBox", {10, 110, 241, 141});
    images->setTitle(text("Image"));
    label(images, "pNormalLabel", {10, 20, 42, 20}, text("Normal:"));
    fields.normal = place<QFilePickerCtrl>(images, "pNormalFilePickerCtrl", {58, 20, 171, 24});
    label(images, "pOverLabel", {10, 50, 30, 20}, text("Over:"));
    fields.over = place<QFilePickerCtrl>(images, "pOverFilePickerCtrl", {58, 50, 171, 24});
    label(images, "pClickLabel", {10, 80, 36, 20}, text("Click"));
    fields.click = place<QFilePickerCtrl>(images, "pClickFilePickerCtrl", {58, 80, 171, 24});
    label(images, "label_2", {10, 110, 31, 20}, text("Hint"));
    fields.hintText = place<QLineEdit>(images, "pTipsTextLineEdit", {63, 110, 131, 24});
    fields.hintButton = place<QPushButton>(images, "mHintSet", {200, 110, 24, 24});
    return fields;
}

QString importPickedPicture(QFilePickerCtrl *picker, const QString &projectFolder, const QString &oldPath,
                            QWidget *dialogParent)
{
    QString picked = picker->filePath();
    // Without a project folder a relative path stays as it is, and the file check below then
    // resolves it against the working directory.
    if (!picked.isEmpty() && QDir::isRelativePath(picked) && !projectFolder.isEmpty())
        picked = QDir(projectFolder).filePath(picked);
    // Covers every setFilePath below, so putting a path into the picker does not emit its signals
    // and start another import.
    const QSignalBlocker blocker(picker);
    // An emptied picker counts as nothing picked: the old path comes back, so clearing the field
    // does not remove the picture.
    if (picked.isEmpty() || !QFileInfo(picked).isFile()) {
        picker->setFilePath(oldPath);
        return QString();
    }
    QImageReader reader(picked);
    // This looks at the format and size without decoding the whole image; a format that reports no
    // size is refused too.
    if (!reader.canRead() || !reader.size().isValid()) {
        UiServices::instance().warning(
            dialogParent, QCoreApplication::translate("PanelForm", "Warning"),
            QCoreApplication::translate("PanelForm", "The picture cannot be read:\n%1")
                .arg(QDir::toNativeSeparators(picked)));
        picker->setFilePath(oldPath);
        return QString();
    }
    // With no project folder there is nowhere to copy to, so the result is empty and the picker
    // silently returns to the old path.
    const QString imported = projectFolder.isEmpty() ? QString() : ProjectFolder(projectFolder).importImageFile(picked);
    picker->setFilePath(imported.isEmpty() ? oldPath : imported);
    return imported;
}

bool takePickedPicture(StatePictureItem &item, QString &stored, QFilePickerCtrl *picker, const LxDocument *document,
                       QWidget *dialogParent)
{
    // An open document decides the folder; the item's own is the fallback.
    const QString folder = document ? document->projectFolder() : item.projectFolder;
    const QString path = importPickedPicture(picker, folder, stored, dialogParent);
    if (path.isEmpty())
        return false;
    // Reached only after a successful import, so a refused pick leaves both the item's folder and
    // its picture unchanged.
    if (document)
        item.projectFolder = folder;
    // Compares addresses, not text, since two states may hold the same path. The normal picture
    // goes through its setter; other states are assigned directly.
    if (&stored == &item.normalImage)
        item.setNormalImage(path);
    else
        stored = path;
    return true;
}

} // namespace PanelForm
