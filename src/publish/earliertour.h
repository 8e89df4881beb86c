// What a tour published earlier shows, read from its folder as it lies on
// disk before a new run replaces it. The folder may hold anything: a tour of
// an earlier version, one edited by hand, or files of another kind under
// the tours' names; what is not read as a tour shows no scene.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace EarlierTour {

// A scene as a tour lists it: its panorama's name and the pictures it is
// shown with, as paths inside the tour folder. Of an HTML5 scene's
// pictures every one is needed (its faces at both sizes, its preview); of
// a Flash scene's, one is enough (the picture copied whole, or the first
// tile of its pictures cut).
struct Scene
{
    QString name;
    QStringList pictures;
    bool takesAnyPicture = false;
    // Its picture had a size when the tour was made.
    bool sized = true;
};

// The scenes an HTML5 tour's configuration ("var Lxconfig=" and JSON)
// lists; none when the text is no such configuration.
QList<Scene> html5Scenes(const QByteArray &configText);
// The scenes a Flash tour's description (in the clear) lists; none when the
// text is no such description.
QList<Scene> flashScenes(const QByteArray &description);

// Of the panoramas named, those whose scenes the earlier tour in the folder
// shows with their pictures: its configuration or description lists the
// scene, and the pictures it names for it are files in the tour. A Flash
// description is read as the settings' scrambling gives it, or in the
// clear.
QStringList html5ScenesShown(const QString &html5Folder, const QStringList &panoramaNames);
QStringList flashScenesShown(const QString &flashFolder, const QStringList &panoramaNames);

} // namespace EarlierTour
