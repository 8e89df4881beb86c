// Pictures that items read from files. QPixmap's own cache decodes a file
// once, but finding it there asks the file system for the file's time and
// size on every load. Opening a project makes thousands of items that name the
// same few files (thumbnails, a kind's placeholder): while a SharedPictures
// lives on a thread, each path loaded on that thread is asked for once and
// its picture shared.
#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>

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

    // The picture at the path, as QPixmap(path) gives it (null when the file
    // is missing or unreadable); the same picture again for a path already
    // loaded while the innermost SharedPictures of this thread lives.
    static QPixmap load(const QString &path)
    {
        SharedPictures *shared = current();
        if (!shared)
            return QPixmap(path);
        const auto found = shared->m_pictures.constFind(path);
        if (found != shared->m_pictures.constEnd())
            return *found;
        const QPixmap picture(path);
        shared->m_pictures.insert(path, picture);
        return picture;
    }

private:
    static SharedPictures *&current()
    {
        static thread_local SharedPictures *innermost = nullptr;
        return innermost;
    }

    QHash<QString, QPixmap> m_pictures;
    SharedPictures *m_outer;
};
