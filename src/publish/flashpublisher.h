// Publishes one project as a Flash tour: the folders of the tour, the viewer
// files, the page and the XML description that the viewer reads.
#pragma once

#include <QHash>
#include <QImage>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include "publish/earliertour.h"
#include "publish/scrambler.h"
#include "publish/tourfilenames.h"
#include "publish/tourflatpoints.h"
#include "publish/toursource.h"

#include <functional>
#include <memory>

class LxDocument;
class LxPanoInfo;
class PreparedPanoramas;
class ProgressWait;
class QProgressDialog;
class QTemporaryDir;
class QXmlStreamWriter;
class WidgetItem;

class FlashPublisher
{
public:
    explicit FlashPublisher(LxDocument *document);
    ~FlashPublisher();

    FlashPublisher(const FlashPublisher &) = delete;
    FlashPublisher &operator=(const FlashPublisher &) = delete;

    // Fills the tour's folder, the one above the folder of xmlPath
    // (<output>/Flash/resources/bindata.lx), and writes the description to
    // xmlPath, moving the dialog to 10, 20, 40 and 50 on the
    // way. The description appears whole or not at all. False when the
    // author cancelled (cancelled() tells) or something could not be
    // written (errorString() names the file and the reason).
    bool publish(const QString &xmlPath, QProgressDialog *progress);

    bool cancelled() const { return m_cancelled; }
    QString errorString() const { return m_errorString; }
    // Files the tour names that could not be copied because their source is
    // missing, in the order they were met.
    QStringList missingSources() const { return m_sources.missing(); }
    // Files the tour names that are there but could not be taken, each
    // "<path>: <why>": unreadable, no regular file, not a picture, not a
    // media file of its kind.
    QStringList unusableSources() const { return m_sources.unusable(); }
    // The author's files the tour took from outside the project folder.
    QStringList takenFromOutside() const { return m_sources.takenFromOutside(); }
    // The pictures taken whose data ends early, each "<path>: <why>".
    QStringList cutShortPictures() const { return m_sources.cutShort(); }
    // What the run did otherwise than asked, for the author to read at the
    // end (an image that could not be read, a setting replaced).
    QStringList notices() const { return m_notices; }
    // What the author should know about the tour that is no fault of the
    // run (the viewer files in Resources are the placeholders).
    QStringList information() const { return m_information; }
    // The panoramas whose scenes the tour shows without a picture, since
    // theirs could not be taken, in scene order, with the name their
    // picture takes in a tour.
    QList<EarlierTour::LackingScene> scenesWithoutPicture() const { return m_scenesWithoutPicture; }
    // And those it shows with their pictures.
    QList<EarlierTour::WholeScene> scenesWithPicture() const { return m_scenesWithPicture; }

    // Scrambles the description at path in place with the table and key that
    // publish() took from the settings store. False, with errorString(), when
    // it could not: the plain description is gone then.
    bool scrambleFile(const QString &path);
    void scrambleBuffer(const char *src, char *dst, int len) const;

    // Makes the zip packages of archives, which hold pictures only. False
    // when the author cancelled (cancelled() tells) or a package failed
    // (errorString() names each file and reason); listed files that are not
    // there join missingSources(), those that are no picture the tour may
    // take or cannot be read unusableSources(). cancelRequested is asked
    // before each picture is looked at and before each package.
    bool testCreate(const std::function<bool()> &cancelRequested = {});

    // Where the scene step leaves each panorama's HTML5 pictures, made from
    // the picture it reads anyway, for an HTML5 step of the same run; none
    // by default. The store outlives the run.
    void setPreparedPanoramas(PreparedPanoramas *prepared) { m_prepared = prepared; }

    // The name under which the file at path (absolute) is packed, copied
    // and named in the description, free in the whole tour (see
    // tourfilenames.h): its own file name made safe, or numbered when a
    // different file took it first (view_1.png). The same path always gets
    // the same name; an empty path gets none.
    QString packedName(const QString &path);
    // The same for a picture, whose name says the format the tour holds it
    // in (TourSource::tourFileName: hall.tif is packed as hall.png).
    QString pictureName(const QString &path);
    // Copies the file at path (as the project keeps it), a file of that
    // kind, into the tour's folder of that name ("resources", "map") under
    // its packed name, once (a picture as the tour takes it,
    // TourSource::writeTourPicture), and gives that name, which the description
    // uses; without a tour folder (a node written on its own) only the
    // name. A missing file joins missingSources(); one that is not of its
    // kind or cannot be read joins unusableSources(), and a sound, video or
    // movie of those gets no name, so that the tour names it nowhere. A copy
    // that cannot be written fails the run (errorString() names it). Empty
    // for a path that names no file.
    QString copyIntoTour(const QString &path, const QString &folderName, TourSource::Kind kind);
    // The file the packages store for the picture at path (absolute): the
    // file itself where the tour may take it as it is, else a copy as the
    // tour takes it (TourSource::writeTourPicture) written into a folder of
    // the run's own; empty for a picture the tour may not take, which is
    // noted as copyIntoTour notes it, or a copy that could not be written
    // (the run has failed then, naming it). Each file is looked at once a
    // run.
    QString packedFile(const QString &path);
    // The picture at path (absolute) decoded, or null, noted as above.
    QImage readPicture(const QString &path);

