// Pictures that items read from files. QPixmap's own cache decodes a file
// once, but finding it there asks the file system for the file's time and
// size on every load. Opening a project makes thousands of items that name the
// same few files (thumbnails, a kind's placeholder): while a SharedPictures
// lives on a thread, each path loaded on that thread is asked for once and
// its picture shared. Every picture is looked at before it is opened
// (PictureFile): what cannot be opened is not, and shows as no picture.
#pragma once

#include "document/pictureend.h"
#include "document/picturefile.h"

#include <QHash>
#include <QPixmap>
#include <QString>
#include <QStringList>

class SharedPictures
{
public:
    SharedPictures()
        : m_outer(current())
    {
        current() = this;
    }
    ~SharedPictures() { current() = m_outer; }
    SharedPictures(const SharedPictures &) = delete;
    SharedPictures &operator=(const SharedPictures &) = delete;

    // The picture at the path (null when the file is missing, cannot be
    // opened or is no picture, see PictureFile); the same picture again
    // for a path already loaded while the innermost SharedPictures of this
    // thread lives.
    static QPixmap load(const QString &path)
    {
        SharedPictures *shared = current();
        if (!shared)
            return read(path, nullptr, nullptr);
        const auto found = shared->m_pictures.constFind(path);
        if (found != shared->m_pictures.constEnd())
            return *found;
        const QPixmap picture = read(path, &shared->m_refusals, &shared->m_cutShort);
        shared->m_pictures.insert(path, picture);
        return picture;
    }

    // What stopped each picture that could not be opened while this one
    // lived, a sentence naming the file, in the order they were asked for.
    QStringList refusals() const { return m_refusals; }
    // Each picture read meanwhile whose data ends early (PictureEnd), a
    // sentence naming the file.
    QStringList cutShort() const { return m_cutShort; }

private:
    static QPixmap read(const QString &path, QStringList *refusals, QStringList *cutShort)
    {
        if (path.isEmpty())
            return QPixmap();
        const PictureFile file(path);
        if (!file.canOpen()) {
            if (refusals)
                refusals->append(file.message());
            return QPixmap();
        }
        if (cutShort && PictureEnd::cutShort(file))
            cutShort->append(PictureEnd::message(path));
        return QPixmap::fromImage(file.read());
    }

    static SharedPictures *&current()
    {
        static thread_local SharedPictures *innermost = nullptr;
        return innermost;
    }

    QHash<QString, QPixmap> m_pictures;
    QStringList m_refusals;
    QStringList m_cutShort;
    SharedPictures *m_outer;
};
