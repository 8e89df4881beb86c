// Settings of the shell that the settings store may set and that have no
// place in the preferences: the help viewer, the update server and the web
// addresses. Each is read when it is used, so a changed store takes effect
// without a restart.
#pragma once

#include <QString>

namespace ShellSettings {

// Keys in the settings store.
inline constexpr char helpViewerKey[] = "Help/Viewer";
inline constexpr char updateHostKey[] = "Update/Host";
inline constexpr char updatePortKey[] = "Update/Port";
inline constexpr char updateVersionPathKey[] = "Update/VersionPath";
inline constexpr char updateDownloadPathKey[] = "Update/DownloadPath";
inline constexpr char updateKeyringKey[] = "Update/Keyring";
inline constexpr char updateInstallerKey[] = "Update/Installer";
inline constexpr char websiteKey[] = "Web/Website";
inline constexpr char feedbackKey[] = "Web/Feedback";

// Qt's help viewer; by default "assistant" in Qt's folder of programs.
QString helpViewer();

// Where the update check asks and downloads. The host and the keyring are
// empty until the store names them.
struct UpdateServer
{
    QString host;
    int port = 80;
    QString versionPath;   // the version text, "/downloadExe/skyloom.ini"
    QString downloadPath;  // the folder of the installers, "/downloadExe/"
    QString keyring;       // public keys that sign the installers
};
UpdateServer updateServer();

// The installer's file name on the update server for a version: the
// setting's text with "%1" standing for the version, by default a package
// for this machine, "Skyloom_Vanta_<version>_<architecture>.deb". Empty when
// the name is no plain file name (letters, digits and "._+~-").
QString installerFileName(const QString &version);

// The home page and the support page; empty until the store names them.
QString websiteAddress();
QString feedbackAddress();

// "key in file": tells the author which setting to fill in.
QString describeSetting(const char *key);

} // namespace ShellSettings
