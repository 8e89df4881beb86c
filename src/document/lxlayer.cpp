/*
 * Owns a tour layer's key frames and adds them in pairs, a start and an end per panorama. The
 * layer's end is read from the last frame in the list, not the latest by time, and the next
 * segment is placed after it.
 */
#include "document/lxlayer.h"

#include "document/lxframeinfo.h"
#include "document/lxpanoinfo.h"

#include <QCoreApplication>

namespace {

// Seconds between two segments when the earlier one has no panorama.
const int fallbackTransitionSeconds = 3;

} // namespace

LxLayer::LxLayer(int type_)
    : type(type_)
{
    setDefaultName();
}

LxLayer::~LxLayer()
{
    qDeleteAll(frames);
}

void LxLayer::setDefaultName()
{
    QString kind;
    switch (type) {
    case PanoramaLayer:
        kind = QCoreApplication::translate("QObject", "Panorama");
        break;
    case VideoLayer:
        kind = QCoreApplication::translate("QObject", "Video");
        break;
    default:
        kind = QCoreApplication::translate("QObject", "Sound");
        break;
    }
    name = kind + QCoreApplication::translate("QObject", " Layer");
}

int LxLayer::endSeconds() const
{
    if (frames.isEmpty())
        return 0;
    return frames.last()->time / 1000;
}

void LxLayer::appendPanorama(LxPanoInfo *panorama, int startSeconds)
{
    if (type != PanoramaLayer)
        return;

    auto *start = new LxFrameInfo(panorama);
    auto *end = new LxFrameInfo(panorama);

    int second = startSeconds == -1 ? endSeconds() : startSeconds;
    // A start of -1 means "after the last segment", with a transition between; a layer ending at 0
    // gets none.
    if (startSeconds == -1 && second > 0) {
        const LxPanoInfo *previous = frames.isEmpty() ? nullptr : frames.last()->pano;
        second += previous ? previous->transitionTime : fallbackTransitionSeconds;
    }

    start->time = second * 1000;
    start->type = LxFrameInfo::SegmentStart;
    // Ends one second before the dwell time is up: start 11 s and dwell 5 s give 15000 ms.
    end->time = second * 1000 + panorama->dwellTime * 1000 - 1000;
    end->type = LxFrameInfo::SegmentEnd;
    frames.append(start);
    frames.append(end);
}

void LxLayer::removePanorama(const QList<LxPanoInfo *> &panoramas)
{
    // Collected first, since removing from the list while looping over it would upset the loop.
    // Later frames keep their times, so a gap stays.
    QList<LxFrameInfo *> doomed;
    for (LxFrameInfo *frame : std::as_const(frames)) {
        if (frame && panoramas.contains(frame->pano))
            doomed.append(frame);
    }
    for (LxFrameInfo *frame : std::as_const(doomed)) {
        frames.removeOne(frame);
        delete frame;
    }
}
