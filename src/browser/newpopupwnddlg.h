// The dialog that makes a new pop-up window: its name, size and background
// colour, on a prototype window that lives as long as the dialog.
#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

class LxDocument;
class LxPopWndModel;
class PopWindow;
class QColorPickerCtrl;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

class NewPopupWndDlg : public QDialog
{
    Q_OBJECT

public:
    // The proposed name is one that no window of the list has; a name the
    // list holds is refused (OK stays off and a note says why).
    explicit NewPopupWndDlg(QWidget *parent = nullptr, const LxPopWndModel *listed = nullptr);
    ~NewPopupWndDlg() override;

    // Closing with OK keeps the entries only when they make a window (a
    // name no listed window has, both sides numbers above 0 and at most largestSide); anything
    // else closes as cancelled. A name holding ";" is refused with a
    // message and the dialog stays open. Only an accepted dialog uses up a number of
    // the name counter.
    void done(int r) override;

    // A new window like the accepted prototype, centred on the document's
    // stage (on (0, 0) without one), with the name entered. The caller owns it.
    PopWindow *createPopWindow(LxDocument *doc);

    static constexpr double largestSide = 3000;

private slots:
    void updateOkButton();

private:
    // The entered side, or 0 when it is no number within the limits.
    static double side(const QLineEdit *edit);
    bool entriesValid() const;
    bool nameInUse() const;

    std::unique_ptr<PopWindow> m_prototype;
    QLineEdit *pName = nullptr;
    QLineEdit *pWidthValue = nullptr;
    QLineEdit *pHeightValue = nullptr;
    QColorPickerCtrl *pColorPickerCtrl = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    QLabel *m_nameInUseNote = nullptr;
    QPointer<const LxPopWndModel> m_listed;
    int m_counterAtOpening = 0;
    int m_proposedNumber = 0;
};
