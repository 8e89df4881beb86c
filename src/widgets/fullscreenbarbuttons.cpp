#include "items/lxfullscreenbar.h"

#include "actions/lxactdownbehavior.h"
#include "actions/lxactfullscreenbehavior.h"
#include "actions/lxactleftbehavior.h"
#include "actions/lxactrightbehavior.h"
#include "actions/lxactupbehavior.h"
#include "actions/lxactzoominbehavior.h"
#include "actions/lxactzoomoutbehavior.h"
#include "document/projectfolder.h"
#include "widgets/buttonitem.h"
#include "widgets/cplacebarcmd.h"
#include "widgets/lxfullscreengroup.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

struct SlotForm
{
    const char *name;
    const char *picture; // the file names add 1 (normal), 2 (press), 3 (over)
    int step;            // centre in steps from the click; the left one lies 5 further out
};

const SlotForm slotForms[LxFullScreenBar::SlotCount] = {
    {"SceneLeft", "left", -3},       {"SceneRight", "right", -2}, {"SceneUp", "up", -1},
    {"SceneDown", "down", 0},        {"SceneZoomOut", "zoomout", 1}, {"SceneZoomIn", "zoomin", 2},
    {"FullScreen", "fullScreen", 3},
};

LxAction *newSlotAction(int slot)
{
    switch (slot) {
    case LxFullScreenBar::Left: return new LxActLeftBehavior(0);
    case LxFullScreenBar::Right: return new LxActRightBehavior(0);
    case LxFullScreenBar::Up: return new LxActUpBehavior(0);
    case LxFullScreenBar::Down: return new LxActDownBehavior(0);
    case LxFullScreenBar::ZoomOut: return new LxActZoomOutBehavior(0);
    case LxFullScreenBar::ZoomIn: return new LxActZoomInBehavior(0);
    default: return new LxActFullScreenBehavior;
    }
}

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
    releaseButtons();
}

void LxFullScreenBar::releaseButtons()
{
    for (ButtonItem *member : buttons) {
        if (member)
            release(member);
    }
}

bool LxFullScreenBar::hasButtons() const
{
    return std::any_of(std::begin(buttons), std::end(buttons), [](const ButtonItem *b) { return b != nullptr; });
}

bool LxFullScreenBar::holdsAnyOf(const QVector<WidgetItem *> &items) const
{
    for (ButtonItem *held : buttons) {
        if (held && items.contains(held))
            return true;
    }
    return false;
}

void LxFullScreenBar::ungroup()
{
    for (ButtonItem *member : buttons) {
        if (member && member->parentItem() == this)
            removeFromGroup(member);
    }
}

void LxFullScreenBar::regroup()
{
    for (int slot = 0; slot < SlotCount; ++slot) {
        ButtonItem *member = buttons[slot];
        if (member && shown[slot] && scene() && member->scene() == scene() && member->parentItem() != this)
            addToGroup(member);
    }
}

int LxFullScreenBar::type() const
{
    return Type;
}

QVector<ButtonItem *> LxFullScreenBar::makeButtons(QPointF centre, const QString &projectFolder) const
{
    auto prototype = std::make_unique<ButtonItem>();
    prototype->importDefaultPictures(projectFolder);
    const int step = int(prototype->rect().width() + buttonGap);
    const ProjectFolder project(projectFolder);
    auto picture = [&](const QString &file) {
        return project.importImageFile(StatePictureItem::resourcePicture(QStringLiteral("button"), file));
    };
    auto setIfBrought = [](QString &field, const QString &path) {
        if (!path.isEmpty())
            field = path;
    };

    QVector<ButtonItem *> made;
    for (int slot = 0; slot < SlotCount; ++slot) {
        const SlotForm &form = slotForms[slot];
        const double x = centre.x() + form.step * step - (slot == Left ? buttonGap : 0);
        auto *button = static_cast<ButtonItem *>(prototype->createAt(QPointF(x, centre.y())));
        button->name = QLatin1String(form.name);
        button->group = 1;
        button->anchor = anchor;
        button->actionModel.addAction(newSlotAction(slot));
        const QString stem = QLatin1String(form.picture);
        const QString normal = picture(stem + QLatin1String("1.png"));
        if (!normal.isEmpty())
            button->setNormalImage(normal);
        setIfBrought(button->pressImage, picture(stem + QLatin1String("2.png")));
        setIfBrought(button->overImage, picture(stem + QLatin1String("3.png")));
        if (slot == FullScreen) {
            button->style = ButtonItem::Toggle;
            setIfBrought(button->toggleNormalImage, picture(QStringLiteral("fullscreenSel1.png")));
            setIfBrought(button->togglePressImage, picture(QStringLiteral("fullscreenSel2.png")));
            setIfBrought(button->toggleOverImage, picture(QStringLiteral("fullscreenSel3.png")));
        }
        made.append(button);
    }
    return made;
}

