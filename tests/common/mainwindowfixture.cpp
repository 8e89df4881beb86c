/*
 * Builds the main window over emptied settings and lets a test place items through real mouse
 * clicks. Destruction first removes the window and delivers its outstanding events, and only then
 * restores the current folder and resets the active project folder.
 */
#include "mainwindowfixture.h"

#include "app/mainwindow.h"
#include "app/mdichild.h"
#include "document/appsettings.h"
#include "document/lxdocument.h"
#include "document/projectfolder.h"
#include "stage/lxscene.h"
#include "stage/lxview.h"
#include "stage/scenevieweritem.h"
#include "stage/toolboxdockwidget.h"
#include "items/widgetitem.h"
#include "workwait.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QToolButton>
#include <QtTest>

MainWindowFixture::MainWindowFixture()
    : m_current(QDir::currentPath())
{
    // Cleared before the window is made, so that nothing an earlier test stored can shape it.
    appSettings()->clear();
    window = std::make_unique<MainWindow>();
    window->show();
    m_exposed = QTest::qWaitForWindowExposed(window.get(), workWaitMs);
}

MainWindowFixture::~MainWindowFixture()
{
    window.reset();
    settle();
    QDir::setCurrent(m_current);
    setActiveProjectFolder(QString());
}

void MainWindowFixture::settle()
{
    for (int i = 0; i < 3; ++i) {
        // processEvents() alone does not deliver deferred deletions, so they are sent explicitly.
        // Several rounds are run because handling one event may post others.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

WidgetItem *MainWindowFixture::placeWithTool(const char *toolButton, QPointF onStage)
{
    auto *tool = window->toolBoxDock()->findChild<QToolButton *>(QLatin1String(toolButton));
    if (!tool || !tool->isEnabled())
        return nullptr;
    QTest::mouseClick(tool, Qt::LeftButton);
    MdiChild *child = window->currentMdiChild();
    QVector<WidgetItem *> *container = child->document()->getWidgetItemArrayByEditStatus(0);
    // A copy taken before the click; the new item is the first one that it does not contain. A
    // document window must be current here.
    const QVector<WidgetItem *> before = container ? *container : QVector<WidgetItem *>();
    LxView *view = child->view();
    const QPointF target = child->scene()->stageFrame->mapToScene(onStage);
    // Must come before mapFromScene() below, since scrolling changes where the target lies in the
    // viewport.
    view->ensureVisible(QRectF(target, QSizeF(1, 1)));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(target));
    if (!container)
        return nullptr;
    for (WidgetItem *item : *container) {
        if (!before.contains(item))
            return item;
    }
    return nullptr;
}
