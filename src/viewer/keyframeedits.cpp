/*
 * Edits the key frames of a tour's current layer in place, by whole seconds. A press sets the
 * cursor and the selection and works out the floor, the second of the frame before the selection;
 * dragTo then moves frames step by step against these values, and release reports whether they
 * moved. The selection holds plain pointers to the layer's frames, so delete and clear empty it
 * before a frame is deleted.
 */
#include "viewer/keyframeedits.h"

#include "document/lxframeinfo.h"
#include "document/lxlayer.h"
#include "document/lxpanoinfo.h"
#include "document/lxtour.h"

#include <algorithm>
#include <utility>

namespace {

// Lets currentFrames return a reference that stays valid when there is no layer.
const QList<LxFrameInfo *> noFrames;

} // namespace

void KeyFrameEdits::setTour(LxTour *tour)
{
    if (tour != m_tour)
        clearSelection();
    m_tour = tour;
}

LxLayer *KeyFrameEdits::currentLayer() const
{
    if (!m_tour || m_tour->layers.isEmpty())
        return nullptr;
    const int index = m_tour->currentLayer;
    if (index < 0 || index >= m_tour->layers.size())
        return m_tour->layers.first();
    return m_tour->layers.at(index);
}

const QList<LxFrameInfo *> &KeyFrameEdits::currentFrames() const
{
    const LxLayer *layer = currentLayer();
    return layer ? layer->frames : noFrames;
}

bool KeyFrameEdits::selectLayer(int index)
{
    if (!m_tour || index < 0 || index >= m_tour->layers.size() || index == m_tour->currentLayer)
        return false;
    m_tour->currentLayer = index;
    return true;
}

bool KeyFrameEdits::isSelected(const LxFrameInfo *frame) const
{
    return m_selection.contains(const_cast<LxFrameInfo *>(frame));
}

void KeyFrameEdits::clearSelection()
{
    m_selection.clear();
    m_selectionLayer = nullptr;
    m_floorSecond = -1;
}

void KeyFrameEdits::press(int second, Qt::KeyboardModifiers modifiers)
{
    m_cursorSecond = second;
    m_dragDelta = 0;
    const LxLayer *layer = currentLayer();
    // Frames of another layer are never dragged along with this one's.
    if (layer != m_selectionLayer)
        clearSelection();
    m_selectionLayer = layer;

    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const QList<LxFrameInfo *> &frames = currentFrames();
    bool keep = false;
    if (!shift && !ctrl) {
        // A plain press on a selected frame keeps the selection to drag it.
        keep = std::any_of(m_selection.cbegin(), m_selection.cend(),
                           [second](const LxFrameInfo *frame) { return secondOf(frame) == second; });
        if (!keep)
            m_selection.clear();
    }
    if (!keep) {
        for (LxFrameInfo *frame : frames) {
            const int s = secondOf(frame);
            if (!m_selection.contains(frame)) {
                // Shift adds the frames after the last press up to this one: from 3 to 7, those at
                // 4 to 7. The anchor's own second is not in the range.
                if (s == second || (shift && m_anchorSecond < s && s <= second)) {
                    m_selection.append(frame);
                    if (ctrl)
                        break;
                }
            } else if ((ctrl && s == second) || (shift && second < s && s < m_anchorSecond)) {
                m_selection.removeOne(frame);
            }
        }
    }

    if (m_selection.isEmpty()) {
        m_floorSecond = -1;
    } else {
        std::stable_sort(m_selection.begin(), m_selection.end(),
                         [](const LxFrameInfo *a, const LxFrameInfo *b) { return a->time < b->time; });
        const int firstTime = m_selection.first()->time;
        m_floorSecond = -1;
        // With the frames in time order, the last match is the nearest one before the selection;
        // -1 remains when there is none.
        for (const LxFrameInfo *frame : frames) {
            if (frame->time < firstTime)
                m_floorSecond = secondOf(frame);
        }
    }
    m_dragging = !m_selection.isEmpty();
    m_anchorSecond = second;
}

