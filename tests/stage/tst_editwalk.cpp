// The stage under long seeded walks of edits, undos and redos on two
// projects open side by side, each with panoramas of every projection, maps,
// pop-up windows and a tour, the property dock, the tool box and the lists
// following the active one as the main window binds them: the stage's own
// commands, edits through the panels' controls, the grips and the action
// lists, turns and zooms of the view over its whole range, tour playback,
// pop-up windows deleted from the stage and records removed through their
// lists in any edit state, drags and drops under a zoomed view, arrow keys
// held down and keys that move nothing. Between the edits that no history
// keeps, undoing the steps gives back the file byte for byte and redoing
// them gives the file they left; saving what was reopened gives the same
// file. After every undo and redo each item has a size and place it had
// after some step before, across the panels' geometry fields (undo steps
// too) and a skin item's changes on two panoramas' histories undone on
// each. After every step the stage shows only listed items, names stay
// unique, one-per-project kinds single, the tool box offers what may be
// placed, the project not edited keeps its file and the items on a shown
// viewer are drawn centred on their points; at the end the idle stage
// paints nothing. Some steps are undone at once and checked then: items on
// a viewer deleted come back where they stood, a resize by the grips and a
// marker dragged on the web map (a fake page) go back whole, and a project
// made active again after the other one goes on where it was left, its next
// undo taking its last step.
// A drop keeps the point under the item's drawn centre, and a key that moves
// nothing changes nothing.
//
// SKYLOOM_WALK_SEEDS (numbers and ranges, "3005,5000-5199") and
// SKYLOOM_WALK_STEPS run other walks than the standard set, for long runs.
#include "../viewer/panofixtures.h"
#include "../viewer/playerfixtures.h"
#include "browser/lxmapwidget.h"
#include "browser/lxpanowidget.h"
#include "browser/lxpopwndwidget.h"
#include "document/gmapitem.h"
#include "document/lxdocument.h"
#include "document/lxlayer.h"
#include "document/lxpanoinfo.h"
#include "document/lxtour.h"
#include "document/popwindow.h"
#include "document/userpreferences.h"
#include "fakeuiservices.h"
#include "fakewebmappage.h"
#include "items/itemkind.h"
#include "items/lxfullscreenbar.h"
#include "items/resizehandle.h"
#include "items/widgettype.h"
#include "manualtickclock.h"
#include "panels/actmenu.h"
#include "panels/lxactwidget.h"
#include "panels/qcolorpickerctrl.h"
#include "panels/qfilepickerctrl.h"
#include "panels/qfontpickerctrl.h"
#include "panels/squaredctrl.h"
#include "projectfile/projectserializer.h"
#include "properties/propertydockwidget.h"
#include "stage/lxscene.h"
#include "stage/lxview.h"
#include "stage/scenevieweritem.h"
#include "stage/toolboxdockwidget.h"
#include "stage/webmapmarker.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "viewer/lxplayer.h"
#include "widgets/gmap2.h"
#include "widgets/lxprogressbar.h"
#include "workwait.h"

#include <QAbstractSlider>
#include <QBuffer>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFileInfo>
#include <QGraphicsProxyWidget>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QUndoGroup>
#include <QUndoStack>
#include <QtTest>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>

