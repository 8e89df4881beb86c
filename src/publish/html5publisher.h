// One HTML5 publish run: the "Html5" folder of the output folder with its page,
// the player's files, the panorama images and js/config.js, which holds the
// whole tour as one JSON value the player reads.
#pragma once

#include "publish/earliertour.h"
#include "publish/tourfilenames.h"
#include "publish/tourflatpoints.h"
#include "publish/toursource.h"

#include <json/value.h>

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <string>

class ButtonItem;
class HotspotItem;
class Html5PanoramaExport;
class ImageItem;
class LxActSwitchToPano;
class LxDocument;
class LxPanoInfo;
class PreparedPanoramas;
class QGraphicsItem;
class QProgressDialog;
class ThumbnailItem;
class WidgetItem;

class Html5Publisher
{
public:
    explicit Html5Publisher(LxDocument *document);
    ~Html5Publisher();

    Html5Publisher(const Html5Publisher &) = delete;
    Html5Publisher &operator=(const Html5Publisher &) = delete;

    // The whole run; configPath is <output>/Html5/js/config.js. The
    // configuration is built first and written only once it is whole, so a
    // cancel or a failure leaves no config.js. With a null dialog nothing
    // shows progress and nothing cancels. False on a cancel (errorText()
    // empty) or a failure (errorText() says what failed).
    bool publish(const QString &configPath, QProgressDialog *progress);

    // Pictures an earlier step of the same run prepared; a panorama found
    // there is written from them rather than read and converted again.
    void setPreparedPanoramas(PreparedPanoramas *prepared) { m_prepared = prepared; }

    // Why the last run failed; empty after a cancel or a success.
    QString errorText() const { return m_errorText; }
    // The player's files the resources folder lacked, for the run's
    // closing warning.
    QStringList missingSupportFiles() const { return m_missingSupportFiles; }
    // The widgets' pictures that could not be copied into the tour because
    // they are not there, for the same warning.
    QStringList missingPictures() const { return m_sources.missing(); }
    // Those that are there but could not be taken, each "<path>: <why>"
    // (unreadable, no regular file, not a picture), and the player's files
    // that could not be read.
    QStringList unusableSources() const { return m_sources.unusable(); }
    // The author's files the tour took from outside the project folder.
    QStringList takenFromOutside() const { return m_sources.takenFromOutside(); }
    // The pictures taken whose data ends early, each "<path>: <why>".
    QStringList cutShortPictures() const { return m_sources.cutShort(); }
    // What the tour leaves out of the author's project for want of a file
    // (a scene whose picture is missing), for the same warning.
    QStringList warnings() const { return m_warnings; }
    // The panoramas whose scenes it leaves out so, in scene order, with the
    // name its pictures take in a tour.
    QList<EarlierTour::LackingScene> leftOutScenes() const { return m_leftOutScenes; }
    // And those it shows.
    QList<EarlierTour::WholeScene> shownScenes() const { return m_shownScenes; }
    // What the author should read at the end of the run: the kinds of
    // items the project holds that the HTML5 tour does not show (text
    // areas, map viewers, radars, ..., images without a picture), named in
    // one sentence; the click actions it leaves out, by item; and that the
    // full-screen bar shows as the player's own bar.
    QStringList notices() const;

    // The steps of the run. makeFolders and writePage are false, with
    // errorText() set, when the folder or the page could not be made.
    bool makeFolders();
    bool writePage();
    // The player's files, as paths inside the resources folder ("js/Lxload.js",
    // "loading.gif"), in the order they are copied.
    static QStringList supportFiles();
    // Copies the player's files from the preferences' resources folder;
    // what is missing there is listed in missingSupportFiles(). False, with
    // errorText(), when a copy failed.
    bool copySupportFiles();
    // "var Lxconfig=" and the JSON text, or "ConfigNULL" when the
    // configuration could not be built.
    std::string writeConfig();
    bool buildConfig(Json::Value &root);

    void systemInfoEntry(Json::Value &lx);
    void viewerPortEntry(Json::Value &systemInfo);
    void winInfoEntry(Json::Value &attributes);

    // One panorama's entry; name is the one the run gave its files.
    void panoramaAttributes(Json::Value &entry, const LxPanoInfo &pano, const QString &name);
    void imagesEntry(Json::Value &entry, const QString &name, bool cube);
    void mobileEntry(Json::Value &images, const QString &name);
    void pcEntry(Json::Value &images, const QString &name);
    void faceEntries(Json::Value &target, const QString &name, bool phone);
    void faceAttributes(Json::Value &face, const QString &type, const QString &path);
    void viewEntry(Json::Value &panoProperty, const char *key, float pan, float tilt, float fov);
    void previewEntry(Json::Value &entry, const QString &name);

    // The name under which the panorama's files are published: the complete
    // base name of its image, numbered as imports number a taken name
    // (hall.jpg and hall.png give hall and hall_1) so that no two panoramas
    // of one run share files. A long name is cut so that every file's name
    // fits; names cut alike are numbered too.
    QString panoramaFileName(const LxPanoInfo &pano);

