#include "mainwindowfixture.h"

#include "app/mainwindow.h"
#include "document/appsettings.h"
#include "document/projectfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QtTest>

MainWindowFixture::MainWindowFixture()
    : m_current(QDir::currentPath())
{
    appSettings()->clear();
    window = std::make_unique<MainWindow>();
    window->show();
    m_exposed = QTest::qWaitForWindowExposed(window.get());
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
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}
