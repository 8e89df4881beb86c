// The controls of the Flash item's panel, built in code.
#pragma once

// Holds the panel's controls as plain pointers that start out null, so none of them may be used
// before setupUi has run on the scroll area.
class LxActWidget;
class QColorPickerCtrl;
class QFilePickerCtrl;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QWidget;
class SquaredCtrl;

// Declares no destructor: deleting this object deletes none of the widgets it points to.
class Ui_FlashProWidget
{
public:
    QWidget *scrollAreaWidgetContents = nullptr;
    LxActWidget *pLxActWidget = nullptr;
    QGroupBox *groupBox = nullptr;
    QLabel *label = nullptr;
    QLineEdit *pYLineEdit = nullptr;
    QLabel *pWidthLabel = nullptr;
    QLabel *pNameLabel = nullptr;
    QLineEdit *pNameLineEdit = nullptr;
    QColorPickerCtrl *m_bgColor = nullptr;
    QLabel *pHeightLabel = nullptr;
    QLineEdit *pHeightLineEdit = nullptr;
    QLabel *pNormalLabel = nullptr;
    QLabel *pXLabel = nullptr;
    QFilePickerCtrl *pNormalFilePickerCtrl = nullptr;
    QLineEdit *pWidthLineEdit = nullptr;
    QLabel *pYLabel = nullptr;
    QLineEdit *pXLineEdit = nullptr;
    QGroupBox *groupBox_4 = nullptr;
    SquaredCtrl *widget = nullptr;

    // The panel passed in is a scroll area.
    void setupUi(QScrollArea *panel);
    void retranslateUi(QScrollArea *panel);
};
