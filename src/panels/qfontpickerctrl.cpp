/*
 * Opens the font dialog on a click and hands an accepted font to setCurrentFont, which stores it
 * and emits fontChanged if it differs from the held one.
 */
#include "panels/qfontpickerctrl.h"

#include "document/uiservices.h"

QFontPickerCtrl::QFontPickerCtrl(QWidget *parent)
    : QToolButton(parent)
{
    connect(this, &QToolButton::clicked, this, &QFontPickerCtrl::pickFont);
}

QFontPickerCtrl::~QFontPickerCtrl() = default;

void QFontPickerCtrl::setCurrentFont(const QFont &font)
{
    // This also ends the loop when a listener sets the reported font back.
    if (font == mFont)
        return;
    mFont = font;
    emit fontChanged(font);
}

void QFontPickerCtrl::pickFont()
{
    bool accepted = false;
    const QFont picked = UiServices::instance().font(this, mFont, tr("Font Dialog"), &accepted);
    if (accepted)
        setCurrentFont(picked);
}
