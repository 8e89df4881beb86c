// Keeps the cells of each thumbnail strip of a project in step with the
// panorama list: a cell goes with its panorama when the panorama is removed,
// the cells follow the panoramas' new order when the list is reordered, and a
// cell's scene name follows its panorama's name. A cell that belongs to no
// panorama of the list is kept, after the others.
#pragma once

#include "document/recordpointer.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVector>

class LxDocument;
class LxPanoInfo;
class ThumbnailItem;

class ThumbnailLinks : public QObject
{
    Q_OBJECT

public:
    explicit ThumbnailLinks(LxDocument *document, QObject *parent = nullptr);

    // The panorama each cell of the strip shows, null where none of the
    // list: found by the thumbnail's file name, else by the scene name.
    static QVector<LxPanoInfo *> cellPanoramas(const ThumbnailItem &strip, const LxDocument &document);

private:
    void remember();
    void relink();
    void rename();

    QPointer<LxDocument> m_document;
    // A cell's panorama as it was before the list changed; linked is false
    // for a cell of no panorama.
    struct Cell
    {
        RecordPointer<LxPanoInfo> pano;
        bool linked = false;
    };
    QHash<ThumbnailItem *, QVector<Cell>> m_links;
};
