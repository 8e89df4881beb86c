// Where the points a project keeps on each of its flat pictures (its plans,
// its flat panoramas) are in a tour, which shows each picture as its file
// holds it now, turned as its orientation tag says (FlatPoints). Each
// picture is looked at once a run.
#pragma once

#include "document/flatpoints.h"

#include <QHash>
#include <QString>

class LxActSwitchToPano;
class LxDocument;
class LxPanoInfo;

class TourFlatPoints
{
public:
    // The document's panoramas and project folder; none without one.
    explicit TourFlatPoints(const LxDocument *document);

    // The points of a flat record: of a map, or of a flat panorama; a
    // record of another projection, or whose picture cannot be looked at,
    // shows them where they are kept.
    FlatPoints of(const LxPanoInfo &record);
    // Those of the panorama of that name (a key frame's, a switch to a
    // scene's), as of().
    FlatPoints ofScene(const QString &name);
    // The views of a switch to a scene where the tour shows them: the one
    // it turns to on its scene, the one it leaves on the scene whose points
    // are source (that of the item it is an action of).
    void showViews(LxActSwitchToPano &action, const FlatPoints &source);

private:
    const LxDocument *m_document;
    QHash<const LxPanoInfo *, FlatPoints> m_known;
};
