// The stage of one project: the scene on which the author lays out the
// viewer's skin. It holds the fixed furniture (the stage frame, the panorama
// and map viewers, the web map, the loading-bar preview, the lock and close
// buttons),
// follows the document's edit state and selections by moving the widget items
// of the edited container onto the stage, and makes new items and copies
// through undo commands.
#pragma once

#include "document/editingstage.h"
#include "items/stagelook.h"
#include "items/widgetitem.h"
#include "stage/itemsteps.h"
#include "stage/keyrepeat.h"
#include "stage/stageactionmenu.h"
#include "stage/stagealignment.h"
#include "items/glatlng.h"

#include <QGraphicsScene>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QPolygonF>
#include <QRect>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class ActMenu;
class CNudgeCmd;
class DataSelectQMenu;
class GMap2;
class LiveWebMap;
class LxDocument;
class LxPanoInfo;
class LxPlayer;
class LxProgressBar;
class PopWindow;
class QGraphicsPolygonItem;
class QGraphicsProxyWidget;
class QProgressDialog;
class QPushButton;
class SceneViewerItem;
class WidgetItem;

class LxScene : public QGraphicsScene, public EditingStage, public StageLook
{
    Q_OBJECT

public:
    // Registers itself with the document. The project window may delete the
    // document and the scene in either order: whichever goes first lets go of
    // the other (see detachDocument).
    explicit LxScene(LxDocument *document);
    ~LxScene() override;

    // Lets go of the document: both viewers show nothing and bind no record,
    // no signal of the document reaches the stage, and the items the records
    // own (panorama, map, web-map and pop-up window items, the windows
    // themselves) leave the stage, so that deleting the records deletes them
    // once. The global skin items stay with the stage, which deletes them.
    // The document calls it from its destructor; a second call does nothing.
    void detachDocument() override;
    // Let go of records about to be deleted: the viewers and the record whose
    // items were placed last, or the pop-up window shown; and every undo
    // history with a step on the records, their items or their item lists.
    void forgetRecords(const QList<LxPanoInfo *> &records) override;
    void forgetPopupWindows(const QList<WidgetItem *> &windows) override;
    bool holdsOwnItem(const QGraphicsItem *item) const override;
    // While the tour is edited on the timeline (and played there).
    bool showsTour() const override;
    void closeShownPopupWindow(const WidgetItem *window) override;
    // An item that an undo step is about to take off the stage: the shown
    // pop-up window is closed first, so that it takes none of the stage's
    // own buttons along.
    void releaseLeavingItem(WidgetItem *item);

    // Once the project names its files elsewhere (saved into another folder,
    // or the place its folder went): the viewers try again the pictures
    // they could not show, the stage's picture is taken from where it is
    // named now, and the selected item's panel shows the paths it names now.
    void takePicturesAgain();

    // The item under which the widget items of the current edit state are
    // placed, or null when the state edits none.
    QGraphicsItem *containerForEditState() const;

    // Puts the children of the shown pop-up window on it and gives it the
    // close button; hides the lock button.
    void showPopupWindow();
    // Takes the shown pop-up window and its children off the stage.
    void hidePopupWindow();
    // Takes the bar's shown buttons back into the bar when they stand on the
    // skin again (an undone delete), the returned items made for a free slot
    // of the bar into it; the bar is then selected in their place.
    void rejoinFullScreenBar(const QList<QGraphicsItem *> &returned);

