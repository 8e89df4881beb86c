#include "browser/recordpanelstyle.h"

#include <QString>
#include <QWidget>

namespace RecordPanelStyle {

void apply(QWidget *panel, const char *background)
{
    panel->setStyleSheet(QStringLiteral("QScrollArea, #centralWidget { background-color: %1; }\n"
                                        "QLabel, QGroupBox, QCheckBox { color: white; }\n"
                                        "QLabel:disabled, QGroupBox:disabled, QCheckBox:disabled "
                                        "{ color: rgb(118, 116, 108); }\n"
                                        "QLineEdit, QComboBox, QFilePickerCtrl, SliderCtrl "
                                        "{ background-color: rgb(200, 200, 200); }")
                             .arg(QLatin1String(background)));
}

} // namespace RecordPanelStyle
