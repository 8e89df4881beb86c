// The property panel of a radar: name, size and place, the three state
// pictures, the hover hint, the background choice and the scan sector. Its
// "Scene Director" links the radar to a panorama: a list of the project's
// panoramas, a live preview of the linked one and the sector editor, whose
// sector turns and widens with the preview's view. On the web map the panel
// sends the radar's pictures to the map page. Edits go straight into the
// bound radar, without undo.
#pragma once

#include "document/flatpoints.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>

#include <memory>

class LxDocument;
class LxPanoInfo;
class QFilePickerCtrl;
class QGraphicsItem;
class RadarItem;
class StatePictureItem;
class Ui_RadarProwidget;

class RadarProwidget : public QScrollArea
{
    Q_OBJECT

public:
    explicit RadarProwidget(QWidget *parent = nullptr);
    ~RadarProwidget() override;

    // The project whose panoramas the panel links and whose folder takes
    // the chosen pictures; the preview lets go of its panoramas when they
    // are removed or the project closes.
    void setDocument(LxDocument *document);
    // Binds the radars among the items; the first one is edited. The form
    // is filled without reporting its own changes.
    void setItems(QList<QGraphicsItem *> items);
    // A radar being deleted leaves the panel; no slot reaches it again.
    void forgetRadar(RadarItem *radar);

    RadarItem *boundRadar() const { return m_items.isEmpty() ? nullptr : m_items.first(); }
    Ui_RadarProwidget *form() const { return ui.get(); }

private slots:
    void editingFinished();
    void normalFilePathChanged();
    void clickFilePathChanged();
    void overFilePathChanged();
    void BgColorEnalbe();
    void BgImageEnalbe();
    void bgColorChanged();
    void ScanAreaColorChanged();
    void ScanAreaAlphaChanged();
    void currentIndexChanged(int index);
    void YawPitchFovChanged(LxPanoInfo *pPanoInfo, int yaw, int pitch, int fov);
    void ScanAreaAngleChanged(int startAngle, int spanAngle);
    void Hintclicked();
    void ScanRadiusChanged(int radius);

private:
    // Sends the radar's pictures to the web-map page while the web map is
    // edited.
    void pushMarkerImages(RadarItem *radar);
    // The picker's picture, brought into the project, goes into the field.
    void storePicked(QFilePickerCtrl *picker, QString StatePictureItem::*field);
    void enableBackgroundControls(bool colour);
    void showPanoramas();
    // Between the sector the radar keeps and the one it shows on the plan
    // it stands on, turned as the plan's picture is (FlatPoints); the same
    // for a radar on the web map.
    FlatPoints sectorPoints(const RadarItem *radar) const;
    void forgetPanoramas(const QList<LxPanoInfo *> &panos);

    std::unique_ptr<Ui_RadarProwidget> ui;
    QList<RadarItem *> m_items;
    QPointer<LxDocument> m_document;
    QList<QMetaObject::Connection> m_documentConnections;
};
