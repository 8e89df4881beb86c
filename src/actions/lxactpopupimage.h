// Action: pops up an image in a pop-up window of its own name.
#pragma once

#include "actions/lxaction.h"

class LxActPopupImage : public LxAction
{
public:
    // Names the action "popWindow" followed by the next number of its
    // project's counter (see NameCounters); copies keep the name.
    LxActPopupImage();
    LxAction *clone() const override;
    void readXml(QXmlStreamReader *reader) override;
    void writeXml(QXmlStreamWriter *writer) const override;
    QString callString() override;
    QString *projectFile() override { return &imagePath; }

    QString windowName;
    int width = 400;    // size of the window the dialog makes; not stored
    int height = 400;
    QString imagePath;
    float scaleFactor = 1.0f;

    static int nameCounter;
};
