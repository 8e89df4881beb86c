// The navigation bar of the published viewer: seven skin buttons in a row
// (turn left, right, up, down, zoom out, zoom in, full screen), held as one
// group while they are shown. The buttons are ordinary stage buttons that
// the document's item list owns; the bar only refers to them, as items. The
// document owns the bar and the stage moves it, so it lives here, below
// both; what needs the buttons as buttons (making them, their anchor) is
// with the button kind, in widgets/fullscreenbarbuttons.h.
#pragma once

#include "items/widgettype.h"

#include <QGraphicsItemGroup>
#include <QPointF>
#include <QString>
#include <QVector>

class LxFullScreenBar;
class WidgetItem;

// The panel bound to a bar, told when the bar goes.
class FullScreenBarPanel
{
public:
    virtual void forgetBar(LxFullScreenBar *bar) = 0;

protected:
    ~FullScreenBarPanel() = default;
};

class LxFullScreenBar : public QGraphicsItemGroup
{
public:
    enum { Type = WidgetType::typeId(WidgetType::FullScreenBar) };
    // The buttons in the order they are made and listed.
    enum Slot { Left, Right, Up, Down, ZoomOut, ZoomIn, FullScreen, SlotCount };

    LxFullScreenBar();
    // Lets go of the buttons and of every other child; they stay where they
    // are.
    ~LxFullScreenBar() override;

    int type() const override;

    // Takes the button into its slot (by the slot's name) and, while shown
    // and in the bar's scene, into the group. A button of no slot's name, or
    // of a taken slot, and any item that is no button are left alone; false
    // then.
    bool adopt(WidgetItem *button);
    // Forgets a button that is going away or off the bar; it leaves the
    // group where it stands.
    void release(WidgetItem *button);
    // Lets every button go, as the destructor does.
    void releaseButtons();
    // Whether any slot holds a button, or one of the listed items.
    bool hasButtons() const;
    bool holdsAnyOf(const QVector<WidgetItem *> &items) const;

    // Takes the shown buttons out of the group, where they stand, before the
    // stage moves them elsewhere; regroup takes them back in when they and
    // the bar stand in one scene again.
    void ungroup();
    void regroup();

    // The button in the slot, or null (widgets/fullscreenbarbuttons.h has it
    // as a button).
    WidgetItem *member(int slot) const { return buttons[slot]; }
    bool isShown(int slot) const { return shown[slot]; }
    // Shows the button as a member of the group, or hides it from the group,
    // which leaves it where it stands as a free button.
    void setShown(int slot, bool show);
    // The slot a button name belongs to, or -1.
    static int slotOfName(const QString &name);
    static QString slotName(int slot);

    int buttonGap = 5;
    int anchor = 7; // given to every button it makes and holds
    FullScreenBarPanel *panel = nullptr; // the panel bound to the bar, told when it goes

protected:
    // The group takes its buttons' pointer events; each button still shows
    // its hover and press pictures as a free button does.
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    // The slot of the grouped button under a point of the bar, or -1.
    int slotAt(QPointF pos) const;
    // Shows the slot's button in the state; nothing for -1 or an empty slot.
    void showSlotState(int slot, int state) const;

    WidgetItem *buttons[SlotCount] = {};
    bool shown[SlotCount] = {true, true, true, true, true, true, true};
    int hoveredSlot = -1;
    int pressedSlot = -1;
};
