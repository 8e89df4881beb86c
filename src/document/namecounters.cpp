/*
 * Swaps the static name counters between projects. use() saves the live numbers into the document
 * that held them, then loads those of the new one. Scope goes back through a second use(), Taking
 * by restoring its own snapshot.
 */
#include "document/namecounters.h"

#include "actions/lxactpopupimage.h"
#include "document/gmapitem.h"
#include "document/lxdocument.h"
#include "document/mapitem.h"
#include "document/popwindow.h"
#include "items/itemkind.h"

#include <QVector>

namespace {

// Every kind's counter: those of the kinds' table, the records the document
// keeps itself and the pop-up picture actions.
QVector<int *> counters()
{
    QVector<int *> all{&MapItem::nameCounter, &GMapItem::nameCounter, &PopWindow::nameCounter,
                       &LxActPopupImage::nameCounter};
    for (const ItemKind &kind : ItemKind::all()) {
        // A counter already listed is skipped, so each appears once.
        if (kind.stage.nameCounter && !all.contains(kind.stage.nameCounter))
            all.append(kind.stage.nameCounter);
    }
    return all;
}

QPointer<LxDocument> &holder()
{
    // Turns null when the document is destroyed, so use() then has nobody to save the numbers for.
    static QPointer<LxDocument> document;
    return document;
}

} // namespace

NameCounters::Values NameCounters::current()
{
    Values values;
    for (const int *counter : counters())
        values.insert(counter, *counter);
    return values;
}

void NameCounters::restore(const Values &values)
{
    for (int *counter : counters())
        *counter = values.value(counter, 1);
}

void NameCounters::use(LxDocument *document)
{
    QPointer<LxDocument> &held = holder();
    // Loading the holder's stored values again would overwrite the newer numbers in the counters.
    if (!document || held == document)
        return;
    if (held)
        held->nameCounterValues = current();
    restore(document->nameCounterValues);
    held = document;
}

LxDocument *NameCounters::inUse()
{
    return holder();
}

NameCounters::Scope::Scope(LxDocument *document)
    : m_previous(holder())
    , m_switched(document && document != holder())
{
    use(document);
}

NameCounters::Scope::~Scope()
{
    // With no previous project, use() gets null and the counters stay with this document.
    if (m_switched)
        use(m_previous);
}

NameCounters::Taking::Taking(LxDocument *document)
    : m_previous(holder())
    , m_before(current())
{
    use(document);
}

void NameCounters::Taking::cancel()
{
    // The document's own values were never stored over while it held the
    // counters.
    holder() = m_previous;
    restore(m_before);
}
