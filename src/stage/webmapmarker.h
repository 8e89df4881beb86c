// What the stage needs of the widget kinds that can stand for a marker on
// the web map (the hotspot and the radar): the index of that marker on the
// map page. The kinds add it beside WidgetItem.
#pragma once

class WebMapMarker
{
public:
    virtual ~WebMapMarker() = default;

    int markerId = 0;
};
