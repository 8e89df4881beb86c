// Room on the disk for a publish run: each tour is built beside the one it
// replaces, so for a while the disk holds both. What the new tour takes is
// reckoned from what its run will write (the author's files it copies or
// packs, the player's files, the pictures it makes of each panorama), on
// the high side, so that an author told there is room has it.
#pragma once

#include <QString>
#include <QtGlobal>

class LxDocument;

namespace TourSpace {

enum Tour { Flash, Html5 };

// The bytes the tour of the document will take on disk, rather more than
// less.
qint64 newTourBytes(const LxDocument &document, Tour tour);

// The bytes the file system of folder has free for the author; -1 when the
// system does not say (also when it gives no size at all).
qint64 freeBytes(const QString &folder);

// The bytes removing the entry gives back: its files' blocks, and those of
// everything below a folder; a link counts as itself, never what it leads to.
qint64 bytesBelow(const QString &entry);

} // namespace TourSpace
