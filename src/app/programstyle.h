// The program's widget style: Fusion, with check boxes, radio buttons and
// the check boxes of lists drawn so that they stand out on every grey the
// program paints, light or dark, whatever the widget's palette says, every
// scroll bar in one look, and the buttons a maximised project window puts
// in the menu bar readable on its dark grey, and every combo box's list
// readable, its current row too; a group box's title has the room its whole
// text takes; every tool tip dark on light yellow. It comes with a palette
// of its own.
#pragma once

#include <QProxyStyle>

class ProgramStyle : public QProxyStyle
{
    Q_OBJECT

public:
    ProgramStyle();

    // Makes this the application's style, with its own palette in place of
    // the desktop's colours, for every kind of widget the desktop may give
    // colours of its own and for tool tips, which Qt keeps apart: the
    // program's style sheets give a field its ground or a caption its colour
    // and leave the other of the pair to the palette, so a dark desktop
    // scheme would put its light text on the program's light fields. Qt's
    // own dialogs are shown in place of the desktop's, with Qt's own
    // pictures.
    static void install();

    // The look every scroll bar is given, every combo box's drop-down list
    // and every tool tip.
    static const QLatin1String scrollBarLook;
    static const QLatin1String dropDownListLook;
    static const QLatin1String toolTipLook;

    // Light greys with black text, whatever the desktop gives: Fusion's own
    // follows the desktop, dark under a dark one.
    QPalette standardPalette() const override;

    void polish(QWidget *widget) override;
    void polish(QPalette &palette) override;
    using QProxyStyle::polish;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                         const QWidget *widget = nullptr) const override;
};
