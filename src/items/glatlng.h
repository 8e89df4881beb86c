// A place on the web map: latitude, then longitude, in degrees.
#pragma once

struct GLatLng
{
    double latitude = 0;
    double longitude = 0;
};
