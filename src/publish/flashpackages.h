// The zip packages of a Flash tour, which the viewer loads whole, and the
// paths the Flash writers translate between the project's folder and the
// published folder.
#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace FlashPackages {

// Zip file path -> the files to store in it, in order.
using PackageMap = QMap<QString, QList<QString>>;

struct Report
{
    // The author cancelled between two packages; the packages made before
    // stay.
    bool cancelled = false;
    // One line per failure: the file concerned and the reason.
    QStringList errors;
    // Listed paths that named no regular file and were left out.
    QStringList skippedFiles;
    // Listed files that could not be opened, left out: the path and why.
    QList<std::pair<QString, QString>> unreadableFiles;

    bool succeeded() const { return !cancelled && errors.isEmpty(); }
};

// Cleaned absolute path -> the name its entry takes.
using EntryNames = QHash<QString, QString>;

// Makes one package per key, in ascending key order: a flat zip with one
// stored (uncompressed) entry per listed file, named in UTF-8 by entryNames
// or else by the file's own name, in the list's order; a file listed twice
// is stored once. Two different files never share an entry name: the
// second is left out and the package fails, naming both. A key with an
// empty list makes no file; a listed folder, missing file or file that
// cannot be opened is left out (and reported). A
// failure inside one package keeps its entries written so far and goes on
// with the next package; a zip that cannot be created or closed ends the
// packing. cancelRequested, when given, is asked before each package.
Report create(const PackageMap &packages, const std::function<bool()> &cancelRequested = {},
              const EntryNames &entryNames = {});

// path relative to the folder of the project file, with forward slashes
// and ".." where needed.
QString relativeToProject(const QString &projectFilePath, const QString &path);

// A path relative to the folder of the project file made absolute; an
// absolute path comes back unchanged.
QString absoluteInProject(const QString &projectFilePath, const QString &path);

} // namespace FlashPackages
