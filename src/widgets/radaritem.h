// A radar: a small picture on a floor-plan map or a marker on the web map,
// linked to one panorama of the project. In the published tour it marks that
// panorama with a pie-shaped scan sector; on the stage it draws only the
// picture of its state (normal, over, press). The sector, the hover hint and
// the background choice are edited in its panel and travel to the file and
// the publishers.
#pragma once

#include "items/hoverhint.h"
#include "stage/webmapmarker.h"
#include "items/widgettype.h"
#include "widgets/statepictureitem.h"

#include <QColor>
#include <QPointer>
#include <QString>

class RadarProwidget;

class RadarItem : public StatePictureItem, public WebMapMarker
{
public:
    enum { Type = WidgetType::typeId(WidgetType::Radar) };

    // A 40 x 40 radar without pictures; the factory and the project reader
    // bring the default pictures into the radar's own project.
    explicit RadarItem(QGraphicsItem *parent = nullptr);
    // Every field but the actions; the copy loads its own picture.
    RadarItem(const RadarItem &other);
    ~RadarItem() override;

    int type() const override;
    ContextMenu contextMenu() const override { return ContextMenu::None; }
    PanoramaTie tieToPanorama(int row, const QString &) const override
    {
        return linkScene == row ? PanoramaTie::RadarLink : PanoramaTie::None;
    }
    bool keepsMapMenuAway() const override { return true; }
    bool placedAtAnchor() const override { return true; }

    QGraphicsItem *createAt(QPointF centre) override;
    WidgetItem *clone() override;
    // Centres the item, has the viewer under it work out its anchor and
    // refreshes the panel showing it.
    void setCenter(QPointF centre) override;

    // The press state takes the default picture named "over" and the over
    // state the one named "press", as radars always had them.
    QStringList importDefaultPictures(const QString &projectFolder, QString *error = nullptr,
                                      PictureImports *imports = nullptr) override;

    QString normalPicture() const override { return normalImage; }
    QString overPicture() const override { return overImage; }
    QString pressPicture() const override { return pressImage; }
    QSize pictureSize() const override { return shownPicture().size(); }
    void walkFilePaths(FilePathWalk &walk) override;

    // The scan area takes the colour's red, green and blue; its alpha is
    // always the one the opacity gives (WidgetItem::alphaOfPercent).
    void setScanAreaColor(const QColor &colour);
    void setScanAreaOpacity(int percent);

    // "Radar" and the counter, which then moves on. Open projects share it.
    static QString nextDefaultName();
    static int nameCounter;

    // The panel showing this radar; a copy starts bound to it too.
    QPointer<RadarProwidget> panel;
    QColor bgColor;
    QColor scanAreaColor;
    int startAngle = 2160;   // 1/16 degree, counter-clockwise from 3 o'clock
    int spanAngle = 1440;    // 1/16 degree
    int radius = 50;         // pixels
    int scanAreaAlpha = 100; // percent
    bool bgColorCheck = false;
    bool bgImageCheck = true;
    // Row of the linked panorama in the project's panorama list; -1 once
    // that panorama was removed.
    int linkScene = 0;
    // The panel's preview pan plus 180, as the panel saw it last.
    int viewYaw = 180;
    HoverHint hint;
};
