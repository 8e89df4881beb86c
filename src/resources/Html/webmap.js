// The web map's page: the functions the program's bridge calls, over Leaflet.
// The page keeps the web-map layer's markers with their pictures, states and
// selection, adds a marker where the author clicks while the hotspot or radar
// tool is chosen, and pushes what the author does to the bridge through the
// web channel, each push naming the page's session.

"use strict";

var session = parseInt(new URLSearchParams(window.location.search).get("session"), 10);
if (!(session >= 0))
    session = -1;

var leafletMap = null;
var bridge = null;
var zoomControl = null;
var scaleControl = null;
var navigationShown = false;

// The default marker pictures and size.
var defIcon1 = "qrc:///Html/leaflet/images/marker-icon.png";
var defIcon2 = defIcon1;
var defIcon3 = defIcon1;
var defWidth = 20;
var defHeight = 34;

// The click mode: the hotspot (9) and radar (11) tools add a marker.
var WidgetType = 0;
var markerModes = [9, 11];

// The markers by index, and those announced before addMarkersFinished.
var listMarker = [];
var loadMarkers = [];

var STATE_NORMAL = 1;
var STATE_SELECTED = 3;

// Numbers for picture addresses that make the view fetch changed files again.
var seed = new Date().getTime() % 233280;
function rnd() {
    seed = (seed * 9301 + 49297) % 233280;
    return seed / 233280.0;
}
function rand(n) {
    return Math.max(1, Math.ceil(rnd() * n));
}

function push(name) {
    if (!bridge || typeof bridge[name] !== "function")
        return;
    var args = [session];
    for (var i = 1; i < arguments.length; ++i)
        args.push(arguments[i]);
    bridge[name].apply(bridge, args);
}

// ---- The map object the bridge's scripts call

function GLatLng(lat, lng) {
    this.lat = Number(lat);
    this.lng = Number(lng);
}

function finite(value) {
    return typeof value === "number" && isFinite(value);
}

var map = {
    setCenter: function (latLng) {
        if (finite(latLng.lat) && finite(latLng.lng))
            leafletMap.setView([latLng.lat, latLng.lng], leafletMap.getZoom(), { animate: false });
    },
    getZoom: function () {
        return leafletMap.getZoom();
    },
    setZoom: function (zoom) {
        if (finite(zoom))
            leafletMap.setZoom(zoom, { animate: false });
    },
    panTo: function (latLng) {
        if (finite(latLng.lat) && finite(latLng.lng))
            leafletMap.panTo([latLng.lat, latLng.lng]);
    },
    // Half the map's size in each direction given.
    panDirection: function (dx, dy) {
        var size = leafletMap.getSize();
        leafletMap.panBy([dx * size.x / 2, dy * size.y / 2]);
    },
    zoomIn: function () {
        leafletMap.zoomIn();
    },
    zoomOut: function () {
        leafletMap.zoomOut();
    },
    enableScrollWheelZoom: function () {
        leafletMap.scrollWheelZoom.enable();
    },
    disableScrollWheelZoom: function () {
        leafletMap.scrollWheelZoom.disable();
    }
};

// ---- Start-up

function initialize() {
    leafletMap = L.map("map_canvas", {
        zoomControl: false,
        doubleClickZoom: false,
        scrollWheelZoom: true
    });
    leafletMap.attributionControl.setPrefix(false);
    zoomControl = L.control.zoom();
    scaleControl = L.control.scale();
    showNavigationBar();
    leafletMap.setView([31.238160025620022, 121.50063514709472], 15, { animate: false });

    leafletMap.on("click", onMapClick);
    leafletMap.on("dblclick", function () {
        push("doubleClicked");
    });
    leafletMap.on("moveend", pushView);
    if (typeof ResizeObserver === "function") {
        new ResizeObserver(function () {
            leafletMap.invalidateSize(false);
        }).observe(document.getElementById("map_canvas"));
    }
    // F5 would load the page behind the bridge's back.
    document.addEventListener("keydown", function (event) {
        if (event.keyCode === 116)
            event.preventDefault();
    });

    addMarkersFinished();
    connectBridge();
}

