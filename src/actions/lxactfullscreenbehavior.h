// Action: switches the viewer between full screen and its own size.
#pragma once

#include "actions/lxfixedaction.h"

class LxActFullScreenBehavior : public LxFixedAction
{
public:
    LxActFullScreenBehavior();
    LxAction *clone() const override;
    void writeXml(QXmlStreamWriter *writer) const override;
};
