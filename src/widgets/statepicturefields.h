// The fields of a picture item with normal, over and click pictures on its
// property panel, and how a picture picked there goes into the item.
#pragma once

#include <QString>

class LxDocument;
class QFilePickerCtrl;
class QLineEdit;
class QPushButton;
class QWidget;
class StatePictureItem;

namespace PanelForm {

// The "Image" box of a picture item under the geometry box: the normal, over
// and click pickers and the hint's text and button.
struct StatePictureFields
{
    QFilePickerCtrl *normal = nullptr;
    QFilePickerCtrl *over = nullptr;
    QFilePickerCtrl *click = nullptr;
    QLineEdit *hintText = nullptr;
    QPushButton *hintButton = nullptr;
};
StatePictureFields placeStatePictureFields(QWidget *central);

// The picture picked for the over or click state of a picture item, brought
// into the project as importPickedPicture does, goes into stored, one of the
// item's picture fields. The project is the document's, or without one the
// item's own folder. False, with the item as it was, when there was nothing
// to take.
bool takePickedPicture(StatePictureItem &item, QString &stored, QFilePickerCtrl *picker, const LxDocument *document,
                       QWidget *dialogParent);
// The normal picture picked, taken likewise and shown at once; with
// takeItsSize the item takes its size (StatePictureItem::chooseNormalPicture).
bool takePickedNormalPicture(StatePictureItem &item, QFilePickerCtrl *picker, const LxDocument *document,
                             QWidget *dialogParent, bool takeItsSize);

} // namespace PanelForm