function connectBridge() {
    if (typeof qt === "undefined" || typeof QWebChannel !== "function")
        return;
    new QWebChannel(qt.webChannelTransport, function (channel) {
        bridge = channel.objects.bridge;
        if (bridge.tileUrl) {
            L.tileLayer(bridge.tileUrl, {
                attribution: bridge.tileAttribution,
                maxZoom: 19
            }).addTo(leafletMap);
        }
        pushView();
    });
}

function shutdown() {
    bridge = null;
}

function pushView() {
    var centre = leafletMap.getCenter();
    push("viewChanged", centre.lat, centre.lng, leafletMap.getZoom());
}

function pushSelection() {
    push("selectionChanged", getSelectedMarkerLatLng());
}

// ---- Functions the bridge calls

function setWidgetType(index) {
    var canvas = document.getElementById("map_canvas");
    canvas.classList.remove("map" + WidgetType);
    WidgetType = parseInt(index, 10) || 0;
    if (WidgetType !== 0)
        canvas.classList.add("map" + WidgetType);
}

function getCenter() {
    var centre = leafletMap.getCenter();
    return centre.lat + "," + centre.lng;
}

function showNavigationBar() {
    if (navigationShown)
        return;
    zoomControl.addTo(leafletMap);
    scaleControl.addTo(leafletMap);
    navigationShown = true;
}

function hideNavigationBar() {
    if (!navigationShown)
        return;
    zoomControl.remove();
    scaleControl.remove();
    navigationShown = false;
}

function addMarkerForOnload(lat, lng, icon1, icon2, icon3, nWidth, nHeight) {
    loadMarkers.push({
        lat: Number(lat),
        lng: Number(lng),
        icon1: icon1,
        icon2: icon2,
        icon3: icon3,
        width: parseInt(nWidth, 10),
        height: parseInt(nHeight, 10)
    });
    return true;
}

// The queued markers take the place of those on the map, numbered from 0.
function addMarkersFinished() {
    for (var i = 0; i < listMarker.length; ++i) {
        if (listMarker[i])
            listMarker[i].remove();
    }
    listMarker = [];
    var queued = loadMarkers;
    loadMarkers = [];
    for (var j = 0; j < queued.length; ++j) {
        var m = queued[j];
        addMarker(-1, m.lat, m.lng, m.icon1, m.icon2, m.icon3, m.width, m.height, STATE_NORMAL);
    }
}

function deleteMarkerById(index) {
    var marker = listMarker[index];
    if (!marker || marker.isDelete)
        return false;
    showIcon(marker, marker.icon3);
    marker.remove();
    marker.isDelete = true;
    return true;
}

function RecoverMarkerById(index) {
    var marker = listMarker[index];
    if (!marker)
        return false;
    if (marker.isDelete) {
        marker.state = STATE_SELECTED;
        showIcon(marker, marker.icon3);
        marker.addTo(leafletMap);
        marker.isDelete = false;
    } else {
        marker.state = STATE_NORMAL;
        showIcon(marker, marker.icon1);
        marker.addTo(leafletMap);
    }
    return true;
}

function setMarkerPositionById(index, lat, lng) {
    var marker = listMarker[index];
    if (!marker)
        return false;
    marker.setLatLng([Number(lat), Number(lng)]);
    return true;
}

function getSelectedMarkerLatLng() {
    var text = "";
    for (var i = 0; i < listMarker.length; ++i) {
        var marker = listMarker[i];
        if (!marker || marker.isDelete || marker.state === STATE_NORMAL)
            continue;
        text += markerRecord(i, marker) + "|";
    }
    return text;
}

