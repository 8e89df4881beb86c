// The controls of the video item's panel, built in code.
#pragma once

// Holds plain pointers to the controls of the panel, which setupUi creates and retranslateUi
// labels. The Qt parents own the controls, so destroying this object deletes none of them.
class LxActWidget;
class QCheckBox;
class QColorPickerCtrl;
class QComboBox;
class QFilePickerCtrl;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QWidget;
class SquaredCtrl;

class Ui_VideoProWidget
{
public:
    // Null until setupUi has run, like the pointers below; the names match the object names set
    // there.
    QWidget *scrollAreaWidgetContents = nullptr;
    LxActWidget *pLxActWidget = nullptr;
    QGroupBox *groupBox = nullptr;
    QColorPickerCtrl *pBackgroundColor = nullptr;
    QLabel *pXLabel = nullptr;
    QLabel *pNormalLabel = nullptr;
    QLabel *pInitEndImage = nullptr;
    QCheckBox *p_AutoPlay = nullptr;
    QLabel *label = nullptr;
    QCheckBox *pLoop = nullptr;
    QLabel *pHeightLabel = nullptr;
    QLabel *pNameLabel = nullptr;
    QLabel *pWidthLabel = nullptr;
    QLineEdit *pXLineEdit = nullptr;
    QLabel *pYLabel = nullptr;
    QLineEdit *pYLineEdit = nullptr;
    QLineEdit *pNameLineEdit = nullptr;
    QFilePickerCtrl *pInitEndFile = nullptr;
    QFilePickerCtrl *pNormalFilePickerCtrl = nullptr;
    QLineEdit *pHeightLineEdit = nullptr;
    QLineEdit *pWidthLineEdit = nullptr;
    QLabel *pSlideColorLabel = nullptr;
    QLabel *pTrackColorLabel = nullptr;
    QLabel *pStyleLabel = nullptr;
    QColorPickerCtrl *pTrackColor = nullptr;
    QColorPickerCtrl *pSlideColor = nullptr;
    // The index of the entry is the item's style number.
    QComboBox *pStyleValue = nullptr;
    QGroupBox *groupBox_4 = nullptr;
    SquaredCtrl *widget = nullptr;

    // Call it once for a panel, before any of the pointers is used.
    void setupUi(QScrollArea *panel);
    // Sets the texts again without creating controls; needs setupUi to have created them.
    void retranslateUi(QScrollArea *panel);
};
