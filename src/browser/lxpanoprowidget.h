// The property panel of the current panorama: its name, size, projection and
// tour time shown, its initial view with the limits and its background sound
// edited straight into the record. View edits are announced to the document
// so that the stage's viewer shows them. A flat panorama's view is shown and
// taken in the pixels of its picture as it shows. The panel follows the
// record as its picture comes (its size, and the view that comes with it).
#pragma once

#include "browser/recordpanelstyle.h"

#include <QPointer>
#include <QScrollArea>
#include <QUndoStack>

#include <array>

class LxDocument;
class LxPanoInfo;
class QCheckBox;
class QComboBox;
class QFilePickerCtrl;
class QGroupBox;
class QLabel;
class QLineEdit;
class SliderCtrl;

class LxPanoProWidget : public QScrollArea
{
    Q_OBJECT

public:
    explicit LxPanoProWidget(QWidget *parent = nullptr);
    ~LxPanoProWidget() override;

    // The document of the panoramas shown; another document lets go of the
    // panorama of the one before.
    void setDocument(LxDocument *document);
    // Shows the panorama and edits it from now on; null edits nothing and
    // leaves the values shown.
    void setPano(LxPanoInfo *pano);

    // The panorama edited, or null once it was deleted.
    LxPanoInfo *pano() const;

    QLineEdit *pNameLineEdit = nullptr;
    QLineEdit *pWidthLineEdit = nullptr;
    QLineEdit *pHeightLineEdit = nullptr;
    QComboBox *pTypeComboBox = nullptr;
    QLineEdit *pTimeLineEdit = nullptr;
    QFilePickerCtrl *pSoundFilePickerCtrl = nullptr;
    QCheckBox *pLoopCheckBox = nullptr;
    SliderCtrl *pYawSliderCtrl = nullptr;
    SliderCtrl *pYawMinSliderCtrl = nullptr;
    SliderCtrl *pYawMaxSliderCtrl = nullptr;
    SliderCtrl *pPitchSliderCtrl = nullptr;
    SliderCtrl *pPitchMinSliderCtrl = nullptr;
    SliderCtrl *pPitchMaxSliderCtrl = nullptr;
    SliderCtrl *pFovSliderCtrl = nullptr;
    SliderCtrl *pFovMinSliderCtrl = nullptr;
    SliderCtrl *pFovMaxSliderCtrl = nullptr;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void yawChanged(int nValue);
    void yawMinChanged(int nValue);
    void yawMaxChanged(int nValue);
    void pitchChanged(int nValue);
    void pitchMinChanged(int nValue);
    void pitchMaxChanged(int nValue);
    void fovChanged(int nValue);
    void fovMinChanged(int nValue);
    void fovMaxChanged(int nValue);
    void BkGroundPathChanged();
    void BkSoundLoop();

private:
    void setupUi();
    void retranslateUi();
    // Stores the view value (its place in viewControls()) as the panel
    // shows it and tells the document when it changed.
    void applyView(int viewValue, int value);
    // Every field that changes the record tells the panorama list so, which
    // the project's modified mark follows.
    void recordEdited(LxPanoInfo *edited);
    // Shows the record's size and its view with the ranges that go with
    // them; a refill only of what changed leaves the other fields as they
    // are.
    void showSizeAndView(bool whole);
    QList<QWidget *> editingControls() const;
    // The yaw, pitch and field controls, each group's initial value, minimum
    // and maximum.
    QList<SliderCtrl *> viewControls() const;

    QWidget *centralWidget = nullptr;
    RecordPanelStyle::Captions m_captions;
    LxPanoInfo *m_pano = nullptr;
    // Goes null with the panorama it belongs to.
    QPointer<QUndoStack> m_panoAlive;
    QPointer<LxDocument> m_document;
    // The view values the controls were last given, in viewControls() order.
    std::array<int, 9> m_shownView = {};
    // The panorama shown tells of its changes through this.
    QMetaObject::Connection m_following;
};
