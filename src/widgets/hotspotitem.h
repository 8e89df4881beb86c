// A clickable picture pinned to a panorama: it shows its normal picture, the
// over picture while hovered and after a click, and the press picture while
// held. It carries a hover hint and its click actions. On the web map a
// hotspot stands for a marker: it keeps the marker's index, its latitude and
// longitude in the first pair of its panorama anchor, and an empty rect.
#pragma once

#include "items/hoverhint.h"
#include "stage/webmapmarker.h"
#include "items/widgettype.h"
#include "widgets/statepictureitem.h"

#include <QPointer>
#include <QString>

class HotspotProWidget;

class HotspotItem : public StatePictureItem, public WebMapMarker
{
public:
    enum { Type = WidgetType::typeId(WidgetType::Hotspot) };

    // An 80 x 80 hotspot without pictures; the factory and the project
    // reader bring the default pictures into the hotspot's own project.
    explicit HotspotItem(QGraphicsItem *parent = nullptr);
    // Every field but the actions, which the copy starts without, and the
    // yaw and pitch, which the copy takes when it is centred.
    HotspotItem(const HotspotItem &other);
    ~HotspotItem() override;

    int type() const override;
    bool keepsMapMenuAway() const override { return true; }
    bool placedAtAnchor() const override { return true; }

    QGraphicsItem *createAt(QPointF centre) override;
    WidgetItem *clone() override;
    void setCenter(QPointF centre) override;

    QString normalPicture() const override { return normalImage; }
    QString overPicture() const override { return overImage; }
    QString pressPicture() const override { return pressImage; }
    QSize pictureSize() const override { return shownPicture().size(); }
    void walkFilePaths(FilePathWalk &walk) override;

    // "Hotspot" and the counter, which then moves on. Open projects share it.
    static QString nextDefaultName();
    static int nameCounter;

    HoverHint hint;
    // The panel showing this hotspot; a copy starts bound to it too.
    QPointer<HotspotProWidget> panel;
};
