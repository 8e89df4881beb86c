// Files named as pictures that no part of the program may open: made for a
// test, with what a message about each must say. What keeps a test of them
// from reading the unreadable one as root, or hanging on the pipe, is in
// unopenablefiles.h.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>


namespace BadPictures {

enum Kind { Missing, Pipe, Folder, Unreadable, NotAPicture, TooLarge, Drawing };

// The size the too large picture's header gives: 65500 x 32750 pixels take
// about 8 GB decoded, far over the 2048 MB the program allows.
inline QSize tooLargeSize() { return QSize(65500, 32750); }

// Adds the column "kind" (an int) and a row for each kind to the running
// test's data table.
void addRows();

// Makes at path the kind of file: nothing (missing), a pipe, a folder, a
// picture that cannot be read, a text file, a JPEG whose header gives
// tooLargeSize() over a few pixels, or a drawing (SVG) that shows a
// picture of the author's from outside the folder, privatePicture().
// Returns false when it could not be made.
bool make(int kind, const QString &path);

// The picture of the author's, in a folder beside path, that the drawing
// made at path shows: magenta.
QString privatePicture(const QString &path);

// The words a message about such a picture at path holds: its name in the
// system's form, and for the too large one its size and the limit.
QStringList expectedWords(int kind, const QString &path);

// Sets the reader's limit the program sets at start-up (2048 MB) for the
// life of the object.
class ProgramDecodeLimit
{
public:
    ProgramDecodeLimit();
    ~ProgramDecodeLimit();

private:
    int m_saved;
};

} // namespace BadPictures
