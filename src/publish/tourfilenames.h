// The names under which a published tour holds its files.
//
// Every file a publisher copies, packs or draws for the tour is named here,
// once: its own file name made safe (sanitizedFileName), or, when a different
// file took that name first, the name numbered as imports number one
// (view_1.png). Either way the name is cut at a whole character so that it
// fits LongestFileName with its number and what the caller adds to it, and
// the same name goes into the folder, the package and the text that names
// it. Names are compared ignoring case (a tour may be served from a file
// system that ignores case) and in the form the reader of the tour finds the
// file by (the Flash viewer finds a scene's tiles by its picture's name
// without ".jpg").
#pragma once

#include <QHash>
#include <QString>

class TourFileNames
{
public:
    // The form in which two names clash; the name itself by default.
    using ClashForm = QString (*)(const QString &name);

    // With a folder, a name that a file there holds already, not named
    // here, counts as taken.
    explicit TourFileNames(const QString &folder = QString(), ClashForm clashForm = nullptr);

    // The name of the file at path (absolute): the same path always gets the
    // same name; empty for a path that names no file.
    QString nameOf(const QString &path, int reservedBytes = 0);
    // The same, named the first time after wanted rather than the path's
    // own file name: a picture the tour holds in another format.
    QString nameAs(const QString &path, const QString &wanted, int reservedBytes = 0);
    // A name for a file the tour makes or names itself: wanted made safe,
    // numbered when taken; a new one on every call.
    QString reserve(const QString &wanted, int reservedBytes = 0);
    // From now on nameOf(path) gives name, which reserve gave: the file the
    // tour wrote under it.
    void assign(const QString &path, const QString &name);

    // Files of equal content share one name instead of one being numbered:
    // the tour holds the file once.
    void setSharingEqualFiles(bool share) { m_sharingEqualFiles = share; }

    // Cleaned absolute path -> the name it got, for every file named.
    const QHash<QString, QString> &names() const { return m_names; }

    void clear();

private:
    QString take(const QString &wanted, int reservedBytes, const QString &key);
    QString clashKey(const QString &name) const;
    // The file that holds the name: one named here, or one the folder
    // holds already; empty when the name is free or was given no file.
    bool isTaken(const QString &name, QString *holder) const;

    QString m_folder;
    ClashForm m_clashForm = nullptr;
    bool m_sharingEqualFiles = false;
    QHash<QString, QString> m_names;
    // Clash form in lower case -> the file that took it (empty for a name
    // given no file).
    QHash<QString, QString> m_taken;
};
