// Picture files of every kind the program's file dialogs offer, as authors
// have them: TIFF plain and compressed, with alpha and at 16 bits, PNG,
// BMP, GIF and JPEG, at the widths panoramas come in (powers of two) and
// others. Readers differ in how they fill an image they are handed; a test
// loads each file its way and compares it with a plain decode.
#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace PicturesByFormat {

// Adds the columns "variant" (a QString) and "width" (an int) and a row
// for each variant at each width to the running test's data table: the
// widths given, or by default powers of two from 1024 to 4096 and two
// widths between.
void addRows(const QList<int> &widths = {});

// A picture of that size whose every row and column differs from the next,
// so that a row read at the wrong place shows.
QImage pattern(int width, int height);

// Writes picture at path as the variant (one of those addRows() gives);
// false when it could not be written.
bool write(const QString &variant, const QImage &picture, const QString &path);

// Writes picture as a GIF (Qt writes none), in at most 256 colours: an
// indexed picture with its own colour table, whose first colour with no
// alpha is the GIF's transparent one.
bool writeGif(const QImage &picture, const QString &path);

// The file name the variant is written under, with the suffix of its kind.
QString fileName(const QString &variant, int width);

} // namespace PicturesByFormat
