/*
 * Toggles one of two map viewers, with the map type deciding the kind code, element name and call
 * text. Construction and reading both go through setMapType, which keeps type and mapType in step.
 */
#include "actions/lxactshowhideviewer.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

LxActShowHideViewer::LxActShowHideViewer(int mapType)
{
    // Must come before the description, which tests the cleaned-up member and not the parameter: a
    // map type of 5 is kept as 0.
    setMapType(mapType);
    description = this->mapType == 0 ? QStringLiteral("show/hide Map Viewer")
                                     : QStringLiteral("show/hide Google Map Viewer");
}

LxAction *LxActShowHideViewer::clone() const
{
    return new LxActShowHideViewer(*this);
}

void LxActShowHideViewer::setMapType(int newMapType)
{
    // Anything but 1 counts as 0, so the two-way choices elsewhere cover every value set here.
    mapType = newMapType == 1 ? 1 : 0;
    type = mapType == 0 ? KindMapViewer : KindGoogleMapViewer;
}

void LxActShowHideViewer::readXml(QXmlStreamReader *reader)
{
    setMapType(reader->name() == QLatin1String("GoogleMapViewer") ? 1 : 0);
}

void LxActShowHideViewer::writeXml(QXmlStreamWriter *writer) const
{
    writer->writeStartElement(mapType == 0 ? QStringLiteral("MapViewer")
                                           : QStringLiteral("GoogleMapViewer"));
    writer->writeAttribute(QStringLiteral("MapType"), QString::number(mapType));
    writer->writeEndElement();
}

QString LxActShowHideViewer::callString()
{
    return mapType == 0 ? QStringLiteral("showMapviewer()")
                        : QStringLiteral("showGoogleMapviewer()");
}
