// Memory a picture needs and the system may not have. A decoder short of
// memory fails as it fails on pixels that do not decode ("Unable to read
// image data"), and an image copied, converted or scaled comes out null:
// the program tells memory apart from a broken file by asking for the
// memory itself, never by the reader's words.
#pragma once

#include <QImage>
#include <QSize>
#include <QtGlobal>

namespace MemoryShortage {

// The bytes a picture of that size takes while it is decoded: its pixels at
// four bytes each, as the program holds them, and as much again for the
// decoder's own buffers (a progressive JPEG keeps every coefficient).
quint64 decodeBytes(const QSize &size);

// Whether that many bytes can be had now: they are asked for and given back
// at once.
bool roomFor(quint64 bytes);

// The bytes a decoded picture of that size is held in: four a pixel.
quint64 pictureBytes(const QSize &size);

// The room a picture taken for showing leaves: the windows' and dialogs'
// own pictures, the stacks of the threads the program and Qt start, and
// the allocator's arenas take it while the picture is shown. A viewer that
// took a picture leaving less would stall the program at its next window.
quint64 showingMargin();

// Where the process's address space is limited (ulimit -v, a container's
// limit), makes its threads share two malloc arenas: each arena holds 64 MB
// of address space whether used or not, and a thread each would take the
// room the pictures need. Nothing changes without a limit.
void fitAllocatorToAddressLimit();

// While one lives, address space kept back for the small allocations of
// Qt's and the system's own code, which cannot fail safely: Qt's image
// readers and writers hold a lock of their plugins while they allocate, and
// an allocation failing there would leave it held for ever. A C++
// allocation (new) that finds no memory left is given the reserve, and the
// next renew() makes it again once there is room. The publishers keep one
// while their workers run; the reserve takes no memory that is used, only
// room in the address space.
class Reserve
{
public:
    explicit Reserve(size_t bytes = size_t(32) << 20);
    ~Reserve();
    Reserve(const Reserve &) = delete;
    Reserve &operator=(const Reserve &) = delete;

    // Makes the reserve again if it was given out and the room is there.
    static void renew();
};

// The image, made from one that is not null (a copy, a conversion, a scaled
// image), which comes out null only when its memory could not be had:
// std::bad_alloc is thrown then.
QImage throwIfNull(QImage image);

} // namespace MemoryShortage
