/*
 * Maps a project's flat points to where the tour shows them. of() looks up or builds the
 * FlatPoints of a record, ofScene() finds the record by name, and showViews() converts both ends
 * of a scene switch.
 */
#include "publish/tourflatpoints.h"

#include "actions/lxactswitchtopano.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/picturefile.h"
#include "publish/outputfolder.h"

TourFlatPoints::TourFlatPoints(const LxDocument *document)
    : m_document(document)
{
}

FlatPoints TourFlatPoints::of(const LxPanoInfo &record)
{
    if (record.type != 3 || !m_document)
        return FlatPoints();
    // Keyed by address, so records must stay in place while this object is used.
    const auto known = m_known.constFind(&record);
    if (known != m_known.constEnd())
        return known.value();
    // The tour takes the picture as this header tells, whatever the
    // record loaded last.
    const FlatPoints points = record.pointsOn(PictureFile(projectFilePath(*m_document, record.path)));
    m_known.insert(&record, points);
    return points;
}

FlatPoints TourFlatPoints::ofScene(const QString &name)
{
    if (!m_document)
        return FlatPoints();
    // The first record of that name wins.
    for (const LxPanoInfo *pano : m_document->panoModel.records) {
        if (pano && pano->name == name)
            return of(*pano);
    }
    return FlatPoints();
}

// Changes action in place, so call it once per action: a second call would map the mapped values
// again.
void TourFlatPoints::showViews(LxActSwitchToPano &action, const FlatPoints &source)
{
    const FlatPoints destination = ofScene(action.sceneName);
    const QPointF destCentre = destination.shown(QPointF(action.destYaw, action.destPitch));
    action.destYaw = float(destCentre.x());
    action.destPitch = float(destCentre.y());
    action.destFov = float(destination.shownAcross(action.destFov));
    const QPointF srcCentre = source.shown(QPointF(action.srcYaw, action.srcPitch));
    action.srcYaw = float(srcCentre.x());
    action.srcPitch = float(srcCentre.y());
    action.srcFov = float(source.shownAcross(action.srcFov));
}
