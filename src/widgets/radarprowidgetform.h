// The controls of the radar's panel, built in code.
#pragma once

// Holds the panel's controls as plain pointers, which stay null until setupUi has run. The widgets
// belong to the panel's widget tree, so deleting this object does not delete them. retranslateUi
// is called by setupUi once the controls exist and must not be called before.
class LxPlayer;
class LxRadarSyn;
class QColorPickerCtrl;
class QComboBox;
class QFilePickerCtrl;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QWidget;

class Ui_RadarProwidget
{
public:
    // The page inside the scroll area; the group boxes and the background row are its children.
    QWidget *scrollAreaWidgetContents = nullptr;
    QGroupBox *groupBox_2 = nullptr;
    QComboBox *pPanoComboBox = nullptr;
    LxPlayer *pLxPlayer = nullptr;
    LxRadarSyn *pScanAreaControl = nullptr;
    // From here to the opacity label the controls are children of pScanAreaControl and lie on top
    // of it.
    QPushButton *pushButton = nullptr;
    QColorPickerCtrl *p_mScanAreaColorValue = nullptr;
    QLabel *label = nullptr;
    QSpinBox *p_mScanAreaColorAlphaValue = nullptr;
    QLabel *p_mScanAreaColorAlphaText = nullptr;
    QGroupBox *groupBox = nullptr;
    QPushButton *mHintSet = nullptr;
    QLabel *pNormalLabel = nullptr;
    QFilePickerCtrl *pClickFilePickerCtrl = nullptr;
    QFilePickerCtrl *pNormalFilePickerCtrl = nullptr;
    QLineEdit *pTipsTextLineEdit = nullptr;
    QLabel *label_2 = nullptr;
    QLabel *pOverLabel = nullptr;
    QLabel *pClickLabel = nullptr;
    QFilePickerCtrl *pOverFilePickerCtrl = nullptr;
    QGroupBox *groupBox_3 = nullptr;
    QLineEdit *p_mRadarYValue = nullptr;
    QLabel *p_mRadarWidthLabel = nullptr;
    QLabel *p_mRadarHeightLabel = nullptr;
    QLineEdit *p_mRadarWidthValue = nullptr;
    QLineEdit *p_mRadarXValue = nullptr;
    QLabel *p_mRadarNameLabel = nullptr;
    QLineEdit *p_mRadarNameValue = nullptr;
    QLabel *p_mRadarXLabel = nullptr;
    QLabel *p_mRadarYLabel = nullptr;
    QLineEdit *p_mRadarHeightValue = nullptr;
    // Outside the 261-pixel contents: seen only on a wider panel.
    QColorPickerCtrl *p_mBgColorValue = nullptr;
    // Siblings under one parent, so Qt makes the two exclusive; setItems lifts that while it loads
    // a radar's flags.
    QRadioButton *p_mBackgroundColor = nullptr;
    QRadioButton *p_mBackgroundImage = nullptr;

    void setupUi(QScrollArea *panel);
    void retranslateUi(QScrollArea *panel);
};
