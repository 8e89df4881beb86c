// The area of the viewer's skin where the published tour shows its floor-plan
// map viewer: a translucent box with a border, and two lines of placeholder
// text while the skin is edited. It carries the viewer's look and start-up options. A double-click on
// it lets the author edit the current map inside it. The document counts
// them and keeps one per project, so the class lives here, with the
// document; its panel reaches it through ItemPanel.
#pragma once

#include "items/widgetitem.h"
#include "items/widgettype.h"

#include <QColor>
#include <QPointer>

class ItemPanel;

class MapItem : public WidgetItem
{
public:
    enum { Type = WidgetType::typeId(WidgetType::Map) };

    // How the published viewer fits the map image.
    enum DisplayMode { ActualSize = 0, BestFit = 1 };

    explicit MapItem(QGraphicsItem *parent = nullptr);
    // The look and options; not the actions, the position or the centre.
    MapItem(const MapItem &other);
    ~MapItem() override;

    int type() const override;
    ContextMenu contextMenu() const override;
    int ownEditState() const override;
    bool copiedOnStage() const override;
    bool onePerProject() const override;
    QString onePerProjectName() const override;
    void tellCountChanged(LxDocument *document) const override;

    QGraphicsItem *createAt(QPointF centre) override;
    WidgetItem *clone() override;
    void setCenter(QPointF centre) override;
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void paintEditorMarks(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Shows the item's values in the panel that bound it, if any.
    void refreshPanel();
    // Stores the opacity, clamped to 0..100, and gives the background the
    // alpha that goes with it.
    void setOpacityPercent(int percent);

    static int nameCounter;

    QPointer<ItemPanel> panel; // the panel that last bound this item
    // The background's alpha is the one the default opacity gives (30 % of
    // 255), as the project reader makes it: a new map viewer reads back as
    // it was saved.
    QColor bgColor = QColor(255, 255, 255, 76);
    QColor borderColor = QColor(110, 110, 110, 255);
    int alpha = 30; // percent
    int displayMode = ActualSize;
    bool hideMapViewer = false;
    bool markedItemVisited = false;
    int anchor = 0;
};
