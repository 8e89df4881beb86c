// The document's panoramas, in the order the project file, the publishers and
// the tours see them; the model owns them.
#pragma once

#include "document/lxpanoinfo.h"
#include "document/recordlistmodel.h"

#include <QByteArray>
#include <QStringList>

class QMimeData;

class LxPanoModel : public RecordListModel<LxPanoInfo>
{
    Q_OBJECT

public:
    explicit LxPanoModel(QObject *parent = nullptr);
    ~LxPanoModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The rows in the standard item-list format, marked as this model's.
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    // Whether the dragged rows are this model's: another project's list, or
    // another program's, offers rows of its own in the same format.
    bool isOwnDrag(const QMimeData *data) const;

    LxPanoInfo *panoAt(int row) const;
    LxPanoInfo *panoByPath(const QString &path) const;
    QStringList panoNames() const;

    // Swap the row with the one above or below it.
    void moveUp(const int &row);
    void moveDown(const int &row);

    // The row of a panorama with this checksum, or -1; may rename a clashing
    // name (see findDuplicateRecord in recordlistmodel.h).
    int findDuplicate(QString &name, const QString &md5) const;

    void appendPanos(const QList<LxPanoInfo *> &panos);
    void appendPano(LxPanoInfo *pano);
    // Removes and deletes the panoramas of the rows.
    void removePanos(const QModelIndexList &indexes);

    void notifyRowChange(int row);

protected:
    QStringList columnTitles() const override;

signals:
    void RowChange(int row);

private:
    // Unique to this model, among every model of every process.
    const QByteArray m_dragSource;
};
