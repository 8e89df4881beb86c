// A zip package written from its start to its end, never over what it
// wrote before: each entry is stored as it is (the packages are not
// compressed), its checksum and size taken from its file before the entry
// is written. A zip library goes back to fill those in, and a file system
// may lose what is written back into a file (the FAT driver through FUSE
// loses it within a file's last cluster, and refuses what comes after):
// the package is written whole there too. Its bytes are those the packages
// have always had.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

class ZipPackageWriter
{
public:
    explicit ZipPackageWriter(const QString &path);

    // Makes the package, empty, in place of any file of its name. False,
    // with errorString(), when it cannot.
    bool open();
    // Stores what input (open for reading, at its start) holds as the next
    // entry, under entryName in UTF-8, with the time and permissions of the
    // file at sourcePath. False, with errorString(), when the entry could
    // not be stored: the package then holds the entries before it.
    bool addFile(QFile &input, const QString &sourcePath, const QString &entryName);
    // Writes the list of the entries that ends a package and closes it.
    // False, with errorString(), when the package is not whole on disk.
    bool close();

    QString errorString() const { return m_error; }
    // The last failure was the input file's (it could not be read, or
    // changed as it was read twice), not the package's.
    bool inputFailed() const { return m_inputFailed; }

private:
    struct Entry
    {
        QByteArray name;
        quint32 dosTime = 0;
        quint32 checksum = 0;
        quint32 size = 0;
        quint32 offset = 0;
        quint32 attributes = 0;
    };

    bool written(const QByteArray &bytes);
    bool failed(const QString &error, bool inputFailed = false);

    QFile m_file;
    QList<Entry> m_entries;
    QString m_error;
    bool m_inputFailed = false;
};
