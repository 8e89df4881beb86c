/*
 * Shows map records as a two-column table, name and path, for item views. The base class holds the
 * records and does the appending, removing and search for duplicates; this class adds the cell
 * contents and titles and passes its own calls on to it.
 */
#include "document/lxmapmodel.h"

namespace {

// ColumnCount must stay last: its value, 2, is the number of columns given to the base class, and
// columnTitles() lists its titles in this order.
enum Column { NameColumn, PathColumn, ColumnCount };

} // namespace

LxMapModel::LxMapModel(QObject *parent)
    : RecordListModel(ColumnCount, parent)
{
}

LxMapModel::~LxMapModel() = default;

QVariant LxMapModel::data(const QModelIndex &index, int role) const
{
    const LxPanoInfo *map = recordAt(index);
    if (!map)
        return QVariant();

    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        switch (index.column()) {
        case NameColumn:
            return map->name;
        case PathColumn:
            return map->path;
        }
        break;
    case Qt::TextAlignmentRole:
        switch (index.column()) {
        case NameColumn:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case PathColumn:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        }
        break;
    }
    return QVariant();
}

QStringList LxMapModel::columnTitles() const
{
    return {tr("Name"), tr("Path")};
}

LxPanoInfo *LxMapModel::mapAt(int row) const
{
    return recordAt(row);
}

int LxMapModel::findDuplicate(QString &name, const QString &md5) const
{
    return findDuplicateRecord(name, md5);
}

void LxMapModel::appendMaps(const QList<LxPanoInfo *> &maps)
{
    appendRecords(maps);
}

void LxMapModel::appendMap(LxPanoInfo *map)
{
    appendRecord(map);
}

void LxMapModel::removeMaps(const QModelIndexList &indexes)
{
    removeRecords(indexes);
}

void LxMapModel::notifyRowChange(int row)
{
    emit RowChange(row);
}
