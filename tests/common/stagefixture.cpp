/*
 * Builds a document, a scene and a view joined by signals, and feeds that stage mouse and key
 * events without a window system. The document's setWidgetType goes to both the view and the
 * scene, and the scene's resetWidgetType goes back to the document. The input helpers send their
 * events synchronously, so the handlers have run when a helper returns.
 */
#include "stagefixture.h"

#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "stage/keyrepeat.h"
#include "stage/lxscene.h"
#include "items/widgetitem.h"
#include "stage/lxview.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

StageFixture::StageFixture(int stageWidth, int stageHeight)
{
    document = new LxDocument(QString());
    document->stageWidth = stageWidth;
    document->stageHeight = stageHeight;
    scene = new LxScene(document);
    // The clock is a member of the fixture, and members outlive the destructor's body, so it is
    // still there while the scene is deleted.
    scene->keyRepeat.setClock(&keyClock);
    view = new LxView;
    view->setScene(scene);
    QObject::connect(document, &LxDocument::setWidgetType, view, &LxView::setWidgetType);
    QObject::connect(document, &LxDocument::setWidgetType, scene, &LxScene::setWidgetType);
    QObject::connect(scene, &LxScene::resetWidgetType, document, &LxDocument::resetWidgetType);
    document->setUndoGroup(&undoGroup);
    // The project the author works in, as the main window takes it when
    // its window becomes active: its own numbers name new items.
    NameCounters::use(document);
}

StageFixture::~StageFixture()
{
    // After close() all three pointers are null and these deletes do nothing, so a test may close
    // the project itself.
    delete view;
    delete document;
    delete scene;
}

LxPanoInfo *StageFixture::addPano(const QString &name)
{
    auto *pano = new LxPanoInfo;
    pano->name = name;
    document->panoModel.appendPano(pano);
    return pano;
}

LxPanoInfo *StageFixture::addMap(const QString &name)
{
    auto *map = new LxPanoInfo;
    map->name = name;
    document->mapModel.appendMap(map);
    return map;
}

void StageFixture::close(bool documentFirst)
{
    delete view;
    view = nullptr;
    if (documentFirst) {
        delete document;
        delete scene;
    } else {
        delete scene;
        delete document;
    }
    document = nullptr;
    scene = nullptr;
}

namespace StageInput {

void sendMouse(QWidget *viewport, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    // A move names no button as its cause; the buttons held down travel in the separate buttons
    // argument.
    QMouseEvent event(type, QPointF(pos), viewport->mapToGlobal(QPointF(pos)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &event);
}

void drag(LxView *view, QPointF from, QPointF to)
{
    QWidget *viewport = view->viewport();
    const QPoint start = view->mapFromScene(from);
    const QPoint end = view->mapFromScene(to);
    sendMouse(viewport, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // Multiplying before dividing makes the last move land exactly on end: from (0,0) to (100,40)
    // the moves are (25,10), (50,20), (75,30) and (100,40).
    for (int step = 1; step <= 4; ++step)
        sendMouse(viewport, QEvent::MouseMove, start + (end - start) * step / 4, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseButtonRelease, end, Qt::NoButton);
}

// With repeats = 2 the scene gets press, release, press, release, press, release, the middle four
// marked as repeats. The clock stands still until the final advance.
void holdKey(StageFixture &stage, int key, int repeats)
{
    LxScene *scene = stage.scene;
    // A key held down repeats as the window system repeats it: a release
    // and a press, both marked as repeated.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(scene, &press);
    for (int repeat = 0; repeat < repeats; ++repeat) {
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(scene, &up);
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(scene, &down);
    }
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(scene, &release);
    stage.keyClock.advance(KeyRepeat::longestRepeatGap() + 1);
}

QString shapeText(const WidgetItem &item)
{
    // 17 significant digits tell any two different finite doubles apart; fewer could give two
    // close values the same text.
    const auto exact = [](double value) { return QString::number(value, 'g', 17); };
    const WidgetItem::PanoAnchor &a = item.panoAnchor;
    return QStringLiteral("%1x%2 at %3,%4, image %5,%6 yaw %7 pitch %8")
        .arg(exact(item.rect().width()), exact(item.rect().height()), exact(item.pos().x()), exact(item.pos().y()),
             exact(a.imageX), exact(a.imageY), exact(a.yaw), exact(a.pitch));
}

} // namespace StageInput
