// Where a project's tours are published.
#pragma once

#include <QString>

class LxDocument;

// The publish settings' output folder as an absolute, clean path: a relative
// one is taken against the project's folder, never the current directory.
QString publishOutputFolder(const LxDocument &document);

// A path the project holds (a sound, an image) as an absolute path: a
// relative one is taken against the project's folder.
QString projectFilePath(const LxDocument &document, const QString &path);

// The file name of a published page, the same for every format: the
// complete base name of the project name made safe as a file name
// ("Tour.second" gives "Tour.html"), "index.html" for a project without a
// name.
QString publishedPageName(const QString &projectName);
