// The "CustomHotspot" element: one polygon hotspot of a panorama's widget
// set, with its anchor, its three fills, its vertices (image points and
// yaw/pitch), its hint and its actions.
#pragma once

#include <QPointF>
#include <QStringView>
#include <QVector>

class ProjectSerializer;
class QXmlStreamReader;
class QXmlStreamWriter;
class WidgetItem;

class CustomHotspotElement
{
public:
    static void write(ProjectSerializer &serializer, WidgetItem &item, QXmlStreamWriter &writer);
    // Restores the kind's counter from "Index"; the item read is selectable
    // only and has no grips, as a drawn one.
    static WidgetItem *read(ProjectSerializer &serializer, QXmlStreamReader &reader);

    // "x-y," per image point and "yaw_pitch," per yaw/pitch point.
    static QString imagePointsText(const QVector<QPointF> &points);
    static QString yawPitchText(const QVector<QPointF> &points);
    // Parts shorter than two characters are skipped. Image points are whole
    // numbers, each of which may carry a leading "-" sign; a part without a
    // second number gives 0 for it. Yaw/pitch points keep their fractions;
    // they are single-precision angles, so one beyond a float's range reads
    // as 0, as any real out of range for its field.
    static QVector<QPointF> imagePointsFrom(QStringView text);
    static QVector<QPointF> yawPitchFrom(QStringView text);
};
