// What the document's list models share: a table over an ordered list of
// records that the model owns, each with a name.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <functional>

// For records with a checksum: the row of the first record whose checksum
// equals the given one, wherever it stands. Otherwise, when a record has the
// given name, that name is changed to the name with "_" and the first number
// no record bears; the result is then -1, as it is when nothing matches.
template <typename Record>
int findDuplicateRecord(const QList<Record *> &records, QString &name, const QString &md5)
{
    for (int row = 0; row < records.size(); ++row) {
        if (records.at(row)->md5 == md5)
            return row;
    }
    const auto bears = [&records](const QString &candidate) {
        return std::any_of(records.cbegin(), records.cend(),
                           [&candidate](const Record *record) { return record->name == candidate; });
    };
    if (!bears(name))
        return -1;
    QString candidate;
    for (int number = 1;; ++number) {
        candidate = name + QLatin1Char('_') + QString::number(number);
        if (!bears(candidate))
            break;
    }
    name = candidate;
    return -1;
}

template <typename Record>
class RecordListModel : public QAbstractTableModel
{
public:
    // Deletes every record still held.
    ~RecordListModel() override
    {
        qDeleteAll(records);
    }

    // A table: only the root has rows.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : records.size();
    }

    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : columns;
    }

    // Column titles for horizontal headers; other headers as Qt has them.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        const QStringList titles = columnTitles();
        if (section < 0 || section >= titles.size())
            return QVariant();
        return titles.at(section);
    }

    // Whether a record has exactly this name.
    bool containsName(const QString &name) const
    {
        return rowOfName(name) >= 0;
    }

    // Tells whoever follows the list (its views, the project window's
    // modified mark) that the record's values changed: a panel edited it.
    void recordChanged(Record *record)
    {
        const qsizetype row = records.indexOf(record);
        if (row >= 0)
            emit dataChanged(index(int(row), 0), index(int(row), columns - 1));
    }

    // The records in row order, owned by the model. The project file, the
    // publishers and the stage walk it.
    QList<Record *> records;

    // Called with the records that a removal is about to delete, while they
    // are still whole, so that whoever points at them can let go. Not called
    // when the model itself is destroyed.
    std::function<void(const QList<Record *> &)> aboutToDelete;

protected:
    RecordListModel(int columnCount, QObject *parent)
        : QAbstractTableModel(parent)
        , columns(columnCount)
    {
    }

    // The translated title of every column, in order.
    virtual QStringList columnTitles() const = 0;

    Record *recordAt(int row) const
    {
        return row >= 0 && row < records.size() ? records.at(row) : nullptr;
    }

    // The record an index of this model stands for, or null.
    Record *recordAt(const QModelIndex &index) const
    {
        if (!index.isValid() || index.model() != this || index.column() < 0)
            return nullptr;
        return recordAt(index.row());
    }

    int rowOfName(const QString &name) const
    {
        for (int row = 0; row < records.size(); ++row) {
            if (records.at(row)->name == name)
                return row;
        }
        return -1;
    }

    void appendRecord(Record *record)
    {
        if (!record)
            return;
        beginInsertRows(QModelIndex(), records.size(), records.size());
        records.append(record);
        endInsertRows();
    }

    void appendRecords(const QList<Record *> &newRecords)
    {
        if (newRecords.isEmpty())
            return;
        beginInsertRows(QModelIndex(), records.size(), records.size() + newRecords.size() - 1);
        records.append(newRecords);
        endInsertRows();
    }

    // See the free findDuplicateRecord above.
    int findDuplicateRecord(QString &name, const QString &md5) const
    {
        return ::findDuplicateRecord(records, name, md5);
    }

    // Removes and deletes the records at the rows of the indexes. Several
    // indexes of one row (a row selected in every column) remove it once.
    void removeRecords(const QModelIndexList &indexes)
    {
        if (indexes.isEmpty())
            return;
        QList<Record *> doomed;
        for (const QModelIndex &index : indexes) {
            Record *record = recordAt(index.row());
            if (record && !doomed.contains(record))
                doomed.append(record);
        }
        if (aboutToDelete && !doomed.isEmpty())
            aboutToDelete(doomed);
        beginResetModel();
        for (Record *record : std::as_const(doomed)) {
            records.removeOne(record);
            delete record;
        }
        endResetModel();
    }

    // Swaps two rows; views lose their selection.
    void swapRows(int first, int second)
    {
        if (first < 0 || second < 0 || first >= records.size() || second >= records.size())
            return;
        beginResetModel();
        records.swapItemsAt(first, second);
        endResetModel();
    }

private:
    const int columns;
};
