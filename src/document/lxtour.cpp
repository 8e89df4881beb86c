/*
 * Answers questions about a tour by walking its layers of key frames. The list of panoramas comes
 * from the first layer alone, while the duration and the removal of panoramas take in every layer.
 */
#include "document/lxtour.h"

#include "document/lxframeinfo.h"
#include "document/lxlayer.h"

#include <QCoreApplication>

#include <algorithm>

LxTour::LxTour()
    : name(QCoreApplication::translate("QObject", "Tour"))
{
}

LxTour::~LxTour()
{
    qDeleteAll(layers);
}

// The result is a reference to the layer's own list, so a caller's changes to it change the tour.
QList<LxFrameInfo *> &LxTour::keyFrames(int layer)
{
    if (layers.isEmpty()) {
        // Whatever a caller put into the list last time is not a key frame
        // of this tour.
        noFrames.clear();
        return noFrames;
    }
    if (layer < 0 || layer >= layers.size())
        layer = 0;
    return layers.at(layer)->frames;
}

QList<LxPanoInfo *> LxTour::panoramas() const
{
    QList<LxPanoInfo *> result;
    if (layers.isEmpty() || !layers.first())
        return result;
    for (const LxFrameInfo *frame : std::as_const(layers.first()->frames)) {
        if (frame && frame->pano && !result.contains(frame->pano))
            result.append(frame->pano);
    }
    return result;
}

int LxTour::duration() const
{
    if (layers.isEmpty())
        return 0;
    int lastSecond = 0;
    for (const LxLayer *layer : layers) {
        if (layer)
            lastSecond = std::max(lastSecond, layer->endSeconds());
    }
    // Seconds count from 0, so a latest layer end of 7 gives a duration of 8.
    return lastSecond + 1;
}

void LxTour::removePanorama(const QList<LxPanoInfo *> &panoramas)
{
    for (LxLayer *layer : std::as_const(layers)) {
        if (layer)
            layer->removePanorama(panoramas);
    }
}
