/*
 * Holds up to seven buttons in named slots and keeps the shown ones as children of one group. A
 * slot, its shown flag and the button's place in the group are separate: a hidden or ungrouped
 * button keeps its slot, and regroup uses the flags to choose what returns. Pointer events reach
 * the group, which finds the button under the pointer and passes the picture state on, remembering
 * the hovered and the pressed slot between events.
 */
#include "items/lxfullscreenbar.h"

#include "items/widgetitem.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>

#include <algorithm>
#include <iterator>

namespace {

// The buttons' names, by slot; the file knows a bar's buttons by them.
const char *const slotNames[LxFullScreenBar::SlotCount] = {
    "SceneLeft", "SceneRight", "SceneUp", "SceneDown", "SceneZoomOut", "SceneZoomIn", "FullScreen",
};

} // namespace

LxFullScreenBar::LxFullScreenBar()
{
    setFlags(ItemIsMovable | ItemIsSelectable | ItemIsFocusable | ItemSendsGeometryChanges
             | ItemSendsScenePositionChanges);
    setAcceptHoverEvents(true);
}

LxFullScreenBar::~LxFullScreenBar()
{
    if (panel)
        panel->forgetBar(this);
    // Releasing also clears each button's link back to the bar; the loop below only takes children
    // out of the group.
    releaseButtons();
    // The lists own the buttons: a group deletes its children with it, so
    // none may be left, whether in a slot or not.
    const QList<QGraphicsItem *> children = childItems();
    for (QGraphicsItem *child : children)
        removeFromGroup(child);
}

void LxFullScreenBar::releaseButtons()
{
    for (WidgetItem *member : buttons) {
        if (member)
            release(member);
    }
}

bool LxFullScreenBar::hasButtons() const
{
    return std::any_of(std::begin(buttons), std::end(buttons), [](const WidgetItem *b) { return b != nullptr; });
}

bool LxFullScreenBar::holdsAnyOf(const QVector<WidgetItem *> &items) const
{
    for (WidgetItem *held : buttons) {
        if (held && items.contains(held))
            return true;
    }
    return false;
}

// Slots and shown flags stay as they are, since regroup reads both to know which buttons to take
// back.
void LxFullScreenBar::ungroup()
{
    for (WidgetItem *member : buttons) {
        if (member && member->parentItem() == this)
            removeFromGroup(member);
    }
}

void LxFullScreenBar::regroup()
{
    for (int slot = 0; slot < SlotCount; ++slot) {
        WidgetItem *member = buttons[slot];
        // Adding an item from another scene to the group would pull it into the bar's scene, so
        // both must already share one.
        if (member && shown[slot] && scene() && member->scene() == scene() && member->parentItem() != this)
            addToGroup(member);
    }
}

int LxFullScreenBar::type() const
{
    return Type;
}

bool LxFullScreenBar::adopt(WidgetItem *member)
{
    // Only buttons: they alone tell the bar when they go.
    const bool button = member && member->type() == WidgetType::typeId(WidgetType::Button);
    const int slot = button ? slotOfName(member->name) : -1;
    // Minus one covers both an item that is no button and an unknown name. A button already in its
    // slot passes, so adopting it again is harmless and can bring it into the group.
    if (slot < 0 || (buttons[slot] && buttons[slot] != member))
        return false;
    buttons[slot] = member;
    member->setHoldingBar(this);
    if (shown[slot] && member->parentItem() != this && scene() && member->scene() == scene())
        addToGroup(member);
    return true;
}

void LxFullScreenBar::release(WidgetItem *member)
{
    // Taken by reference, so that clearing held empties the slot itself.
    for (WidgetItem *&held : buttons) {
        if (held != member)
            continue;
        held = nullptr;
        member->setHoldingBar(nullptr);
        if (member->parentItem() == this)
            removeFromGroup(member);
    }
}

void LxFullScreenBar::setShown(int slot, bool show)
{
    if (slot < 0 || slot >= SlotCount)
        return;
    // Stored even for an empty slot, so that a button adopted later follows it.
    shown[slot] = show;
    WidgetItem *member = buttons[slot];
    if (!member)
        return;
    if (show && member->parentItem() != this)
        addToGroup(member);
    else if (!show && member->parentItem() == this)
        removeFromGroup(member);
}

int LxFullScreenBar::slotAt(QPointF pos) const
{
    for (int slot = 0; slot < SlotCount; ++slot) {
        const WidgetItem *member = buttons[slot];
        // Hidden buttons are no children of the bar and are passed over. The point is in the bar's
        // coordinates, which are the parent coordinates of a grouped button.
        if (member && member->parentItem() == this && member->contains(member->mapFromParent(pos)))
            return slot;
    }
    return -1;
}

void LxFullScreenBar::showSlotState(int slot, int state) const
{
    // Callers pass -1 freely for no button, and it ends here.
    if (slot >= 0 && slot < SlotCount && buttons[slot])
        buttons[slot]->showPointerState(WidgetItem::PointerState(state));
}

void LxFullScreenBar::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    QGraphicsItemGroup::hoverEnterEvent(event);
    // Entering may land straight on a button, so it is handled as a move too.
    hoverMoveEvent(event);
}

void LxFullScreenBar::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    QGraphicsItemGroup::hoverMoveEvent(event);
    const int slot = slotAt(event->pos());
    if (slot == hoveredSlot)
        return;
    // The old button is reset before the new one lights up: moving from slot 0 to slot 1 shows 0
    // as Away, then 1 as Over. Moving into a gap gives -1, which only resets the old one.
    showSlotState(hoveredSlot, WidgetItem::Away);
    hoveredSlot = slot;
    showSlotState(slot, WidgetItem::Over);
}

void LxFullScreenBar::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    QGraphicsItemGroup::hoverLeaveEvent(event);
    showSlotState(hoveredSlot, WidgetItem::Away);
    hoveredSlot = -1;
}

void LxFullScreenBar::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsItemGroup::mousePressEvent(event);
    pressedSlot = slotAt(event->pos());
    showSlotState(pressedSlot, WidgetItem::Pressed);
}

void LxFullScreenBar::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsItemGroup::mouseReleaseEvent(event);
    // As a free button: the over picture once let go over it.
    const int under = slotAt(event->pos());
    // Pressed and let go on slot 2 shows Over; let go elsewhere, slot 2 shows Away.
    showSlotState(pressedSlot, under == pressedSlot ? WidgetItem::Over : WidgetItem::Away);
    pressedSlot = -1;
    // Hover moves do not arrive while the mouse button is held, so the hovered slot may be out of
    // date. Pressed on slot 0 and let go over slot 3, slot 0 is reset and slot 3 becomes the
    // hovered one.
    if (under != hoveredSlot) {
        showSlotState(hoveredSlot, WidgetItem::Away);
        hoveredSlot = under;
        showSlotState(under, WidgetItem::Over);
    }
}

int LxFullScreenBar::slotOfName(const QString &name)
{
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (name == QLatin1String(slotNames[slot]))
            return slot;
    }
    return -1;
}

QString LxFullScreenBar::slotName(int slot)
{
    return slot >= 0 && slot < SlotCount ? QLatin1String(slotNames[slot]) : QString();
}
