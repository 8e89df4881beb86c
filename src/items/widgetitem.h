// Base of every widget kind placed on the stage: a rectangle with a name, one
// action list, a place in the panorama under it, and the shared editing
// behaviour (dotted frame, resize grips, dragging, raising while selected).
#pragma once

#include "actions/lxactionmodel.h"

#include <QColor>
#include <QGraphicsRectItem>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class FilePathWalk;
class LxDocument;
class LxFullScreenBar;
class LxPlayer;
class PictureImports;
class ResizeHandle;

class WidgetItem : public QGraphicsRectItem
{
public:
    // Where the item's centre lies in the panorama or map under it.
    struct PanoAnchor
    {
        double imageX = 0; // image pixel
        double imageY = 0;
        double yaw = 0; // degrees
        double pitch = 0;
    };

    // The smallest width and height a drag on a grip gives.
    static constexpr double minimumResizeSize = 20.0;

    explicit WidgetItem(QGraphicsItem *parent = nullptr);
    ~WidgetItem() override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // The operations every kind supplies.
    // A new item of this kind, centred at the point and numbered by the kind.
    virtual QGraphicsItem *createAt(QPointF centre) = 0;
    virtual WidgetItem *clone() = 0;
    // Stores the centre and moves the item so that its rect is centred on it.
    virtual void setCenter(QPointF centre) = 0;
    // Draws the content with the origin at its top-left corner: what the
    // tour's viewers see of the item.
    virtual void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) = 0;
    // Draws, over the content, what only the author sees while editing: a
    // placeholder where the item has nothing of its own to show yet (the
    // kind's name, a file's icon) and hints on how to edit the item. A stage
    // that shows a tour leaves them out. Most kinds have none.
    virtual void paintEditorMarks(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget);

    // The alpha an opacity percent gives a colour kept beside it: 50 gives
    // 127; a percent outside 0..100 gives 0 or 255. Such a colour always
    // carries this alpha, so that the stage shows what the project file
    // gives back.
    static int alphaOfPercent(int percent);

    // What most kinds' setCenter does first: stores the centre, moves the
    // item so that its rect is centred on it, and has the viewer under it
    // work out the item's place in the panorama.
    void placeCentredOn(QPointF centre);

    // Shows the item at the scale, about the middle of what it draws, so
    // that a scaled item stays centred where it stands unscaled: its
    // position plus half its size is its centre at every scale. A viewer
    // scales the items standing on it as its view zooms.
    void setDrawnScale(qreal scale);
    // Where the item's rect appears in its parent when its centre stands at
    // the point, at the scale it is shown at.
    QRectF shownRectAt(QPointF centre, qreal shownScale) const;
    // Where its rect appears now, and the move that puts that rect's
    // top-left corner on the point: at scale 1 its position and size, and
    // moveTopLeftTo.
    QRectF shownRect() const;
    void moveShownTopLeftTo(QPointF topLeft);

    // How a viewer writes an item's place in its panorama into the item's
    // anchor (LxPlayer::mapItemToPano). The viewer puts it here when the
    // first one is made, so that the items need not know the viewer.
    static void (*mapToViewer)(LxPlayer *viewer, WidgetItem *item);

    // Takes the item's place over the view of size viewSize, for a kind that
    // stands over the viewer in a way of its own (the polygon hotspot follows
    // its vertices, unscaled), and returns true; false leaves the viewer to
    // scale the item and centre it on its anchor.
    virtual bool placeOnViewer(LxPlayer *viewer, QSizeF viewSize);
    // Whether the item stands over a panorama or a map at its anchor, which
    // the viewer follows as the view turns: the kinds stored by their point
    // in the picture. The others are stored and published by their stage
    // position, and keep it there.
    virtual bool placedAtAnchor() const;

    // Brings the kind's default pictures into the project folder for a newly
    // made item, for kinds that show pictures of their own; others keep none.
    // The result names the pictures that could not be copied there (error,
    // when given, says why), so that the author can be told. Given imports,
    // each picture is brought in through it: a picture it brought in before
    // is taken as it is, the files not looked at again.
    virtual QStringList importDefaultPictures(const QString &projectFolder, QString *error = nullptr,
                                              PictureImports *imports = nullptr);
    // The files importDefaultPictures brings in (none for kinds without
    // pictures of their own), so that many items' can be brought in ahead.
    virtual QStringList defaultPictureFiles() const;

    // For a kind drawn as an outline on a panorama (the polygon hotspot):
    // takes a newly placed item's outline, in its parent's coordinates. Such
    // a kind is placed only on a panorama and from three points or more;
    // false leaves it unplaced. Kinds not drawn take nothing: true.
    virtual bool takeDrawnOutline(const QPolygonF &outline, bool onPanorama);

    // For a kind that shows pictures made from the project's panoramas (the
    // thumbnail strip): makes them for a newly placed item, telling progress
    // the percentage done (false from it cancels), and names in failed the
    // panoramas that gave none; false when cancelled. Other kinds make none.
    virtual bool makesPanoramaPictures() const;
    virtual bool makePanoramaPictures(LxDocument *document, const std::function<bool(int percent)> &progress,
                                      QStringList *failed);

    // What a right click on the stage offers for the item when it is the
    // first of the selection: its action menu (most kinds), the list of maps
    // to show (the map viewer), or nothing, which leaves the next selected
    // item to offer its menu (the pop-up window, the web map, the thumbnail
    // strip and the radar).
    enum class ContextMenu { Actions, Maps, None };
    virtual ContextMenu contextMenu() const;
    // Whether a selected item of the kind keeps the map menu away while the
    // map's items are edited: the hotspot and the radar, whose own menus
    // come first there.
    virtual bool keepsMapMenuAway() const;

    // For a kind that carries a layer of items of its own (the map viewer,
    // the web map, the pop-up window): the document's edit state in which
    // that layer is edited, which a double click on the item opens or, from
    // inside it, leaves. -1 for the other kinds.
    virtual int ownEditState() const;

    // Whether the stage's copy command makes a copy of the item: not of a
    // kind the project holds once (the map viewer, the web map) nor of one
    // drawn point by point (the polygon hotspot).
    virtual bool copiedOnStage() const;
    // Whether a newly placed item stands where it was drawn (the polygon
    // hotspot): it is then only selected on the stage, never dragged or
    // resized.
    virtual bool fixedWhereDrawn() const;
    // Whether a newly placed item stands on the viewer under it; a pop-up
    // window never does.
    virtual bool standsOnViewer() const;

    // For a kind the project holds once (the map viewer, the web map): true,
    // and the document warns when a step would bring in a second one, naming
    // the kind. Other kinds: false.
    virtual bool onePerProject() const;
    virtual QString onePerProjectName() const;
    // Tells the document that an item of the kind came or went, for kinds
    // whose number the tool box follows (the map viewer, the web map).
    virtual void tellCountChanged(LxDocument *document) const;

    // Visits every file path the item holds: its pictures, hover hints and
    // media, the files it keeps of its own (the thumbnail strip's pictures)
    // and those its actions name. Kinds that hold paths visit theirs, then
    // the base's.
    virtual void walkFilePaths(FilePathWalk &walk);
    // Every file the item names, as held (a relative path that counts from
    // a folder of the item's own made absolute).
    QStringList namedFiles() const;
    // How the item is tied to a panorama of the project, the one at that row
    // of the document's list and of that name, so that it loses something
    // when the panorama is removed: a radar is linked to it, a thumbnail
    // strip shows its picture, a combo box of scenes names it. Most kinds are
    // tied to none.
    enum class PanoramaTie { None, RadarLink, StripThumbnail, ComboEntry };
    virtual PanoramaTie tieToPanorama(int row, const QString &panoramaName) const;
    // Whether the item names the map of that name, so that it loses the
    // name when the map is removed: a combo box of maps lists it. Most
    // kinds name none.
    virtual bool namesMap(const QString &mapName) const;
    // Whether the item names the tour of that name, so that it loses the
    // name when the tour is removed: a combo box of tours lists it. Most
    // kinds name none.
    virtual bool namesTour(const QString &tourName) const;
    // The item's own settings that give it its size (a display mode and the
    // picture whose size the item takes, a strip's direction), as one value
    // that differs wherever they differ; empty for the kinds whose size is
    // the author's alone. A step of the item's size and place holds them, so
    // that undo and redo give them back with the size they gave.
    virtual QVariant sizingSettings() const;
    // Gives the item settings that sizingSettings gave, and nothing else:
    // its size and place follow apart.
    virtual void restoreSizingSettings(const QVariant &settings);
    // The items a pop-up window holds in its own layer, which go with it;
    // null for the kinds that hold none.
    virtual const QVector<WidgetItem *> *heldItems() const;
    // The navigation bar taking the item into one of its slots, or letting
    // it go (null); only buttons belong to a bar, and they keep it.
    virtual void setHoldingBar(LxFullScreenBar *bar);
    // The slot of the navigation bar the item is made for (a bar's button,
    // by its name), which a project has once like a kind it holds once; -1
    // for every other item.
    virtual int barSlot() const;
    // Shows the picture of a pointer state, as the item's own hover and
    // press events do; a group that takes its members' events calls it.
    // Kinds without state pictures show nothing.
    enum PointerState { Away, Over, Pressed };
    virtual void showPointerState(PointerState state);

    // What most kinds' createAt does: a clone of this item, centred at the
    // point through its setCenter, then given the name.
    WidgetItem *cloneAt(QPointF centre, const QString &name);

    // Moves the item through setCenter so that its top-left corner lands on
    // the point, in its parent's coordinates.
    void moveTopLeftTo(QPointF topLeft);

    // Whether the item stands on a stage that shows a tour, and is drawn as
    // the published tour shows it: without its dotted frame and without its
    // editor marks.
    bool drawnAsInTour() const;

    // Switches stage editing of the item on or off.
    void setEditable(bool on);
    // Shows or hides the eight resize grips; an editable item makes them
    // when they are first shown, so that items never selected carry none.
    void setGripsVisible(bool visible);

    // True between a press on a grip and the release.
    bool isResizing() const { return rubberBand != nullptr; }
    // True while the pointer holds the item: it is being resized, or it is
    // part of the selection a press on one of its items is dragging. The
    // viewer leaves such an item where the pointer puts it.
    bool isHeldByPointer() const;

    // Scroll-bar skin (widgetitemscrollbar.cpp): small grey pictures tinted
    // with scrollBarColor, drawn along the item's edges and composed into
    // button pictures for the published tour. A kind with scroll bars calls
    // setScrollBarColor on a new item in createAt, from its panel when the
    // colour is picked and from its element reader, then paints the bars from
    // paintContent. The skin is empty until the first setScrollBarColor;
    // copies start without one.

    // Stores the colour's red, green and blue with the alpha the scroll-bar
    // opacity gives, and rebuilds every skin picture tinted with it. It
    // does not repaint: the caller updates the item. For example
    //     copy->setScrollBarColor(scrollBarColor);        // createAt
    //     item->setScrollBarColor(picked); item->update(); // the panel
    void setScrollBarColor(const QColor &color);
    // Drops every skin picture; the bars and button pictures are then empty.
    // The item frees its skin itself when it goes; no destructor calls this.
    void releaseScrollBarImages();
    // Loads the pictures of one direction that are not loaded yet.
    void loadScrollBarImages(bool vertical);
    // Remakes the four tinted pictures of each direction from their pairs.
    void tintScrollBarImages(const QColor &tint);
    // An ARGB32 image of the mask's size: the base picture brightened towards
    // the tint as far as the mask is bright (black base takes the shade,
    // white stays white), opaque only where both pictures are. A null mask
    // gives a null image; pixels beyond the base count as transparent.
    static QImage tintImage(const QColor &tint, const QImage &mask, const QImage &base);

    // The horizontal bar along the bottom and the vertical bar along the
    // right edge of the rect, in paintContent's coordinates. The flag says
    // whether the other bar is drawn too, which leaves the corner to it.
    // Nothing is drawn where the rect is too small for the bar. From
    // paintContent, with both bars: paintHScrollBar(painter, true);
    // paintVScrollBar(painter, true).
    void paintHScrollBar(QPainter *painter, bool alsoVertical) const;
    void paintVScrollBar(QPainter *painter, bool alsoHorizontal) const;

    // The scroll buttons with their arrows, 18 x 17 (horizontal) and 17 x 18
    // (vertical), for the published tour; null images while no skin is loaded.
    QImage leftButtonImage() const;
    QImage leftButtonPressedImage() const;
    QImage rightButtonImage() const;
    QImage rightButtonPressedImage() const;
    QImage upButtonImage() const;
    QImage upButtonPressedImage() const;
    QImage downButtonImage() const;
    QImage downButtonPressedImage() const;
    // The tinted thumb and track of one direction, the bar and background
    // pictures of the published tour; null images while no skin is loaded.
    const QImage &scrollBarThumbImage(Qt::Orientation orientation) const;
    const QImage &scrollBarTrackImage(Qt::Orientation orientation) const;

    double margin = 4.0;
    // Empty until the grips are first shown (see setGripsVisible).
    QList<ResizeHandle *> grips;
    ResizeHandle *activeGrip = nullptr;
    QPointF pressPos;
    double savedZ = 0;
    QGraphicsRectItem *rubberBand = nullptr;
    LxPlayer *player = nullptr;
    QPointF center;
    bool verticalResize = true;
    bool horizontalResize = true;
    QColor scrollBarColor;
    int scrollBarAlpha = 100;
    LxActionModel actionModel;
    QString name;
    PanoAnchor panoAnchor;
    bool anchoredToImage = false;
    bool resizable = true;
    bool showFrame = true;

