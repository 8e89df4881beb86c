// One kind of stage item and what each part of the program does with it: the
// stage makes it and numbers its names, the tool box offers its tool, the
// property dock shows its panel, the project file stores its element and the
// publishers write its nodes. The rows are listed once, in kinds/itemkinds.cpp;
// everything else asks the table.
#pragma once

#include <QLatin1String>
#include <QList>
#include <QPointF>
#include <QStringView>

#include <vector>

class FlashItemWriter;
class LxDocument;
class LxPlayer;
class ProjectSerializer;
class QGraphicsItem;
class QObject;
class QUndoCommand;
class QWidget;
class QXmlStreamReader;
class QXmlStreamWriter;
class WidgetItem;
struct FlashNodeKind;

struct ItemKind
{
    // Whether the tool box offers the kind's tool in an edit state.
    // OnlyIfNone: enabled while the document holds no item of the kind.
    enum Offer : unsigned char { Off, On, OnlyIfNone };

    // What the HTML5 tour makes of an item of the kind.
    enum Html5Form : unsigned char {
        Html5NotShown,
        Html5Button,
        Html5Thumbnail,
        Html5Image,
        Html5Hotspot,
        // A pop-up window: its children are walked as the window's.
        Html5WindowContents,
    };

    struct Stage
    {
        // A new item with the kind's defaults and no parent; null for kinds
        // placed as a set (the full-screen bar) or that the stage makes
        // itself (the loading bar).
        WidgetItem *(*make)() = nullptr;
        // The number in the next new item's name; null where the stage does
        // not renumber names.
        int *nameCounter = nullptr;
        // Keeps the kind's links to the document's records while the records
        // change, for as long as owner lives; null for none.
        void (*keepRecordLinks)(LxDocument *document, QObject *owner) = nullptr;
        // For a kind placed as a set of items in one step: the undo step
        // that places it around the centre (in the container's coordinates)
        // over the viewer, or null when the document may not take another.
        QUndoCommand *(*placeSet)(LxDocument *document, QGraphicsItem *container, QPointF centre,
                                  LxPlayer *viewer) = nullptr;
    };

    struct Tool
    {
        // The object name of the kind's button in the tool box; null for no
        // tool.
        const char *button = nullptr;
        Offer globalSkin = Off;  // edit state 1
        Offer panorama = Off;    // edit state 2
        Offer popupWindow = Off; // edit state 5
        Offer elsewhere = Off;   // the map, the web map, the tour and no state
    };

    struct Panel
    {
        QWidget *(*create)() = nullptr;
        // The place in the order in which the dock hands its panels a new
        // document; 0 for a panel that takes none.
        int binding = 0;
        void (*setDocument)(QWidget *panel, LxDocument *document) = nullptr;
        // Fills the panel with the selected item (the selection holds one).
        void (*fill)(QWidget *panel, const QList<QGraphicsItem *> &items) = nullptr;
        // Shown before it is filled, so that it can size what it shows.
        bool showBeforeFilling = false;
    };

    struct Element
    {
        // Writes the item's whole element.
        using Writer = void (*)(ProjectSerializer &serializer, WidgetItem &item, QXmlStreamWriter &writer);
        // Reads the element the reader stands on, up to its end, and returns
        // the item for the set being read, or null when the item went
        // elsewhere (a pop-up window goes to the document's window list).
        using Reader = WidgetItem *(*)(ProjectSerializer &serializer, QXmlStreamReader &reader);

        // Empty for kinds without an element.
        QLatin1String name;
        Writer write = nullptr;
        Reader read = nullptr;
    };

    struct Html5
    {
        Html5Form form = Html5NotShown;
        // The kind's name in the notice of what the tour leaves out, and its
        // place among the names there; null for kinds never named (they show
        // nothing of their own).
        const char *notShownName = nullptr;
        int noticeOrder = 0;
        // Named only for items on maps (elsewhere the kind is shown).
        bool namedOnlyOnMaps = false;
    };

    int type; // its WidgetType
    Stage stage;
    Tool tool;
    Panel panel;
    Element element;
    // The kind's node in the Flash tour's description; null writes none.
    FlashNodeKind (*flashNode)() = nullptr;
    Html5 html5;

    // The QGraphicsItem type of the kind's items.
    int itemType() const;

    // Every kind, in the tool box's order: the rows listRows gives, none
    // while it is null.
    static const std::vector<ItemKind> &all();
    // The list of the rows (kinds/itemkinds.cpp), which the program puts in
    // place at start-up.
    static const std::vector<ItemKind> &(*listRows)();

    // The row of a WidgetType, of an item's QGraphicsItem::type(), or of an
    // element name; null for none.
    static const ItemKind *forType(int kind);
    static const ItemKind *forItemType(int itemType);
    static const ItemKind *forElementName(QStringView elementName);
};
