/*
 * Presents the document's panoramas as a three-column table for item views and gives the rest of
 * the program access to the records behind it. data() answers from the record that recordAt()
 * finds, while changes to the list are handed to the RecordListModel base. A random id made at
 * construction ties a drag to its list: mimeData() writes it beside the rows, and isOwnDrag()
 * compares it when the data comes back.
 */
#include "document/lxpanomodel.h"

#include "document/recordresources.h"

#include <QIcon>
#include <QMimeData>
#include <QUuid>

namespace {

// ColumnCount must stay last: it works out as 3 and is the column count given to the base. A new
// column goes before it and needs a title at the same position in columnTitles() and its cases in
// data().
enum Column { NameColumn, TypeColumn, PathColumn, ColumnCount };

// Carried beside the rows of a drag: which model they are rows of.
const char dragSourceFormat[] = "application/x-skyloom-panorama-list";

QString projectionIcon(int type)
{
    switch (type) {
    case 0:
        return QStringLiteral(":/ToolBar/spherical.png");
    case 1:
        return QStringLiteral(":/ToolBar/cylindrical.png");
    case 2:
        return QStringLiteral(":/ToolBar/cubic.png");
    case 3:
        return QStringLiteral(":/ToolBar/stillimage.png");
    default:
        return QString();
    }
}

} // namespace

LxPanoModel::LxPanoModel(QObject *parent)
    : RecordListModel(ColumnCount, parent)
    , m_dragSource(QUuid::createUuid().toRfc4122())
{
    initRecordResources();
}

LxPanoModel::~LxPanoModel() = default;

QVariant LxPanoModel::data(const QModelIndex &index, int role) const
{
    const LxPanoInfo *pano = recordAt(index);
    if (!pano)
        return QVariant();

    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        switch (index.column()) {
        case NameColumn:
            return pano->name;
        case TypeColumn:
            return pano->typeName();
        case PathColumn:
            return pano->path;
        }
        break;
    case Qt::TextAlignmentRole:
        switch (index.column()) {
        case NameColumn:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case TypeColumn:
            return int(Qt::AlignCenter);
        case PathColumn:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        }
        break;
    case Qt::DecorationRole:
        if (index.column() == NameColumn) {
            // A type outside 0 to 3 gives an empty path, and the cell then has no decoration at
            // all.
            const QString icon = projectionIcon(pano->type);
            if (!icon.isEmpty())
                return QIcon(icon);
        }
        break;
    }
    return QVariant();
}

QStringList LxPanoModel::columnTitles() const
{
    return {tr("Name"), tr("Type"), tr("Path")};
}

Qt::ItemFlags LxPanoModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Panoramas are dragged by name, onto the timeline for one.
    if (index.column() == NameColumn)
        return QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled;
    return QAbstractTableModel::flags(index);
}

QMimeData *LxPanoModel::mimeData(const QModelIndexList &indexes) const
{
    QMimeData *data = RecordListModel::mimeData(indexes);
    if (data)
        data->setData(QLatin1String(dragSourceFormat), m_dragSource);
    return data;
}

bool LxPanoModel::isOwnDrag(const QMimeData *data) const
{
    // QMimeData gives an empty array for a format it does not hold, which cannot equal the 16-byte
    // id, so drags without the mark are refused.
    return data && data->data(QLatin1String(dragSourceFormat)) == m_dragSource;
}

LxPanoInfo *LxPanoModel::panoAt(int row) const
{
    return recordAt(row);
}

LxPanoInfo *LxPanoModel::panoByPath(const QString &path) const
{
    // The comparison is exact, case included, and the first match in list order wins. The pointer
    // returned still belongs to the model.
    for (LxPanoInfo *pano : records) {
        if (pano->path == path)
            return pano;
    }
    return nullptr;
}

QStringList LxPanoModel::panoNames() const
{
    QStringList names;
    for (const LxPanoInfo *pano : records)
        names.append(pano->name);
    return names;
}

void LxPanoModel::moveUp(const int &row)
{
    // The upper row comes first in both moves: moving row 3 up swaps 2 and 3, moving it down swaps
    // 3 and 4.
    swapRows(row - 1, row);
}

void LxPanoModel::moveDown(const int &row)
{
    swapRows(row, row + 1);
}

int LxPanoModel::findDuplicate(QString &name, const QString &md5) const
{
    return findDuplicateRecord(name, md5);
}

void LxPanoModel::appendPanos(const QList<LxPanoInfo *> &panos)
{
    appendRecords(panos);
}

void LxPanoModel::appendPano(LxPanoInfo *pano)
{
    appendRecord(pano);
}

void LxPanoModel::removePanos(const QModelIndexList &indexes)
{
    removeRecords(indexes);
}

void LxPanoModel::notifyRowChange(int row)
{
    emit RowChange(row);
}
