// An automatic tour: panoramas played one after another with camera moves,
// as layers of key frames, with an undo stack of its own.
#pragma once

#include <QList>
#include <QString>
#include <QUndoStack>

class LxFrameInfo;
class LxLayer;
class LxPanoInfo;

class LxTour
{
public:
    LxTour();
    // Deletes the layers and their key frames.
    ~LxTour();

    LxTour(const LxTour &) = delete;
    LxTour &operator=(const LxTour &) = delete;

    // The key frames of the given layer; an index outside the layers gives
    // the first layer's, and a tour without layers an empty list.
    QList<LxFrameInfo *> &keyFrames(int layer);

    // The distinct panoramas of the first layer, in order of first appearance.
    QList<LxPanoInfo *> panoramas() const;

    // Seconds: 0 without layers, else one more than the last key frame's second.
    int duration() const;

    // Removes and deletes the key frames showing any of the panoramas.
    void removePanorama(const QList<LxPanoInfo *> &panoramas);

    QString name;
    QUndoStack undoStack;   // never joins the main window's undo group
    QList<LxLayer *> layers;   // owned
    int currentLayer = 0;

private:
    QList<LxFrameInfo *> noFrames;
};
