// One track of a tour (panorama, video or sound) with its key frames in order.
#pragma once

#include <QList>
#include <QString>

class LxFrameInfo;
class LxPanoInfo;

class LxLayer
{
public:
    enum { PanoramaLayer = 0, VideoLayer = 1, SoundLayer = 2 };

    explicit LxLayer(int type);
    // Deletes the key frames.
    ~LxLayer();

    LxLayer(const LxLayer &) = delete;
    LxLayer &operator=(const LxLayer &) = delete;

    void setDefaultName();

    // The second of the last key frame, 0 for an empty layer.
    int endSeconds() const;

    // Appends a segment showing the panorama for its dwell time, starting at
    // the given second or, with -1, after the last segment and its transition.
    // Only panorama layers take segments.
    void appendPanorama(LxPanoInfo *panorama, int startSeconds = -1);

    // Removes and deletes every key frame showing one of the panoramas.
    void removePanorama(const QList<LxPanoInfo *> &panoramas);

    QString name;
    int type;
    QList<LxFrameInfo *> frames;   // owned
};
