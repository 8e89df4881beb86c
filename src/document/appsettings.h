// The application-wide settings store and the folder that holds it.
#pragma once

#include <QString>

class QSettings;

// The folder of the settings store "Skyloom.ini" and the publish settings file
// "LxPREF.conf": the folder named by the environment variable
// SKYLOOM_CONFIG_DIR when it is set, else the application's folder when it is
// writable (a portable install), else the user's configuration folder.
QString configurationFolder();

// The one settings store of the process, "Skyloom.ini" in the configuration
// folder; created on first use and never deleted. Values set on it reach the
// file only through syncAppSettings().
QSettings *appSettings();

// Writes the store to its file now, whole or not at all (the old file stays
// as it was), unless the file holds it already; call it with no group open.
// Returns false, with the file and the system's reason in errorText when
// given, when the file could not be written.
bool syncAppSettings(QString *errorText = nullptr);

// The value of the key (in the store's current group) as text, or the
// fallback when it is not set. A value typed into the file by hand with a
// comma in it reads as a list; it comes back as the text it was.
QString settingsText(const QSettings &settings, const QString &key, const QString &fallback);
