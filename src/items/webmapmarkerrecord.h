// The text form in which the web-map page reports markers: one record per
// marker, five fields joined by "," and closed by "|": the marker's index,
// its latitude and longitude, and the x and y of its point on the map in
// pixels, for example "4,31.2,121.5,160,118|". The page is outside input:
// a record whose fields are not all numbers (a whole, non-negative index and
// finite reals) is no record.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

struct WebMapMarkerRecord
{
    int index = 0;
    double latitude = 0;
    double longitude = 0;
    double x = 0;
    double y = 0;

    // One record without its closing "|": exactly five fields, empty ones
    // dropped.
    static std::optional<WebMapMarkerRecord> parse(QStringView record);
    // The first record of a list, as a selection is read.
    static std::optional<WebMapMarkerRecord> first(const QString &records);
    // The record of a list that holds exactly one, as a new marker is read.
    static std::optional<WebMapMarkerRecord> only(const QString &records);
};
