// Reads pictures away from the window's thread, so that the window never
// waits for a large picture or a slow disk. One picture is read at a time,
// on a thread of its own, and the next is begun only once the last one was
// handed over or let go: the memory checks a read makes (MemoryShortage)
// see what the program holds, never a second picture still on its way. A
// read no longer wanted stops between two rows or bands of rows, at every
// step of the read (PictureFile::decode), and the next one begins; when the
// application ends, every read ends so, and the thread with them.
#pragma once

#include "document/picturefile.h"

#include <QImage>
#include <QImageIOHandler>
#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

class QImageReader;

class PictureDecoder : public QObject
{
public:
    // What a read gives: the picture, or why there is none. A read that
    // found too little memory leaves the picture null and says so, so that
    // the window's thread can tell what holds it.
    struct Result
    {
        QImage image;
        QString problem;
        bool outOfMemory = false;
        // How the file's stored pixels were turned to give image.
        QImageIOHandler::Transformations turn;
    };

    // Reads file's picture through reader, which is aimed at the file and
    // reads only the format found there, and gives up once stop is set
    // (PictureFile::decode takes it).
    using Job = std::function<Result(const PictureFile &file, QImageReader &reader, const std::atomic<bool> *stop)>;
    using Done = std::function<void(Result result)>;

    ~PictureDecoder() override;

    // The decoder of the application, made with its thread the first time it
    // is asked for; null without an application.
    static PictureDecoder *instance();

    // Whether a picture is read on the window's thread at once: one of a few
    // megapixels in a file of at most a megabyte, which takes about as long
    // as drawing a frame, and spares the window a moment without it.
    static bool readsAtOnce(const PictureFile &file);

    // Runs job on this thread now.
    static Result readNow(const PictureFile &file, const Job &job);

    // Runs job on the decoder's thread after the reads asked for before, and
    // hands its result to done on this (the window's) thread, always later,
    // from the event loop. The number returned withdraws it. Where the
    // system started no thread, job runs here at once.
    int start(const PictureFile &file, Job job, Done done);
    // done is never called for the read: one not begun never begins, one
    // running stops before its next row, and a picture read is let go at
    // once.
    void withdraw(int read);
    // Waits at most timeout for no read to run (a withdrawn one stops soon);
    // true once none runs.
    bool waitUntilIdle(std::chrono::milliseconds timeout);
    // Whether a read is waiting, running, or its picture is still to be
    // handed over.
    bool isBusy() const;

private:
    explicit PictureDecoder(QObject *application);
    void run();
    void handOver();
    // Withdraws every read and ends the thread once the one running stopped.
    void end();

    struct Shared;
    std::unique_ptr<Shared> m_shared;
};
