/*
 * Watches the panorama, map and tour models of a document and rewrites the entries of the combo
 * boxes that list them. Entries are plain names, so before a reset each one is tied to the address
 * of its record; after the reset those ties decide which entries stay and in what order. A changed
 * name is found by comparing with the names noted after the last change. The work hangs on the
 * order of the signals: remember before a reset, relink after it, rename on changed data.
 */
#include "widgets/comboxlinks.h"

#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/lxtour.h"
#include "widgets/comboxitem.h"

#include <QPair>

ComboxLinks::ComboxLinks(LxDocument *document, QObject *parent)
    : QObject(parent)
    , m_document(document)
{
    // All three lists share m_links, which remember clears, so the reset of one list has to end
    // before that of another begins. The noted names are kept apart by style.
    follow(document->panoModel, ComboxItem::Panoramas);
    follow(document->mapModel, ComboxItem::Maps);
    follow(document->tourModel, ComboxItem::Tours);
}

template <class Model>
void ComboxLinks::follow(Model &model, int style)
{
    // Each call reads the model anew, so a slot gets the records as they stand at its signal, not
    // as they were when follow ran.
    const auto records = [&model] {
        Records list;
        for (const auto *record : std::as_const(model.records))
            list.append({record, record->name});
        return list;
    };
    const auto keepNames = [this, records, style] {
        QHash<const void *, QString> &names = m_names[style];
        names.clear();
        for (const Record &record : records())
            names.insert(record.identity, record.name);
    };
    // The first change of a name needs an earlier one to compare with.
    keepNames();
    // Removing and reordering records both reset the list.
    connect(&model, &QAbstractItemModel::modelAboutToBeReset, this,
            [this, records, style] { remember(records(), style); });
    connect(&model, &QAbstractItemModel::modelReset, this, [this, records, style, keepNames] {
        relink(records(), style);
        keepNames();
    });
    // New records add no entries to the boxes; their names are only noted, so that a later rename
    // can find them.
    connect(&model, &QAbstractItemModel::rowsInserted, this, keepNames);
    connect(&model, &QAbstractItemModel::dataChanged, this, [this, records, style, keepNames] {
        // Has to run before keepNames, which overwrites the old names that rename looks for.
        rename(records(), style);
        keepNames();
    });
}

QVector<ComboxItem *> ComboxLinks::boxesNaming(int style) const
{
    QVector<ComboxItem *> boxes;
    if (!m_document)
        return boxes;
    for (WidgetItem *item : m_document->itemsAndRemovedItems()) {
        auto *box = dynamic_cast<ComboxItem *>(item);
        // Asks namedList rather than dataStyle, so a box with a style outside 0 to 2 follows the
        // tours.
        if (box && box->namedList() == style)
            boxes.append(box);
    }
    return boxes;
}

void ComboxLinks::remember(const Records &records, int style)
{
    m_links.clear();
    for (ComboxItem *box : boxesNaming(style)) {
        // Each record is named once: a name listed twice goes to the first
        // record of that name not yet taken.
        QVector<bool> taken(records.size(), false);
        // Runs parallel to the box's entries. With two records named A, the entries A, A, x give
        // the first record, the second record and null.
        QVector<const void *> links;
        for (const QString &entry : std::as_const(box->entries)) {
            const void *named = nullptr;
            for (int row = 0; row < records.size() && !named; ++row) {
                if (!taken.at(row) && records.at(row).name == entry) {
                    taken[row] = true;
                    named = records.at(row).identity;
                }
            }
            links.append(named);
        }
        m_links.insert(box, links);
    }
}

void ComboxLinks::relink(const Records &records, int style)
{
    for (ComboxItem *box : boxesNaming(style)) {
        // The box serves only as a key here. One that was not there at remember has no links and
        // keeps its entries.
        const auto link = m_links.constFind(box);
        if (link == m_links.constEnd())
            continue;
        const QVector<const void *> &links = link.value();
        // The entries of the records still listed, in the list's order, then
        // the entries of no record; those of removed records go.
        QStringList entries;
        for (const Record &record : records) {
            // A record no entry named gives -1 and is not added. With the entries a, b, x and the
            // records now c, b, a, the result is b, a, x; with a removed it is b, x.
            const int entry = int(links.indexOf(record.identity));
            if (entry >= 0 && entry < box->entries.size())
                entries.append(record.name);
        }
        for (int entry = 0; entry < links.size() && entry < box->entries.size(); ++entry) {
            if (!links.at(entry))
                entries.append(box->entries.at(entry));
        }
        if (entries != box->entries) {
            box->entries = entries;
            box->update();
        }
    }
    // The addresses are good for one reset only: a later record may be given the address of a
    // removed one.
    m_links.clear();
}

void ComboxLinks::rename(const Records &records, int style)
{
    const QHash<const void *, QString> &names = m_names[style];
    QVector<QPair<QString, QString>> renamed;
    for (const Record &record : records) {
        const auto before = names.constFind(record.identity);
        if (before != names.constEnd() && before.value() != record.name)
            renamed.append({before.value(), record.name});
    }
    if (renamed.isEmpty())
        return;
    for (ComboxItem *box : boxesNaming(style)) {
        // Each entry takes one new name at most: two records may swap theirs.
        QStringList entries = box->entries;
        QVector<bool> done(entries.size(), false);
        for (const auto &[oldName, newName] : std::as_const(renamed)) {
            for (int entry = 0; entry < entries.size(); ++entry) {
                // Compares with the untouched entries of the box, not with the copy being changed.
                // If A and B swap names, the entries A, B become B, A. The done flags also let two
                // records that shared an old name each rename an entry of their own.
                if (!done.at(entry) && box->entries.at(entry) == oldName) {
                    entries[entry] = newName;
                    done[entry] = true;
                    break;
                }
            }
        }
        if (entries != box->entries) {
            box->entries = entries;
            box->update();
        }
    }
}