QUndoCommand *LxFullScreenBar::placeButtons(QGraphicsItem *container, QVector<WidgetItem *> *itemList,
                                            QPointF centre, const QString &projectFolder, LxPlayer *viewer)
{
    const QVector<ButtonItem *> made = makeButtons(centre, projectFolder);
    auto *command = new CPlaceBarCmd(this, container, itemList, made);
    qDeleteAll(made);
    for (ButtonItem *button : command->buttons())
        button->player = viewer;
    return command;
}

bool LxFullScreenBar::adopt(ButtonItem *member)
{
    const int slot = member ? slotOfName(member->name) : -1;
    if (slot < 0 || (buttons[slot] && buttons[slot] != member))
        return false;
    buttons[slot] = member;
    member->bar = this;
    if (shown[slot] && member->parentItem() != this && scene() && member->scene() == scene())
        addToGroup(member);
    return true;
}

void LxFullScreenBar::release(ButtonItem *member)
{
    for (ButtonItem *&held : buttons) {
        if (held != member)
            continue;
        held = nullptr;
        member->bar = nullptr;
        if (member->parentItem() == this)
            removeFromGroup(member);
    }
}

void LxFullScreenBar::setShown(int slot, bool show)
{
    if (slot < 0 || slot >= SlotCount)
        return;
    shown[slot] = show;
    ButtonItem *member = buttons[slot];
    if (!member)
        return;
    if (show && member->parentItem() != this)
        addToGroup(member);
    else if (!show && member->parentItem() == this)
        removeFromGroup(member);
}

void LxFullScreenBar::setAnchor(int value)
{
    anchor = value;
    for (ButtonItem *member : buttons) {
        if (member)
            member->anchor = value;
    }
}

int LxFullScreenBar::slotAt(QPointF pos) const
{
    for (int slot = 0; slot < SlotCount; ++slot) {
        const ButtonItem *member = buttons[slot];
        if (member && member->parentItem() == this && member->contains(member->mapFromParent(pos)))
            return slot;
    }
    return -1;
}

void LxFullScreenBar::showSlotState(int slot, int state) const
{
    if (slot >= 0 && slot < SlotCount && buttons[slot])
        buttons[slot]->showPointerState(StatePictureItem::PointerState(state));
}

void LxFullScreenBar::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    QGraphicsItemGroup::hoverEnterEvent(event);
    hoverMoveEvent(event);
}

void LxFullScreenBar::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    QGraphicsItemGroup::hoverMoveEvent(event);
    const int slot = slotAt(event->pos());
    if (slot == hoveredSlot)
        return;
    showSlotState(hoveredSlot, StatePictureItem::Away);
    hoveredSlot = slot;
    showSlotState(slot, StatePictureItem::Over);
}

void LxFullScreenBar::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    QGraphicsItemGroup::hoverLeaveEvent(event);
    showSlotState(hoveredSlot, StatePictureItem::Away);
    hoveredSlot = -1;
}

void LxFullScreenBar::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsItemGroup::mousePressEvent(event);
    pressedSlot = slotAt(event->pos());
    showSlotState(pressedSlot, StatePictureItem::Pressed);
}

void LxFullScreenBar::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsItemGroup::mouseReleaseEvent(event);
    // As a free button: the over picture once let go over it.
    const int under = slotAt(event->pos());
    showSlotState(pressedSlot, under == pressedSlot ? StatePictureItem::Over : StatePictureItem::Away);
    pressedSlot = -1;
    if (under != hoveredSlot) {
        showSlotState(hoveredSlot, StatePictureItem::Away);
        hoveredSlot = under;
        showSlotState(under, StatePictureItem::Over);
    }
}

int LxFullScreenBar::slotOfName(const QString &name)
{
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (name == QLatin1String(slotForms[slot].name))
            return slot;
    }
    return -1;
}

QString LxFullScreenBar::slotName(int slot)
{
    return slot >= 0 && slot < SlotCount ? QLatin1String(slotForms[slot].name) : QString();
}
