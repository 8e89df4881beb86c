// Keeps each radar of a project linked to its panorama while the panorama
// list is reordered or loses rows: the radar's row follows its panorama, and
// a radar whose panorama was removed is linked to none (-1). A row that
// named no panorama before is left as it is. Radars that undo steps took off
// the stage follow too: an undo brings them back.
#pragma once

#include "document/recordpointer.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class LxDocument;
class LxPanoInfo;
class RadarItem;

class RadarLinks : public QObject
{
    Q_OBJECT

public:
    explicit RadarLinks(LxDocument *document, QObject *parent = nullptr);

private:
    void remember();
    void relink();

    QPointer<LxDocument> m_document;
    QHash<RadarItem *, RecordPointer<LxPanoInfo>> m_links;
};
