// The panoramas of the tour being played, found again by the image path that
// each key frame names.
#pragma once

#include <QVector>

class LxFrameInfo;
class LxPanoInfo;

class SceneSet
{
public:
    SceneSet() = default;
    virtual ~SceneSet();

    int count() const { return m_panos.size(); }
    void append(LxPanoInfo *pano);
    void clear();
    bool contains(const LxPanoInfo *pano) const { return m_panos.contains(pano); }

    // The first panorama whose image path is the frame's, or null.
    LxPanoInfo *panoForFrame(const LxFrameInfo *frame) const;

private:
    QVector<LxPanoInfo *> m_panos;   // not owned
};