using StageInput::sendMouse;

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget)
    {
        widget->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The tools the walk uses in each edit state. Where the tool box has a say
// (a kind the project holds once) the walk asks it as well; the pop-up
// window tool is the skin's.
struct ToolRow
{
    int tool;
    QVector<int> states;
};

const ToolRow walkTools[] = {
    {WidgetType::Button, {LxDocument::GlobalSkin, LxDocument::PopupWindowItems}},
    {WidgetType::Map, {LxDocument::GlobalSkin, LxDocument::PopupWindowItems}},
    {WidgetType::WebMap, {LxDocument::GlobalSkin, LxDocument::PopupWindowItems}},
    {WidgetType::FullScreenBar, {LxDocument::GlobalSkin}},
    {WidgetType::PopupWindow, {LxDocument::GlobalSkin}},
    {WidgetType::Hotspot, {LxDocument::PanoramaItems, LxDocument::MapItems}},
    {WidgetType::PolygonHotspot, {LxDocument::PanoramaItems}},
    {WidgetType::Radar, {LxDocument::MapItems}},
    {WidgetType::Flash, {LxDocument::GlobalSkin, LxDocument::PanoramaItems, LxDocument::PopupWindowItems}},
    {WidgetType::Video, {LxDocument::GlobalSkin, LxDocument::PanoramaItems, LxDocument::PopupWindowItems}},
    {WidgetType::Thumbnail, {LxDocument::GlobalSkin, LxDocument::PopupWindowItems}},
    {WidgetType::Image, {LxDocument::GlobalSkin, LxDocument::PopupWindowItems}},
    {WidgetType::ComboBox, {LxDocument::GlobalSkin, LxDocument::PopupWindowItems}},
    {WidgetType::TextArea, {LxDocument::GlobalSkin, LxDocument::PopupWindowItems}},
};

void sendWheel(QWidget *viewport, QPoint pos, int delta)
{
    QWheelEvent event(QPointF(pos), viewport->mapToGlobal(QPointF(pos)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &event);
}

// One tick of a viewer's motion and playback, whatever its timer.
void tick(QObject *viewer)
{
    QTimerEvent event(0);
    QCoreApplication::sendEvent(viewer, &event);
}

// Lets the paints that changes asked for land: an embedded viewer places
// its items when it paints.
void letItPaint()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// A project built on the stage with its own tools: four panoramas, one of
// each projection, two maps with a map viewer on the skin, two pop-up
// windows, items of every kind in every container that takes them, and a
// tour over the panoramas. Its viewers run on a clock that the walk moves.
class WalkProject
{
public:
    explicit WalkProject(const QString &name = QStringLiteral("walk"))
        : stage(480, 360)
    {
        document = stage.document;
        scene = stage.scene;
        document->filePath = dir.filePath(name + QStringLiteral(".lx"));
        scene->thumbnailProgress = [](int) { return true; };
        // The web map's page, which the walk loads and acts on.
        page = new FakeWebMapPage;
        scene->webMapWidget()->setPage(page);
        scene->panoPlayer->setClock(&clock);
        scene->mapPlayer->setClock(&clock);
        const QString pictures = dir.filePath(QStringLiteral("pictures"));
        QDir().mkpath(pictures);
        const struct { const char *name; int type; QSize size; } panoramas[] = {
            {"Sphere", 0, {512, 256}}, {"Cylinder", 1, {512, 160}}, {"Cube", 2, {600, 100}}, {"Flat", 3, {400, 300}}};
        for (const auto &row : panoramas) {
            auto *pano = new LxPanoInfo;
            pano->name = QLatin1String(row.name);
            pano->type = row.type;
            pano->path = pictures + QLatin1Char('/') + pano->name + QStringLiteral(".png");
            PanoFixtures::gradientImage(row.size.width(), row.size.height()).save(pano->path);
            pano->loadImage();
            pano->computeDefaultView();
            pano->dwellTime = 3;
            pano->transitionTime = 1;
            document->panoModel.appendPano(pano);
        }
        // Pictures the panels' pickers take, each of a size of its own.
        const struct { const char *name; QSize size; } chosen[] = {
            {"Badge", {36, 24}}, {"Banner", {90, 30}}, {"Pillar", {28, 64}}};
        for (const auto &row : chosen) {
            const QString path = pictures + QLatin1Char('/') + QLatin1String(row.name) + QStringLiteral(".png");
            PanoFixtures::gradientImage(row.size.width(), row.size.height()).save(path);
            pickable << path;
        }
        for (const char *name : {"Plan", "Garden"}) {
            auto *map = new LxPanoInfo;
            map->name = QLatin1String(name);
            map->type = 3;
            map->path = pictures + QLatin1Char('/') + map->name + QStringLiteral(".png");
            PanoFixtures::gradientImage(300, 200).save(map->path);
            map->loadImage();
            map->computeDefaultView();
            document->mapModel.appendMap(map);
        }
        for (const char *name : {"Info", "Help"}) {
            auto *window = new PopWindow;
            window->name = QLatin1String(name);
            window->setRect(0, 0, 220, 160);
            window->setPos(120, 90);
            // Showing a window writes its opacity into the colour's alpha.
            window->bgColor.setAlpha(int(window->alpha / 100.0 * 255));
            document->popWndModel.addPopWindow(window);
        }
        auto *tour = new LxTour;
        tour->name = QStringLiteral("Round");
        auto *layer = new LxLayer(LxLayer::PanoramaLayer);
        for (LxPanoInfo *pano : std::as_const(document->panoModel.records))
            layer->appendPanorama(pano);
        tour->layers.append(layer);
        document->tourModel.appendTour(tour);
        stage.view->resize(700, 560);
        stage.view->show();

        LxPanoInfo *first = document->panoModel.records.first();
        document->setCurrentPano(first);
        document->enterEditStatus(LxDocument::GlobalSkin);
        for (int tool : {int(WidgetType::Map), int(WidgetType::WebMap), int(WidgetType::FullScreenBar),
                         int(WidgetType::Button), int(WidgetType::TextArea), int(WidgetType::Image),
                         int(WidgetType::ComboBox), int(WidgetType::Thumbnail)})
            make(tool, QPointF(60 + 40 * (tool % 8), 60 + 30 * (tool % 5)));
        for (LxPanoInfo *pano : std::as_const(document->panoModel.records)) {
            document->setCurrentPano(pano);
            document->enterEditStatus(LxDocument::PanoramaItems);
            for (int tool : {int(WidgetType::Hotspot), int(WidgetType::PolygonHotspot), int(WidgetType::Flash),
                             int(WidgetType::Video)})
                make(tool, QPointF(80 + 25 * (tool % 6), 70 + 20 * (tool % 7)));
        }
        document->setCurrentPano(first);
        for (LxPanoInfo *map : std::as_const(document->mapModel.records)) {
            enter(LxDocument::MapItems);
            document->setCurrentMap(map);
            make(WidgetType::Hotspot, QPointF(60, 50));
            make(WidgetType::Radar, QPointF(120, 90));
        }
        for (int row = 0; row < document->popWndModel.rowCount(); ++row) {
            document->setCurrentPopWnd(document->popWndModel.popWindowAt(row));
            enter(LxDocument::PopupWindowItems);
            make(WidgetType::Button, QPointF(40, 40));
            make(WidgetType::TextArea, QPointF(120, 80));
        }
        enter(LxDocument::PanoramaItems);
    }

    // Enters the state the way the stage's own switches do.
    void enter(int state)
    {
        if (state != LxDocument::PopupWindowItems && scene->shownPopup)
            scene->closePopWnd();
        if (state == LxDocument::PopupWindowItems) {
            if (!document->currentPopWnd)
                document->setCurrentPopWnd(document->popWndModel.popWindowAt(0));
            if (!document->currentPopWnd)
                return;
            document->setCurrentPopWnd(document->currentPopWnd);
        }
        if (state == LxDocument::TourTimeline)
            document->setCurrentTour(document->tourModel.records.value(0));
        document->enterEditStatus(state);
        if (state == LxDocument::MapItems && !document->currentMap)
            document->setCurrentMap(document->mapModel.records.value(0));
        else if (state == LxDocument::MapItems)
            document->setCurrentMap(document->currentMap);
        else if ((state == LxDocument::PanoramaItems || state == LxDocument::GlobalSkin) && document->currentPano)
            document->setCurrentPano(document->currentPano);
    }

    // The tool's click at a point of the edited container.
    void make(int tool, QPointF at)
    {
        QGraphicsItem *container = scene->containerForEditState();
        if (!container)
            return;
        emit document->setWidgetType(tool);
        if (tool == WidgetType::PolygonHotspot) {
            scene->polygonPoints = {container->mapToScene(at), container->mapToScene(at + QPointF(50, 5)),
                                    container->mapToScene(at + QPointF(25, 40))};
        }
        scene->createItem(container->mapToScene(at));
        scene->polygonPoints.clear();
        emit document->setWidgetType(WidgetType::PointerTool);
    }

    QByteArray file() const
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        ProjectSerializer(document).write(&buffer);
        return buffer.data();
    }

    // Makes the record of the history current, in a state that edits it,
    // as the author does before undoing its steps.
    void activate(QUndoStack *stack)
    {
        for (LxPanoInfo *pano : std::as_const(document->panoModel.records)) {
            if (&pano->undoStack != stack)
                continue;
            document->setCurrentPano(pano);
            if (document->editState != LxDocument::GlobalSkin)
                enter(LxDocument::PanoramaItems);
            return;
        }
        for (LxPanoInfo *map : std::as_const(document->mapModel.records)) {
            if (&map->undoStack != stack)
                continue;
            enter(LxDocument::MapItems);
            document->setCurrentMap(map);
            return;
        }
        for (int row = 0; row < document->popWndModel.rowCount(); ++row) {
            PopWindow *window = document->popWndModel.popWindowAt(row);
            if (&window->undoStack != stack)
                continue;
            document->setCurrentPopWnd(window);
            enter(LxDocument::PopupWindowItems);
            return;
        }
    }

    // Widget items on the stage that the list of where they stand does not
    // hold, one line each. On a viewer stand the items of the one record it
    // shows (on the panorama viewer the skin's too): while the skin or a
    // panorama is edited, the current panorama.
    QStringList unlistedItemsOnStage() const
    {
        QStringList problems;
        const auto listed = [](const QVector<WidgetItem *> *list, const WidgetItem *item) {
            return list && list->contains(const_cast<WidgetItem *>(item));
        };
        const LxPanoInfo *onViewer = scene->panoViewerInfo;
        const LxPanoInfo *onMap = scene->mapViewerInfo;
        const QVector<WidgetItem *> *viewerItems = document->panoModel.records.contains(onViewer) ? &onViewer->items : nullptr;
        const QVector<WidgetItem *> *mapItems = document->mapModel.records.contains(onMap) ? &onMap->items : nullptr;
        const auto showsOther = [](const LxPlayer *viewer, const LxPanoInfo *record) {
            return viewer->panoInfo() && viewer->panoInfo() != record;
        };
        if (showsOther(scene->panoPlayer, onViewer))
            problems << QStringLiteral("the viewer shows %1 under the items of %2")
                            .arg(scene->panoPlayer->panoInfo()->name, onViewer ? onViewer->name : QStringLiteral("none"));
        if (showsOther(scene->mapPlayer, onMap))
            problems << QStringLiteral("the map viewer shows %1 under the items of %2")
                            .arg(scene->mapPlayer->panoInfo()->name, onMap ? onMap->name : QStringLiteral("none"));
        const bool editsPanorama = document->editState == LxDocument::GlobalSkin
            || document->editState == LxDocument::PanoramaItems;
        if (editsPanorama && document->currentPano && onViewer != document->currentPano)
            problems << QStringLiteral("%1 is edited, the viewer holds the items of %2")
                            .arg(document->currentPano->name, onViewer ? onViewer->name : QStringLiteral("none"));
        const QList<QGraphicsItem *> all = scene->items();
        for (QGraphicsItem *graphicsItem : all) {
            const auto *item = dynamic_cast<const WidgetItem *>(graphicsItem);
            if (!item || item == scene->progressBar)
                continue;
            QGraphicsItem *parent = item->parentItem();
            bool ok = false;
            if (parent == scene->panoProxy) {
                ok = listed(&document->stageItems, item) || listed(viewerItems, item);
            } else if (parent == scene->mapProxy) {
                ok = listed(mapItems, item);
            } else if (parent == scene->webMapProxy) {
                ok = listed(&document->webMapInfo.items, item);
            } else if (parent == scene->stageFrame) {
                ok = listed(&document->stageItems, item) || listed(&document->popWndModel.records, item);
            } else if (parent && parent->type() == PopWindow::Type) {
                const auto *window = static_cast<const PopWindow *>(parent);
                ok = listed(&window->items, item) && listed(&document->popWndModel.records, window);
            } else if (parent && parent == document->fullScreenBar) {
                ok = listed(&document->stageItems, item);
            }
            if (!ok)
                problems << QStringLiteral("%1 (kind %2) on the stage, unlisted")
                                .arg(item->name)
                                .arg(item->type() - QGraphicsItem::UserType);
        }
        return problems;
    }

    // Whether the item stands on the viewer of its own panorama or map,
    // which keeps it over its point there.
    static bool keptOverItsPoint(const WidgetItem &item)
    {
        const LxPanoInfo *shown = item.player ? item.player->panoInfo() : nullptr;
        return item.placedAtAnchor() && shown && shown->items.contains(const_cast<WidgetItem *>(&item));
    }

    // Whether the picture point under the item's centre is its own: an item
    // the author put somewhere stays there while the view it was put under
    // is on show, though its point drawn back may land a pixel or, zoomed
    // in, a picture pixel's width beside it.
    static bool overItsPoint(LxPlayer *viewer, const WidgetItem &item)
    {
        const QPointF centre = item.pos() + QPointF(item.rect().width() / 2, item.rect().height() / 2);
        int imageX = 0;
        int imageY = 0;
        float yaw = 0;
        float pitch = 0;
        viewer->renderer()->screenToPano(int(centre.x()), int(centre.y()), &imageX, &imageY, &yaw, &pitch);
        return imageX == int(item.panoAnchor.imageX) && imageY == int(item.panoAnchor.imageY);
    }

    // Items on a shown viewer drawn elsewhere than centred on where their
    // point shows (half the margin off, as at every scale), one line each,
    // once the viewer has drawn its view anew. A viewer whose view limits
    // leave no view of its picture shows no point: its items stay where
    // they stand.
    QStringList itemsOffTheirPoints() const
    {
        QStringList problems;
        for (LxPlayer *viewer : {scene->panoPlayer, scene->mapPlayer}) {
            const LxPanoInfo *shown = viewer->panoInfo();
            QGraphicsProxyWidget *proxy = viewer->proxyWidget();
            if (!shown || !proxy || !proxy->isVisible() || !viewer->showsView())
                continue;
            viewer->refresh();
            viewer->grab();
            for (int index = 0; index < shown->items.size(); ++index) {
                const WidgetItem *item = shown->items.at(index);
                // A polygon hotspot stands over its vertices, unscaled.
                if (item->parentItem() != proxy || item->type() == WidgetType::typeId(WidgetType::PolygonHotspot)
                    || !keptOverItsPoint(*item))
                    continue;
                const QPointF point(viewer->renderer()->itemScreenX(index), viewer->renderer()->itemScreenY(index));
                const QPointF drawn = item->mapToParent(item->boundingRect().center());
                const QPointF off = drawn - point - QPointF(item->margin / 2, item->margin / 2);
                if ((qAbs(off.x()) > 1.5 || qAbs(off.y()) > 1.5) && !overItsPoint(viewer, *item))
                    problems << QStringLiteral("%1 drawn centred at %2,%3 at scale %4, its point shows at %5,%6")
                                    .arg(item->name).arg(drawn.x()).arg(drawn.y()).arg(item->scale())
                                    .arg(point.x()).arg(point.y());
            }
        }
        return problems;
    }

    // Items the last drag moved on a viewer that keeps them over their point
    // whose point is not the one under their drawn centre (to the pixel),
    // one line each. On a viewer that shows no view of its picture an item
    // keeps its point wherever it is dropped.
    QStringList droppedOffTheirPoints() const
    {
        QStringList problems;
        for (const LxScene::DragStart &start : std::as_const(scene->dragStarts)) {
            const auto *item = dynamic_cast<const WidgetItem *>(start.item);
            if (!item || item->pos() == start.pos || !keptOverItsPoint(*item) || !item->player->showsView())
                continue;
            const QPointF under = item->mapToParent(item->boundingRect().center())
                - QPointF(item->margin / 2, item->margin / 2);
            QPoint found;
            bool onIt = false;
            for (int dx = -1; dx <= 1 && !onIt; ++dx) {
                for (int dy = -1; dy <= 1 && !onIt; ++dy) {
                    int imageX = 0;
                    int imageY = 0;
                    float yaw = 0;
                    float pitch = 0;
                    item->player->renderer()->screenToPano(int(under.x()) + dx, int(under.y()) + dy, &imageX, &imageY,
                                                           &yaw, &pitch);
                    onIt = item->panoAnchor.imageX == imageX && item->panoAnchor.imageY == imageY;
                    if (dx == 0 && dy == 0)
                        found = QPoint(imageX, imageY);
                }
            }
            if (!onIt)
                problems << QStringLiteral("%1 dropped at scale %2 on point %3,%4, its drawn centre over %5,%6")
                                .arg(item->name).arg(item->scale()).arg(item->panoAnchor.imageX)
                                .arg(item->panoAnchor.imageY).arg(found.x()).arg(found.y());
        }
        return problems;
    }

    // Names used twice within a kind, one-per-project kinds found twice,
    // and a slot of the full-screen bar taken by two buttons.
    QStringList nameAndKindProblems() const
    {
        QVector<const WidgetItem *> items;
        for (const WidgetItem *item : document->itemsWithActions())
            items.append(item);
        for (int row = 0; row < document->popWndModel.rowCount(); ++row)
            items.append(document->popWndModel.popWindowAt(row));
        QStringList problems;
        QHash<int, QSet<QString>> names;
        QHash<int, int> counts;
        int slotButtons[LxFullScreenBar::SlotCount] = {};
        for (const WidgetItem *item : std::as_const(items)) {
            QSet<QString> &kindNames = names[item->type()];
            if (kindNames.contains(item->name))
                problems << QStringLiteral("name %1 twice").arg(item->name);
            kindNames.insert(item->name);
            ++counts[item->type()];
        }
        for (const WidgetItem *item : std::as_const(document->stageItems)) {
            const int slot = LxFullScreenBar::slotOfName(item->name);
            if (slot >= 0 && item->type() == WidgetType::typeId(WidgetType::Button))
                ++slotButtons[slot];
        }
        for (int slot = 0; slot < LxFullScreenBar::SlotCount; ++slot) {
            if (slotButtons[slot] > 1)
                problems << QStringLiteral("%1 buttons for the bar's %2").arg(slotButtons[slot]).arg(LxFullScreenBar::slotName(slot));
        }
        for (int kind : {int(WidgetType::Map), int(WidgetType::WebMap)}) {
            if (counts.value(WidgetType::typeId(kind)) > 1)
                problems << QStringLiteral("%1 items of kind %2").arg(counts.value(WidgetType::typeId(kind))).arg(kind);
        }
        return problems;
    }

    // The project's items that the author sizes and places: the skin's, the
    // records', the web map's and the pop-up windows with theirs. An item
    // drawn point by point stands on its points, whatever its rect.
    QVector<WidgetItem *> placedItems() const
    {
        QVector<WidgetItem *> items = document->itemsWithActions();
        for (int row = 0; row < document->popWndModel.rowCount(); ++row)
            items.append(document->popWndModel.popWindowAt(row));
        items.removeIf([](const WidgetItem *item) { return item->fixedWhereDrawn(); });
        return items;
    }

    // An item's size and place as the file keeps them: its point, and its
    // place on the stage unless it stands over its point (or the web map's
    // marker over its latitude and longitude), where the view decides the
    // place.
    QString shapeText(const WidgetItem &item) const
    {
        const auto exact = [](double value) { return QString::number(value, 'g', 17); };
        const WidgetItem::PanoAnchor &a = item.panoAnchor;
        QString text = QStringLiteral("%1x%2, point %3,%4 %5,%6")
                           .arg(exact(item.rect().width()), exact(item.rect().height()), exact(a.imageX),
                                exact(a.imageY), exact(a.yaw), exact(a.pitch));
        if (!item.placedAtAnchor() && !document->webMapInfo.items.contains(const_cast<WidgetItem *>(&item)))
            text += QStringLiteral(" at %1,%2").arg(exact(item.pos().x()), exact(item.pos().y()));
        return text;
    }

    // Takes note of the size and place each item has now.
    void noteShapes()
    {
        for (const WidgetItem *item : placedItems())
            hadShapes[item].insert(shapeText(*item));
    }

    // Items with a size and place they never had after a step, one line
    // each.
    QStringList unhadShapes() const
    {
        QStringList problems;
        for (const WidgetItem *item : placedItems()) {
            const auto had = hadShapes.find(item);
            const QString now = shapeText(*item);
            if (had == hadShapes.end() || !had->second.contains(now))
                problems << QStringLiteral("%1 is %2, which it never was").arg(item->name, now);
        }
        return problems;
    }

    QVector<QUndoStack *> stacks() const
    {
        QVector<QUndoStack *> all;
        for (LxPanoInfo *pano : std::as_const(document->panoModel.records))
            all.append(&pano->undoStack);
        for (LxPanoInfo *map : std::as_const(document->mapModel.records))
            all.append(&map->undoStack);
        all.append(&document->webMapInfo.undoStack);
        for (int row = 0; row < document->popWndModel.rowCount(); ++row)
            all.append(&document->popWndModel.popWindowAt(row)->undoStack);
        return all;
    }

    // Opens the web map with a double-click on its item, as the author
    // does, and lets its page load; false when the item is not on the stage
    // or is covered there.
    bool openWebMap(const std::function<int(int)> &pick)
    {
        GMapItem *map = document->gmapItem();
        if (document->editState == LxDocument::WebMap)
            return true;
        if (!map || map->scene() != scene)
            return false;
        const QRectF area = map->sceneBoundingRect();
        for (int tries = 0; tries < 12 && document->editState != LxDocument::WebMap; ++tries) {
            const int x = pick(int(area.width()));
            const int y = pick(int(area.height()));
            const QPointF at = area.topLeft() + QPointF(x, y);
            if (scene->itemAt(at, stage.view->transform()) != map)
                continue;
            page->clearScripts();
            // As the mouse makes it: press, release, double-click, release.
            QWidget *viewport = stage.view->viewport();
            const QPoint point = stage.view->mapFromScene(at);
            sendMouse(viewport, QEvent::MouseButtonPress, point, Qt::LeftButton);
            sendMouse(viewport, QEvent::MouseButtonRelease, point, Qt::NoButton);
            sendMouse(viewport, QEvent::MouseButtonDblClick, point, Qt::LeftButton);
            sendMouse(viewport, QEvent::MouseButtonRelease, point, Qt::NoButton);
            if (scene->webMap->loading)
                page->finishLoading(true);
            // The page numbers the markers it was given from 0, in place of
            // those it showed.
            if (!page->scriptsStartingWith(QStringLiteral("addMarkersFinished")).isEmpty())
                pageMarkers = int(page->scriptsStartingWith(QStringLiteral("addMarkerForOnload")).size());
        }
        return document->editState == LxDocument::WebMap;
    }

    // Leaves the web map with a double-click on the map, which loads its
    // page again.
    void leaveWebMap()
    {
        if (document->editState != LxDocument::WebMap)
            return;
        page->pushDoubleClick();
        if (scene->webMap->loading)
            page->finishLoading(true);
    }

    QTemporaryDir dir;
    ManualTickClock clock; // outlives the viewers
    StageFixture stage;
    LxDocument *document = nullptr;
    LxScene *scene = nullptr;
    FakeWebMapPage *page = nullptr; // the web map's
    // The markers on the page: the next one added takes this index.
    int pageMarkers = 0;
    // Every size and place each item had after a step.
    std::map<const WidgetItem *, QSet<QString>> hadShapes;
    // The pictures a panel's picker may be given.
    QStringList pickable;
};

// The lines where two files part, with a little context, for the message.
QString firstDifference(const QByteArray &actual, const QByteArray &expected)
{
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    for (int line = 0; line < qMax(a.size(), e.size()); ++line) {
        if (a.value(line) != e.value(line)) {
            // The element the line belongs to.
            int owner = line;
            while (owner > 0 && !e.value(owner).contains(" Name=\""))
                --owner;
            return QStringLiteral("line %1 in %4\n  got:      %2\n  expected: %3")
                .arg(line + 1)
                .arg(QString::fromUtf8(a.value(line)).trimmed(), QString::fromUtf8(e.value(line)).trimmed(),
                     QString::fromUtf8(e.value(owner)).trimmed());
        }
    }
    return QString();
}

// The file without what changes with no step to undo: each kind's next
// number for new names.
QByteArray withoutUnkeptValues(const QByteArray &file)
{
    static const QRegularExpression number(QStringLiteral(" Index=\"-?\\d+\""));
    return QString::fromUtf8(file).replace(number, QStringLiteral(" Index=\"\"")).toUtf8();
}

// True when the widget lies inside a widget of the class, below the panel.
template <class Outer>
bool inside(QWidget *widget, QWidget *panel)
{
    for (QWidget *parent = widget; parent && parent != panel; parent = parent->parentWidget()) {
        if (qobject_cast<Outer *>(parent))
            return true;
    }
    return false;
}

// One edit through a control of the panel on show, as the author makes it:
// a number or a word typed into a field (within what its validator takes),
// a choice in a list, a box or an anchor cell clicked, a colour or a font
// picked through the program's dialogs, one of the pictures typed into a
// picture's picker. The action list and the other file pickers are left to
// other steps. What was done, or empty text; the control's object name in
// control.
QString editInPanel(QWidget *panel, FakeUiServices &services, const std::function<int(int)> &pick,
                    const QStringList &pictures, QString *control = nullptr)
{
    if (!panel)
        return QString();
    // The panel as the author sees it, laid out for the item it shows. Qt
    // lays a panel out anew only when events are next handled; until then
    // its height and scroll bar may be those of an item it showed before,
    // and which one that was can differ between runs (items deleted
    // together are bound in the order of the scene's selection, which it
    // keeps in no fixed order).
    QCoreApplication::sendPostedEvents();
    // The controls by what they take, so that a panel's many anchor cells
    // do not crowd out its one colour.
    enum { Field, List, Toggle, Anchor, Picker, Slider, PictureFile, Kinds };
    QList<QWidget *> controls[Kinds];
    const QList<QWidget *> children = panel->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (!child->isVisibleTo(panel) || !child->isEnabled() || inside<LxActWidget>(child, panel))
            continue;
        if (auto *picker = qobject_cast<QFilePickerCtrl *>(child)) {
            if (!pictures.isEmpty() && picker->m_strFilter == UserPreferences::instance()->ImageFilter)
                controls[PictureFile] << child;
            continue;
        }
        if (inside<QFilePickerCtrl>(child, panel))
            continue;
        if (auto *field = qobject_cast<QLineEdit *>(child)) {
            if (!field->isReadOnly() && !inside<QComboBox>(child, panel) && !inside<QAbstractSpinBox>(child, panel))
                controls[Field] << child;
        } else if (auto *list = qobject_cast<QComboBox *>(child)) {
            if (list->count() > 1)
                controls[List] << child;
        } else if (auto *button = qobject_cast<QAbstractButton *>(child)) {
            if (qobject_cast<QColorPickerCtrl *>(button) || qobject_cast<QFontPickerCtrl *>(button))
                controls[Picker] << child;
            else if (button->isCheckable())
                controls[inside<SquaredCtrl>(child, panel) ? Anchor : Toggle] << child;
        } else if (qobject_cast<QAbstractSlider *>(child) || qobject_cast<QSpinBox *>(child)) {
            controls[Slider] << child;
        }
    }
    QVector<int> kinds;
    for (int kind = 0; kind < Kinds; ++kind) {
        if (!controls[kind].isEmpty())
            kinds.append(kind);
    }
    if (kinds.isEmpty())
        return QString();
    const QList<QWidget *> &ofKind = controls[kinds.at(pick(int(kinds.size())))];
    QWidget *chosen = ofKind.at(pick(int(ofKind.size())));
    const QString name = chosen->objectName();
    if (control)
        *control = name;
    if (auto *picker = qobject_cast<QFilePickerCtrl *>(chosen)) {
        const QString picture = pictures.at(pick(int(pictures.size())));
        TestSupport::typeAndEnter(picker->findChild<QLineEdit *>(), picture);
        return QStringLiteral("%1 picture %2").arg(name, QFileInfo(picture).fileName());
    }
    if (auto *field = qobject_cast<QLineEdit *>(chosen)) {
        QString text;
        if (const auto *whole = qobject_cast<const QIntValidator *>(field->validator())) {
            text = QString::number(whole->bottom() + pick(int(qMin<qint64>(qint64(whole->top()) - whole->bottom(), 600)) + 1));
        } else if (const auto *real = qobject_cast<const QDoubleValidator *>(field->validator())) {
            const double span = qMin(real->top() - real->bottom(), 600.0);
            text = QString::number(int(real->bottom() + pick(int(span) + 1)));
        } else {
            text = pick(2) == 0 ? QString::number(pick(400)) : QStringLiteral("Walk %1").arg(pick(40));
        }
        TestSupport::typeAndEnter(field, text);
        return QStringLiteral("%1 typed %2").arg(name, text);
    }
    if (auto *list = qobject_cast<QComboBox *>(chosen)) {
        const int row = pick(list->count());
        list->setCurrentIndex(row);
        return QStringLiteral("%1 row %2").arg(name).arg(row);
    }
    if (auto *slider = qobject_cast<QAbstractSlider *>(chosen)) {
        const int value = slider->minimum() + pick(slider->maximum() - slider->minimum() + 1);
        slider->setValue(value);
        return QStringLiteral("%1 to %2").arg(name).arg(value);
    }
    if (auto *box = qobject_cast<QSpinBox *>(chosen)) {
        const int value = box->minimum() + pick(qMin(box->maximum() - box->minimum(), 600) + 1);
        box->setValue(value);
        return QStringLiteral("%1 to %2").arg(name).arg(value);
    }
    auto *button = static_cast<QAbstractButton *>(chosen);
    if (qobject_cast<QColorPickerCtrl *>(button)) {
        // Each value drawn on its own: the order in which a call's arguments
        // are worked out differs between compilers.
        const int red = pick(256);
        const int green = pick(256);
        const int blue = pick(256);
        const QColor colour(red, green, blue);
        services.colorAnswers << colour;
        button->click();
        return QStringLiteral("%1 colour %2").arg(name, colour.name());
    }
    if (qobject_cast<QFontPickerCtrl *>(button)) {
        const QFont font(QStringLiteral("DejaVu Sans"), 6 + pick(20));
        services.fontAnswers << font;
        button->click();
        return QStringLiteral("%1 font %2").arg(name).arg(font.pointSize());
    }
    button->click();
    return QStringLiteral("%1 clicked").arg(name.isEmpty() ? button->text() : name);
}

