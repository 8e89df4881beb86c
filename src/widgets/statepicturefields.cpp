/*
 * Builds the image box of a picture item's panel and carries a picked picture into the item. Both
 * take functions go through pickedPicture, which answers with an empty path when there is nothing
 * to take; only a path that is not empty changes the item.
 */
#include "widgets/statepicturefields.h"

#include "document/lxdocument.h"
#include "panels/panelform.h"
#include "panels/qfilepickerctrl.h"
#include "widgets/statepictureitem.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace PanelForm {

StatePictureFields placeStatePictureFields(QWidget *central)
{
    const auto text = [](const char *source) { return QCoreApplication::translate("PanelForm", source); };
    StatePictureFields fields;
    // Four rows 30 pixels apart, with fields 24 high: the last ends at 110 + 24 = 134, inside the
    // box's 141.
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
    giveHintIcon(fields.hintButton);
    return fields;
}

namespace {

// The picked picture brought into the item's project, or empty.
QString pickedPicture(StatePictureItem &item, const QString &oldPath, QFilePickerCtrl *picker,
                      const LxDocument *document, QWidget *dialogParent)
{
    const QString folder = document ? document->projectFolder() : item.projectFolder;
    const QString path = importPickedPicture(picker, folder, oldPath, dialogParent);
    // A stored path may be relative to the project, so the item must know the folder before it
    // loads the picture. Without a new picture the old folder stays, as the item's present paths
    // are read against it.
    if (!path.isEmpty() && document)
        item.projectFolder = folder;
    return path;
}

} // namespace

bool takePickedPicture(StatePictureItem &item, QString &stored, QFilePickerCtrl *picker, const LxDocument *document,
                       QWidget *dialogParent)
{
    const QString path = pickedPicture(item, stored, picker, document, dialogParent);
    if (path.isEmpty())
        return false;
    // Only the path changes here; the picture is loaded when showState is next given it.
    stored = path;
    return true;
}

bool takePickedNormalPicture(StatePictureItem &item, QFilePickerCtrl *picker, const LxDocument *document,
                             QWidget *dialogParent, bool takeItsSize)
{
    const QString path = pickedPicture(item, item.normalImage, picker, document, dialogParent);
    if (path.isEmpty())
        return false;
    // The item stores the path and loads the picture itself, so that picture and size can change
    // together.
    item.chooseNormalPicture(path, takeItsSize);
    return true;
}

} // namespace PanelForm
