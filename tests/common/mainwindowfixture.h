// The program's main window as a GUI test starts it: an empty settings
// store, fake dialogs, a temporary work folder, and the current folder and
// the active project folder put back when it goes.
#pragma once

#include "fakeuiservices.h"

#include <QPointF>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class MainWindow;
class WidgetItem;

class MainWindowFixture
{
public:
    // Builds and shows the window; call TestSupport::isolateConfiguration
    // once before the first.
    MainWindowFixture();
    // Closes the window as the event loop would, then puts back what it changed.
    ~MainWindowFixture();

    MainWindowFixture(const MainWindowFixture &) = delete;
    MainWindowFixture &operator=(const MainWindowFixture &) = delete;

    // Whether the window came on screen.
    bool isExposed() const { return m_exposed; }

    // Lets windows that were closed go, as the event loop would.
    static void settle();

    // Chooses a tool in the tool box and clicks the stage at a point of the
    // stage frame, as an author places an item: the item made, or null when
    // the tool is not offered or nothing was made.
    WidgetItem *placeWithTool(const char *toolButton, QPointF onStage);

    // Declared in this order so that the window goes before the fake
    // dialogs and the work folder.
    QTemporaryDir work;
    FakeUiServices ui;
    std::unique_ptr<MainWindow> window;

private:
    QString m_current;
    bool m_exposed = false;
};