// The geometry fields of the panels, in the order width, height, x, y; the
// radar's panel names its own.
const char *const geometryFieldNames[] = {"pWidthLineEdit",     "pHeightLineEdit",     "pXLineEdit",
                                          "pYLineEdit",         "p_mRadarWidthValue",  "p_mRadarHeightValue",
                                          "p_mRadarXValue",     "p_mRadarYValue"};

// Presses the OK button of the dialog's button box.
void pressOk(QWidget *dialog)
{
    if (auto *buttons = dialog->findChild<QDialogButtonBox *>()) {
        if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok)) {
            ok->click();
            return;
        }
    }
    dialog->close();
}

// Fills the action editor that came up as the author may: another scene,
// some of the pop-up windows, a line of script; and accepts it.
void answerActionEditor(QWidget *dialog, const std::function<int(int)> &pick)
{
    if (auto *scenes = dialog->findChild<QComboBox *>(QStringLiteral("pComBoxSceneName")); scenes && scenes->count() > 0)
        scenes->setCurrentIndex(pick(scenes->count()));
    if (auto *windows = dialog->findChild<QTableView *>(QStringLiteral("pSrcTableView"))) {
        auto *add = dialog->findChild<QPushButton *>(QStringLiteral("pAddBtn"));
        const int rows = windows->model() ? windows->model()->rowCount() : 0;
        if (add && rows > 0) {
            windows->selectRow(pick(rows));
            add->click();
        }
    }
    if (auto *script = dialog->findChild<QTextEdit *>(QStringLiteral("pEditTextJavaScript")))
        script->setPlainText(QStringLiteral("walk(%1);").arg(pick(100)));
    pressOk(dialog);
}

// Adds an action to the selected item through its panel's action list (an
// entry of its add menu, with its editor where the kind has one), deletes
// one, or edits one in its editor. What was done, or empty text.
QString editActions(QWidget *panel, const std::function<int(int)> &pick)
{
    // Laid out for the item it shows, as editInPanel has it.
    QCoreApplication::sendPostedEvents();
    auto *list = panel ? panel->findChild<LxActWidget *>() : nullptr;
    if (!list || !list->isVisibleTo(panel))
        return QString();
    QAbstractItemModel *model = list->table()->model();
    const int rows = model ? model->rowCount() : 0;
    const int what = pick(10);
    if (what < 3 && rows > 0) {
        const int row = pick(rows);
        list->table()->selectRow(row);
        auto *remove = list->findChild<QPushButton *>(QStringLiteral("pBtnDelete"));
        remove->click();
        return QStringLiteral("delete row %1 of %2").arg(row).arg(rows);
    }
    if (what < 5 && rows > 0) {
        const int row = pick(rows);
        TestSupport::whileModal([&](QWidget *dialog) { answerActionEditor(dialog, pick); },
                                [&] { list->clicked(model->index(row, 0)); });
        return QStringLiteral("edit row %1").arg(row);
    }
    ActMenu *menu = list->actionMenu();
    QList<QAction *> entries;
    for (QMenu *submenu : {menu->commonMenu, menu->mapMenu, menu->sceneMenu})
        entries += submenu->actions();
    QAction *entry = entries.at(pick(int(entries.size())));
    // PlaySound's editor wants a sound file: its dialog is cancelled.
    TestSupport::whileModal(
        [&](QWidget *dialog) {
            if (entry->text() == QLatin1String("PlaySound"))
                dialog->close();
            else
                answerActionEditor(dialog, pick);
        },
        [&] { entry->trigger(); });
    return QStringLiteral("add ") + entry->text();
}

// The paints of each stage's view over one second of an idle event loop.
QVector<int> idlePaints(const QVector<LxView *> &views)
{
    const auto counters = [&views] {
        std::vector<std::unique_ptr<PaintCounter>> all;
        for (LxView *view : views)
            all.push_back(std::make_unique<PaintCounter>(view->viewport()));
        return all;
    };
    // Let the paints the last change asked for land first: a slow build on a
    // busy machine may take longer than a frame for them. A stage that keeps
    // painting never falls quiet, and the second that follows counts it.
    const QDeadlineTimer settled(workWaitMs);
    while (!settled.hasExpired()) {
        const auto settling = counters();
        QTest::qWait(150);
        if (std::all_of(settling.begin(), settling.end(), [](const auto &counter) { return counter->paints == 0; }))
            break;
    }
    const auto counting = counters();
    QTest::qWait(1000);
    QVector<int> paints;
    for (const auto &counter : counting)
        paints.append(counter->paints);
    return paints;
}

int idlePaints(LxView *view)
{
    return idlePaints(QVector<LxView *>{view}).first();
}

// Every step done on some history since the segment began, stamped in the
// order the steps were applied, so that they can all be undone in the
// opposite order and redone. A segment begins at each history's index of
// that moment; steps below it belong to an earlier segment.
class History
{
public:
    // Takes note of what the last step pushed, undid or redid.
    void note(const QVector<QUndoStack *> &stacks)
    {
        for (QUndoStack *stack : stacks) {
            int &base = m_base.try_emplace(stack, 0).first->second;
            if (stack->count() < base) {
                // The program dropped the history's steps (a pop-up window
                // deleted from the stage comes back without its own): the
                // segment goes on from where it stands now.
                base = stack->index();
                m_done[stack].clear();
            } else if (stack->index() < base) {
                // Undone past the segment's start without a check first.
                m_leftSegment = true;
                base = stack->index();
            }
            QVector<Done> &done = m_done[stack];
            int kept = 0;
            while (kept < done.size() && base + kept < stack->index()
                   && done.at(kept).command == stack->command(base + kept))
                ++kept;
            done.resize(kept);
            for (int i = base + kept; i < stack->index(); ++i) {
                done.append({stack->command(i), ++m_clock});
                m_made.insert(stack->command(i));
            }
        }
    }

