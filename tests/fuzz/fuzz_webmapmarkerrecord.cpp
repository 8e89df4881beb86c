// Reads the input as the marker records the web-map page pushes (a
// selection, a marker added with a click). A record read is whole: a
// non-negative index and finite reals, and its own text reads back the same;
// a list of one record reads the same whether taken as the first or the only.
#include "fuzzsupport.h"

#include "items/webmapmarkerrecord.h"

#include <cmath>

namespace {

QString textOf(const WebMapMarkerRecord &record)
{
    return QStringLiteral("%1,%2,%3,%4,%5|")
        .arg(QString::number(record.index), QString::number(record.latitude, 'g', 17),
             QString::number(record.longitude, 'g', 17), QString::number(record.x, 'g', 17),
             QString::number(record.y, 'g', 17));
}

bool same(const WebMapMarkerRecord &a, const WebMapMarkerRecord &b)
{
    return a.index == b.index && a.latitude == b.latitude && a.longitude == b.longitude && a.x == b.x
        && a.y == b.y;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString records = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<WebMapMarkerRecord> first = WebMapMarkerRecord::first(records);
    const std::optional<WebMapMarkerRecord> only = WebMapMarkerRecord::only(records);
    if (only) {
        FuzzSupport::require(first && same(*first, *only), "the only record is the first");
    }
    if (!first)
        return 0;
    const WebMapMarkerRecord &record = *first;
    FuzzSupport::require(record.index >= 0, "a record's index is not negative");
    FuzzSupport::require(std::isfinite(record.latitude) && std::isfinite(record.longitude)
                             && std::isfinite(record.x) && std::isfinite(record.y),
                         "a record holds finite numbers");
    const std::optional<WebMapMarkerRecord> again = WebMapMarkerRecord::only(textOf(record));
    FuzzSupport::require(again && same(*again, record), "a record's text reads back the same");
    return 0;
}
