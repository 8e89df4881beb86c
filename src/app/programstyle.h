// The program's widget style: Fusion, with check boxes, radio buttons and
// the check boxes of lists drawn so that they stand out on every grey the
// program paints, light or dark, whatever the widget's palette says, every
// scroll bar in one look, and the buttons a maximised project window puts
// in the menu bar readable on its dark grey.
#pragma once

#include <QProxyStyle>

class ProgramStyle : public QProxyStyle
{
    Q_OBJECT

public:
    ProgramStyle();

    // The look every scroll bar is given.
    static const QLatin1String scrollBarLook;

    void polish(QWidget *widget) override;
    using QProxyStyle::polish;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
};