protected:
    // For the kinds' copy constructors: a fresh item without parent that
    // takes the rect, the name and the viewer of the other.
    WidgetItem(const WidgetItem &other);
    // For the copy constructors of the kinds that keep a point of the
    // panorama image (or, as a web-map marker, of the map): takes the other
    // item's image point and resizable flag.
    void copyImagePoint(const WidgetItem &other);

    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

    // Centres the item where a drag left it, so that it updates its anchor
    // in the panorama and its panel.
    void recenterAfterMove();

private:
    // The pictures of one direction. Each pair holds the shade mask [0] and
    // the base picture [1]; the arrows are left (up) and right (down).
    struct ScrollBarSkin
    {
        QImage thumb[2];
        QImage button[2];
        QImage pressedButton[2];
        QImage track[2];
        QImage arrows[2];
        QImage tintedThumb;
        QImage tintedButton;
        QImage tintedPressedButton;
        QImage tintedTrack;
    };

    const ScrollBarSkin &scrollBarSkin(Qt::Orientation orientation) const;

    ScrollBarSkin hScrollBarSkin;
    ScrollBarSkin vScrollBarSkin;
    // Whether the item is editable, and so gets grips when they are shown.
    bool gripsAllowed = true;

    // Keeps the point the item scales about in the middle of what it draws.
    void followSizeWithScaleOrigin();
    void createGrips();
    void deleteGrips();
    void setEditingFlags();
    QRectF resizedRect(QPointF scenePos) const;
    // This item and every other selected widget item of the scene: the
    // items a drag of this one moves together.
    QList<WidgetItem *> draggedItems();
};
