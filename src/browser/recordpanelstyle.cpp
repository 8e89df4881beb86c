/*
 * Gives record panels one shared style sheet and sets their translated captions. The two functions
 * do not depend on each other: apply() sets colours, while showCaptions() can be called again
 * whenever the texts have to change.
 */
#include "browser/recordpanelstyle.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace RecordPanelStyle {

// The background is inserted as style sheet text, so it must be a colour in that syntax, such as
// "rgb(110, 110, 110)". A panel's inner widget takes the colour only under the object name
// centralWidget.
void apply(QWidget *panel, const char *background)
{
    panel->setStyleSheet(QStringLiteral("QScrollArea, #centralWidget { background-color: %1; }\n"
                                        "QLabel, QGroupBox, QCheckBox { color: white; }\n"
                                        "QLabel:disabled, QGroupBox:disabled, QCheckBox:disabled "
                                        "{ color: rgb(118, 116, 108); }\n"
                                        "QLineEdit, QComboBox, QFilePickerCtrl, SliderCtrl "
                                        "{ background-color: rgb(200, 200, 200); }\n"
                                        // Greyed, yet readable on the grey field.
                                        "QLineEdit:disabled, QComboBox:disabled { color: rgb(90, 90, 90); }")
                             .arg(QLatin1String(background)));
}

void showCaptions(const char *context, const Captions &captions)
{
    for (const auto &[widget, text] : captions) {
        // Captions hold source texts, not translations, so each call looks them up afresh in the
        // current language. Widgets of other kinds, and null ones, are passed over.
        const QString translated = QCoreApplication::translate(context, text);
        if (auto *label = qobject_cast<QLabel *>(widget))
            label->setText(translated);
        else if (auto *box = qobject_cast<QGroupBox *>(widget))
            box->setTitle(translated);
        else if (auto *check = qobject_cast<QCheckBox *>(widget))
            check->setText(translated);
    }
}

} // namespace RecordPanelStyle
