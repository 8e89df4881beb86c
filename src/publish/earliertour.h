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

// A scene as a tour lists it: its panorama's name, the names the tour gave
// its picture, and the pictures it is shown with, as paths inside the tour
// folder. Of an HTML5 scene's pictures every one is needed (its faces at
// both sizes, its preview); of a Flash scene's, one is enough (the picture
// copied whole, or the first tile of its pictures cut).
struct Scene
{
    // As the tour's player names it: an HTML5 scene without an Lxname, as
    // tours of older versions list them, by its Lxid.
    QString name;
    // An HTML5 scene's Lxid and the folders under Lxscene its pictures lie
    // in (one name where the program wrote the tour); a Flash scene's
    // picture under scene.
    QStringList pictureNames;
    QStringList pictures;
    bool takesAnyPicture = false;
    // Its picture had a size when the tour was made.
    bool sized = true;
};

// How much of what a tour lists its scenes in was read.
enum class Reading {
    // Nothing: the file is missing, or is no configuration or description
    // this reader takes.
    NotRead,
    // All of it.
    Read,
    // The scenes it lists up to a point, or a configuration that a later
    // statement of its script may change.
    ReadInPart,
};

// The scenes an HTML5 tour's configuration (the script js/config.js,
// which sets Lxconfig to the tour's JSON) lists.
QList<Scene> html5Scenes(const QByteArray &configText, Reading *reading = nullptr);
// The scenes a Flash tour's description (in the clear) lists.
QList<Scene> flashScenes(const QByteArray &description, Reading *reading = nullptr);

// A scene a new tour lacks: its panorama's name, and the name the tour
// gives its pictures (the HTML5 tour's folder under Lxscene, the Flash
// tour's picture under scene).
struct LackingScene
{
    QString name;
    QString pictureName;
};
// A scene a new tour shows with its pictures, by the same names.
using WholeScene = LackingScene;

// Of the scenes a new tour lacks, those the earlier tour in the folder
// shows with their pictures (its configuration or description lists the
// scene, and the pictures it names for it are files in the tour), by their
// panoramas' names. An earlier scene is known by its picture first,
// whatever the names say (a scene renamed since, a name edited by hand):
// one whose picture a scene of the new tour shows is still there, one whose
// picture is a lacking scene's is that scene. Only an earlier scene whose
// picture the new tour does not name at all is known by its name: there
// when the new tour shows a scene of that name. Where the text was not
// read whole, a scene whose pictures lie in the tour under the names the
// new tour gives them counts as shown too. A Flash description is read as
// the settings' scrambling gives it, or in the clear.
QStringList html5ScenesShown(const QString &html5Folder, const QList<LackingScene> &lacking,
                             const QList<WholeScene> &whole = {});
QStringList flashScenesShown(const QString &flashFolder, const QList<LackingScene> &lacking,
                             const QList<WholeScene> &whole = {});

} // namespace EarlierTour
