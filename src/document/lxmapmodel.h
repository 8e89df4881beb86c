// The document's map images (flat panorama records), owned by the model.
#pragma once

#include "document/lxpanoinfo.h"
#include "document/recordlistmodel.h"

class LxMapModel : public RecordListModel<LxPanoInfo>
{
    Q_OBJECT

public:
    explicit LxMapModel(QObject *parent = nullptr);
    ~LxMapModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    LxPanoInfo *mapAt(int row) const;

    // The row of a map with this checksum, or -1; may rename a clashing name
    // (see findDuplicateRecord in recordlistmodel.h).
    int findDuplicate(QString &name, const QString &md5) const;

    void appendMaps(const QList<LxPanoInfo *> &maps);
    void appendMap(LxPanoInfo *map);
    // Removes and deletes the maps of the rows.
    void removeMaps(const QModelIndexList &indexes);

    void notifyRowChange(int row);

protected:
    QStringList columnTitles() const override;

signals:
    void RowChange(int row);
};