function setImagesById(id, img1, img2, img3, nWidth, nHeight) {
    var n = rand(99999999);
    var fresh = function (address) {
        return address ? address + "?i=" + n : address;
    };
    img1 = fresh(img1);
    img2 = fresh(img2);
    img3 = fresh(img3);
    var old = listMarker[id];
    if (!old)
        return;
    var position = old.getLatLng();
    old.remove();
    addMarker(id, position.lat, position.lng, img1, img2, img3, nWidth, nHeight, old.state);
}

// ---- Markers

function markerRecord(index, marker) {
    var position = marker.getLatLng();
    var point = leafletMap.latLngToContainerPoint(position);
    return index + "," + position.lat + "," + position.lng + "," + Math.round(point.x) + ","
        + Math.round(point.y);
}

// A selected marker is tinted as well, so that the selection shows when its
// pictures are all alike.
function showIcon(marker, address) {
    marker.setIcon(L.icon({
        iconUrl: address,
        iconSize: [marker.iconWidth, marker.iconHeight],
        iconAnchor: [marker.iconWidth / 2, marker.iconHeight],
        popupAnchor: [1, 1],
        className: marker.state === STATE_SELECTED ? "marker-selected" : ""
    }));
}

// Adds a marker at the index (-1: the next free one) and returns its index,
// latitude and longitude joined by ",".
function addMarker(index, lat, lng, img1, img2, img3, nWidth, nHeight, state) {
    var width = parseInt(nWidth, 10);
    var height = parseInt(nHeight, 10);
    var marker = L.marker([Number(lat), Number(lng)], { draggable: true });
    marker.iconWidth = width > 0 ? width : defWidth;
    marker.iconHeight = height > 0 ? height : defHeight;
    marker.icon1 = img1 || defIcon1;
    if (img3) {
        marker.icon2 = img2 || marker.icon1;
        marker.icon3 = img3;
    } else {
        marker.icon2 = marker.icon1;
        marker.icon3 = img2 || defIcon3;
    }
    // A new marker shows its first picture, whatever its state.
    marker.state = STATE_NORMAL;
    showIcon(marker, marker.icon1);
    marker.state = state;
    marker.isDelete = false;
    marker.addTo(leafletMap);

    marker.on("dragend", function () {
        selectMarker(marker);
        pushSelection();
    });
    marker.on("click", function () {
        selectMarker(marker);
        pushSelection();
    });
    marker.on("mouseover", function () {
        showIcon(marker, marker.icon2);
    });
    marker.on("mouseout", function () {
        showIcon(marker, marker.state === STATE_NORMAL ? marker.icon1 : marker.icon3);
    });

    if (index < 0)
        index = listMarker.length;
    if (listMarker[index] && listMarker[index] !== marker)
        listMarker[index].remove();
    listMarker[index] = marker;
    var position = marker.getLatLng();
    return index + "," + position.lat + "," + position.lng;
}

function deselectAll() {
    for (var i = 0; i < listMarker.length; ++i) {
        var marker = listMarker[i];
        if (marker && !marker.isDelete && marker.state !== STATE_NORMAL) {
            marker.state = STATE_NORMAL;
            showIcon(marker, marker.icon1);
        }
    }
}

function selectMarker(marker) {
    deselectAll();
    marker.state = STATE_SELECTED;
    showIcon(marker, marker.icon3);
}

function onMapClick(event) {
    deselectAll();
    var mode = WidgetType;
    if (markerModes.indexOf(mode) >= 0) {
        var made = addMarker(-1, event.latlng.lat, event.latlng.lng, defIcon1, defIcon2, defIcon3,
                             defWidth, defHeight, STATE_SELECTED);
        var index = parseInt(made, 10);
        var marker = listMarker[index];
        selectMarker(marker);
        setWidgetType(0);
        push("markerAdded", mode, markerRecord(index, marker) + "|");
    }
    pushSelection();
}