    // The history whose last done step was applied last, or null.
    QUndoStack *latest(const QVector<QUndoStack *> &stacks) const
    {
        QUndoStack *found = nullptr;
        qint64 when = -1;
        for (QUndoStack *stack : stacks) {
            const auto done = m_done.find(stack);
            if (done == m_done.end() || done->second.isEmpty())
                continue;
            if (done->second.last().when > when) {
                when = done->second.last().when;
                found = stack;
            }
        }
        return found;
    }

    // True when the history's next undo would leave the segment.
    bool atSegmentStart(QUndoStack *stack) const
    {
        const auto base = m_base.find(stack);
        return stack->index() <= (base == m_base.end() ? 0 : base->second);
    }

    // True when the history's next redo would apply a step made before the
    // segment began: what it keeps of the state before it is older than the
    // segment's edits outside the histories.
    bool redoFromEarlier(QUndoStack *stack) const
    {
        return stack->canRedo() && !m_made.contains(stack->command(stack->index()));
    }

    // A new segment from where every history stands now.
    void startSegment(const QVector<QUndoStack *> &stacks)
    {
        m_done.clear();
        m_base.clear();
        m_made.clear();
        for (QUndoStack *stack : stacks)
            m_base[stack] = stack->index();
        m_leftSegment = false;
    }

    bool leftSegment() const { return m_leftSegment; }

private:
    struct Done
    {
        const QUndoCommand *command;
        qint64 when;
    };
    std::map<QUndoStack *, QVector<Done>> m_done;
    std::map<QUndoStack *, int> m_base;
    QSet<const QUndoCommand *> m_made;
    qint64 m_clock = 0;
    bool m_leftSegment = false;
};


// The seeds and the steps a walk takes from the environment, for long runs:
// SKYLOOM_WALK_SEEDS holds numbers and ranges ("3005,5000-5199"),
// SKYLOOM_WALK_STEPS the steps of each walk. No seeds there: none.
QList<quint32> seedsFromEnvironment()
{
    QList<quint32> seeds;
    const QString text = qEnvironmentVariable("SKYLOOM_WALK_SEEDS");
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QStringList ends = part.trimmed().split(QLatin1Char('-'));
        bool firstOk = false;
        bool lastOk = false;
        const quint32 first = ends.value(0).toUInt(&firstOk);
        const quint32 last = ends.size() == 2 ? ends.at(1).toUInt(&lastOk) : first;
        if (!firstOk || (ends.size() == 2 && !lastOk) || ends.size() > 2 || last < first) {
            qWarning("SKYLOOM_WALK_SEEDS: \"%s\" is no seed or range", qPrintable(part));
            continue;
        }
        for (quint32 seed = first; seed <= last; ++seed)
            seeds.append(seed);
    }
    return seeds;
}

// Two projects open side by side, as the main window holds them: one undo
// group, one property dock, one tool box and one of each list, bound to the
// active project; and the seeded walk over them. Each step returns the
// problem it found, or empty text.
class Walk
{
public:
    Walk(quint32 seed, FakeUiServices &services)
        : m_services(services)
        , m_random(seed)
    {
        m_projects[0] = std::make_unique<WalkProject>(QStringLiteral("first"));
        m_projects[1] = std::make_unique<WalkProject>(QStringLiteral("second"));
        m_dock.resize(280, 640);
        m_dock.show();
        // Each history begins afresh; the one of the project edited second
        // joins the group when it is first activated.
        for (const auto &project : m_projects) {
            for (QUndoStack *stack : project->stacks())
                stack->clear();
        }
        bind(1);
        bind(0);
        m_history.startSegment(project().stacks());
        m_segmentStart = project().file();
        for (const auto &project : m_projects)
            project->noteShapes();
    }

    WalkProject &project() const { return *m_projects[m_active]; }
    WalkProject &other() const { return *m_projects[1 - m_active]; }
    QString trail() const { return m_log.mid(qMax(0, int(m_log.size()) - 40)).join(QLatin1Char('\n')); }
    int segments() const { return m_segments; }
    int checkedSteps() const { return m_checkedSteps; }

    // One step of the walk and the checks after it.
    QString step(int number);
    // What the walk leaves: the stage shows only what is listed, and it
    // stays still; the last segment undoes and redoes; the file reopens.
    QString finish();

private:
    int pick(int count) { return count > 0 ? int(m_random.bounded(count)) : 0; }
    QUndoStack *activeStack() const { return m_group.activeStack(); }
    // Binds the project as the main window binds the project window made
    // active, and puts it into the panorama's state as the main window does.
    void bind(int index);
    void newSegment();
    void rebase();
    QString checkSegment();
    QString saveReopenSave();
    QString checksAfterStep(int otherIndex, const QByteArray &otherBefore);
    QVector<WidgetItem *> *listOfState() const;
    int selectSome(int most);
    bool selectSingleKind();
    void drag(QPointF from, QPointF to);
    void click(QPointF at);
    // The row of the record in its list dock selected as a click selects it.
    void choose(QTableView *table, int row);
    QTableView *tableOf(QWidget *list) const { return list->findChild<QTableView *>(); }

    // The steps, each naming what it did (empty when it did nothing).
    QString enterState();
    QString chooseRecord();
    QString makeItem();
    QString dragSelection(bool *resized);
    // Whether the author can press the grip: it is the topmost item at its
    // middle, neither cut away with the part of its item that lies beyond
    // the viewer nor under one of the stage's own buttons.
    bool reachable(const ResizeHandle *grip) const;
    // Whether a press at the point takes one of the stage's own buttons
    // (the lock, the close button of a pop-up window) instead of what lies
    // under it: a click that changes the edit state, no drag.
    bool onStageButton(QPointF at) const;
    QString arrange();
    QString deleteSelection(bool windowItself, bool *windowDeleted);
    QString copy();
    QString turnAndZoom();
    // One edit in the panel on show; a size or place it gives an item is
    // an undo step.
    QString editPanel(QString *problem);
    QString editActionList();
    QString dragGrip();
    // A number typed into a geometry field of the selected item's panel:
    // an undo step, as a drag is.
    QString editGeometryInPanel(QString *problem);
    // A skin item changed on two panoramas' histories, then undone on each.
    QString skinOnTwoPanoramas(QString *problem);
    // Changes the item once, by a drag, a grip or its panel's fields.
    QString changeItem(WidgetItem *item);
    // What follows an undo or a redo: empty text when every item has a size
    // and place it had after a step, else the problem after what was done.
    QString shapesHad(const QString &done) const;
    QString undo(QString *problem);
    QString redo(QString *problem);
    QString changeLists();
    QString switchProject(QString *problem);
    QString playTour();
    // Steps undone at once and checked then, kind 0 to 11.
    QString undoneAtOnce(int kind, QString *problem);
    QString deleteOnViewerThenUndo(QString *problem);
    QString switchAwayAndBack(QString *problem);
    QString resizeThenUndo(QString *problem);
    QString markerOnWebMap(QString *problem);
    // Where items stand at any zoom.
    QString zoomThenDrag(bool *resized, QString *problem);
    QString pressKeysThatMoveNothing(QString *problem);
    // Arrow keys pressed with some items selected, each held down a while:
    // every press a step, as a drag is.
    QString nudge();

    FakeUiServices &m_services;
    QRandomGenerator m_random;
    QUndoGroup m_group; // the main window's
    std::array<std::unique_ptr<WalkProject>, 2> m_projects;
    int m_active = 0;
    // What the main window binds to the active project; they go before the
    // projects do, as the main window's docks outlive no project.
    PropertyDockWidget m_dock;
    ToolBoxDockWidget m_toolBox;
    LxPanoWidget m_panoList;
    LxMapWidget m_mapList;
    LxPopWndWidget m_windowList;

    History m_history;
    // The items selectSome selected, in the order it picked them.
    QList<WidgetItem *> m_picked;
    QByteArray m_segmentStart;
    QStringList m_log;
    int m_segments = 0;
    int m_checkedSteps = 0;
    // Whether the last panel edit was typed into a geometry field: its
    // step keeps all it changed.
    bool m_panelGeometryOnly = false;
};

void Walk::bind(int index)
{
    m_active = index;
    LxDocument *document = project().document;
    m_group.setActiveStack(nullptr);
    document->setUndoGroup(&m_group);
    m_toolBox.setDocument(document);
    m_mapList.setDocument(document);
    m_dock.setDocument(document);
    // Makes the first panorama current in a project that has none yet.
    m_panoList.setDocument(document);
    m_windowList.setDocument(document);
    // The project goes on where it was left.
    document->reenterEditState();
    document->selectItems(project().scene->selectedItems());
}

void Walk::newSegment()
{
    m_history.startSegment(project().stacks());
    m_segmentStart = project().file();
    ++m_segments;
}

// Every history's steps are dropped after a step no history keeps.
void Walk::rebase()
{
    for (QUndoStack *stack : project().stacks())
        stack->clear();
    newSegment();
}

// Undoes the segment's steps in the opposite order, which must give back
// the file the segment began with, and redoes them, which must give back the
// file as it was; the edit state and the records it edits are put back
// afterwards. The first difference, or empty text.
QString Walk::checkSegment()
{
    if (m_history.leftSegment())
        return QStringLiteral("a step was undone past the segment's start unchecked");
    WalkProject &walked = project();
    LxDocument *document = walked.document;
    const int state = document->editState;
    LxPanoInfo *pano = document->currentPano;
    LxPanoInfo *map = document->currentMap;
    PopWindow *window = document->currentPopWnd;
    walked.scene->clearSelection();
    const QByteArray before = walked.file();
    QVector<QUndoStack *> undone;
    while (QUndoStack *stack = m_history.latest(walked.stacks())) {
        walked.activate(stack);
        stack->undo();
        m_history.note(walked.stacks());
        undone.append(stack);
        const QString unhad = shapesHad(QStringLiteral("undoing %1 steps").arg(undone.size()));
        if (!unhad.isEmpty())
            return unhad;
    }
    m_checkedSteps += int(undone.size());
    // Each kind's next number goes on after an undo, so that a name given
    // once is not given again: the numbers aside, the file is the segment's
    // first.
    const QByteArray undoneFile = withoutUnkeptValues(walked.file());
    const QByteArray first = withoutUnkeptValues(m_segmentStart);
    if (undoneFile != first)
        return QStringLiteral("undoing %1 steps: ").arg(undone.size()) + firstDifference(undoneFile, first);
    for (auto stack = undone.crbegin(); stack != undone.crend(); ++stack) {
        walked.activate(*stack);
        (*stack)->redo();
        // Each step redone in turn, so that the segment, which goes on after
        // a step the histories keep (a panel's geometry field), keeps the
        // order in which its steps were applied.
        m_history.note(walked.stacks());
        const QString unhad = shapesHad(QStringLiteral("redoing %1 steps").arg(undone.size()));
        if (!unhad.isEmpty())
            return unhad;
    }
    const QByteArray redoneFile = withoutUnkeptValues(walked.file());
    const QByteArray last = withoutUnkeptValues(before);
    if (redoneFile != last)
        return QStringLiteral("redoing %1 steps: ").arg(undone.size()) + firstDifference(redoneFile, last);
    if (state == LxDocument::MapItems) {
        walked.enter(state);
        document->setCurrentMap(map);
    } else {
        if (state == LxDocument::PopupWindowItems)
            document->setCurrentPopWnd(window);
        else if (pano)
            document->setCurrentPano(pano);
        walked.enter(state);
    }
    return QString();
}

// What is saved opens and saves again the same.
QString Walk::saveReopenSave()
{
    LxDocument *document = project().document;
    const QString path = document->filePath;
    if (!ProjectSerializer(document).save(path))
        return QStringLiteral("not saved");
    const QByteArray saved = TestSupport::readAll(path);
    {
        LxDocument reopened(path);
        if (!reopened.open())
            return QStringLiteral("not reopened");
        if (!ProjectSerializer(&reopened).save(path))
            return QStringLiteral("not saved again");
    }
    return firstDifference(TestSupport::readAll(path), saved);
}

QVector<WidgetItem *> *Walk::listOfState() const
{
    LxDocument *document = project().document;
    switch (document->editState) {
    case LxDocument::GlobalSkin:
        return &document->stageItems;
    case LxDocument::PanoramaItems:
        return document->currentPano ? &document->currentPano->items : nullptr;
    case LxDocument::MapItems:
        return document->currentMap ? &document->currentMap->items : nullptr;
    case LxDocument::PopupWindowItems:
        return document->currentPopWnd ? &document->currentPopWnd->items : nullptr;
    default:
        return nullptr;
    }
}

// Up to most + 1 items on the stage of the edited container, selected.
int Walk::selectSome(int most)
{
    LxScene *scene = project().scene;
    scene->clearSelection();
    m_picked.clear();
    QVector<WidgetItem *> *list = listOfState();
    if (!list || list->isEmpty())
        return 0;
    const int count = 1 + pick(most);
    int selected = 0;
    for (int i = 0; i < count; ++i) {
        WidgetItem *item = list->at(pick(int(list->size())));
        if (item->scene() == scene && (item->flags() & QGraphicsItem::ItemIsSelectable)) {
            item->setSelected(true);
            if (!m_picked.contains(item))
                m_picked.append(item);
            ++selected;
        }
    }
    return selected;
}

