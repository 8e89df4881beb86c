#include "stage/cresizecmd.h"

#include "viewer/lxplayer.h"

#include <utility>

namespace {

// The value a step leaves: its own other end when the value is where the
// step found it, else the value changed by the step's change.
template <class Value>
Value resizeStep(const Value &now, const Value &from, const Value &to)
{
    return now == from ? to : now + (to - from);
}

bool sameResizeAnchor(const WidgetItem::PanoAnchor &a, const WidgetItem::PanoAnchor &b)
{
    return a.imageX == b.imageX && a.imageY == b.imageY && a.yaw == b.yaw && a.pitch == b.pitch;
}

} // namespace

CResizeCmd::Shape CResizeCmd::shapeOf(const WidgetItem &item)
{
    return {item.rect().size(), item.pos(), item.panoAnchor};
}

bool CResizeCmd::sameShape(const Shape &a, const Shape &b)
{
    return a.size == b.size && a.topLeft == b.topLeft && sameResizeAnchor(a.anchor, b.anchor);
}

CResizeCmd::CResizeCmd(WidgetItem *item, const Shape &before, const Shape &after)
    : item(item)
    , m_before(before)
    , m_after(after)
{
}

CResizeCmd::~CResizeCmd() = default;

void CResizeCmd::undo()
{
    reshape(m_before, m_after);
}

void CResizeCmd::redo()
{
    if (std::exchange(m_pushed, false))
        return;
    reshape(m_after, m_before);
}

void CResizeCmd::reshape(const Shape &target, const Shape &source)
{
    if (!item)
        return;
    const WidgetItem::PanoAnchor now = item->panoAnchor;
    item->setRect(QRectF(QPointF(), resizeStep(item->rect().size(), source.size, target.size)));
    // Through its centre, so that the kind updates its panel (and a pop-up
    // window its close button).
    item->moveTopLeftTo(resizeStep(item->pos(), source.topLeft, target.topLeft));
    // The point kept is the step's, not one worked out again from the stage.
    WidgetItem::PanoAnchor anchor = target.anchor;
    if (!sameResizeAnchor(now, source.anchor)) {
        anchor.imageX = now.imageX + (target.anchor.imageX - source.anchor.imageX);
        anchor.imageY = now.imageY + (target.anchor.imageY - source.anchor.imageY);
        anchor.yaw = now.yaw + (target.anchor.yaw - source.anchor.yaw);
        anchor.pitch = now.pitch + (target.anchor.pitch - source.anchor.pitch);
    }
    item->panoAnchor = anchor;
    // An item over a panorama or map stands where the viewer shows its point.
    if (item->player && item->placedAtAnchor())
        item->player->refresh();
}
