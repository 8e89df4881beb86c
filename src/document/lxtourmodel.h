// The document's tours, owned by the model.
#pragma once

#include "document/lxtour.h"
#include "document/recordlistmodel.h"

class LxPanoInfo;

class LxTourModel : public RecordListModel<LxTour>
{
    Q_OBJECT

public:
    explicit LxTourModel(QObject *parent = nullptr);
    ~LxTourModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Swap the row with the one above or below it.
    void moveUp(const int &row);
    void moveDown(const int &row);

    void appendTour(LxTour *tour);
    // Removes and deletes the tours of the rows.
    void removeTours(const QModelIndexList &indexes);

    // Takes the panoramas, about to be deleted, out of every tour.
    void removePanoFromTours(const QList<LxPanoInfo *> &panos);

    // Renames the tour until no tour of the model has its name: the name,
    // then the name with the suffix, then with the suffix, a blank and 2, 3...
    void makeUniqueName(LxTour *tour, const QString &suffix);

protected:
    QStringList columnTitles() const override;
};
