// An undo step that holds paths of the project while it is done: what it
// took out of the project, and an undo puts back. The document finds such
// steps in its histories, so that a walk over every path the project may
// come to hold (LxDocument::walkFilePaths) reaches theirs too.
#pragma once

class FilePathWalk;

class FilePathHolder
{
public:
    // Visits the paths the step holds now. They are the project's, reached
    // through the step, and the walk may change them as it changes the
    // others.
    virtual void walkHeldFilePaths(FilePathWalk &walk) const = 0;

protected:
    ~FilePathHolder() = default;
};
