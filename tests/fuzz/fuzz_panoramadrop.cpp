// Drops the input on the tour timeline as the rows of a drag from the
// project's own panorama list. Any program can start a drag that carries
// the list's mark, so the rows are outside input. Whatever they hold, the
// timeline may only add the project's own panoramas.
#include "fuzzsupport.h"

#include "document/lxdocument.h"
#include "document/lxframeinfo.h"
#include "document/lxlayer.h"
#include "document/lxpanoinfo.h"
#include "document/lxtour.h"
#include "viewer/frameeditor.h"

#include <QDropEvent>
#include <QMimeData>

#include <memory>

namespace {

// One project with two panoramas and a tour of one panorama layer, on the
// timeline; made once, as it takes far longer than a drop.
struct Project
{
    Project()
    {
        document.panoModel.appendPanos({first, second});
        tour->layers = {layer};
        document.tourModel.appendTour(tour);
        document.setCurrentTour(tour);
        // As the timeline's form sets it: no drop arrives without it.
        editor.setAcceptDrops(true);
        editor.setDocument(&document);
        editor.setTour(tour);
    }

    LxDocument document{QString()};
    LxPanoInfo *first = new LxPanoInfo;
    LxPanoInfo *second = new LxPanoInfo;
    LxTour *tour = new LxTour;
    LxLayer *layer = new LxLayer(LxLayer::PanoramaLayer);
    FrameEditor editor;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Made after the application, so deleted before it at exit.
    static Project theProject;
    Project *project = &theProject;
    qDeleteAll(project->layer->frames);
    project->layer->frames.clear();

    // The list's own drag of one row, its rows replaced by the input.
    LxPanoModel &panos = project->document.panoModel;
    std::unique_ptr<QMimeData> drag(panos.mimeData({panos.index(0, 0)}));
    FuzzSupport::require(drag != nullptr, "the panorama list starts a drag");
    drag->setData(QStringLiteral("application/x-qabstractitemmodeldatalist"),
                  QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&project->editor, &enter);
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&project->editor, &drop);

    for (const LxFrameInfo *frame : project->layer->frames)
        FuzzSupport::require(frame->pano == project->first || frame->pano == project->second,
                             "a drop adds only the project's panoramas");
    return 0;
}
