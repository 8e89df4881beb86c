// The page that opens a published HTML5 tour: it loads the configuration and
// the player and starts the player. The same bytes for every project.
#pragma once

#include <QByteArray>

extern const QByteArray html5PageTemplate;
