// A tool button that shows a colour as a swatch and lets the author pick
// another one in the colour dialog.
#pragma once

#include <QColor>
#include <QToolButton>

class QColorPickerCtrl : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(QColor mColor READ color WRITE setColor)

public:
    explicit QColorPickerCtrl(QWidget *parent = nullptr);
    ~QColorPickerCtrl() override;

    QColor color() const { return mColor; }
    // Takes a valid colour that differs from the current one (alpha
    // included), redraws the swatch and reports it.
    void setColor(const QColor &color);

signals:
    void colorChanged(QColor color);

private slots:
    void pickColor();

private:
    QColor mColor;
};
