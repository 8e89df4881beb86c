/*
 * Supplies the style sheets, palettes and small factory functions from which the panels' forms are
 * built. The palettes build on one another: labelPalette is the base, checkPalette adds to it and
 * spinPalette adds to that, so a change in one reaches those after it. comboPalette starts afresh
 * and shares only the colours and helpers. The factories create a child of the given parent, which
 * owns it, and name and place it through place.
 */
#include "widgets/panellook.h"

#include "panels/qcolorpickerctrl.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace PanelLook {

// The extern declarations in the header give these constants external linkage; without them, const
// would keep each one local to this file.
const QLatin1String rootStyle("background-color: rgb(110, 110, 110);");
const QLatin1String groupStyle("background-color: rgba(110, 110, 110, 150);");
const QLatin1String fieldStyle("background-color: rgb(200, 200, 200);");
const QLatin1String swatchStyle("background-color: rgba(230, 230, 230, 230);");

namespace {

const QColor panelGrey(110, 110, 110, 150);
const QColor disabledText(118, 116, 108);

void setInAllGroups(QPalette &palette, QPalette::ColorRole role, const QBrush &brush)
{
    // A palette keeps separate brushes for each group, so a role set in one alone would change its
    // look when the window loses focus or the widget is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, role, brush);
}

void setText(QPalette &palette, QPalette::ColorRole role)
{
    palette.setBrush(QPalette::Active, role, QBrush(Qt::white));
    palette.setBrush(QPalette::Inactive, role, QBrush(Qt::white));
    palette.setBrush(QPalette::Disabled, role, QBrush(disabledText));
}

} // namespace

QPalette labelPalette()
{
    QPalette palette;
    setText(palette, QPalette::WindowText);
    for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
        setInAllGroups(palette, role, QBrush(panelGrey));
    return palette;
}

QPalette checkPalette()
{
    QPalette palette = labelPalette();
    setText(palette, QPalette::Text);
    return palette;
}

QPalette spinPalette()
{
    QPalette palette = checkPalette();
    // With NoBrush the base fills nothing and the black is not seen; this replaces the grey base
    // that came from labelPalette.
    setInAllGroups(palette, QPalette::Base, QBrush(QColor(0, 0, 0), Qt::NoBrush));
    return palette;
}

QPalette comboPalette()
{
    // Starts from a default palette, not from labelPalette, so WindowText keeps the application's
    // colour and only Text turns white.
    QPalette palette;
    for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
        setInAllGroups(palette, role, QBrush(panelGrey));
    setText(palette, QPalette::Text);
    return palette;
}

void place(QWidget *widget, const char *objectName, const QRect &geometry)
{
    widget->setObjectName(QLatin1String(objectName));
    widget->setGeometry(geometry);
}

QLabel *makeLabel(QWidget *parent, const char *objectName, const QRect &geometry, bool centred)
{
    auto *label = new QLabel(parent);
    place(label, objectName, geometry);
    label->setPalette(labelPalette());
    if (centred)
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return label;
}

QLineEdit *makeField(QWidget *parent, const char *objectName, const QRect &geometry)
{
    auto *field = new QLineEdit(parent);
    place(field, objectName, geometry);
    field->setStyleSheet(fieldStyle);
    return field;
}

QColorPickerCtrl *makeSwatch(QWidget *parent, const char *objectName, const QRect &geometry)
{
    auto *swatch = new QColorPickerCtrl(parent);
    place(swatch, objectName, geometry);
    swatch->setStyleSheet(swatchStyle);
    swatch->setIconSize(QSize(20, 20));
    return swatch;
}

QGroupBox *makeGroup(QWidget *parent, const char *objectName, const QRect &geometry)
{
    auto *group = new QGroupBox(parent);
    place(group, objectName, geometry);
    group->setPalette(labelPalette());
    group->setStyleSheet(groupStyle);
    return group;
}

} // namespace PanelLook