    // Builds an item of the current tool's kind at the scene point, or a copy
    // of the prototype, in the container of the current edit state, through
    // an undo command. Nothing happens without an active undo stack.
    void createItem(QPointF scenePos, QGraphicsItem *prototype = nullptr,
                    const QString &marker = QString());
    // Copies the one selected widget item; nothing with any other selection.
    void copySelectedItem();
    // Deletes the selection, as the Delete key does.
    void deleteSelection();
    // Records, as one undo step, the new size and place the item was given
    // since it had the shape before (by its grips or its panel's fields);
    // nothing when it has that shape still.
    void recordShapeChange(WidgetItem *item, const ItemSteps::Shape &before);
    // Runs a change that gives the item a size or place: typed in its
    // panel's fields, or worked out by the program (a picture's own size,
    // a display mode's, a strip's layout). What it changed is one undo step
    // of the item's own on the stage that shows it, or on the given one
    // (an item off the stage, as a pop-up window not shown), so that undo
    // and redo only ever give the item sizes and places it had. Off any
    // stage (a project being read), the change alone.
    static void reshape(WidgetItem &item, const std::function<void()> &change, LxScene *stage = nullptr);

    // The web map shown over the web-map item in edit state 4, as the
    // panels of the kinds drive it (defined with it, in widgets/gmap2.cpp).
    GMap2 *webMapWidget() const;
    // The index of the item's marker on the web map when the item stands for
    // one in the list (the document's web-map list), else -1.
    int webMapMarkerOf(const QGraphicsItem *item, const QVector<WidgetItem *> *list) const;
    // Hands a marker item's three pictures and the size of the one it shows
    // to the web map while the web map is edited. A picture the item does not
    // have reaches the page as an empty path. Nothing happens for an item
    // that shows no picture or stands for no marker.
    void pushMarkerPictures(WidgetItem *item);
    // Puts the item's marker on the web map where the item stands (its
    // latitude and longitude) while the web map is edited.
    void showMarkerWhereItStands(WidgetItem *item);

    // Line up the selected widget items on a common edge or centre line, or
    // space them evenly; every move of one call is undone in one step.
    void leftAlignItem();
    void rightAlignItem();
    void upAlignItem();
    void bottomAlignItem();
    void hCenterAlignItem(); // centres on one horizontal line
    void vCenterAlignItem(); // centres on one vertical line
    void hEqualSpaceItem();
    void vEqualSpaceItem();

    QPointer<LxDocument> document;
    LxPlayer *panoPlayer = nullptr;
    QGraphicsProxyWidget *panoProxy = nullptr;
    LxPanoInfo *lastInfo = nullptr; // the panorama or map whose items were placed last
    // The panorama and the map whose items stand on the panorama viewer and
    // on the map viewer: the ones the viewers show.
    LxPanoInfo *panoViewerInfo = nullptr;
    LxPanoInfo *mapViewerInfo = nullptr;
    int currentTool = 0;
    SceneViewerItem *stageFrame = nullptr;
    LxPlayer *mapPlayer = nullptr;
    QGraphicsProxyWidget *mapProxy = nullptr;
    QGraphicsProxyWidget *lockProxy = nullptr;
    // The web map and its proxy, shown over the web-map item in edit state
    // 4; the web map's marker items sit on the proxy.
    LiveWebMap *webMap = nullptr;
    QGraphicsProxyWidget *webMapProxy = nullptr;
    // Shown while the web map first loads; gone after the first load ends.
    QPointer<QProgressDialog> loadingDialog;
    LxProgressBar *progressBar = nullptr;
    WidgetItem *progressItem = nullptr; // the loading bar as a stage item
    QPushButton *lockButton = nullptr;
    QPixmap lockPixmap;
    PopWindow *shownPopup = nullptr; // not owned
    QPushButton *closeButton = nullptr;
    QGraphicsProxyWidget *closeProxy = nullptr;

