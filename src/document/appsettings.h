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
// file only through syncAppSettings(). A value typed into the file with a
// comma in it, which the store reads as a list, is held as its text.
QSettings *appSettings();

// Takes into the store what its file holds now for every key this process
// has not changed since it last read or wrote the file: a value typed into
// the file meanwhile, or written by another instance, shows at once. Call it
// with no group open.
void refreshAppSettings();

// Writes into the file the keys this process changed, over what the file
// holds by then (refreshAppSettings()); every other key keeps the value the
// file has, written in the store's own form. The file is written whole or
// not at all (the old file stays as it was), and not at all when this
// process changed nothing; call it with no group open. Returns false, with
// the file and the system's reason in errorText when given, when the file
// could not be written.
bool syncAppSettings(QString *errorText = nullptr);

// The value of the key (in the store's current group) as text, or the
// fallback when it is not set. A value typed into the file by hand with a
// comma in it reads as a list; it comes back as the text it was.
QString settingsText(const QSettings &settings, const QString &key, const QString &fallback);