bool KeyFrameEdits::dragTo(int second)
{
    if (m_floorSecond >= second)
        return false;
    if (!m_dragging || m_selection.isEmpty())
        return true;

    // The cursor moves along with each step, so this is the distance since the last step, not
    // since the press.
    const int delta = second - m_cursorSecond;
    QList<LxFrameInfo *> carried;
    for (LxFrameInfo *frame : currentFrames()) {
        // Unselected frames after the floor go along too, which keeps their order and spacing.
        if (secondOf(frame) > m_floorSecond)
            carried.append(frame);
    }
    // The first check covers the cursor alone. With frames at 5 and 9 selected, floor 2 and the
    // cursor at 9, a drag to 4 would put the first frame at 0, so the whole step is refused.
    if (!carried.isEmpty() && secondOf(carried.first()) + delta <= m_floorSecond)
        return false;
    for (LxFrameInfo *frame : std::as_const(carried))
        frame->time += delta * 1000;
    m_dragDelta += delta;
    m_cursorSecond = second;
    return true;
}

bool KeyFrameEdits::release()
{
    m_dragging = false;
    // The steps are summed, so a drag out and back to the same second counts as no move.
    const bool moved = m_dragDelta != 0 && m_tour && m_tour->currentLayer == 0;
    m_dragDelta = 0;
    return moved;
}

bool KeyFrameEdits::insertKeyFrame(LxPanoInfo *pano, float yaw, float pitch, float fov)
{
    LxLayer *layer = currentLayer();
    if (!layer || !pano || m_cursorSecond < 0)
        return false;

    QList<LxFrameInfo *> &frames = layer->frames;
    const auto occupied = std::find_if(frames.begin(), frames.end(), [this](const LxFrameInfo *frame) {
        return secondOf(frame) == m_cursorSecond;
    });
    // Only an occupied second pushes frames on: with frames at 3, 4 and 6 and the cursor at 3,
    // they go to 4, 5 and 7. On a free second the loop does not run.
    for (auto later = occupied; later != frames.end(); ++later)
        (*later)->time += 1000;
    clearSelection();

    if (layer->endSeconds() < m_cursorSecond) {
        // The yaw, pitch and fov passed in are not used for a segment past the end.
        layer->appendPanorama(pano, m_cursorSecond);
        return true;
    }
    const auto position = std::find_if(frames.begin(), frames.end(), [this](const LxFrameInfo *frame) {
        return secondOf(frame) > m_cursorSecond;
    });
    auto *frame = new LxFrameInfo;
    frame->pano = pano;
    frame->path = pano->path;
    frame->time = m_cursorSecond * 1000;
    frame->yaw = yaw;
    frame->pitch = pitch;
    frame->fov = fov;
    frame->type = LxFrameInfo::Ordinary;
    frames.insert(position, frame);
    return true;
}

bool KeyFrameEdits::deleteKeyFrame()
{
    clearSelection();
    LxLayer *layer = currentLayer();
    if (!layer)
        return false;
    for (LxFrameInfo *frame : std::as_const(layer->frames)) {
        if (secondOf(frame) == m_cursorSecond) {
            layer->frames.removeOne(frame);
            delete frame;
            // Leaving at once matters, as the removal changed the list this loop walks.
            return true;
        }
    }
    return false;
}

void KeyFrameEdits::clearKeyFrames()
{
    clearSelection();
    LxLayer *layer = currentLayer();
    if (!layer)
        return;
    // The layer's list is emptied first, so it never holds pointers to deleted frames.
    const QList<LxFrameInfo *> frames = std::exchange(layer->frames, {});
    qDeleteAll(frames);
}

int KeyFrameEdits::appendPanoramas(const QList<LxPanoInfo *> &panos)
{
    LxLayer *layer = currentLayer();
    if (!layer || layer->type != LxLayer::PanoramaLayer)
        return 0;
    int appended = 0;
    for (LxPanoInfo *pano : panos) {
        if (!pano)
            continue;
        layer->appendPanorama(pano);
        ++appended;
    }
    return appended;
}

void KeyFrameEdits::forgetPanoramas(const QList<LxPanoInfo *> &panos)
{
    // Reads the panorama pointer of each selected frame, so those frames must still exist at this
    // call.
    m_selection.erase(std::remove_if(m_selection.begin(), m_selection.end(),
                                     [&panos](const LxFrameInfo *frame) { return panos.contains(frame->pano); }),
                      m_selection.end());
    if (m_selection.isEmpty())
        clearSelection();
}

int KeyFrameEdits::secondOf(const LxFrameInfo *frame)
{
    // The division drops the milliseconds, 5999 giving 5, so several frames can share a second.
    return frame->time / 1000;
}
