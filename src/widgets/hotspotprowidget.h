// The property panel of image hotspots: name, size and place, the three
// state pictures, the hover hint and the actions of the first selected
// hotspot. On the web map the pictures of a marker hotspot go to the map.
#pragma once

#include <QList>
#include <QPointer>
#include <QScrollArea>

class HotspotItem;
class LxActWidget;
class LxDocument;
class QFilePickerCtrl;
class QGraphicsItem;
class QLineEdit;
class QPushButton;

class HotspotProWidget : public QScrollArea
{
    Q_OBJECT

public:
    explicit HotspotProWidget(QWidget *parent = nullptr);
    ~HotspotProWidget() override;

    // The project whose folder takes the chosen pictures and whose actions
    // the action list offers.
    void setDocument(LxDocument *document);
    // Binds the hotspots among the items; the first one is edited. The form
    // is filled without reporting its own changes.
    void setItems(QList<QGraphicsItem *> items);
    // A hotspot being deleted leaves the panel; no slot reaches it again.
    void forgetHotspot(HotspotItem *hotspot);

    HotspotItem *boundHotspot() const { return m_items.isEmpty() ? nullptr : m_items.first(); }

    // The form's controls, named as in the designer.
    QLineEdit *pNameLineEdit = nullptr;
    QLineEdit *pWidthLineEdit = nullptr;
    QLineEdit *pHeightLineEdit = nullptr;
    QLineEdit *pXLineEdit = nullptr;
    QLineEdit *pYLineEdit = nullptr;
    QFilePickerCtrl *pNormalFilePickerCtrl = nullptr;
    QFilePickerCtrl *pOverFilePickerCtrl = nullptr;
    QFilePickerCtrl *pClickFilePickerCtrl = nullptr;
    QLineEdit *pTipsTextLineEdit = nullptr;
    QPushButton *mHintSet = nullptr;
    LxActWidget *pLxActWidget = nullptr;

private slots:
    void editingFinished();
    void normalFilePathChanged();
    void clickFilePathChanged();
    void overFilePathChanged();
    void Hintclicked();

private:
    void buildForm();
    // The picker's picture, brought into the project, goes into the field.
    void storePicked(QFilePickerCtrl *picker, QString HotspotItem::*field);
    bool onWebMap() const;
    // Hands the marker hotspot's pictures to the web map while it is edited.
    void updateWebMapMarker(HotspotItem *hotspot);

    QList<HotspotItem *> m_items;
    QPointer<LxDocument> m_document;
};
