// The stage's item factory: which widget kind each tool of the tool box
// makes, as the table of kinds (items/itemkind.h) says.
#pragma once

class LxDocument;
class LxProgressBar;
class QObject;
class WidgetItem;

class ItemFactory
{
public:
    using Maker = WidgetItem *(*)();

    // The name counter of the kind of that Qt item type, or null for kinds
    // whose names the stage does not renumber.
    static int *nameCounterOf(int itemType);

    // A new item of the tool's kind, without parent and with the kind's
    // defaults, or null when the tool makes none.
    static WidgetItem *make(int tool);

    // Keeps the kinds' links to the document's records while the records
    // change (radars to their panoramas, thumbnail strips' cells), for as
    // long as owner lives.
    static void keepRecordLinks(LxDocument *document, QObject *owner);

    // The stage's loading bar, showing the document's publish settings: the
    // bar, and the same object as a stage item. The bar, with the kinds,
    // puts how it is made in place at start-up (loadingBarMaker); null
    // parts until then.
    struct LoadingBar
    {
        LxProgressBar *bar;
        WidgetItem *item;
    };
    static LoadingBar makeLoadingBar(LxDocument *document);
    static LoadingBar (*loadingBarMaker)(LxDocument *document);

    // Puts a maker in place of the tool's row while it lives (tests use it
    // to place kinds of their own).
    class Override
    {
    public:
        Override(int tool, Maker maker);
        ~Override();
        Override(const Override &) = delete;
        Override &operator=(const Override &) = delete;

    private:
        int m_tool;
        Maker m_previous;
    };
};
