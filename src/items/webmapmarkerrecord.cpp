/*
 * Turns marker text from the map page into records, or into nullopt where the text read does not
 * fit. A list is cut at the bars first; one part then goes through parse, which gives a complete
 * marker or none.
 */
#include "items/webmapmarkerrecord.h"

#include <QStringList>

#include <cmath>

namespace {

QStringList partsOf(const QString &records)
{
    // The closing bar leaves an empty last part, which is dropped: "a|b|" gives two parts, an
    // empty string none.
    return records.split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

bool readReal(QStringView text, double &value)
{
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

} // namespace

std::optional<WebMapMarkerRecord> WebMapMarkerRecord::parse(QStringView record)
{
    const QList<QStringView> fields = record.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (fields.size() != 5)
        return std::nullopt;
    WebMapMarkerRecord marker;
    bool ok = false;
    marker.index = fields.at(0).toInt(&ok, 10);
    if (!ok || marker.index < 0)
        return std::nullopt;
    if (!readReal(fields.at(1), marker.latitude) || !readReal(fields.at(2), marker.longitude)
        || !readReal(fields.at(3), marker.x) || !readReal(fields.at(4), marker.y))
        return std::nullopt;
    return marker;
}

std::optional<WebMapMarkerRecord> WebMapMarkerRecord::first(const QString &records)
{
    const QStringList parts = partsOf(records);
    if (parts.isEmpty())
        return std::nullopt;
    return parse(parts.first());
}

std::optional<WebMapMarkerRecord> WebMapMarkerRecord::only(const QString &records)
{
    const QStringList parts = partsOf(records);
    if (parts.size() != 1)
        return std::nullopt;
    return parse(parts.first());
}
