// One open project: its stage settings, skin items, records and publish
// settings, the edit state that decides what the stage edits, the current
// records, and the undo stack of the main window's undo group that goes with
// them. The docks, the stage, the viewer and the timeline talk through it.
#pragma once

#include "actions/popupwindowlayout.h"
#include "document/filestamp.h"
#include "document/lxinfo.h"
#include "document/lxmapmodel.h"
#include "document/lxpanomodel.h"
#include "document/lxpopwndmodel.h"
#include "document/lxtourmodel.h"
#include "document/namecounters.h"
#include "document/publishsettings.h"
#include "document/workprogress.h"
#include "items/listorder.h"
#include "items/removeditems.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUndoGroup>
#include <QVector>

class EditingStage;
class FilePathWalk;
class GMapItem;
class LxFullScreenBar;
class LxPanoInfo;
class LxScene;
class LxTour;
class PopWindow;
class QGraphicsItem;
class QUndoCommand;
class SceneViewerItem;
class WidgetItem;

class LxDocument : public QObject, public PopupWindowLayout
{
    Q_OBJECT

public:
    // What the stage edits.
    enum EditState {
        NothingEdited = 0,
        GlobalSkin = 1,
        PanoramaItems = 2,
        MapItems = 3,
        WebMap = 4,
        PopupWindowItems = 5,
        TourTimeline = 6,
    };

    explicit LxDocument(const QString &projectFilePath);
    // Deletes the items that undo steps took off the stage and that no list
    // and no stage holds any more (see RemovedItems).
    ~LxDocument() override;

    // The main window's undo group (not owned), handed over when the
    // project window becomes active.
    void setUndoGroup(QUndoGroup *group);
    void setScene(LxScene *stage);
    // The same stage, as the document tells it of records, windows and
    // itself going (null when the stage lets go of the document).
    void setEditingStage(EditingStage *stage);

    // Pushes the command onto the group's active stack. Without a group or
    // an active stack (no current panorama in edit state 1 or 2) the command
    // is refused and deleted, and the result is false.
    bool pushCommand(QUndoCommand *command);

    // For the undo steps: an item they took off the stage and out of its
    // list stays the document's until it goes. A pop-up window that left the
    // window list is no longer the current one.
    void keepRemovedItem(WidgetItem *item);
    // Whether a list of the document holds the item (a pop-up window holds
    // its children, also one that an undo step removed), or the stage as its
    // own loading bar.
    bool holdsItem(const QGraphicsItem *item) const;

    void notifyWidgetModelChanged();
    // Announce the map viewers' counter (MapItem::nameCounter) and the
    // web-map items' (GMapItem::nameCounter) to the tool box.
    void notifyMapItemCountChanged();
    void notifyGMapItemCountChanged();
    // Shows the selection in the property dock; an empty one shows the
    // current record of the edit state.
    void selectItems(const QList<QGraphicsItem *> &items);
    // The web-map item, on the skin or in a pop-up window, or null.
    GMapItem *gmapItem() const;
    // Whether a global skin item or a pop-up window's child is of the kind
    // (kinds above 20 never are).
    bool hasItemOfType(int widgetType) const;
    // For the kinds a project holds one of, the map viewer and the web map,
    // and for a button of a slot of the navigation bar: the item of the same
    // kind (or slot) on the skin or in a window other than the given one, or
    // null. An undo or redo on one panorama's history must not bring back a
    // second one placed while another panorama was current.
    WidgetItem *otherOfOnePerProjectKind(const WidgetItem *item) const;
    // Tells the author that a step left out such an item.
    void tellOnePerProjectKindKept(const WidgetItem *item) const;
    // Takes the windows, about to be deleted, out of every item's actions.
    void removePopWndActions(const QStringList &windowNames);
    // Deletes the pop-up window of that name at once, without undo: off the
    // stage, with its undo history and every action that opens it or shows
    // a picture in it.
    void deletePopupWindow(const QString &windowName);
    // Whether a pop-image action of any item shows its picture in the window.
    bool showsImageInWindow(const QString &windowName) const;
    // A tour through every panorama in list order, made current for editing.
    void addTour();

