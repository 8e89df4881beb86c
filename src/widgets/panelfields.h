// What the property panels of the media widgets share: the look of their
// labels, fields and colour buttons, and the geometry and anchor fields that
// every panel fills from its item and writes back.
#pragma once

#include "widgets/panellook.h"

#include <QPalette>
#include <QRect>
#include <QString>

class QFilePickerCtrl;
class QLabel;
class QLineEdit;
class QWidget;
class SquaredCtrl;
class WidgetItem;

namespace PanelFields {

// Input fields and colour buttons look as on the other kinds' panels.
using PanelLook::fieldStyle;
using PanelLook::swatchStyle;

// White text on the panel's grey, greyed when disabled.
QPalette labelPalette(QPalette::ColorRole textRole = QPalette::WindowText);

QLabel *addLabel(QWidget *parent, const QString &objectName, const QRect &geometry, bool centred);
QLineEdit *addField(QWidget *parent, const QString &objectName, const QRect &geometry);

// Integer validators: 10..500 on width and height, 0..1000 on x and y.
void addGeometryValidators(QWidget *owner, QLineEdit *width, QLineEdit *height, QLineEdit *x,
                           QLineEdit *y);

// Shows the item's size and top-left corner.
void showGeometry(const WidgetItem &item, QLineEdit *width, QLineEdit *height, QLineEdit *x,
                  QLineEdit *y);
// Shows the item's top-left corner again in the place fields of the panel
// that showGeometry filled, after the item moved without its panel (the
// viewer moves an item on a panorama or map with the view). A field the
// author is editing is left alone.
void showPlace(QWidget *panel, const WidgetItem &item);

// Gives the item the typed size and puts its top-left corner on the typed
// corner through its setCenter. A field whose text its validator refuses,
// and one that still shows what showGeometry put there, keep the item's
// value as it is now. Nothing happens when neither the size nor the corner
// changed. On a stage, the change is one undo step.
void applyGeometry(WidgetItem &item, QLineEdit *width, QLineEdit *height, QLineEdit *x, QLineEdit *y);

// The absolute path of the file a picker shows, a relative one read from
// the project folder; empty when there is no project folder or no such file.
QString existingFile(const QString &projectFolder, const QString &shown);

// The movie the picker names, copied into the project's video folder; the
// picker then shows the copy's path without reporting it. Empty text, and the
// picker as it was, when there is no such file or it cannot be copied.
QString importPickedMovie(QFilePickerCtrl *picker, const QString &projectFolder);

// Checks the anchor's cell; an anchor outside 0..8 checks none. Reports
// nothing.
void showAnchor(SquaredCtrl *picker, int anchor);

} // namespace PanelFields
