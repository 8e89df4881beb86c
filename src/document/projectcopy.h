// A project saved into another folder takes along the files it keeps in its
// own folder (its panoramas, maps, sounds, movies and item pictures, and
// whatever else it names there), each to the same place in the new folder,
// so that the project there is whole, as a new project or a copy of a sample
// is, and outlives the folder it came from (a stick taken out, a share gone).
// Files it names outside its folder are named where they really lie. Where
// the project's folder was renamed or moved while the project was open, its
// files are taken from wherever the folder can be found, by what it is; the
// folder's new place itself takes nothing.
#pragma once

#include "document/filestamp.h"
#include "document/leftovers.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class LxDocument;

class ProjectCopy
{
public:
    // Sorts out the files the document names for a save of its project file
    // into the folder to (absolute), as projectFile when given. Nothing is
    // written. What a copy killed on the way made goes again with the next
    // process's start, or its next open or save of a project, unless
    // projectFile was written by then, whatever its name now: the copies are
    // that project's (see MadeFilesRecord).
    ProjectCopy(LxDocument &document, const QString &to, const QString &projectFile = QString());

    // Where the project's own files lie now: its folder, or where that
    // folder went; empty when it is gone and was not found.
    QString sourceFolder() const { return m_source; }
    // Whether to is the project's own folder, under any of its names or
    // where it went: nothing needs copying.
    bool intoOwnFolder() const { return m_intoOwnFolder; }

    // What copy() is to write: the files and their bytes (an equal file
    // found at its place then is not copied again).
    int filesToCopy() const;
    qint64 bytesToCopy() const;
    // The files named outside the project's folder, where they really lie,
    // which the new project names there.
    QStringList outsideFiles() const;
    // The files named inside the project's folder that are not there, or
    // are no file that can be copied (a pipe, a folder), as named.
    QStringList missingFiles() const;

    // Copies the files into the new folder, each to its place there; an
    // equal file already at the place (or at one of its numbered names) is
    // taken as it is, and another file at the place stays: the copy gets
    // the first free numbered name. False, with the file and the system's
    // reason, at the first file that cannot be copied, and the files this
    // copy made are removed again. keepGoing, when given, is asked on the
    // copying thread before each file, after each block of it and at the
    // end, with the bytes copied so far (of bytesToCopy()); false stops the
    // copy there as a failure does, with no error text. Touches nothing but
    // the files and this object: it may run on a thread of its own.
    bool copy(QString *error, const std::function<bool(qint64 copied)> &keepGoing = {});
    // Removes the files copy() made and the folders it made for them, for a
    // save that failed or was cancelled after it; false when a file it made
    // could not be removed (it is tried again on the next call).
    bool removeCopies();
    // To be told once the project file is whole, just before it takes its
    // name (ReplacementChecks::whole): a copy killed from then on may have
    // saved the project, and the next process keeps its copies.
    void projectFileWhole(const FileStamp &made);
    // The project file was written: the copies are the project's own now,
    // and the record of them for the next process goes at once.
    void keepCopies();
    // What copy() wrote: the files and their bytes.
    int copiedFiles() const { return int(m_made.size()); }
    qint64 copiedBytes() const { return m_copiedBytes; }

    // Gives every path the document holds (LxDocument::walkFilePaths, every
    // holder) the place of its file for the new folder: what lies in the
    // project's folder is named in the new one (relative paths stay
    // relative), what lies outside it where it really lies. The document's
    // file path is left to the caller.
    void movePaths();
    // Gives back the paths held before movePaths().
    void undoMove();

private:
    enum class Place { Copied, InPlace, Missing, Outside };
    struct Entry
    {
        Place place = Place::Missing;
        QString source;   // the file to copy (Copied)
        QString target;   // absolute: where the new project finds the file
        qint64 bytes = 0; // of the source (Copied)
    };

    // The absolute clean path a held path names, relative ones counted from
    // ownFolder or the project's folder.
    QString absolute(const QString &path, const QString &ownFolder) const;
    void sortOut(const QString &file);

    LxDocument &m_document;
    QString m_from; // the project's folder as the document names it
    QString m_to;
    QString m_source;
    bool m_intoOwnFolder = false;
    QHash<QString, Entry> m_entries; // by the absolute path named
    QStringList m_order;             // the files named, in the order met
    QStringList m_made;              // the files copy() made
    QStringList m_madeFolders;       // and the folders
    MadeFilesRecord m_record;        // of both, for the next process
    qint64 m_copiedBytes = 0;
    // movePaths(): each path's value before, in the order of the walk, and
    // the holders' own folders before.
    QVector<QString> m_before;
    QHash<QString *, QString> m_foldersBefore;
};

// Where the folder that the stamp noted (its device and inode) is now: at
// path itself, or renamed within the folder above path; empty when it is
// neither.
QString folderFoundAgain(const QString &path, const FileStamp &stamp);
