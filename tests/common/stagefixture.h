// A project as its window holds it, for stage tests: a document with its undo
// group, its stage scene and a view on it, wired as the project window wires
// them. The document goes first on destruction, then the scene.
#pragma once

#include "manualtickclock.h"

#include <QEvent>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QUndoGroup>

class LxDocument;
class LxPanoInfo;
class LxScene;
class LxView;
class QWidget;
class WidgetItem;

class StageFixture
{
public:
    // The document's stage size is set before the scene is built, as the
    // wizard and the project reader do.
    explicit StageFixture(int stageWidth = 800, int stageHeight = 600);
    ~StageFixture();

    StageFixture(const StageFixture &) = delete;
    StageFixture &operator=(const StageFixture &) = delete;

    LxPanoInfo *addPano(const QString &name);
    LxPanoInfo *addMap(const QString &name);

    // Closes the project as its window may: the view first, then the
    // document and the stage in either order. The fixture holds none of them
    // afterwards.
    void close(bool documentFirst);

    QUndoGroup undoGroup;
    // Times the keys pressed on the stage: moved only by the test (and by
    // StageInput::holdKey).
    ManualTickClock keyClock;
    LxDocument *document = nullptr;
    LxScene *scene = nullptr;
    LxView *view = nullptr;
};

// The mouse on a stage's view, as the author moves it.
namespace StageInput {

// One left-button event at the point of the widget, with the buttons held.
void sendMouse(QWidget *viewport, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons);
// A left-button drag on the view from one scene point to another, in steps.
void drag(LxView *view, QPointF from, QPointF to);
// An arrow key (or any key) pressed on the stage and held down for as many
// more presses as the keyboard repeats (each marked as a repeat), then let
// go for longer than the keyboard takes between two repeats.
void holdKey(StageFixture &stage, int key, int repeats = 0);
// An item's size, place on the stage and point in the panorama or map, as
// text that differs wherever they differ.
QString shapeText(const WidgetItem &item);

} // namespace StageInput
