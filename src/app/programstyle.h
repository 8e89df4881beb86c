// The program's widget style: Fusion, with check boxes, radio buttons and
// the check boxes of lists drawn so that they stand out on every grey the
// program paints, light or dark, whatever the widget's palette says, and
// every scroll bar in one look.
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
};