    // Where each selected item stood at the left press, and its anchor in
    // the panorama or map then; the release records the drag from them.
    struct DragStart
    {
        QGraphicsItem *item = nullptr;
        QPointF pos;
        WidgetItem::PanoAnchor anchor;
    };
    QList<DragStart> dragStarts;
    bool pressedWithoutSelection = false;
    // The item a left press on one of its grips began to resize, and its
    // shape then; the release records the resize from it.
    WidgetItem *resizedItem = nullptr;
    ItemSteps::Shape resizeStart;
    // The step the press of the arrow key held down made, which its
    // repeats go on with while it is the last on the history; compared,
    // never followed.
    const CNudgeCmd *heldKeyNudge = nullptr;
    // Tells the repeats of a key held down from new presses; a test may
    // give it a clock of its own.
    KeyRepeat keyRepeat;
    // The polygon hotspot being drawn: one point per left press, shown
    // through the points so far and through them plus the cursor.
    QVector<QPointF> polygonPoints;
    QGraphicsPolygonItem *polygonOutline = nullptr;
    QGraphicsPolygonItem *polygonPreview = nullptr;
    // The panorama or map menu of the last right click; replaced by the next.
    std::unique_ptr<DataSelectQMenu> dataMenu;
    // Stands in for the progress dialog of a new thumbnail strip when set:
    // told the percentages, answers false to cancel.
    std::function<bool(int percent)> thumbnailProgress;
    // The actions menu of a right click on a widget item, made on first use
    // and bound to the item clicked last.
    std::unique_ptr<ActMenu, StageActionMenu::Deleter> actionMenu;
    // The global skin items taken over from a detached document; the stage
    // deletes them.
    QVector<WidgetItem *> detachedStageItems;

signals:
    // After every edit-state change and every item made with a tool: the
    // tool box goes back to the pointer.
    void resetWidgetType();

public slots:
    void setWidgetType(int wtType);
    // Places the items of the panorama or map on the stage.
    void LxSelected(LxPanoInfo *pPanoInfo);
    void delItem(WidgetItem *pItem);
    void Refresh();
    // Hide and show a marker of the web map.
    void DeleteItemByID(int nIndex);
    void RcvItemByID(int nIndex);
    void closePopWnd();

protected:
    // Arrow keys nudge the selection by a pixel, and other keys leave it as
    // it is; key presses never reach the items or the embedded widgets.
    void keyPressEvent(QKeyEvent *event) override;
    // Delete or Backspace deletes the selection, Copy copies it.
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    // Records drags, creates items with the chosen tool and opens the
    // right-click menus.
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    // Finishes a polygon, or switches the edit state by what lies under the
    // cursor.
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private slots:
    void selectionChanged();
    void stageChanged();
    void editStateChanged(int nEditState);
    void loadingProgress(int percent);
    // The web map's page loaded: its markers go on and the web map is
    // edited, unless the load was stopped or was a reload.
    void loadingFinished();
    void buttonToggled();
    void loadingCanceled();

private:
    // Draws the document's stage picture on the stage frame.
    void showBackgroundPicture();
    // The stage's rectangle, centred in the desktop.
    QRect stageArea() const;
    // Whether the record's items belong on the stage in the current edit
    // state: a map's while the map is edited, a panorama's while the skin or
    // the panorama is.
    bool showsItemsOf(const LxPanoInfo *info) const;
    bool hasActiveStack() const;
    // Moves the selected widget items a step of the arrow key's way, as one
    // undo step for each press of the key, held down or not.
    void nudgeSelection(QPoint step, bool keyHeld);
    // Moves the selected widget items as the operation says and records the
    // moves as one command on the active stack.
    void arrangeSelection(StageAlignment::Operation operation);
    // Makes the thumbnails of a new strip under a progress dialog, then
    // names the panoramas that gave none; false when the author cancelled.
    bool generateThumbnails(WidgetItem *strip);
    // Puts the bar on the skin at the frame's origin, holding its shown
    // buttons, or takes it off while another state is edited.
    void showFullScreenBar(bool show);
    // After a drag of the bar: its buttons take the move, as one undo step,
    // and the bar returns to the origin. False when the bar was not dragged.
    bool settleFullScreenBar();
    // Swaps a selected bar for the buttons it shows.
    void selectMembersOfSelectedBar();
    // Renames a new pop-up window while the document has one of its name,
    // and a new item of any other kind whose name another item of the
    // project has (or had, where an undo may bring it back).
    void giveWindowFreeName(WidgetItem *item) const;
    // Brings the default pictures of a new item's kind into the project.
    void importDefaultPictures(WidgetItem *item) const;
    // Where a new item (or copy) of the item's size, asked for with its
    // centre at the point of the container, lands: as near there as it may
    // while it lies wholly inside what holds it (the stage, the pop-up
    // window, the part of a viewer its picture covers), at the size the
    // viewer shows it at. One larger than that starts at its top left.
    QPointF landingCentre(const WidgetItem &item, const QGraphicsItem *container, QPointF centre) const;
    // The widget items on the stage, gathered before any of them changes.
    QList<WidgetItem *> widgetItems() const;
    void placeItems(const QVector<WidgetItem *> &items, QGraphicsItem *container, LxPlayer *viewer,
                    bool editable);
    // Puts the items of a record that the stage does not edit now on the
    // viewer that shows it, fixed, in place of the ones shown before.
    void showOnViewer(LxPanoInfo *record);
    // Brings the panorama viewer back to the current panorama.
    void showCurrentPanorama();
    void takeOffStage(QGraphicsItem *item);
    void setFurnitureZ(double frame, double map, double webMap);
    void hideEmbeddedMaps();
    // Fixes every widget item outside the proxy and lays the proxy over each
    // item whose own layer the edit state edits, the way a map item shows
    // the map viewer.
    void showOverItemsOf(int state, QGraphicsProxyWidget *proxy, QWidget *widget);
    void enterGlobalSkin();
    void enterPanoramaItems();
    void enterMapItems();
    void enterPopupWindow();
    // Lays the stage out as a viewer of the published tour sees it.
    void enterTour();
    // The panorama viewer over the stage frame with the skin fixed on it,
    // every widget item made editable or fixed.
    void showSkinOverPanorama(bool editable);
    void finishEditStateChange();
    void setLockIcon(const QString &path);

