// What the document asks of the stage that edits it, without knowing the
// stage: to let go of records, windows and the document itself before they
// go, and whether an item is the stage's own. The stage (LxScene) implements
// it and hands itself over with LxDocument::setEditingStage.
#pragma once

#include <QList>

class LxPanoInfo;
class QGraphicsItem;
class WidgetItem;

class EditingStage
{
public:
    // The document is about to go; a second call does nothing.
    virtual void detachDocument() = 0;
    // The panoramas or maps, or the pop-up windows, are about to be deleted.
    virtual void forgetRecords(const QList<LxPanoInfo *> &records) = 0;
    virtual void forgetPopupWindows(const QList<WidgetItem *> &windows) = 0;
    // Whether the item is one the stage holds itself (its loading bar).
    virtual bool holdsOwnItem(const QGraphicsItem *item) const = 0;
    // Closes the pop-up window when the stage shows it.
    virtual void closeShownPopupWindow(const WidgetItem *window) = 0;

protected:
    ~EditingStage() = default;
};
