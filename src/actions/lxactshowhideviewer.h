// Action: shows or hides the map viewer (map type 0) or the web map viewer
// (map type 1).
#pragma once

#include "actions/lxaction.h"

class LxActShowHideViewer : public LxAction
{
public:
    explicit LxActShowHideViewer(int mapType);
    LxAction *clone() const override;
    // The map type follows the element's name, GoogleMapViewer giving 1 and
    // any other name 0; the MapType attribute is not read.
    void readXml(QXmlStreamReader *reader) override;
    void writeXml(QXmlStreamWriter *writer) const override;
    QString callString() override;

    int mapType = 0;    // 0 map viewer, 1 web map viewer

private:
    void setMapType(int mapType);
};
