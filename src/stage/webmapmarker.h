// The kinds that can stand for a marker on the web map (the hotspot and the
// radar) and how they plug into the stage.
//
// To make a kind a web-map marker kind:
//   1. derive its item from WebMapMarker as well as from WidgetItem, and
//      supply its three pictures and the size of the picture it shows;
//   2. give the kind its row in the stage's item factory (itemfactory.cpp)
//      under its tool id: 9 for the hotspot, 11 for the radar. Only these two
//      tools add markers on the map page.
// Its clone must copy markerId, the first two panorama anchor values and the
// resizable flag.
//
// The stage then does the rest. When the author adds a marker on the map
// with the kind's tool, it makes an item of the kind from the factory with
// the marker's index, its latitude and longitude in the first two panorama
// anchor values (imageX, imageY), an empty rectangle, no grips, and puts it
// into the document's web-map list with an undo command. Each time the map
// is opened it hands every marker item of that list to the page with its
// pictures, numbering them in list order from 0; it hides and shows an item's
// marker when the item is deleted and the deletion undone; and a marker the
// author selects or drags on the map selects its item and moves it there.
#pragma once

#include <QSize>
#include <QString>

class WebMapMarker
{
public:
    virtual ~WebMapMarker() = default;

    // The pictures of the marker's normal, mouse-over and pressed states, as
    // the item keeps them (relative to the project's folder, or absolute).
    virtual QString normalPicture() const = 0;
    virtual QString overPicture() const = 0;
    virtual QString pressPicture() const = 0;
    // The size of the picture the item shows; empty when it shows none.
    virtual QSize pictureSize() const = 0;

    // The index of the item's marker on the map page.
    int markerId = 0;
};