    // Deletes the shown window, asking first as the PopWindow List does
    // when items or actions go with it. The step goes onto the history of
    // the panorama the stage returns to; without one it cannot be undone,
    // and the question says so whatever goes with the window.
    void deletePopupWindow(PopWindow *window);
    void recordDrag();
    // A left press (or the second press of a double-click) that took a
    // grip: the item and its shape then.
    void noteResizeStart(bool left);
    // After a release that ended a resize by the grips: the resize, one
    // undo step of its own.
    void recordResize();
    void finishPolygon();
    // Takes a polygon shape off the stage and deletes it.
    void discardPolygonItem(QGraphicsPolygonItem *&item);
    QGraphicsPolygonItem *addPolygonShape(const QPolygonF &polygon);
    // The web map's page loads, or is shown at once when it has loaded.
    void openWebMap();
    // Puts every marker item of the web-map list on the page.
    void addWebMapMarkers();
    // A marker picture as the page takes it: absolute against the project's
    // folder, with forward slashes; an empty path stays empty.
    QString webMapPicture(QString path) const;
    // Leaves the web map the way a double-click does: its page reloads.
    void leaveWebMap();
    // Makes an item of the tool's marker kind from a marker record.
    void createMarkerItem(int tool, const QString &record);
    // What the page pushes while the web map is edited.
    void webMapViewChanged(GLatLng centre, int zoom);
    void webMapSelectionChanged(const QString &records);
    void webMapMarkerAdded(int tool, const QString &record);
    void openContextMenu(QPoint screenPos);
    void popupDataMenu(int kind, QPoint screenPos);
    // Binds the actions menu to the item and pops it up.
    void popupActionMenu(WidgetItem *item, QPoint screenPos);
    void switchStateByDoubleClick(QGraphicsItem *item);
    // The state before the current one, or the panorama's when there is
    // none to go back to.
    int previousEditState() const;
    void setLockChecked(bool checked);
};