// One of the kinds a project holds once (a map viewer, a web map, the
// full-screen bar with all its buttons) in the edited container, selected,
// so that the tool box offers it again.
bool Walk::selectSingleKind()
{
    LxDocument *document = project().document;
    LxScene *scene = project().scene;
    scene->clearSelection();
    QVector<WidgetItem *> *list = listOfState();
    QVector<WidgetItem *> kinds[3];
    for (WidgetItem *item : list ? *list : QVector<WidgetItem *>()) {
        if (item->type() == WidgetType::typeId(WidgetType::Map))
            kinds[0].append(item);
        else if (item->type() == WidgetType::typeId(WidgetType::WebMap))
            kinds[1].append(item);
        else if (document->fullScreenBar && item->parentItem() == document->fullScreenBar)
            kinds[2].append(item);
    }
    const int which = pick(3);
    const QVector<WidgetItem *> &single = kinds[which];
    if (single.isEmpty())
        return false;
    const QVector<WidgetItem *> chosen = which == 2 ? single : QVector<WidgetItem *>{single.at(pick(int(single.size())))};
    bool selected = false;
    for (WidgetItem *item : chosen) {
        if (item->scene() == scene && (item->flags() & QGraphicsItem::ItemIsSelectable)) {
            item->setSelected(true);
            selected = true;
        }
    }
    return selected;
}

// A drag on the stage from one scene point to another, as the mouse makes it.
void Walk::drag(QPointF from, QPointF to)
{
    LxView *view = project().stage.view;
    QWidget *viewport = view->viewport();
    const QPoint a = view->mapFromScene(from);
    const QPoint b = view->mapFromScene(to);
    sendMouse(viewport, QEvent::MouseButtonPress, a, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseMove, (a + b) / 2, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseMove, b, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseButtonRelease, b, Qt::NoButton);
}

void Walk::click(QPointF at)
{
    LxView *view = project().stage.view;
    const QPoint point = view->mapFromScene(at);
    sendMouse(view->viewport(), QEvent::MouseButtonPress, point, Qt::LeftButton);
    sendMouse(view->viewport(), QEvent::MouseButtonRelease, point, Qt::NoButton);
}

void Walk::choose(QTableView *table, int row)
{
    const QModelIndex index = table->model()->index(row, 0);
    if (!index.isValid())
        return;
    table->selectRow(row);
    emit table->clicked(index);
}

QString Walk::enterState()
{
    WalkProject &walked = project();
    LxDocument *document = walked.document;
    const int which = pick(16);
    int state = LxDocument::GlobalSkin + which % 3;
    if (which >= 12 && which < 15) {
        state = LxDocument::PopupWindowItems;
        choose(tableOf(&m_windowList), pick(document->popWndModel.rowCount()));
    } else if (which == 15) {
        state = LxDocument::TourTimeline;
    }
    walked.enter(state);
    return QStringLiteral("enter state %1").arg(state);
}

// Another panorama or map of the state, chosen in its list.
QString Walk::chooseRecord()
{
    LxDocument *document = project().document;
    if (document->editState == LxDocument::MapItems) {
        choose(tableOf(&m_mapList), pick(document->mapModel.rowCount()));
        return document->currentMap ? QStringLiteral("map ") + document->currentMap->name : QString();
    }
    choose(tableOf(&m_panoList), pick(document->panoModel.rowCount()));
    return document->currentPano ? QStringLiteral("panorama ") + document->currentPano->name : QString();
}

QString Walk::makeItem()
{
    LxDocument *document = project().document;
    QVector<int> offered;
    for (const ToolRow &row : walkTools) {
        if (row.states.contains(document->editState) && ToolBoxDockWidget::mayPlace(row.tool, *document))
            offered.append(row.tool);
    }
    if (offered.isEmpty())
        return QString();
    const int tool = offered.at(pick(int(offered.size())));
    const int x = 20 + pick(300);
    const int y = 20 + pick(220);
    project().make(tool, QPointF(x, y));
    return QStringLiteral("make %1 at %2,%3").arg(tool).arg(x).arg(y);
}

QString Walk::dragSelection(bool *resized)
{
    if (selectSome(3) == 0)
        return QString();
    LxScene *scene = project().scene;
    // A drag from the middle of one of them, as the author drags. The
    // scene's selection comes in no fixed order: the item is the first one
    // picked, so that a seed walks the same in every build.
    QGraphicsItem *grabbed = m_picked.first();
    const QPointF from = grabbed->sceneBoundingRect().center();
    const int dx = pick(81) - 40;
    const int dy = pick(61) - 30;
    // A grip of another selected item over that point takes the press: the
    // drag resizes that item.
    if (onStageButton(from))
        return QString();
    const QGraphicsItem *top = scene->itemAt(from, project().stage.view->transform());
    *resized = top && top->type() == WidgetType::typeId(WidgetType::ResizeGrip);
    drag(from, from + QPointF(dx, dy));
    return QStringLiteral("drag by %1,%2").arg(dx).arg(dy) + (*resized ? QStringLiteral(" (on a grip)") : QString());
}

bool Walk::reachable(const ResizeHandle *grip) const
{
    const QPointF middle = grip->sceneBoundingRect().center();
    return project().scene->itemAt(middle, project().stage.view->transform()) == grip;
}

bool Walk::onStageButton(QPointF at) const
{
    const LxScene *scene = project().scene;
    const QGraphicsItem *top = scene->itemAt(at, project().stage.view->transform());
    return top && (top == scene->lockProxy || top == scene->closeProxy);
}

QString Walk::arrange()
{
    if (selectSome(4) < 2)
        return QString();
    using Arrange = void (LxScene::*)();
    const Arrange arrangements[] = {&LxScene::leftAlignItem,    &LxScene::rightAlignItem,   &LxScene::upAlignItem,
                                    &LxScene::bottomAlignItem,  &LxScene::hCenterAlignItem, &LxScene::vCenterAlignItem,
                                    &LxScene::hEqualSpaceItem,  &LxScene::vEqualSpaceItem};
    const int which = pick(8);
    (project().scene->*arrangements[which])();
    return QStringLiteral("arrange %1").arg(which);
}

// Deletes some items with the Delete key, or the pop-up window being
// edited itself, clicked where it holds no item.
QString Walk::deleteSelection(bool windowItself, bool *windowDeleted)
{
    WalkProject &walked = project();
    LxDocument *document = walked.document;
    LxScene *scene = walked.scene;
    QStringList names;
    int single = 0;
    PopWindow *window = document->editState == LxDocument::PopupWindowItems ? document->currentPopWnd : nullptr;
    if (windowItself) {
        if (!window || window->scene() != scene)
            return QString();
        // A point of the window that none of its items covers.
        const QRectF area = window->sceneBoundingRect();
        bool found = false;
        for (int tries = 0; tries < 12 && !found; ++tries) {
            const int x = pick(int(area.width()));
            const int y = pick(int(area.height()));
            const QPointF at = area.topLeft() + QPointF(x, y);
            const QGraphicsItem *top = scene->itemAt(at, walked.stage.view->transform());
            if (top != window)
                continue;
            scene->clearSelection();
            click(at);
            found = scene->selectedItems() == QList<QGraphicsItem *>{window};
        }
        if (!found)
            return QString();
        *windowDeleted = true;
        names << window->name;
    } else if (pick(2) == 0 ? selectSingleKind() : selectSome(2) > 0) {
        for (QGraphicsItem *selected : scene->selectedItems()) {
            if (auto *widget = dynamic_cast<WidgetItem *>(selected))
                names << widget->name;
            if (selected->type() == WidgetType::typeId(WidgetType::Map)
                || selected->type() == WidgetType::typeId(WidgetType::WebMap))
                single = selected->type() - QGraphicsItem::UserType;
        }
        // The scene's selection comes in no fixed order.
        names.sort();
    } else {
        return QString();
    }
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    if (*windowDeleted) {
        // The author's answer to a question, if one comes.
        m_services.messageAnswers << (pick(4) == 0 ? QMessageBox::No : QMessageBox::Yes);
    }
    QCoreApplication::sendEvent(scene, &release);
    m_services.messageAnswers.clear();
    QString what = QStringLiteral("delete ") + names.join(QLatin1Char(' '));
    // A new one placed on another panorama's history, and back: undoing the
    // deletion then would make two.
    LxPanoInfo *was = document->currentPano;
    const int otherRow = pick(document->panoModel.rowCount());
    LxPanoInfo *otherPano = document->panoModel.records.value(otherRow);
    if (single && document->editState == LxDocument::GlobalSkin && otherPano != was && pick(2) == 0) {
        m_history.note(walked.stacks());
        document->setCurrentPano(otherPano);
        const int x = 20 + pick(300);
        const int y = 20 + pick(220);
        walked.make(single, QPointF(x, y));
        m_history.note(walked.stacks());
        document->setCurrentPano(was);
        what += QStringLiteral(", make %1 on %2 and back").arg(single).arg(otherPano->name);
    }
    return what;
}

QString Walk::copy()
{
    if (selectSome(0) == 0)
        return QString();
    project().scene->copySelectedItem();
    return QStringLiteral("copy");
}

