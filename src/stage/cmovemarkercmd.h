// Undo command for a marker dragged on the web map: where its item (a
// hotspot or radar of the web map's layer) stood before and after. The item
// and the page's marker stand at the new place already when the command is
// pushed, so its first redo does nothing; undo and redo move the item and,
// while the web map is shown, its marker on the page.
#pragma once

#include "items/glatlng.h"

#include <QUndoCommand>

class LxScene;
class WidgetItem;

class CMoveMarkerCmd : public QUndoCommand
{
public:
    CMoveMarkerCmd(LxScene *scene, WidgetItem *item, GLatLng before, GLatLng after);
    ~CMoveMarkerCmd() override;

    void undo() override;
    void redo() override;

    // Whether a place the page reports is the one the item keeps: the page
    // is given places to 14 digits, and gives back what it holds.
    static bool samePlace(GLatLng a, GLatLng b);

    LxScene *scene;
    WidgetItem *item;

private:
    void moveTo(GLatLng place);

    GLatLng m_before;
    GLatLng m_after;
    bool m_pushed = true;
};
