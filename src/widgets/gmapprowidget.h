// The property panel of the web map: its name, size and corner, the map's
// start view, the visited-places flag, the placeholder's colours, the
// navigation controls and the anchor. Edits go straight into the item; edits
// of the start view and the navigation controls also reach the live map on
// the stage while its page is loaded.
#pragma once

#include "items/itempanel.h"

#include <QList>
#include <QPointer>

#include <memory>

class GMap2;
class GMapItem;
class QGraphicsItem;

namespace Ui {
class GMapProWidget;
}

class GMapProWidget : public ItemPanel
{
    Q_OBJECT

public:
    explicit GMapProWidget(QWidget *parent = nullptr);
    ~GMapProWidget() override;

    // Binds the web maps among the items and shows the first one; a list
    // without one leaves the panel as it was.
    void setItems(QList<QGraphicsItem *> items) override;

    QList<GMapItem *> boundItems() const { return items; }
    // The live map the panel drives: the bridge of the bound item's stage.
    GMap2 *liveMap() const;
    // An item being deleted leaves the panel; the panel never reaches it again.
    void forgetItem(GMapItem *item);
    void forgetShownItem(WidgetItem *item) override;
    // Shows the item's start view again (the live map moved it), when the
    // panel shows that item; the live map is not sent it back.
    void showView(const GMapItem *item);
    void showItemView(const WidgetItem *item) override;

private slots:
    void editingFinished();
    void LongitudeFinished();
    void LatitudeFinished();
    void ZoomLevelFinished();
    void BackgroundFinished();
    void BordeFinished();
    void DiffVisitedFinished();
    void NavigatorFinished();
    void Anchor(int loc);

private:
    // The item the slots edit, or null (nothing bound, or the panel filling
    // its own controls, which would only write back what it read).
    GMapItem *editedItem() const;
    // The live map while its page is loaded, else null.
    GMap2 *loadedMap() const;
    // Moves the live map to the item's start view, when the page is loaded.
    void showStartView();

    std::unique_ptr<Ui::GMapProWidget> ui;
    QList<GMapItem *> items;
    QPointer<GMap2> map;
    bool filling = false;
};
