// The page that opens a published HTML5 tour: it loads the configuration and
// the player and starts the player. The same bytes for every project.
#pragma once

#include <QByteArray>
#include <QString>

extern const QByteArray html5PageTemplate;

// The file name of a published page: the complete base name of the project
// name made safe as a file name ("Tour.second" gives "Tour.html").
QString publishedPageName(const QString &projectName);
