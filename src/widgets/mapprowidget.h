// The property panel of the map viewer item: its size and place, anchor,
// background and border colours, opacity, display mode and the two start-up
// options of the published viewer. Edits go straight into the bound item,
// without undo.
#pragma once

#include "items/itempanel.h"

#include <QList>

#include <memory>

class MapItem;
struct GeometryFields;
class QGraphicsItem;
struct Ui_MapProWidget;

class MapProWidget : public ItemPanel
{
    Q_OBJECT

public:
    explicit MapProWidget(QWidget *parent = nullptr);
    ~MapProWidget() override;

    // Binds the map items among the items (the first one is edited) and
    // shows its values; after a list without one the panel edits nothing and
    // shows what it showed. Filling the form writes nothing into the item.
    void setItems(QList<QGraphicsItem *> items) override;

    QList<MapItem *> boundItems() const { return items; }
    // An item being deleted leaves the panel; the panel never reaches it again.
    void forgetItem(MapItem *item);
    void forgetShownItem(WidgetItem *item) override;

private slots:
    void bgColorChanged();
    void editingFinished();
    void bdColorChanged();
    void AlphaChanged();
    void DisplayModeChanged();
    void MapViewerStateChanged();
    void MarkedItemVisitedChanged();
    void Anchor(int id);

private:
    void fill(MapItem *item);
    GeometryFields geometryFields() const;

    std::unique_ptr<Ui_MapProWidget> ui;
    QList<MapItem *> items;
};
