// Action: leaves the current panorama for another one with a transition.
#pragma once

#include "actions/lxaction.h"

class LxActSwitchToPano : public LxAction
{
public:
    enum Transition { FadeInFadeOut = 0, Slide = 1, Walk = 2, WalkThrough = 3 };

    LxActSwitchToPano();
    LxAction *clone() const override;
    void readXml(QXmlStreamReader *reader) override;
    void writeXml(QXmlStreamWriter *writer) const override;
    // switchToScene with twelve arguments. The Walk transition first takes
    // the source view from the carrying item (yaw, pitch, fov 90) and keeps it.
    QString callString() override;

    QString sceneName;          // target panorama of the document
    int transformType = FadeInFadeOut;
    quint32 transitionTime = 2;
    float destYaw = 0;
    float destPitch = 0;
    float destFov = 90;
    float srcYaw = 0;
    float srcPitch = 0;
    float srcFov = 90;
};
