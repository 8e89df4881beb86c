#include "properties/panelform.h"

#include "app/uiservices.h"
#include "document/projectfolder.h"
#include "properties/qfilepickerctrl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QSignalBlocker>

namespace PanelForm {

QLabel *label(QWidget *parent, const char *objectName, const QRect &geometry, const QString &text)
{
    auto *caption = place<QLabel>(parent, objectName, geometry);
    caption->setText(text);
    return caption;
}

QString numberText(double value)
{
    return QString::number(value, 'g', 6);
}

QString importPickedPicture(QFilePickerCtrl *picker, const QString &projectFolder, const QString &oldPath,
                            QWidget *dialogParent)
{
    QString picked = picker->filePath();
    if (!picked.isEmpty() && QDir::isRelativePath(picked) && !projectFolder.isEmpty())
        picked = QDir(projectFolder).filePath(picked);
    const QSignalBlocker blocker(picker);
    if (picked.isEmpty() || !QFileInfo(picked).isFile()) {
        picker->setFilePath(oldPath);
        return QString();
    }
    QImageReader reader(picked);
    if (!reader.canRead() || !reader.size().isValid()) {
        UiServices::instance().warning(
            dialogParent, QCoreApplication::translate("PanelForm", "Warning"),
            QCoreApplication::translate("PanelForm", "The picture cannot be read:\n%1")
                .arg(QDir::toNativeSeparators(picked)));
        picker->setFilePath(oldPath);
        return QString();
    }
    const QString imported = projectFolder.isEmpty() ? QString() : ProjectFolder(projectFolder).importImageFile(picked);
    picker->setFilePath(imported.isEmpty() ? oldPath : imported);
    return imported;
}

} // namespace PanelForm
