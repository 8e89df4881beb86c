// Whether a picture file's data ends before its picture does: a file cut
// short by an interrupted copy or download. Some readers fail on such a
// file; others decode what there is and make up the rest (a JPEG's lower
// part grey), saying so only on the terminal. The program reads it from the
// file's own structure: the end marker its format closes with, or the sizes
// its header names. Only a bounded part of a file is read (its header and
// its last bytes, a small picture's blocks): opening a project tells every
// panorama, and a file may carry megabytes after its picture's end.
#pragma once

#include <QByteArray>
#include <QString>

class PictureFile;
class QIODevice;

namespace PictureEnd {

// device: a picture of format (one of PictureFile::formats()), opened for
// reading; its position is left anywhere. A file whose structure is broken
// otherwise is left to its reader, and a format whose end cannot be told is
// never found cut short.
bool cutShort(QIODevice &device, const QByteArray &format);

// The same for a picture that was looked at and can be opened.
bool cutShort(const PictureFile &picture);

// Why such a picture is named: "its data ends early: ...".
QString reason();
// The same as a sentence naming the picture at path.
QString message(const QString &path);

} // namespace PictureEnd