    // The absolute folder of the project file, where the project's media
    // go; empty while the document has no file path.
    QString projectFolder() const;
    // Every file the project names, each once, as absolute clean paths (a
    // relative one taken against the project folder): the panoramas' and
    // maps' pictures and sounds, the stage's background picture, the tour's
    // background sound, the pop-up windows' pictures and every item's own
    // (WidgetItem::namedFiles); with everyHolder also those the project's
    // undo steps hold and may bring back (walkFilePaths).
    QStringList namedFiles(bool everyHolder = false) const;
    // Visits every file path the project holds: the stage's background
    // picture, the tour's background sound, the panoramas' and maps'
    // pictures and sounds, and every item's (WidgetItem::walkFilePaths),
    // the pop-up windows' among them. With everyHolder also the key frames'
    // copies of their panoramas' paths, the items that undo steps took off
    // the stage and may bring back, and what else the steps of its histories
    // took out and hold (FilePathHolder).
    void walkFilePaths(FilePathWalk &walk, bool everyHolder);
    // The undo histories the project's steps lie on: each panorama's and
    // map's, the web map's and each listed pop-up window's.
    QList<QUndoStack *> histories();

    // The stage and the pop-up windows, as the pop-up window actions see them.
    QSize stageSize() const override;
    QVector<Window> popupWindows() const override;

    // Declared first, so that it outlives every holder of items below.
    RemovedItems removedItems;
    // Where the items deleted from the lists below stood (see CDeleteCmd).
    ListOrder listOrder;
    // The project's own numbers for its new items' names, kept here while
    // another project's are in the kinds' counters (see NameCounters).
    NameCounters::Values nameCounterValues;
    QVector<WidgetItem *> stageItems;
    LxInfo webMapInfo;
    PublishSettings publishSettings;
    bool savedOnce = false;
    // Element names of the stage items in the project file that this
    // version could not read; saving over the file would leave them out.
    QStringList unreadItemKinds;
    // Values of the project file that lay outside their range and were
    // brought into it when it was opened, one line each.
    QStringList changedValues;
    // The pictures the project names that could not be opened or shown when
    // it was opened, a sentence each naming the file.
    QStringList unshownPictures;
    // Those shown only in part, their data ending early, a sentence each.
    QStringList cutShortPictures;
    // What the author is told of the flat pictures that changed since the
    // points on them were placed, in a way the program cannot tell, a
    // sentence each.
    QStringList pointsNotices;
    LxScene *scene = nullptr;
    LxFullScreenBar *fullScreenBar = nullptr;
    QString filePath;
    // The project file as this document last read or wrote it: a save
    // over a file that differs from it would drop what someone else saved.
    FileStamp fileStamp;
    // The project's folder as it was when this document last read or wrote
    // its file: renamed while the project is open, it is found again by
    // its device and inode (ProjectCopy).
    FileStamp folderStamp;
    int stageWidth = 800;
    int stageHeight = 600;
    int viewLayType = 0;
    QColor stageColor = QColor(255, 255, 255, 150);
    QString backgroundImage;
    LxPanoModel panoModel;
    LxMapModel mapModel;
    LxTourModel tourModel;
    LxPopWndModel popWndModel;
    bool linkedWH = true;
    bool alphaDisplay = true;
    QPointer<QUndoGroup> undoGroup;
    int editState = NothingEdited;
    int lastEditState = NothingEdited;
    LxPanoInfo *currentPano = nullptr;
    LxPanoInfo *currentMap = nullptr;
    LxTour *currentTour = nullptr;
    PopWindow *currentPopWnd = nullptr;
    bool globalItemsHidden = false;
    bool panoItemsHidden = false;
    bool mapItemsHidden = false;
    bool webMapItemsHidden = false;
    SceneViewerItem *stageFrame = nullptr;
    bool autoStageWH = false;

    // Every item that carries actions: the global skin, the panoramas', the
    // maps', the web map's and the pop-up windows' children.
    QVector<WidgetItem *> itemsWithActions() const;
    // Those, and the items undo steps took off the stage, which an undo may
    // bring back (a window with the items it holds): what must follow the
    // records as they change.
    QVector<WidgetItem *> itemsAndRemovedItems() const;

