// The look the widget kinds' property panels share: grey groups with white
// captions, light fields and swatches, built by hand in the panels' forms.
#pragma once

#include <QPalette>
#include <QRect>
#include <QString>

class QColorPickerCtrl;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace PanelLook {

extern const QLatin1String rootStyle;
extern const QLatin1String groupStyle;
extern const QLatin1String fieldStyle;
extern const QLatin1String swatchStyle;

// White captions on translucent grey, grey captions when disabled.
QPalette labelPalette();
// The label palette with white text, for check boxes.
QPalette checkPalette();
// The check palette on a transparent base, for spin boxes.
QPalette spinPalette();
// Grey button, base and window with the check palette's text, for combo boxes.
QPalette comboPalette();

// A child of the parent with the object name and geometry.
QLabel *makeLabel(QWidget *parent, const char *objectName, const QRect &geometry, bool centred = false);
QLineEdit *makeField(QWidget *parent, const char *objectName, const QRect &geometry);
// A colour button in the swatch style with a 20 x 20 swatch.
QColorPickerCtrl *makeSwatch(QWidget *parent, const char *objectName, const QRect &geometry);
// A group in the group style with white captions.
QGroupBox *makeGroup(QWidget *parent, const char *objectName, const QRect &geometry);

// Puts the object name on a widget, as the forms do, and places it.
void place(QWidget *widget, const char *objectName, const QRect &geometry);

} // namespace PanelLook
