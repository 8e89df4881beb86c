// A whole number in a line edit, with an arrow button that pops up a
// vertical slider for it. Typed values are kept within the slider's range:
// a number typed beyond it is taken at its end, never left on show untaken.
#pragma once

#include <QWidget>

#include <memory>

class QFrame;
class QIntValidator;
class QSlider;

namespace Ui {
class SliderCtrl;
}

class SliderCtrl : public QWidget
{
    Q_OBJECT

public:
    explicit SliderCtrl(QWidget *parent = nullptr);
    ~SliderCtrl() override;

    // The slider's range; the line edit takes one value beyond each end as
    // typing room, and a typed value is brought back into the range.
    void setRange(int min, int max);
    // Moves the slider to the value (kept within its range) and shows the
    // value as given.
    void setValue(int value);

    QSlider *slider() const { return m_slider; }
    QFrame *popup() const { return m_popup; }

signals:
    void valueChanged(int value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void pressed();
    void ValueChanged(int value);
    void editingFinished();

private:
    std::unique_ptr<Ui::SliderCtrl> ui;
    QFrame *m_popup = nullptr;
    QSlider *m_slider = nullptr;
    QIntValidator *m_validator = nullptr;
    // The text the field showed before the author typed.
    QString m_shownText;
};
