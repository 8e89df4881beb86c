/*
 * Shows the document's tours as a table of names and durations, and passes reordering, adding and
 * removing to the RecordListModel base. Durations are worked out from the tour at each request,
 * not stored here.
 */
#include "document/lxtourmodel.h"

namespace {

enum Column { NameColumn, TimeColumn, ColumnCount };

} // namespace

LxTourModel::LxTourModel(QObject *parent)
    : RecordListModel(ColumnCount, parent)
{
}

LxTourModel::~LxTourModel() = default;

QVariant LxTourModel::data(const QModelIndex &index, int role) const
{
    const LxTour *tour = recordAt(index);
    if (!tour)
        return QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole)
        return QVariant();

    switch (index.column()) {
    case NameColumn:
        return tour->name;
    case TimeColumn:
        return tour->duration();
    default:
        return QVariant();
    }
}

QStringList LxTourModel::columnTitles() const
{
    return {tr("Name"), tr("Time(s)")};
}

void LxTourModel::moveUp(const int &row)
{
    swapRows(row - 1, row);
}

void LxTourModel::moveDown(const int &row)
{
    swapRows(row, row + 1);
}

void LxTourModel::appendTour(LxTour *tour)
{
    appendRecord(tour);
}

void LxTourModel::removeTours(const QModelIndexList &indexes)
{
    removeRecords(indexes);
}

void LxTourModel::removePanoFromTours(const QList<LxPanoInfo *> &panos)
{
    // Only key frames go: a tour left without any stays in the list.
    for (LxTour *tour : std::as_const(records)) {
        if (tour)
            tour->removePanorama(panos);
    }
}

void LxTourModel::makeUniqueName(LxTour *tour, const QString &suffix)
{
    const QString base = tour->name;
    QString candidate = base;
    // With the name "Tour" and the suffix " copy", the names tried are "Tour", "Tour copy", "Tour
    // copy 2". A tour already in the list would clash with its own name, so this belongs before
    // appendTour().
    for (int retry = 1; containsName(candidate); ++retry) {
        candidate = retry == 1 ? base + suffix
                               : base + suffix + QLatin1Char(' ') + QString::number(retry);
    }
    tour->name = candidate;
}