    // Writes the panorama's images under Lxscene/<name>, moving the dialog
    // across its share of the run (in percent); false when they could not
    // be made or the author cancelled. Given leftOut, a panorama
    // whose picture is missing or does not decode is no failure: nothing of
    // it is written, *leftOut is set and warnings() says so.
    bool exportPanoramaImages(const LxPanoInfo &pano, const QString &name, double progressFrom,
                              double progressTo, bool *leftOut = nullptr);
    // Turns the items into entries: hotspots under out["hotspot"], buttons,
    // images and thumbnail strips into the three collections. owner names
    // the list (a panorama, empty for the stage); it does not decide
    // placement: the children of a pop-up window met in the list are
    // placed in their window, every other item on the stage.
    void widgetEntries(const QString &owner, QVector<WidgetItem *> *items, Json::Value &out);
    // The entries of one item; inWindow places it inside its pop-up window.
    void hotspotEntry(HotspotItem &hotspot, Json::Value &hotspots);
    void buttonEntry(ButtonItem &button, bool inWindow);
    void imageEntry(ImageItem &image, bool inWindow);
    void thumbnailEntry(ThumbnailItem &strip, bool inWindow);
    // Whether the tour shows the item as far as its picture goes: an image
    // item without a picture is left out (and named in notices()); every
    // other item is.
    static bool showsImage(const WidgetItem &item);
    // The item's actions the player runs on a click: switching scene and
    // opening, closing or toggling a pop-up window; null when it has none.
    // The others are left out, and named in notices().
    Json::Value clickList(WidgetItem &item);
    // The "param" of a scene switch: {'id':'<scene>','pan':'<yaw>',...}.
    static QString changeSceneParam(const LxActSwitchToPano &action);
    // Copies the picture (a path as the project keeps it) into the folder
    // of the tour ("images", "Thumbnail") once, as the tour takes it
    // (TourSource::writeTourPicture: a TIFF as a PNG), and gives the copy's
    // file name, named as every file of a tour is (tourfilenames.h): a different
    // picture whose name is taken there gets a numbered name (button_1.png),
    // an equal one shares the copy. A picture that is missing is listed in
    // missingPictures(), one that cannot be read or is no picture in
    // unusableSources() (see TourSource); the name it would have comes
    // back. A copy that cannot be written fails the run (errorText()).
    QString publishedPicture(const QString &path, const QString &folder);
    // A strip's scene picture, into "Thumbnail"; one that would lead out of
    // the project folder is not copied and is listed as missing.
    QString publishedThumbnail(const QString &fileName);

    // Appends the entry of the pop-up window to array.
    void popWindowEntry(QGraphicsItem *popWindow, Json::Value &array);
    // The offset of (x, y) from one of the nine anchor points of a
    // width x height rectangle; an anchor outside 0..8 writes nothing.
    static void anchorPosition(int x, int y, int anchor, int width, int height, int *outX, int *outY);
    // The path taken relative to the folder of the project file; an
    // absolute path comes back as it is.
    QString absoluteInProject(const QString &path) const;

    LxDocument *document;
    QProgressDialog *progress = nullptr;
    QString mapFolder;
    QString html5Folder;
    int isCylinder = 0;
    Json::Value thumbnails;
    Json::Value buttons;
    Json::Value images;

private:
    // The panoramas' pictures, read and converted on worker threads while
    // the run writes those before them; set while the configuration is built.
    struct PanoramaJobs;
    void startPanoramaJobs(const QStringList &names, double progressStep, PanoramaJobs *jobs);
    // Waits, keeping the dialog moving, until the panorama's pictures are
    // ready; false when the author cancelled meanwhile. Gives the export
    // that writes them, or none when the panorama has no job, and whether
    // memory ran out for them even alone.
    bool waitForPanorama(const LxPanoInfo &pano, std::unique_ptr<Html5PanoramaExport> *exporter,
                         bool *outOfMemory);
    void walkItems(QVector<WidgetItem *> *items, Json::Value &out, bool inWindow);
    bool fail(const QString &text);
    // Notes that the panorama's scene is left out, naming its picture and
    // why it could not be taken (empty when it is not there).
    void leaveOutScene(const LxPanoInfo &pano, const QString &name, const QString &problem);
    // Remembers the kind of an item the tour leaves out; items on a map are
    // all left out, since the tour shows no maps.
    void noteNotShown(const WidgetItem &item, bool onMap);
    static QString copyFailure(const QString &source, const QString &target, const QString &reason);

    QString m_errorText;
    QStringList m_missingSupportFiles;
    TourSourceNotes m_sources;
    // The folder of the tour -> the names of the pictures copied into it.
    QHash<QString, TourFileNames> m_pictureNames;
    QStringList m_warnings;
    QList<EarlierTour::LackingScene> m_leftOutScenes;
    QList<EarlierTour::WholeScene> m_shownScenes;
    QSet<QString> m_usedPanoramaNames; // lower case: the tour may be served case-blind
    QSet<int> m_notShownTypes;          // item types
    // An image item without a picture was left out.
    bool m_picturelessImage = false;
    // "<item>: <action>, <action>" for each item whose click actions the
    // player does not run, in walk order.
    QStringList m_leftOutActions;
    // The stage holds the full-screen bar, which the player draws itself.
    bool m_playerToolBar = false;
    // The hotspots walked are a flat panorama's: they stand at picture
    // pixels, where m_walkedPoints puts them in the tour's picture.
    bool m_walkingFlatPanorama = false;
    FlatPoints m_walkedPoints;
    TourFlatPoints m_flatPoints;
    PreparedPanoramas *m_prepared = nullptr;
    PanoramaJobs *m_jobs = nullptr;
};
