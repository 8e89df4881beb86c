// A picture format for tests that watches how pictures are read: a ".gate"
// file is "GATE", a line break, the file's label and a line break before a
// PNG file's bytes. Where a test asks (awaitCompany()), a read holds back
// until another read runs beside it, so that a run reading its pictures side
// by side shows it whatever the machine's load. While reads are held
// (holdReads()), each waits instead until they are released, as on a disk
// that gives nothing for a while: a test sees what the program does
// meanwhile.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QStringList>

namespace GatedImageFormat {

// The file's bytes for the picture, labelled (the reader may not know the
// file's name).
QByteArray fileBytes(const QImage &picture, const QString &label);
// Writes a picture of one colour in the format to a new file at path,
// labelled, making the folders on the way; false on failure.
bool writePicture(const QString &path, const QSize &size, const QColor &colour, const QString &label);

struct Reads
{
    // The labels of the files read whole, in the order their reads began.
    QStringList files;
    // The most reads that ran at once, and how many ran on the main thread.
    int mostAtOnce = 0;
    int onMainThread = 0;
};

// Forgets the reads so far, and the wait for company.
void reset();
Reads reads();

// Makes each read from now on wait until another runs beside it, up to a
// minute; once one waited in vain (the reads run one after another), the
// next go on at once.
void awaitCompany();

// Makes every read from now on wait until releaseReads() (at most half a
// minute, so that a program that waits for it on its own thread ends).
void holdReads();
void releaseReads();
// How many reads wait now.
int heldReads();

} // namespace GatedImageFormat
