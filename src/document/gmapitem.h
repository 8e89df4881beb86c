// The web-map area of the skin: where the published tour shows a live map.
// On the stage it is a box, with a caption while the skin is edited; while
// the web-map layer is edited the stage lays the live map over it. It holds the map's start view, its two
// display flags, its colours and its anchor. A project has at most one,
// which the document finds for the stage, so the class lives here, with the
// document; its panel reaches it through ItemPanel.
#pragma once

#include "items/glatlng.h"
#include "items/widgetitem.h"
#include "items/widgettype.h"

#include <QColor>
#include <QPointer>

class ItemPanel;

class GMapItem : public WidgetItem
{
public:
    enum { Type = WidgetType::typeId(WidgetType::WebMap) };

    // Where a new item's map starts.
    static constexpr GLatLng defaultCentre{31.238160025620022, 121.50063514709473};
    static constexpr int defaultZoomLevel = 8;

    explicit GMapItem(QGraphicsItem *parent = nullptr);
    // For clone: everything but the actions and the position.
    GMapItem(const GMapItem &other);
    ~GMapItem() override;

    int type() const override;
    ContextMenu contextMenu() const override;
    int ownEditState() const override;
    bool copiedOnStage() const override;
    bool onePerProject() const override;
    QString onePerProjectName() const override;
    void tellCountChanged(LxDocument *document) const override;
    // A copy centred on the point; the counter moves on, the name stays.
    QGraphicsItem *createAt(QPointF centre) override;
    WidgetItem *clone() override;
    void setCenter(QPointF centre) override;
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void paintEditorMarks(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // The live map was panned or zoomed: its view becomes the item's start
    // view, and the panel that shows the item shows it.
    void takeView(GLatLng centre, int zoom);

    // Counts the items made; the project file keeps it as "Index", and the
    // document announces it as the web-map item count.
    static int nameCounter;

    QPointer<ItemPanel> panel; // the panel that last bound this item
    GLatLng initLatLng = defaultCentre;
    int zoomLevel = defaultZoomLevel;
    bool diffVisited = true;
    QColor backgroundColor = QColor(255, 255, 255, 80);
    QColor borderColor = QColor(110, 110, 110, 255);
    bool isShowNavigator = true;
    int anchor = 0;
};