    // How open() reads a project file into a document: the project file's
    // reader, which the program puts in place at start-up. Until then
    // nothing is read.
    static bool (*readProjectFile)(LxDocument *document, QString *errorText, WorkProgress *progress);

public slots:
    // Reads the project file at filePath into this document. On failure the
    // document is left as it was and errorText, when given, says why.
    // progress, when given, hears how far the reading got and may cancel it
    // (WorkProgress), which leaves the document as it was too. Reads through
    // readProjectFile.
    bool open(QString *errorText = nullptr, WorkProgress *progress = nullptr);
    // A record made current makes its history the active one while the stage
    // edits records of its kind (a panorama's while the skin or a panorama
    // is, or nothing yet); otherwise the history of what the stage edits
    // stays active, and entering the record's state activates it. While the
    // tour is edited no history is active.
    void setCurrentPano(LxPanoInfo *pano = nullptr);
    void setCurrentMap(LxPanoInfo *map = nullptr);
    void setCurrentTour(LxTour *tour);
    void setCurrentPopWnd(PopWindow *window = nullptr);
    // Takes the stack out of the undo group before its container is deleted.
    void delStack(QUndoStack *stack);
    void curPanoProChanged();
    void curMapProChanged();
    void selectByEditState();
    // Switches what the stage edits; a negative state only refreshes.
    void enterEditStatus(int state);
    // Goes on editing what the stage edited, with the same current records,
    // as when the project's window becomes active again; a project that
    // edited nothing yet edits its panorama's items.
    void reenterEditState();
    int currentEditStatus() const;
    int lastEditStatus() const;
    bool delItem(WidgetItem *item);
    bool delGMapItem(WidgetItem *item);
    // The container the stage edits in the current state (the pop-up window
    // list for a new window in state 1), or null when there is none.
    QVector<WidgetItem *> *getWidgetItemArrayByEditStatus(int widgetType);
    void PanoForTourChanged(LxPanoInfo *pano = nullptr);

signals:
    void MapItemCountChanged(int count);
    void GMapItemCountChanged(int count);
    void setWidgetType(int wtType);
    void resetWidgetType();
    void currentPanoChanged(LxPanoInfo *pPanoInfo);
    void tourPanoChanged(LxPanoInfo *pPanoInfo);
    void currentPanoProChanged(LxPanoInfo *pPanoInfo);
    void currentMapChanged(LxPanoInfo *pPanoInfo);
    void editStateChanged(int nEditState);
    void currentTourChanged(LxTour *pTour);
    void tourChanged(LxTour *pTour);
    void currentPopupWindow(PopWindow *pPopWnd);
    void itemSelected(QList<QGraphicsItem *> arrItem);
    void stageShow();
    void stageChanged();
    void passTimeChanged(int nTime);
    void YawPitchFovChanged(LxPanoInfo *pPanoInfo, int yaw, int pitch, int fov);
    void seek(int nSecond);
    void play();
    void stop();
    void WidgetModelChanged();
    // A viewer moved a selected item with the view, so that it stands over
    // its point again: its panel shows the new place.
    void itemMovedWithView(WidgetItem *item);
    // The panoramas are about to be deleted, and their key frames with them
    // (all of them when the document goes).
    void panoramasAboutToBeRemoved(const QList<LxPanoInfo *> &panos);

private:
    EditingStage *editingStage = nullptr;

    // Puts the stack into the undo group when it is not there and makes it
    // the active one; nothing without a group.
    void activateStack(QUndoStack *stack);
    // Makes the history of what the state edits the active one (none while
    // the tour is edited).
    void activateStackOfState(int state);
    // Whether the skin or a panorama is edited, or nothing yet.
    bool editsPanoramas() const;
    // Lets go of panoramas or maps that a list is about to delete: the stage
    // and its viewers, and the current panorama or map, which becomes none.
    void forgetRecords(const QList<LxPanoInfo *> &records);
};
