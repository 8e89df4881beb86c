// Base of the action kinds that turn or zoom a viewer one step: the scene
// viewer (target 0) or the map viewer (target 1).
#pragma once

#include "actions/lxaction.h"

class LxViewMotionAction : public LxAction
{
public:
    // What sets one motion kind apart, for its scene and its map form.
    struct Motion
    {
        const char *verb;
        int sceneCode;
        const char *sceneElement;
        const char *sceneDescription;
        int mapCode;
        const char *mapElement;
        const char *mapDescription;
    };

    // The target follows the element's name: the scene element gives 0,
    // any other name 1. The description stays as constructed.
    void readXml(QXmlStreamReader *reader) override;
    void writeXml(QXmlStreamWriter *writer) const override;
    QString callString() override;

    int target = 0;     // 0 scene viewer, 1 map viewer

protected:
    LxViewMotionAction(const Motion &motion, int target);
    LxViewMotionAction(const LxViewMotionAction &other);

private:
    void setTarget(int target);

    const Motion *motion;
};
