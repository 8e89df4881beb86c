/*
 * Looks up panoramas by linear search over a list of borrowed pointers, so a listed panorama must
 * outlive its entry or be cleared first.
 */
#include "viewer/sceneset.h"

#include "document/lxframeinfo.h"
#include "document/lxpanoinfo.h"

SceneSet::~SceneSet() = default;

void SceneSet::append(LxPanoInfo *pano)
{
    m_panos.append(pano);
}

void SceneSet::clear()
{
    m_panos.clear();
}

LxPanoInfo *SceneSet::panoForFrame(const LxFrameInfo *frame) const
{
    if (!frame)
        return nullptr;
    for (LxPanoInfo *pano : m_panos) {
        if (pano && pano->path == frame->path)
            return pano;
    }
    return nullptr;
}
