/*
 * Carries the cells of the project's thumbnail strips through changes of the panorama list. Before
 * the model resets, remember notes which panorama each cell shows; after the reset, relink uses
 * those notes to drop and reorder cells, then throws them away. A plain data change needs no
 * notes: rename matches the cells afresh and copies the names over. Both ways rest on
 * cellPanoramas, which pairs cells with panoramas.
 */
#include "widgets/thumbnaillinks.h"

#include "actions/storedpath.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "widgets/thumbnailitem.h"

#include <QFileInfo>

namespace {

// The project's strips, those that undo steps took off the stage too: an
// undo brings them back.
QVector<ThumbnailItem *> stripsOf(const LxDocument &document)
{
    QVector<ThumbnailItem *> strips;
    for (WidgetItem *item : document.itemsAndRemovedItems()) {
        if (auto *strip = dynamic_cast<ThumbnailItem *>(item))
            strips.append(strip);
    }
    return strips;
}

} // namespace

// The two reset signals work as a pair: the pairing has to be noted while the old list still
// stands, because relink can no longer tell a removed panorama's cell from one that never had a
// panorama.
ThumbnailLinks::ThumbnailLinks(LxDocument *document, QObject *parent)
    : QObject(parent)
    , m_document(document)
{
    // Removing and reordering panoramas both reset the list.
    connect(&document->panoModel, &QAbstractItemModel::modelAboutToBeReset, this, &ThumbnailLinks::remember);
    connect(&document->panoModel, &QAbstractItemModel::modelReset, this, &ThumbnailLinks::relink);
    connect(&document->panoModel, &QAbstractItemModel::dataChanged, this, &ThumbnailLinks::rename);
}

QVector<LxPanoInfo *> ThumbnailLinks::cellPanoramas(const ThumbnailItem &strip, const LxDocument &document)
{
    const QList<LxPanoInfo *> &panoramas = document.panoModel.records;
    QVector<LxPanoInfo *> found(strip.fileNames.size(), nullptr);
    QVector<bool> taken(panoramas.size(), false);
    // Gives the cell the first matching panorama that no earlier cell has claimed. So of two
    // panoramas with the same name, the first such cell gets the upper one and the next cell the
    // other, and no panorama is given out twice. Without a match the cell stays null.
    const auto take = [&](int cell, const auto &matches) {
        for (int row = 0; row < panoramas.size(); ++row) {
            if (!taken.at(row) && panoramas.at(row) && matches(*panoramas.at(row))) {
                taken[row] = true;
                found[cell] = panoramas.at(row);
                return;
            }
        }
    };
    // The file names first: they stay when a panorama is renamed.
    for (int cell = 0; cell < found.size(); ++cell) {
        const QString fileName = QFileInfo(storedRelativePath(strip.fileNames.at(cell))).fileName();
        take(cell, [&fileName](const LxPanoInfo &pano) {
            return ThumbnailItem::thumbnailFileName(pano.path) == fileName;
        });
    }
    // A separate pass, so that every cell has had its try by file name before a scene name can
    // claim a panorama. In a single pass, a cell matched by scene name could take the panorama
    // that a later cell names by file.
    for (int cell = 0; cell < found.size(); ++cell) {
        if (found.at(cell) || cell >= strip.sceneNames.size())
            continue;
        const QString &sceneName = strip.sceneNames.at(cell);
        take(cell, [&sceneName](const LxPanoInfo &pano) { return pano.name == sceneName; });
    }
    return found;
}

void ThumbnailLinks::remember()
{
    m_links.clear();
    if (!m_document)
        return;
    for (ThumbnailItem *strip : stripsOf(*m_document)) {
        QVector<Cell> cells;
        for (LxPanoInfo *pano : cellPanoramas(*strip, *m_document))
            cells.append({pano, pano != nullptr});
        m_links.insert(strip, cells);
    }
}

void ThumbnailLinks::relink()
{
    if (!m_document)
        return;
    for (ThumbnailItem *strip : stripsOf(*m_document)) {
        const auto link = m_links.constFind(strip);
        // A strip that was not there when the notes were taken is left as it is.
        if (link == m_links.constEnd())
            continue;
        const QVector<Cell> &cells = link.value();
        // The cells of the panoramas still listed, in the list's order, then
        // the cells of no panorama; the cells of removed ones go.
        QVector<int> order;
        // For example, with cells of A, B, no panorama and C, and a new list of C, A, the order
        // becomes 3, 0 and then 2. Cell 1 is in neither loop, since it is linked but B is no
        // longer listed, and so it goes.
        for (LxPanoInfo *pano : std::as_const(m_document->panoModel.records)) {
            for (int cell = 0; cell < cells.size(); ++cell) {
                if (cells.at(cell).linked && cells.at(cell).pano.get() == pano) {
                    order.append(cell);
                    break;
                }
            }
        }
        for (int cell = 0; cell < cells.size(); ++cell) {
            if (!cells.at(cell).linked)
                order.append(cell);
        }
        QStringList fileNames;
        QStringList sceneNames;
        QList<QPixmap> thumbnails;
        for (int cell : std::as_const(order)) {
            // The three lists are rebuilt side by side, so an index means the same cell in each.
            // fileNames sets the count; where the other two are shorter, value() supplies an empty
            // name or a null picture.
            if (cell >= strip->fileNames.size())
                continue;
            fileNames.append(strip->fileNames.at(cell));
            sceneNames.append(strip->sceneNames.value(cell));
            thumbnails.append(strip->thumbnails.value(cell));
            if (LxPanoInfo *pano = cells.at(cell).pano.get())
                sceneNames.last() = pano->name;
        }
        strip->fileNames = fileNames;
        strip->sceneNames = sceneNames;
        strip->thumbnails = thumbnails;
        strip->update();
    }
    // The keys are plain strip pointers, good only for the reset they were taken for.
    m_links.clear();
}

// Looks at every cell whatever rows changed. The panorama already has its new name here, so it is
// the file name that ties the cell to it. A strip is repainted only when one of its names differs.
void ThumbnailLinks::rename()
{
    if (!m_document)
        return;
    for (ThumbnailItem *strip : stripsOf(*m_document)) {
        const QVector<LxPanoInfo *> cells = cellPanoramas(*strip, *m_document);
        for (int cell = 0; cell < cells.size() && cell < strip->sceneNames.size(); ++cell) {
            if (cells.at(cell) && strip->sceneNames.at(cell) != cells.at(cell)->name) {
                strip->sceneNames[cell] = cells.at(cell)->name;
                strip->update();
            }
        }
    }
}
