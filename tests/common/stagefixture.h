// A project as its window holds it, for stage tests: a document with its undo
// group, its stage scene and a view on it, wired as the project window wires
// them. The document goes first on destruction, then the scene.
#pragma once

#include <QString>
#include <QUndoGroup>

class LxDocument;
class LxPanoInfo;
class LxScene;
class LxView;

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
    LxDocument *document = nullptr;
    LxScene *scene = nullptr;
    LxView *view = nullptr;
};
