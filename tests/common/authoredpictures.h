// Pictures as cameras, phones and editors write them: a JPEG turned by its
// orientation tag, pictures with a colour profile other than sRGB, TIFF
// files. Each is written from a plain picture, and what an author's own
// viewer shows of it is worked out here, apart from the program's reading.
#pragma once

#include <QByteArray>
#include <QColorSpace>
#include <QImage>
#include <QString>

namespace AuthoredPictures {

// The forms a test writes a picture in: "plain PNG", "TIFF", "BMP", "GIF",
// "JPEG turned 6" (the orientation tag's value, 1 to 8), "Adobe RGB JPEG",
// "Display P3 PNG", "Adobe RGB TIFF", "sRGB JPEG" (a profile that changes
// nothing), "Adobe RGB JPEG turned 6" (both, as phones write photos).
bool write(const QString &form, const QImage &picture, const QString &path);

// The JPEG of picture with an Exif orientation tag of that value.
QByteArray jpegWithOrientation(const QImage &picture, int orientation);

// The picture stored in the file at path decoded as it lies: not turned,
// its colour space as the file gives it.
QImage stored(const QString &path);

// picture as a viewer shows a file that holds it with that orientation tag
// (the Exif values: 6 turns it a quarter clockwise).
QImage turned(const QImage &picture, int orientation);

// The orientation tag that shows a picture turned by orientation as it lay
// (turned(turned(p, o), undoing(o)) is p): 6 and 8 undo each other, every
// other tag undoes itself.
int undoing(int orientation);

// picture's colours in sRGB, from the colour space it carries, with no
// colour space of its own after; in 32-bit RGB.
QImage inSRgb(QImage picture);

// Whether the file at path is what a viewer shows as it lies: a JPEG, PNG
// or GIF by its content, with no orientation tag that turns it and no
// colour profile but sRGB. Otherwise why not, in words.
QString whyNotShownAsStored(const QByteArray &bytes);

} // namespace AuthoredPictures
