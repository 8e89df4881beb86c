// Helpers of the property panels whose forms are built in code: controls
// placed by name and geometry as in a designer form, numbers shown in the
// fields, and a picked picture brought into the project.
#pragma once

#include <QLatin1String>
#include <QRect>
#include <QString>

class QFilePickerCtrl;
class QLabel;
class QWidget;

namespace PanelForm {

// The grey ground of the panels' text fields and pickers.
inline constexpr char fieldStyle[] = "background-color: rgb(200, 200, 200);";

// A new control of the parent with the designer's object name and geometry,
// and the style sheet when one is given.
template <class Control>
Control *place(QWidget *parent, const char *objectName, const QRect &geometry, const char *style = nullptr)
{
    auto *control = new Control(parent);
    control->setObjectName(QLatin1String(objectName));
    control->setGeometry(geometry);
    if (style)
        control->setStyleSheet(QLatin1String(style));
    return control;
}

QLabel *label(QWidget *parent, const char *objectName, const QRect &geometry, const QString &text);

// A size or a place as the fields show it.
QString numberText(double value);

// The picture the picker names, copied into the project folder; a relative
// path counts from that folder. Empty text when there is nothing to take:
// no such file, or a file that is no readable picture, which is reported
// through UiServices with the dialog parent. The picker then shows oldPath
// again, and otherwise the imported path, without reporting either.
QString importPickedPicture(QFilePickerCtrl *picker, const QString &projectFolder, const QString &oldPath,
                            QWidget *dialogParent);

} // namespace PanelForm
