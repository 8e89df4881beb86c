// A tool button that holds a font and lets the author pick another one in
// the font dialog.
#pragma once

#include <QFont>
#include <QToolButton>

class QFontPickerCtrl : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(QFont mFont READ currentFont WRITE setCurrentFont)

public:
    explicit QFontPickerCtrl(QWidget *parent = nullptr);
    ~QFontPickerCtrl() override;

    QFont currentFont() const { return mFont; }
    // Takes a font that differs from the current one and reports it.
    void setCurrentFont(const QFont &font);

signals:
    void fontChanged(QFont font);

private slots:
    void pickFont();

private:
    QFont mFont;
};
