// A visit to every file path a project holds in memory (its records', its
// items' and their actions'), each passed by reference so that the visit may
// read it or give it another value: listing what a project names, or
// taking every path from another folder once the project moved there.
#pragma once

#include <QString>

class FilePathWalk
{
public:
    virtual ~FilePathWalk() = default;

    // One path as held (absolute, or relative to a folder); never called for
    // an empty one. ownFolder is the folder the holder counts its relative
    // paths from when it keeps one of its own (an item copied from another
    // project may), null for the project's folder; a visit that moves the
    // holder's paths may move that folder too, once the holder's last path
    // was visited.
    virtual void visit(QString &path, QString *ownFolder = nullptr) = 0;
    // The folder of a holder that keeps one of its own, once for every such
    // holder after its paths, whether or not it holds any: the holder also
    // takes the pictures it is given later (its kind's defaults) into that
    // folder and names them from there, so a walk that moves the project
    // moves it too.
    virtual void visitOwnFolder(QString &folder) { Q_UNUSED(folder) }
};
