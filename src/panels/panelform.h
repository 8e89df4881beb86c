// Helpers of the property panels whose forms are built in code: controls
// placed by name and geometry as in a designer form, numbers shown in the
// fields, and a picked picture brought into the project.
#pragma once

#include <QGraphicsItem>
#include <QLatin1String>
#include <QList>
#include <QRect>
#include <QString>

class QFilePickerCtrl;
class QFont;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QWidget;

namespace PanelForm {

// The grey ground of the panels' text fields and pickers.
inline constexpr char fieldStyle[] = "background-color: rgb(200, 200, 200);";
// The text of greyed fields, readable on that ground (Qt's own disabled grey
// is not).
inline constexpr char greyedFieldText[] = "QLineEdit:disabled, QComboBox:disabled { color: rgb(90, 90, 90); }";
// A frame for the titled groups: a style sheet's ground takes the style's own
// frame away, so it is drawn anew, light on the panels' grey.
inline constexpr char groupFrames[] = "QGroupBox { border: 1px solid rgb(170, 170, 170); border-radius: 3px; "
                                      "margin-top: 7px; }\n"
                                      "QGroupBox::title { subcontrol-origin: margin; left: 7px; padding: 0px; }\n";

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

// The frame of a panel built like the designer's widget forms: its object
// name, the grey ground, a width of 263 and the given height, and a new
// central widget (height - 2 high, white captions) for the caller to fill and
// hand to setWidget.
QWidget *startForm(QScrollArea *panel, const char *objectName, int height);

// The size and place fields of a picture item's geometry box, as its
// designer form places them: "W:", "H:", "X" and "Y" below the name.
struct GeometryFields
{
    QLineEdit *width = nullptr;
    QLineEdit *height = nullptr;
    QLineEdit *x = nullptr;
    QLineEdit *y = nullptr;
};
GeometryFields placeGeometryFields(QWidget *box);

// The hint button's icon, at 24 x 24, and its tool tip.
void giveHintIcon(QPushButton *button);

// Lets go of the bound items that still name the panel.
template <class Item, class Panel>
void releaseItems(Panel *panel, const QList<Item *> &bound)
{
    for (Item *item : bound) {
        if (item->panel == panel)
            item->panel = nullptr;
    }
}

// The items of the panel's kind among the selection, in its order. An item
// that only carries the kind's type id is none of them.
template <class Item>
QList<Item *> itemsOfKind(const QList<QGraphicsItem *> &selection)
{
    QList<Item *> found;
    for (QGraphicsItem *item : selection) {
        if (auto *ofKind = dynamic_cast<Item *>(item))
            found.append(ofKind);
    }
    return found;
}

// Binds the items of the kind among the selection in place of those bound
// before; the first, returned, is the one the panel edits and names the
// panel. Null when the selection holds none of the kind.
template <class Item, class Panel>
Item *bindItems(Panel *panel, const QList<QGraphicsItem *> &selection, QList<Item *> &bound)
{
    releaseItems(panel, bound);
    bound = itemsOfKind<Item>(selection);
    if (bound.isEmpty())
        return nullptr;
    bound.first()->panel = panel;
    return bound.first();
}

// Takes an item that is being deleted out of the bound items. When it is the
// edited one, the action list lets go of its actions at once, even while
// other items stay bound.
template <class Item, class ActionList>
void forgetItem(QList<Item *> &bound, Item *item, ActionList *actions)
{
    if (!bound.isEmpty() && bound.first() == item)
        actions->setModel(nullptr);
    bound.removeAll(item);
}

// The picture the picker names, copied into the project folder; a relative
// path counts from that folder. Empty text when there is nothing to take:
// no such file, or a file that cannot be opened (PictureFile: a pipe, a
// folder, unreadable, too large) or is no readable picture, which is
// reported through UiServices with the dialog parent. The picker then shows
// oldPath again, and otherwise the imported path, without reporting either.
QString importPickedPicture(QFilePickerCtrl *picker, const QString &projectFolder, const QString &oldPath,
                            QWidget *dialogParent);

// How much larger the desktop's text is than the text the forms were laid
// out for, 9 points at 96 dots per inch (12 pixels): the font's size in
// pixels over 12, never below 1. A desktop scaled to 125 % or 133 % grows a
// form's pixels and its text alike, and this stays 1; a desktop set to a
// larger font grows the text alone, and the forms have to follow by this
// much.
double fontScale(const QFont &font);
// A length of the forms in the pixels of the font: grown by its fontScale.
int fontScaled(int length, const QFont &font);

// Grows a form built at fixed places for its font, as a scaled desktop
// would: across by its fontScale, down by as much as a line of the font is
// taller than the line the forms were laid out for, so that a family with a
// taller line at the same size (Noto Sans) grows them too. The place and
// size of every control that no layout places grow, and every minimum and
// maximum size set. A window grows only as far as its screen shows it whole,
// across and down each on its own, so that a window too tall to grow down
// still gives its lines of text the room across; down, its rows of text
// take the room first: each keeps what its lines need, and the room between
// the rows and the controls that show no text of their own (lists, text
// editors, viewers) give way. Each control grows once; one added later grows
// as those before it when this runs again. At the font the forms were laid
// out for nothing changes.
void fitToFont(QWidget *form);

// Fits the panel to its font first (fitToFont). Then widens every caption of
// the panel (a label, check box or radio button) that is narrower than its
// text needs: into free room on its right, else by moving the input field
// beside it over and narrowing it, else into free room on its left. Combo
// boxes too narrow for their longest entry and group boxes whose title is
// cut short get room as well. The panels place their controls at fixed
// positions, measured for one font; another font's wider text is cut off
// otherwise. Last, a one-line caption that shares its row with a field (a
// text field, combo box, spin box, picker or number slider beside it) is
// moved up or down to stand centred on the field's row.
void giveCaptionsRoom(QWidget *panel);

// Keeps the form a scrolling panel shows at least as tall as the controls
// on it, whichever of them are shown and wherever they stand, with as much
// room below the last as the controls keep on their left. A form whose
// controls stand at fixed places, with no layout, tells its scroll area no
// height of its own: squeezed into a short view, its lower controls would be
// cut off instead of scrolled to. A form with a layout asks for its room
// itself and is left alone. Once for a panel; later calls do nothing.
void keepFormWhole(QScrollArea *panel);

// The room a control laid out in one row has beyond its row's height, split
// evenly above and below the row: at any height it is given its parts stand
// whole and centred, where fixed margins would push them down and cut them.
// For the control's resize event.
void centreRow(QWidget *control, int rowHeight);

} // namespace PanelForm
