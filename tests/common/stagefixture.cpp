#include "stagefixture.h"

#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "stage/lxscene.h"
#include "stage/lxview.h"

StageFixture::StageFixture(int stageWidth, int stageHeight)
{
    document = new LxDocument(QString());
    document->stageWidth = stageWidth;
    document->stageHeight = stageHeight;
    scene = new LxScene(document);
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
