#include "widgets/radarlinks.h"

#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "widgets/radaritem.h"

namespace {

// The radars of the lists, and those that undo steps took off the stage:
// an undo puts them back, and they must come back linked to their panorama.
QVector<RadarItem *> radarsOf(const LxDocument &document)
{
    QVector<RadarItem *> radars;
    for (WidgetItem *item : document.itemsAndRemovedItems()) {
        if (auto *radar = dynamic_cast<RadarItem *>(item))
            radars.append(radar);
    }
    return radars;
}

} // namespace

RadarLinks::RadarLinks(LxDocument *document, QObject *parent)
    : QObject(parent)
    , m_document(document)
{
    // Removing and reordering panoramas both reset the list.
    connect(&document->panoModel, &QAbstractItemModel::modelAboutToBeReset, this, &RadarLinks::remember);
    connect(&document->panoModel, &QAbstractItemModel::modelReset, this, &RadarLinks::relink);
}

void RadarLinks::remember()
{
    m_links.clear();
    if (!m_document)
        return;
    for (RadarItem *radar : radarsOf(*m_document)) {
        if (LxPanoInfo *pano = m_document->panoModel.panoAt(radar->linkScene))
            m_links.insert(radar, pano);
    }
}

void RadarLinks::relink()
{
    if (!m_document)
        return;
    // Radars that went with a removed panorama are not among these.
    for (RadarItem *radar : radarsOf(*m_document)) {
        const auto link = m_links.constFind(radar);
        if (link == m_links.constEnd())
            continue;
        LxPanoInfo *pano = link.value();
        radar->linkScene = pano ? int(m_document->panoModel.records.indexOf(pano)) : -1;
    }
    m_links.clear();
}