    // Paths relative to the folder of the project file, and back.
    QString relativeToProject(const QString &path) const;
    QString absoluteInProject(const QString &path) const;

    // The position (x, y), given from the stage's top-left corner, measured
    // from one of the stage's nine anchor points instead. An anchor outside
    // 0..8 writes neither output.
    static void anchorPosition(int x, int y, int anchor, int stageWidth, int stageHeight,
                               int *outX, int *outY);

    // The nodes of the description, each one element with its children at
    // the writer's position.
    void writeSystem(QXmlStreamWriter *writer);
    void writeMainWindow(QXmlStreamWriter *writer);
    void writeSceneViewer(QXmlStreamWriter *writer);
    // False when the author cancelled between two scenes.
    bool writeSceneSet(QXmlStreamWriter *writer, QProgressDialog *progress);
    void writeMapSet(QXmlStreamWriter *writer);
    void writeGoogleMap(QXmlStreamWriter *writer);
    void writeTourSet(QXmlStreamWriter *writer);
    // One node per item of a kind the tour shows, in list order; the scope
    // "PopWindowItemList" places the items inside their pop-up window.
    // points: where the points of items on a flat picture are in the tour.
    void writeItems(const QString &scope, const QVector<WidgetItem *> &items, QXmlStreamWriter *writer,
                    const FlatPoints &points = FlatPoints());

    LxDocument *document;
    // Where the points kept on each flat picture are in the tour.
    TourFlatPoints flatPoints;
    // The zip packages to make after the run: the absolute path of each
    // package, and the absolute paths of the copies it stores, in order.
    QMap<QString, QVector<QString>> archives;
    // The copies that go into the package of the node being written.
    QVector<QString> sceneFiles;
    // The copies of every other widget's media, for the resource package.
    QVector<QString> resourceFiles;
    QString mapFolder;
    QString flashFolder;

private:
    friend class FlashItemWriter;

    // Moves the dialog to the share of the run, in percent, keeping the
    // windows answering; false when the author cancelled.
    bool reached(QProgressDialog *progress, double percent);
    bool fail(const QString &path, const QString &reason);
    bool makeFolder(const QString &path);
    // Copies source, a file of that kind, to target unless a file is there,
    // one copied before for this or another kind (which is taken for this
    // kind only when it is of it); a source that is missing or cannot be
    // taken is noted. False when the source is there but the tour may not
    // take it. A copy that cannot be written fails the run (errorString()
    // names it).
    bool copyFile(const QString &source, const QString &target, TourSource::Kind kind);
    // Remembers a file the tour needs that is not there, once.
    void noteMissingSource(const QString &path);
public:
    struct SceneImages;

private:
    // Writes what a worker cut of the scene's image into the scene folder,
    // or copies the image there, the windows answering meanwhile, and gives
    // the detail strings of what was written; false when a file could not
    // be written.
    bool writeSceneImages(const QString &source, const QString &imageName, const QString &sceneFolder,
                          SceneImages &images, ProgressWait &wait, QStringList *detailInfo);
    bool writePage();
    // Writes a picture drawn for the tour under its packed name into the
    // project's folder of drawn pictures (flashgenerated.h) where it can be
    // written there, else into a folder of the run's own, and gives its
    // path; empty, with the run failed, when neither takes it.
    QString writeDrawnPicture(const QImage &image, const QString &name);
    // The project's name as the resource packages carry it ("res_<name>.zip",
    // "resources_<name>.zip"): safe as a file name and short enough for both.
    QString packageProjectName() const;
    bool writeDescription(const QString &xmlPath, QProgressDialog *progress);

    Scrambler m_scrambler;
    bool m_cancelled = false;
    QString m_errorString;
    TourSourceNotes m_sources;
    // The tour's copies of the author's files, with the kinds each was
    // taken as this run.
    QHash<QString, QList<TourSource::Kind>> m_copiedAs;
    QStringList m_notices;
    // The names of every file the tour copies, packs or draws.
    TourFileNames m_fileNames;
    QStringList m_information;
    QList<EarlierTour::LackingScene> m_scenesWithoutPicture;
    QList<EarlierTour::WholeScene> m_scenesWithPicture;
    PreparedPanoramas *m_prepared = nullptr;
    // The folder of the run's own, made when first needed; null when it
    // cannot be made.
    QTemporaryDir *runFolder();

    // Where pictures are drawn when the project's folder takes none, and
    // the pictures the packages store in another format are written; made
    // when first needed, kept until the packages are made.
    std::unique_ptr<QTemporaryDir> m_drawingFolder;
    // Cleaned path of a picture -> what the packages store for it (see
    // packedFile()).
    QHash<QString, QString> m_packedFiles;
    // The pictures drawn this run (cleaned paths), packed as they are.
    QSet<QString> m_drawnPictures;
};