// The view of the edited viewer turned and zoomed anywhere in its range
// (and beyond, where it stops at its limits), or zoomed by wheel notches
// over some ticks of its clock, with what is selected staying selected.
QString Walk::turnAndZoom()
{
    WalkProject &walked = project();
    LxDocument *document = walked.document;
    LxPlayer *viewer = document->editState == LxDocument::MapItems ? walked.scene->mapPlayer
                                                                    : walked.scene->panoPlayer;
    const LxPanoInfo *shown = viewer->panoInfo();
    if (!shown)
        return QString();
    if (pick(3) > 0 || !viewer->isInteractive()) {
        int yaw = 0;
        int pitch = 0;
        int fov = 0;
        if (shown->type == 3) {
            // Flat pictures: the view's centre and width in pixels.
            const int width = qMax(shown->width, 1);
            const int height = qMax(shown->height, 1);
            yaw = pick(width + 200) - 100;
            pitch = pick(height + 200) - 100;
            fov = 10 + pick(2 * width);
        } else {
            yaw = pick(361) - 180;
            pitch = pick(201) - 100;
            fov = 5 + pick(170);
        }
        viewer->setView(yaw, pitch, fov);
        letItPaint();
        return QStringLiteral("view %1,%2,%3").arg(yaw).arg(pitch).arg(fov);
    }
    // Notches of the wheel over the viewer, the view zooming with the clock,
    // and a click on the viewer that stops it.
    const int notches = 1 + pick(3);
    const int delta = pick(2) == 0 ? 120 : -120;
    QGraphicsProxyWidget *proxy = viewer->proxyWidget();
    const QPointF middle = proxy->sceneBoundingRect().center();
    LxView *view = walked.stage.view;
    for (int notch = 0; notch < notches; ++notch)
        sendWheel(view->viewport(), view->mapFromScene(middle), delta);
    const int ticks = 1 + pick(12);
    for (int i = 0; i < ticks; ++i) {
        const int ms = 20 + pick(200);
        walked.clock.advance(ms);
        tick(viewer);
    }
    sendMouse(viewer, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
    sendMouse(viewer, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::NoButton);
    letItPaint();
    return QStringLiteral("wheel %1 x %2 over %3 ticks").arg(notches).arg(delta).arg(ticks);
}

// A property of the selected item, or of the stage or the current record
// when none is, through its panel's controls.
QString Walk::editPanel(QString *problem)
{
    selectSome(0);
    WalkProject &walked = project();
    std::map<QUndoStack *, int> indexBefore;
    for (QUndoStack *stack : walked.stacks())
        indexBefore[stack] = stack->index();
    std::map<const WidgetItem *, QString> shapesBefore;
    for (const WidgetItem *item : walked.placedItems())
        shapesBefore[item] = walked.shapeText(*item);
    QString control;
    const QString done = editInPanel(
        m_dock.shownPanel(), m_services, [this](int count) { return pick(count); }, walked.pickable, &control);
    m_panelGeometryOnly = std::find_if(std::begin(geometryFieldNames), std::end(geometryFieldNames),
                                       [&control](const char *name) { return control == QLatin1String(name); })
        != std::end(geometryFieldNames);
    if (done.isEmpty())
        return QString();
    const QString what = QStringLiteral("panel: ") + done;
    // A size or place the panel gives an item, typed or worked out by the
    // program (a picture's size, a display mode's, a strip's layout), is an
    // undo step.
    for (QUndoStack *stack : walked.stacks()) {
        if (stack->index() != indexBefore[stack])
            return what;
    }
    for (const WidgetItem *item : walked.placedItems()) {
        const auto before = shapesBefore.find(item);
        const QString now = walked.shapeText(*item);
        if (before != shapesBefore.end() && before->second != now) {
            *problem = what + QStringLiteral(": %1 became %2 without an undo step, was %3")
                                  .arg(item->name, now, before->second);
            break;
        }
    }
    return what;
}

QString Walk::editActionList()
{
    if (selectSome(0) == 0)
        return QString();
    const QString done = editActions(m_dock.shownPanel(), [this](int count) { return pick(count); });
    return done.isEmpty() ? QString() : QStringLiteral("actions: ") + done;
}

// A grip of one selected item dragged.
QString Walk::dragGrip()
{
    if (selectSome(0) == 0)
        return QString();
    // The grips show once the selected item is painted, as the item's paint
    // shows them; the panorama under it is not drawn again for that.
    WidgetItem *item = m_picked.first();
    if (item && item->resizable)
        item->setGripsVisible(true);
    if (!item || !item->resizable || item->grips.isEmpty() || !item->grips.first()->isVisible())
        return QString();
    const ResizeHandle *grip = item->grips.at(pick(int(item->grips.size())));
    if (!reachable(grip))
        return QString();
    // The drag may give the item new grips: what is reported of this one is
    // read before.
    const QString what = QStringLiteral("resize %1 by grip %2").arg(item->name).arg(grip->kind);
    const QPointF from = grip->sceneBoundingRect().center();
    const int dx = pick(61) - 30;
    const int dy = pick(41) - 20;
    drag(from, from + QPointF(dx, dy));
    return what + QStringLiteral(" by %1,%2").arg(dx).arg(dy);
}

namespace {

// A number the field's validator takes, as editInPanel types one.
QString numberFor(const QLineEdit *field, const std::function<int(int)> &pick)
{
    if (const auto *whole = qobject_cast<const QIntValidator *>(field->validator()))
        return QString::number(whole->bottom() + pick(int(qMin<qint64>(qint64(whole->top()) - whole->bottom(), 600)) + 1));
    return QString::number(pick(400));
}

} // namespace

QString Walk::editGeometryInPanel(QString *problem)
{
    if (selectSome(0) == 0)
        return QString();
    QWidget *panel = m_dock.shownPanel();
    QList<QLineEdit *> fields;
    for (const char *name : geometryFieldNames) {
        auto *field = panel ? panel->findChild<QLineEdit *>(QLatin1String(name)) : nullptr;
        if (field && field->isVisibleTo(panel) && field->isEnabled() && !field->isReadOnly())
            fields << field;
    }
    if (fields.isEmpty())
        return QString();
    QLineEdit *field = fields.at(pick(int(fields.size())));
    const QString text = numberFor(field, [this](int count) { return pick(count); });
    WalkProject &walked = project();
    QUndoStack *stack = activeStack();
    const int index = stack ? stack->index() : 0;
    const QByteArray before = walked.file();
    TestSupport::typeAndEnter(field, text);
    const QString what = QStringLiteral("panel: %1 typed %2").arg(field->objectName(), text);
    if (walked.file() != before && (!stack || stack->index() != index + 1))
        *problem = what + QStringLiteral(": the project changed without an undo step");
    return what;
}

QString Walk::changeItem(WidgetItem *item)
{
    LxScene *scene = project().scene;
    scene->clearSelection();
    item->setSelected(true);
    if (item->resizable)
        item->setGripsVisible(true);
    const int how = pick(3);
    if (how == 1 && item->resizable && !item->grips.isEmpty() && item->grips.first()->isVisible()) {
        const ResizeHandle *grip = item->grips.at(pick(int(item->grips.size())));
        const QString what = QStringLiteral("grip %1").arg(grip->kind);
        const QPointF from = grip->sceneBoundingRect().center();
        const int dx = pick(61) - 30;
        const int dy = pick(41) - 20;
        if (!reachable(grip))
            return QString();
        drag(from, from + QPointF(dx, dy));
        return what + QStringLiteral(" by %1,%2").arg(dx).arg(dy);
    }
    if (how == 2) {
        QWidget *panel = m_dock.shownPanel();
        auto *field = panel ? panel->findChild<QLineEdit *>(QLatin1String(geometryFieldNames[pick(4)])) : nullptr;
        if (field && field->isEnabled()) {
            const QString text = numberFor(field, [this](int count) { return pick(count); });
            TestSupport::typeAndEnter(field, text);
            return QStringLiteral("%1 typed %2").arg(field->objectName(), text);
        }
    }
    const int dx = pick(81) - 40;
    const int dy = pick(61) - 30;
    const QPointF from = item->sceneBoundingRect().center();
    if (onStageButton(from))
        return QString();
    drag(from, from + QPointF(dx, dy));
    return QStringLiteral("drag by %1,%2").arg(dx).arg(dy);
}

QString Walk::skinOnTwoPanoramas(QString *problem)
{
    WalkProject &walked = project();
    LxDocument *document = walked.document;
    const int panoramas = document->panoModel.rowCount();
    if (panoramas < 2 || !document->currentPano)
        return QString();
    if (document->editState != LxDocument::GlobalSkin)
        walked.enter(LxDocument::GlobalSkin);
    if (selectSome(0) == 0)
        return QString();
    WidgetItem *item = m_picked.first();
    if (!(item->flags() & QGraphicsItem::ItemIsMovable))
        return QString();
    struct Change
    {
        int row;
        QUndoStack *stack = nullptr;
        bool made = false;
    };
    const int firstRow = int(document->panoModel.records.indexOf(document->currentPano));
    const int otherRow = (firstRow + 1 + pick(panoramas - 1)) % panoramas;
    Change changes[2] = {{firstRow}, {otherRow}};
    QString what = QStringLiteral("%1 on the skin:").arg(item->name);
    for (Change &change : changes) {
        choose(tableOf(&m_panoList), change.row);
        change.stack = activeStack();
        const int index = change.stack ? change.stack->index() : 0;
        what += QStringLiteral(" on %1 %2").arg(document->currentPano->name, changeItem(item));
        change.made = change.stack && change.stack->index() == index + 1;
        m_history.note(walked.stacks());
        walked.noteShapes();
    }
    // Undone on each panorama, in either order, and now and then redone.
    const bool reversed = pick(2) == 0;
    const bool redone = pick(2) == 0;
    for (int pass = 0; pass < (redone ? 2 : 1); ++pass) {
        for (int i = 0; i < 2; ++i) {
            const Change &change = changes[reversed ? 1 - i : i];
            if (!change.made)
                continue;
            choose(tableOf(&m_panoList), change.row);
            QUndoStack *stack = activeStack();
            if (stack != change.stack || !(pass == 0 ? stack->canUndo() : stack->canRedo()))
                continue;
            if (pass == 0)
                stack->undo();
            else
                stack->redo();
            m_history.note(walked.stacks());
            what += QStringLiteral(", %1 on %2").arg(pass == 0 ? QStringLiteral("undo") : QStringLiteral("redo"),
                                                    document->currentPano->name);
            *problem = shapesHad(what);
            if (!problem->isEmpty())
                return what;
        }
    }
    return what;
}

QString Walk::shapesHad(const QString &done) const
{
    const QStringList unhad = project().unhadShapes();
    return unhad.isEmpty() ? QString() : done + QStringLiteral(": ") + unhad.join(QLatin1Char('\n'));
}

QString Walk::undo(QString *problem)
{
    QUndoStack *stack = activeStack();
    if (!stack || !stack->canUndo())
        return QString();
    // An undo into an earlier segment: this one is checked first.
    const bool leaves = m_history.atSegmentStart(stack);
    if (leaves) {
        *problem = checkSegment();
        if (!problem->isEmpty())
            return QString();
    }
    QString what;
    if (QUndoStack *active = activeStack(); active && active->canUndo()) {
        active->undo();
        what = QStringLiteral("undo");
        *problem = shapesHad(what);
    }
    if (leaves)
        newSegment();
    return what;
}

QString Walk::redo(QString *problem)
{
    QUndoStack *stack = activeStack();
    if (!stack || !stack->canRedo())
        return QString();
    // A step made in an earlier segment redone: this one is checked first,
    // and the next begins after it.
    const bool earlier = m_history.redoFromEarlier(stack);
    if (earlier) {
        *problem = checkSegment();
        if (!problem->isEmpty())
            return QString();
    }
    QString what;
    if (QUndoStack *active = activeStack(); active && active->canRedo()) {
        active->redo();
        what = QStringLiteral("redo");
        *problem = shapesHad(what);
    }
    if (earlier)
        newSegment();
    return what;
}

// The records' lists, through their docks as the author uses them, in
// whatever state the stage is: steps that no history keeps. A removal
// asks, and is agreed to.
QString Walk::changeLists()
{
    LxDocument *document = project().document;
    const int which = pick(4);
    const auto removeRow = [this](QWidget *list, int row) {
        choose(tableOf(list), row);
        m_services.messageAnswers << QMessageBox::Yes;
        list->findChild<QPushButton *>(QStringLiteral("pRemoveBtn"))->click();
        m_services.messageAnswers.clear();
    };
    if (which == 0 && document->panoModel.rowCount() > 1) {
        const int row = pick(document->panoModel.rowCount() - 1);
        choose(tableOf(&m_panoList), row);
        m_panoList.findChild<QPushButton *>(QStringLiteral("pMoveDownBtn"))->click();
        return QStringLiteral("move panorama %1 down").arg(row);
    }
    if (which == 1 && document->panoModel.rowCount() > 3) {
        const int row = pick(document->panoModel.rowCount());
        const QString name = document->panoModel.records.at(row)->name;
        removeRow(&m_panoList, row);
        return QStringLiteral("remove panorama ") + name;
    }
    if (which == 2 && document->popWndModel.rowCount() > 1) {
        const int row = pick(document->popWndModel.rowCount());
        const QString name = document->popWndModel.popWindowAt(row)->name;
        removeRow(&m_windowList, row);
        return QStringLiteral("remove window ") + name;
    }
    if (which == 3 && document->mapModel.rowCount() > 1) {
        const int row = pick(document->mapModel.rowCount());
        const QString name = document->mapModel.records.at(row)->name;
        removeRow(&m_mapList, row);
        return QStringLiteral("remove map ") + name;
    }
    return QString();
}

// The other project's window made active: this one's segment is checked
// first, and the other's begins.
QString Walk::switchProject(QString *problem)
{
    *problem = checkSegment();
    if (!problem->isEmpty())
        return QString();
    project().scene->clearSelection();
    bind(1 - m_active);
    newSegment();
    return QStringLiteral("switch to ") + QFileInfo(project().document->filePath).baseName();
}

// The tour played on the timeline for a while and stopped, or paused.
QString Walk::playTour()
{
    WalkProject &walked = project();
    LxDocument *document = walked.document;
    walked.enter(LxDocument::TourTimeline);
    if (document->editState != LxDocument::TourTimeline || !document->currentTour)
        return QString();
    emit document->play();
    const int ticks = 1 + pick(30);
    for (int i = 0; i < ticks; ++i) {
        const int ms = 40 + pick(800);
        walked.clock.advance(ms);
        tick(walked.scene->panoPlayer);
    }
    // The viewer stops at its next tick, which the walk gives it: left to
    // the viewer's own timer, it would come whenever the machine lets it,
    // in this step or a later one.
    const bool pause = pick(3) == 0;
    if (pause)
        walked.scene->panoPlayer->PausePath();
    else
        emit document->stop();
    tick(walked.scene->panoPlayer);
    letItPaint();
    return QStringLiteral("play %1 ticks, then %2").arg(ticks).arg(pause ? QStringLiteral("pause") : QStringLiteral("stop"));
}

QString Walk::undoneAtOnce(int kind, QString *problem)
{
    if (kind < 3)
        return deleteOnViewerThenUndo(problem);
    if (kind < 5)
        return switchAwayAndBack(problem);
    if (kind < 8)
        return resizeThenUndo(problem);
    return markerOnWebMap(problem);
}

namespace {

// An item's name, place, size and point: the point exact, the place and
// the size to a millionth of a pixel (through its centre a place may take
// rounding noise that the stage does not tell from the place itself).
QString placeText(const WidgetItem &item)
{
    const auto exact = [](double value) { return QString::number(value, 'g', 17); };
    const auto pixels = [](double value) { return QString::number(value, 'f', 6); };
    const WidgetItem::PanoAnchor &a = item.panoAnchor;
    return QStringLiteral("%1 at %2,%3, %4x%5, point %6,%7 %8,%9")
        .arg(item.name, pixels(item.pos().x()), pixels(item.pos().y()), pixels(item.rect().width()),
             pixels(item.rect().height()), exact(a.imageX), exact(a.imageY), exact(a.yaw), exact(a.pitch));
}

} // namespace

// Items that stand on a viewer over their point, deleted and the deletion
// undone: once the viewer has drawn, each stands where it stood, in its row
// of the list, and the file is as before.
QString Walk::deleteOnViewerThenUndo(QString *problem)
{
    WalkProject &walked = project();
    LxDocument *document = walked.document;
    LxScene *scene = walked.scene;
    const int state = document->editState;
    if (state != LxDocument::PanoramaItems && state != LxDocument::MapItems)
        return QString();
    QVector<WidgetItem *> *list = listOfState();
    LxPlayer *viewer = state == LxDocument::MapItems ? scene->mapPlayer : scene->panoPlayer;
    QUndoStack *stack = activeStack();
    if (!list || !stack)
        return QString();
    QVector<WidgetItem *> onViewer;
    for (WidgetItem *item : std::as_const(*list)) {
        if (item->placedAtAnchor() && item->scene() == scene && (item->flags() & QGraphicsItem::ItemIsSelectable))
            onViewer.append(item);
    }
    if (onViewer.isEmpty())
        return QString();
    const int count = 1 + pick(2);
    QList<WidgetItem *> chosen;
    for (int i = 0; i < count; ++i) {
        WidgetItem *item = onViewer.at(pick(int(onViewer.size())));
        if (!chosen.contains(item))
            chosen.append(item);
    }
    viewer->grab();
    struct Place
    {
        int row;
        QString text;
        QGraphicsItem *parent;
    };
    QList<Place> places;
    QStringList names;
    scene->clearSelection();
    for (WidgetItem *item : std::as_const(chosen)) {
        places.append({int(list->indexOf(item)), placeText(*item), item->parentItem()});
        names << item->name;
        item->setSelected(true);
    }
    const QByteArray before = walked.file();
    const int index = stack->index();
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(scene, &release);
    const QString what = QStringLiteral("delete %1 on the viewer, undo").arg(names.join(QLatin1Char(' ')));
    if (stack->index() != index + 1) {
        *problem = what + QStringLiteral(": no step");
        return QString();
    }
    m_history.note(walked.stacks());
    viewer->grab();
    stack->undo();
    viewer->grab();
    *problem = shapesHad(what);
    if (!problem->isEmpty())
        return QString();
    for (int i = 0; i < chosen.size(); ++i) {
        WidgetItem *item = chosen.at(i);
        const Place &place = places.at(i);
        if (list->indexOf(item) != place.row || item->parentItem() != place.parent)
            *problem = QStringLiteral("%1 back in row %2, was in %3").arg(item->name).arg(list->indexOf(item)).arg(place.row);
        else if (placeText(*item) != place.text)
            *problem = QStringLiteral("%1 came back as %2").arg(place.text, placeText(*item));
        if (!problem->isEmpty()) {
            *problem = what + QStringLiteral(": ") + *problem;
            return QString();
        }
    }
    if (walked.file() != before)
        *problem = what + QStringLiteral(": ") + firstDifference(walked.file(), before);
    return what;
}

// The other project made active and this one again, with a panorama (or map)
// other than the first chosen before: it edits what it edited, with the same
// records and history, and its next undo takes its last step.
QString Walk::switchAwayAndBack(QString *problem)
{
    LxDocument *document = project().document;
    const int rows = document->editState == LxDocument::MapItems ? document->mapModel.rowCount()
                                                                  : document->panoModel.rowCount();
    if ((document->editState == LxDocument::GlobalSkin || document->editState == LxDocument::PanoramaItems
         || document->editState == LxDocument::MapItems) && rows > 1) {
        const int row = 1 + pick(rows - 1);
        choose(tableOf(document->editState == LxDocument::MapItems ? static_cast<QWidget *>(&m_mapList) : &m_panoList),
               row);
    }
    const int state = document->editState;
    const LxPanoInfo *pano = document->currentPano;
    const LxPanoInfo *map = document->currentMap;
    const PopWindow *window = document->currentPopWnd;
    const LxTour *tour = document->currentTour;
    QUndoStack *stack = activeStack();
    const int index = stack ? stack->index() : 0;
    bind(1 - m_active);
    bind(1 - m_active);
    QString what = QStringLiteral("switch away and back in state %1").arg(state);
    QStringList changed;
    if (document->editState != state)
        changed << QStringLiteral("state %1").arg(document->editState);
    if (document->currentPano != pano)
        changed << QStringLiteral("panorama");
    if (document->currentMap != map)
        changed << QStringLiteral("map");
    if (document->currentPopWnd != window)
        changed << QStringLiteral("window");
    if (document->currentTour != tour)
        changed << QStringLiteral("tour");
    if (activeStack() != stack || (stack && stack->index() != index))
        changed << QStringLiteral("history");
    if (!changed.isEmpty()) {
        *problem = what + QStringLiteral(": another ") + changed.join(QStringLiteral(", "));
        return QString();
    }
    if (stack && stack->canUndo()) {
        const QUndoCommand *last = stack->command(stack->index() - 1);
        what += QStringLiteral(", ") + undo(problem);
        if (!problem->isEmpty())
            return QString();
        if (stack->index() >= stack->count() || stack->command(stack->index()) != last)
            *problem = what + QStringLiteral(": the undo took another step than the last");
    }
    return what;
}

// A grip of one selected item dragged, the resize undone at once and, now
// and then, redone: the item and the file go back to what they were before,
// and forth to what the resize made.
QString Walk::resizeThenUndo(QString *problem)
{
    if (selectSome(0) == 0)
        return QString();
    WidgetItem *item = m_picked.first();
    QUndoStack *stack = activeStack();
    if (!stack || !item->resizable)
        return QString();
    item->setGripsVisible(true);
    if (item->grips.isEmpty() || !item->grips.first()->isVisible())
        return QString();
    // The viewer under an item on its point puts it there as it draws.
    const auto settle = [item] {
        if (item->player && item->placedAtAnchor())
            item->player->grab();
    };
    settle();
    const QString before = placeText(*item);
    const QByteArray fileBefore = project().file();
    const int index = stack->index();
    const ResizeHandle *grip = item->grips.at(pick(int(item->grips.size())));
    if (!reachable(grip))
        return QString();
    QString what = QStringLiteral("resize %1 by grip %2").arg(item->name).arg(grip->kind);
    const QPointF from = grip->sceneBoundingRect().center();
    const int dx = pick(61) - 30;
    const int dy = pick(41) - 20;
    drag(from, from + QPointF(dx, dy));
    what += QStringLiteral(" by %1,%2, undo").arg(dx).arg(dy);
    settle();
    const QString after = placeText(*item);
    if (stack->index() == index) {
        if (after != before)
            *problem = what + QStringLiteral(": no step, %1 became %2").arg(before, after);
        return what;
    }
    m_history.note(project().stacks());
    project().noteShapes();
    const QByteArray fileAfter = project().file();
    stack->undo();
    settle();
    *problem = shapesHad(what);
    if (!problem->isEmpty())
        return what;
    if (placeText(*item) != before)
        *problem = what + QStringLiteral(": %1 undone to %2").arg(before, placeText(*item));
    else if (project().file() != fileBefore)
        *problem = what + QStringLiteral(": ") + firstDifference(project().file(), fileBefore);
    if (!problem->isEmpty() || pick(2) == 0)
        return what;
    what += QStringLiteral(", redo");
    stack->redo();
    settle();
    *problem = shapesHad(what);
    if (!problem->isEmpty())
        return what;
    if (placeText(*item) != after)
        *problem = what + QStringLiteral(": %1 redone to %2").arg(after, placeText(*item));
    else if (project().file() != fileAfter)
        *problem = what + QStringLiteral(": ") + firstDifference(project().file(), fileAfter);
    return what;
}

// On the web map, opened with a double-click on its item: a marker added
// with the hotspot or radar tool, or one dragged on the page, or deleted;
// the drag and the deletion undone at once give back the item's place, its
// marker on the page and the file. The map is left again afterwards.
QString Walk::markerOnWebMap(QString *problem)
{
    WalkProject &walked = project();
    LxDocument *document = walked.document;
    LxScene *scene = walked.scene;
    if (!walked.openWebMap([this](int count) { return pick(count); }))
        return QString();
    QString what = QStringLiteral("open the web map");
    QUndoStack *stack = &document->webMapInfo.undoStack;
    QVector<WidgetItem *> markers;
    for (WidgetItem *item : std::as_const(document->webMapInfo.items)) {
        const auto *marker = dynamic_cast<const WebMapMarker *>(item);
        if (marker && item->scene() == scene && marker->markerId < walked.pageMarkers)
            markers.append(item);
    }
    const int which = markers.isEmpty() ? 0 : pick(4);
    if (which == 0) {
        const int tool = pick(2) == 0 ? WidgetType::Hotspot : WidgetType::Radar;
        const int north = pick(2000);
        const int east = pick(2000);
        const int x = 10 + pick(300);
        const int y = 10 + pick(220);
        emit document->setWidgetType(tool);
        walked.page->pushMarkerAdded(tool, QStringLiteral("%1,%2,%3,%4,%5|")
                                               .arg(walked.pageMarkers)
                                               .arg(30 + north / 1000.0)
                                               .arg(120 + east / 1000.0)
                                               .arg(x)
                                               .arg(y));
        ++walked.pageMarkers;
        emit document->setWidgetType(WidgetType::PointerTool);
        what += QStringLiteral(", add a marker of kind %1").arg(tool);
    } else {
        WidgetItem *item = markers.at(pick(int(markers.size())));
        const int id = dynamic_cast<const WebMapMarker *>(item)->markerId;
        const GLatLng was{item->panoAnchor.imageX, item->panoAnchor.imageY};
        const QByteArray before = walked.file();
        const int index = stack->index();
        if (which == 1) {
            what += QStringLiteral(", delete %1, undo").arg(item->name);
            walked.page->pushSelection(QStringLiteral("%1,%2,%3,40,40|")
                                           .arg(id)
                                           .arg(was.latitude, 0, 'g', 17)
                                           .arg(was.longitude, 0, 'g', 17));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
            QCoreApplication::sendEvent(scene, &release);
        } else {
            const int north = pick(200) - 100;
            const int east = 1 + pick(100);
            const GLatLng to{was.latitude + north / 1000.0, was.longitude + east / 1000.0};
            what += QStringLiteral(", drag %1 by %2,%3, undo").arg(item->name).arg(north).arg(east);
            walked.page->pushSelection(QStringLiteral("%1,%2,%3,40,40|")
                                           .arg(id)
                                           .arg(to.latitude, 0, 'g', 17)
                                           .arg(to.longitude, 0, 'g', 17));
            if (item->panoAnchor.imageX != to.latitude || item->panoAnchor.imageY != to.longitude)
                *problem = what + QStringLiteral(": the item stayed at %1,%2").arg(item->panoAnchor.imageX).arg(item->panoAnchor.imageY);
        }
        if (problem->isEmpty() && stack->index() != index + 1)
            *problem = what + QStringLiteral(": no step");
        if (!problem->isEmpty())
            return QString();
        m_history.note(walked.stacks());
        walked.noteShapes();
        walked.page->clearScripts();
        stack->undo();
        *problem = shapesHad(what);
        if (!problem->isEmpty())
            return QString();
        const QString marker = which == 1 ? QStringLiteral("RecoverMarkerById(%1)").arg(id)
                                          : QStringLiteral("setMarkerPositionById(%1, %2, %3)")
                                                .arg(id)
                                                .arg(QString::number(was.latitude, 'g', 14),
                                                     QString::number(was.longitude, 'g', 14));
        if (item->panoAnchor.imageX != was.latitude || item->panoAnchor.imageY != was.longitude)
            *problem = QStringLiteral("the item is at %1,%2").arg(item->panoAnchor.imageX).arg(item->panoAnchor.imageY);
        else if (!walked.page->scripts.contains(marker))
            *problem = QStringLiteral("the page was not told %1 but %2").arg(marker, walked.page->scripts.join(QLatin1Char(' ')));
        else if (walked.file() != before)
            *problem = firstDifference(walked.file(), before);
        if (!problem->isEmpty()) {
            *problem = what + QStringLiteral(": ") + *problem;
            return QString();
        }
    }
    walked.leaveWebMap();
    return what;
}

// The edited viewer zoomed anywhere in its range, then a drag of some of
// its items there: each item dropped on a viewer keeps the point under its
// drawn centre.
QString Walk::zoomThenDrag(bool *resized, QString *problem)
{
    WalkProject &walked = project();
    LxDocument *document = walked.document;
    if (document->editState != LxDocument::PanoramaItems && document->editState != LxDocument::MapItems)
        return QString();
    LxPlayer *viewer = document->editState == LxDocument::MapItems ? walked.scene->mapPlayer
                                                                    : walked.scene->panoPlayer;
    const LxPanoInfo *shown = viewer->panoInfo();
    if (!shown)
        return QString();
    // In or out by a factor from a quarter to twice the field; the viewer
    // stops at its limits.
    const int percent = 25 + pick(176);
    // A flat picture reports its centre's row negated.
    const int pitch = shown->type == 3 ? -int(viewer->pitchDegrees()) : int(viewer->pitchDegrees());
    viewer->setView(int(viewer->yawDegrees()), pitch, qMax(1, int(viewer->fovDegrees() * percent / 100)));
    letItPaint();
    const QString zoomed = QStringLiteral("zoom to %1%, ").arg(percent);
    const QString dragged = dragSelection(resized);
    if (dragged.isEmpty() || !problem->isEmpty())
        return dragged.isEmpty() ? QString() : zoomed + dragged;
    if (!*resized) {
        const QStringList off = walked.droppedOffTheirPoints();
        if (!off.isEmpty())
            *problem = off.join(QLatin1Char('\n'));
    }
    return zoomed + dragged;
}

// Keys that move nothing pressed with some items selected, under whatever
// view: the project stays as it was.
QString Walk::pressKeysThatMoveNothing(QString *problem)
{
    WalkProject &walked = project();
    if (selectSome(3) == 0)
        return QString();
    const struct { int key; Qt::KeyboardModifiers modifiers; const char *name; } keys[] = {
        {Qt::Key_Shift, Qt::ShiftModifier, "Shift"},
        {Qt::Key_Control, Qt::ControlModifier, "Ctrl"},
        {Qt::Key_Alt, Qt::AltModifier, "Alt"},
        {Qt::Key_S, Qt::ControlModifier, "Ctrl+S"},
        {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
        {Qt::Key_Y, Qt::ControlModifier, "Ctrl+Y"},
        {Qt::Key_A, Qt::NoModifier, "A"},
        {Qt::Key_Escape, Qt::NoModifier, "Escape"},
    };
    const QByteArray before = walked.file();
    QStringList pressed;
    const int presses = 1 + pick(4);
    for (int press = 0; press < presses; ++press) {
        const auto &key = keys[pick(int(std::size(keys)))];
        QKeyEvent down(QEvent::KeyPress, key.key, key.modifiers);
        QCoreApplication::sendEvent(walked.scene, &down);
        QKeyEvent up(QEvent::KeyRelease, key.key, key.modifiers);
        QCoreApplication::sendEvent(walked.scene, &up);
        pressed << QLatin1String(key.name);
    }
    letItPaint();
    const QString what = QStringLiteral("press ") + pressed.join(QLatin1Char(' '));
    if (walked.file() != before)
        *problem = what + QStringLiteral(" changed the project: ") + firstDifference(walked.file(), before);
    return what;
}

QString Walk::nudge()
{
    if (selectSome(3) == 0)
        return QString();
    const struct { int key; const char *name; } arrows[] = {
        {Qt::Key_Left, "Left"}, {Qt::Key_Right, "Right"}, {Qt::Key_Up, "Up"}, {Qt::Key_Down, "Down"}};
    QStringList pressed;
    const int presses = 1 + pick(3);
    for (int press = 0; press < presses; ++press) {
        const auto &arrow = arrows[pick(int(std::size(arrows)))];
        const int repeats = pick(5);
        StageInput::holdKey(project().stage, arrow.key, repeats);
        pressed << QStringLiteral("%1 (%2 repeats)").arg(QLatin1String(arrow.name)).arg(repeats);
        // Each press is a step of its own, which an undo stops after.
        letItPaint();
        project().noteShapes();
    }
    return QStringLiteral("nudge ") + pressed.join(QStringLiteral(", "));
}

// After every step: the stages show only listed items, names are unique
// and one-per-project kinds single in both projects, the tool box offers
// what may be placed, and the project not edited kept its file.
QString Walk::checksAfterStep(int otherIndex, const QByteArray &otherBefore)
{
    QStringList problems;
    for (const auto &walked : m_projects) {
        problems += walked->unlistedItemsOnStage();
        problems += walked->nameAndKindProblems();
    }
    problems += project().itemsOffTheirPoints();
    LxDocument *document = project().document;
    auto *tools = m_toolBox.findChild<QButtonGroup *>();
    for (const ItemKind &kind : ItemKind::all()) {
        if (!kind.tool.button)
            continue;
        const bool offered = tools->button(kind.type)->isEnabled();
        if (offered != ToolBoxDockWidget::mayPlace(kind.type, *document))
            problems << QStringLiteral("the tool of kind %1 %2 in state %3")
                            .arg(kind.type)
                            .arg(offered ? QStringLiteral("offered") : QStringLiteral("not offered"))
                            .arg(document->editState);
    }
    // Each kind's next number is the process's, which the other project's
    // file shows: the numbers aside, it is as it was. After a switch of
    // projects the one edited before was checked by its segment.
    if (otherIndex != m_active) {
        const QByteArray otherNow = withoutUnkeptValues(m_projects[otherIndex]->file());
        const QByteArray otherThen = withoutUnkeptValues(otherBefore);
        if (otherNow != otherThen)
            problems << QStringLiteral("the project not edited changed: ") + firstDifference(otherNow, otherThen);
    }
    return problems.join(QLatin1Char('\n'));
}

QString Walk::step(int number)
{
    WalkProject &walked = project();
    const int otherIndex = 1 - m_active;
    const QByteArray otherBefore = other().file();
    const qsizetype callsBefore = m_services.calls.size();
    const int kind = pick(140);
    QString what;
    QString problem;
    // The steps that end a segment are checked before they are made.
    const bool outsideHistory = (kind >= 67 && kind < 79) || (kind >= 96 && kind < 99);
    // A drag whose press lands on a grip resizes instead; a pop-up window
    // deleted from the stage may leave no step to undo.
    bool resized = false;
    bool windowDeleted = false;
    QByteArray beforeStep;
    if (outsideHistory) {
        problem = checkSegment();
        if (!problem.isEmpty())
            return problem;
    }
    // Where each history stood: a step may land on another history than
    // the active one (a window deleted from the stage returns to a panorama).
    std::map<QUndoStack *, int> indexBefore;
    for (QUndoStack *stack : walked.stacks())
        indexBefore[stack] = stack->index();
    if (kind < 8) {
        what = enterState();
    } else if (kind < 13) {
        what = chooseRecord();
    } else if (kind < 30) {
        what = makeItem();
    } else if (kind < 42) {
        what = dragSelection(&resized);
    } else if (kind < 47) {
        what = arrange();
    } else if (kind < 54) {
        // A window deleted itself may leave no step to undo: the segment
        // is checked first, and the next begins with the file before it.
        const bool windowItself = walked.document->editState == LxDocument::PopupWindowItems && pick(3) == 0;
        if (windowItself) {
            problem = checkSegment();
            if (!problem.isEmpty())
                return problem;
            newSegment();
            beforeStep = walked.file();
        }
        what = deleteSelection(windowItself, &windowDeleted);
    } else if (kind < 58) {
        what = copy();
    } else if (kind < 64) {
        what = turnAndZoom();
    } else if (kind < 67) {
        // The property dock shows the panel of what is selected.
        selectSome(0);
        what = QStringLiteral("select");
    } else if (kind < 75) {
        what = editPanel(&problem);
    } else if (kind < 79) {
        what = editActionList();
    } else if (kind < 83) {
        what = dragGrip();
    } else if (kind < 90) {
        what = undo(&problem);
    } else if (kind < 96) {
        what = redo(&problem);
    } else if (kind < 99) {
        what = changeLists();
    } else if (kind < 101) {
        what = switchProject(&problem);
    } else if (kind < 104) {
        beforeStep = project().file();
        what = playTour();
        if (!what.isEmpty() && project().file() != beforeStep)
            problem = QStringLiteral("playing changed the project: ") + firstDifference(project().file(), beforeStep);
    } else if (kind < 116) {
        what = undoneAtOnce(kind - 104, &problem);
    } else if (kind < 122) {
        what = zoomThenDrag(&resized, &problem);
    } else if (kind < 125) {
        what = pressKeysThatMoveNothing(&problem);
    } else if (kind < 128) {
        what = nudge();
    } else if (kind < 134) {
        what = editGeometryInPanel(&problem);
    } else {
        what = skinOnTwoPanoramas(&problem);
    }
    if (!problem.isEmpty())
        return problem;
    // A message box: a step that left a second map viewer or web map out
    // cannot be undone to what was before it, and a panel's warning changed
    // nothing the histories know of. The walk goes on from here.
    bool told = false;
    bool asked = false;
    for (qsizetype call = callsBefore; call < m_services.calls.size(); ++call) {
        const FakeUiServices::Call &made = m_services.calls.at(call);
        if (made.kind != QLatin1String("message"))
            continue;
        what += QStringLiteral(" (told: %1)").arg(made.text);
        told = true;
        asked = asked || (made.message.buttons & QMessageBox::No);
    }
    m_services.colorAnswers.clear();
    m_services.fontAnswers.clear();
    bool pushed = false;
    for (QUndoStack *stack : project().stacks()) {
        const auto before = indexBefore.find(stack);
        pushed = pushed || (before != indexBefore.end() && stack->index() > before->second);
    }
    if (windowDeleted) {
        const bool changed = project().file() != beforeStep;
        // Deleting a window from the stage asks, as its list does, where
        // anything goes with it or the step cannot be undone.
        if (changed && !asked && !pushed)
            return QStringLiteral("%1 deleted from the stage without a question or a step to undo").arg(what);
        // A deletion that no history keeps leaves nothing to undo: the
        // histories start afresh, as after a removal through the list. One
        // that a history keeps is undone and redone with the segment.
        if (changed && !pushed)
            rebase();
    } else if (told || ((kind >= 96 && kind < 99) && !what.isEmpty())) {
        rebase();
    } else if (outsideHistory && !(kind >= 67 && kind < 75 && pushed && m_panelGeometryOnly)) {
        // A panel's geometry field is an undo step like a drag: the
        // segment goes on across it, so that later undos cross it. The
        // size a picture or a list's choice gives an item is a step too,
        // but what else the edit changed is kept by none.
        newSegment();
    }
    m_history.note(project().stacks());
    m_log << QStringLiteral("%1 (state %2): %3")
                 .arg(number)
                 .arg(project().document->editState)
                 .arg(what.isEmpty() ? QStringLiteral("nothing of kind %1").arg(kind) : what);
    problem = checksAfterStep(otherIndex, otherBefore);
    if (!problem.isEmpty())
        return problem;
    project().noteShapes();
    if (outsideHistory && kind < 83 && pick(8) == 0)
        return saveReopenSave();
    return QString();
}

QString Walk::finish()
{
    for (const auto &walked : m_projects) {
        walked->scene->clearSelection();
        walked->scene->panoPlayer->StopAutoPan();
        walked->scene->mapPlayer->StopAutoPan();
    }
    QString problem = checksAfterStep(1 - m_active, other().file());
    if (!problem.isEmpty())
        return problem;
    const QVector<int> paints = idlePaints({m_projects[0]->stage.view, m_projects[1]->stage.view});
    for (int index = 0; index < 2; ++index) {
        if (paints.at(index) != 0)
            return QStringLiteral("the idle stage of %1 paints").arg(m_projects[index]->document->filePath);
    }
    // The last segment's steps undone give its first file back; redone,
    // the last.
    problem = checkSegment();
    if (!problem.isEmpty())
        return problem;
    return saveReopenSave();
}

} // namespace

class TestEditWalk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void idleStagePaintsNothing();
    void seededWalk_data();
    void seededWalk();

private:
    QTemporaryDir m_resources;
};

