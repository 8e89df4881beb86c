// Keeps the entries of each combo box of a project in step with the list
// they name (the panoramas, the maps or the tours, by the box's data style):
// an entry goes with its record when the record is removed, and the entries
// follow the records' new order and a record's new name. An entry that names
// no record of the list is kept, after the others. Boxes that undo steps took off the stage follow
// too: an undo brings them back.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

class LxDocument;
class ComboxItem;
class QAbstractItemModel;

class ComboxLinks : public QObject
{
    Q_OBJECT

public:
    explicit ComboxLinks(LxDocument *document, QObject *parent = nullptr);

private:
    // One record of a list: who it is, and its name.
    struct Record
    {
        const void *identity;
        QString name;
    };
    using Records = QVector<Record>;

    template <class Model>
    void follow(Model &model, int style);
    void remember(const Records &records, int style);
    void relink(const Records &records, int style);
    // The entries that named a record by its old name take its new one.
    void rename(const Records &records, int style);
    QVector<ComboxItem *> boxesNaming(int style) const;

    QPointer<LxDocument> m_document;
    // The record each entry named before the list changed; null for an
    // entry of none.
    QHash<ComboxItem *, QVector<const void *>> m_links;
    // Each list's records by the names they had after its last change.
    QHash<int, QHash<const void *, QString>> m_names;
};
