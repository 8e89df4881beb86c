// The property panel of a pop-up window: its name (shown only), size and
// position, anchor, background colour, opacity and whether the close button
// is hidden. Edits go straight into the first window bound.
#pragma once

#include "items/itempanel.h"

#include <QList>

class PopWindow;
class QCheckBox;
class QColorPickerCtrl;
class QGraphicsItem;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class SquaredCtrl;

class PopupWndProWidget : public ItemPanel
{
    Q_OBJECT

public:
    explicit PopupWndProWidget(QWidget *parent = nullptr);
    ~PopupWndProWidget() override;

    // Binds the pop-up windows among the items and shows the first one.
    void setItems(QList<QGraphicsItem *> items) override;

    QList<PopWindow *> boundWindows() const { return m_windows; }
    // A window being deleted leaves the panel; the panel never reaches it again.
    void forgetWindow(PopWindow *window);
    void forgetShownItem(WidgetItem *item) override;

    // The controls, by the names their form gives them.
    QWidget *scrollAreaWidgetContents = nullptr;
    QGroupBox *groupBox = nullptr;
    QLineEdit *pNameLineEdit = nullptr;
    QLineEdit *pXLineEdit = nullptr;
    QLineEdit *pHeightLineEdit = nullptr;
    QLabel *pNameLabel = nullptr;
    QLabel *pYLabel = nullptr;
    QLineEdit *pYLineEdit = nullptr;
    QLineEdit *pWidthLineEdit = nullptr;
    QLabel *pHeightLabel = nullptr;
    QLabel *pXLabel = nullptr;
    QLabel *pWidthLabel = nullptr;
    QGroupBox *groupBox_4 = nullptr;
    SquaredCtrl *widget = nullptr;
    QGroupBox *groupBox_2 = nullptr;
    QSpinBox *m_AlphaValue = nullptr;
    QLabel *m_BackGroundColorLabel = nullptr;
    QLabel *m_AlphaLabel = nullptr;
    QColorPickerCtrl *m_BackGroundColorValue = nullptr;
    QCheckBox *m_displayControl = nullptr;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void bgColorChanged();
    void editingFinished();
    void AlphaChanged();
    void Anchor(int id);
    void ClosedButtonStatusChanged();

private:
    void setupUi();
    void retranslateUi();
    PopWindow *editedWindow() const { return m_windows.isEmpty() ? nullptr : m_windows.first(); }

    QList<PopWindow *> m_windows;
};