void TestEditWalk::initTestCase()
{
    TestSupport::isolateConfiguration();
    QVERIFY(TestSupport::installDefaultPictures(m_resources.path()));
}

// Still, in every state: no paint, and no viewer ticking.
void TestEditWalk::idleStagePaintsNothing()
{
    WalkProject project;
    LxDocument *document = project.document;
    QVERIFY(QTest::qWaitForWindowExposed(project.stage.view, workWaitMs));
    PlayerFixtures::TickCounter ticks({project.scene->panoPlayer, project.scene->mapPlayer});
    for (LxPanoInfo *pano : std::as_const(document->panoModel.records)) {
        QCOMPARE(pano->items.size(), 4);
        document->setCurrentPano(pano);
        project.enter(LxDocument::PanoramaItems);
        QVERIFY2(idlePaints(project.stage.view) == 0, qPrintable(pano->name));
    }
    for (int state : {LxDocument::GlobalSkin, LxDocument::MapItems, LxDocument::PopupWindowItems,
                      LxDocument::TourTimeline}) {
        project.enter(state);
        QVERIFY2(idlePaints(project.stage.view) == 0, qPrintable(QString::number(state)));
    }
    QCOMPARE(ticks.ticks, 0);
}

void TestEditWalk::seededWalk_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("steps");
    const QList<quint32> fromEnvironment = seedsFromEnvironment();
    if (!fromEnvironment.isEmpty()) {
        const int steps = qEnvironmentVariableIsSet("SKYLOOM_WALK_STEPS")
            ? qEnvironmentVariableIntValue("SKYLOOM_WALK_STEPS") : 250;
        for (quint32 seed : fromEnvironment)
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << steps;
        return;
    }
    for (quint32 seed : {11u, 4242u, 90125u, 271828u, 12u, 14u, 128u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << 250;
    // Near its end this one picks a grip of a plan's hotspot that the map
    // viewer cuts away, under the stage's lock button.
    QTest::newRow("seed 80041") << 80041u << 600;
    // On these an image at Actual Size came to another size than its
    // picture's (a size typed into its panel, its display mode undone),
    // and opened again at the picture's size; the second took another path
    // now and then, where it looked at a panel that Qt had not laid out
    // anew yet, or left a tour to stop at a tick of the real clock.
    QTest::newRow("seed 90033") << 90033u << 800;
    QTest::newRow("seed 90072") << 90072u << 800;
}

void TestEditWalk::seededWalk()
{
    QFETCH(quint32, seed);
    QFETCH(int, steps);
    // A second map viewer or web map that an undo or redo would bring back
    // is refused with a warning, which the fake services answer.
    FakeUiServices services;
    Walk walk(seed, services);
    QVERIFY(QTest::qWaitForWindowExposed(walk.project().stage.view, workWaitMs));

    // The walk goes in segments. Panel edits, action edits, changes to the
    // records' lists and a switch to the other project are no undo steps:
    // each ends a segment. Before it, every step of the
    // segment is undone in the opposite order, which must give back the file
    // the segment began with byte for byte, and redone, which must give back
    // the file as it was before the check; the segment after it begins from
    // the file as that step left it. An undo that would reach back into an
    // earlier segment, and a redo of a step made in one, end the segment in
    // the same way before they are made: such a step keeps places and values
    // from before the edits outside the histories, and gives back those. The
    // histories are kept across a panel or action edit, as the program keeps
    // them, so later undos still cross it; they are dropped only where the
    // program itself can keep no step, after a record's removal or a refused
    // undo.
    // The steps that led to a problem are printed before it: a test's
    // message is cut short.
    for (int step = 0; step < steps; ++step) {
        const QString problem = walk.step(step);
        if (!problem.isEmpty())
            qInfo().noquote() << QStringLiteral("after\n") + walk.trail();
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("seed %1, step %2: ").arg(seed).arg(step) + problem));
    }
    const QString trail = walk.trail();
    const QString problem = walk.finish();
    if (!problem.isEmpty())
        qInfo().noquote() << QStringLiteral("after\n") + trail;
    QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("seed %1, at the end: ").arg(seed) + problem));
    qInfo("%d segments, %d steps undone and redone in their checks", walk.segments() + 1, walk.checkedSteps());
}

QTEST_MAIN(TestEditWalk)
#include "tst_editwalk.moc"
