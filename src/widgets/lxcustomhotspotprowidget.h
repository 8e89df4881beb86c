// The property panel of polygon hotspots: name, place and size (shown
// only), the three fills with their opacities, the hover hint and the
// actions of the first selected polygon. Moving an opacity slider previews
// that fill on the stage.
#pragma once

#include "items/itempanel.h"

#include <QList>
#include <QPointer>

class LxActWidget;
class LxDocument;
class PolyHotspotItem;
class QColorPickerCtrl;
class QGraphicsItem;
class QLineEdit;
class QPushButton;
class SliderCtrl;

class LxCustomHotspotProwidget : public ItemPanel
{
    Q_OBJECT

public:
    explicit LxCustomHotspotProwidget(QWidget *parent = nullptr);
    ~LxCustomHotspotProwidget() override;

    void setDocument(LxDocument *document);
    // Binds the polygons among the items; the first one is edited. The form
    // is filled without reporting its own changes.
    void setItems(QList<QGraphicsItem *> items) override;
    // A polygon being deleted leaves the panel.
    void forgetPolygon(PolyHotspotItem *polygon);
    void forgetShownItem(WidgetItem *item) override;

    PolyHotspotItem *boundPolygon() const { return m_items.isEmpty() ? nullptr : m_items.first(); }

    // The form's controls, named as in the designer.
    QLineEdit *pNameLineEdit = nullptr;
    QLineEdit *pWidthLineEdit = nullptr;
    QLineEdit *pHeightLineEdit = nullptr;
    QLineEdit *pXLineEdit = nullptr;
    QLineEdit *pYLineEdit = nullptr;
    QColorPickerCtrl *mNormalColor = nullptr;
    QColorPickerCtrl *mOverColor = nullptr;
    QColorPickerCtrl *mClickColor = nullptr;
    SliderCtrl *pNormalAlphaSliderCtrl = nullptr;
    SliderCtrl *pOverAlphaSliderCtrl = nullptr;
    SliderCtrl *pClickAlphaSliderCtrl = nullptr;
    QLineEdit *pTipsTextLineEdit = nullptr;
    QPushButton *mHintSet = nullptr;
    LxActWidget *pLxActWidget = nullptr;

private slots:
    void normalColorChanged();
    void clickColorChanged();
    void overColorChanged();
    void normalAlphaChanged(int value);
    void clickAlphaChanged(int value);
    void overAlphaChanged(int value);
    void Hintclicked();

private:
    void buildForm();

    QList<PolyHotspotItem *> m_items;
    QPointer<LxDocument> m_document;
};
