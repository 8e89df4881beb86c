// Writes the pictures the HTML5 player shows for one panorama: the six cube
// faces (or the one cylinder picture) in a large and a half size, and a small
// preview, under the Html5 folder's "Lxscene" folder.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QVector>
#include <QString>
#include <QStringList>

#include <functional>

class LxPanoInfo;
class QProgressDialog;

class Html5PanoramaExport
{
public:
    // name is the one the configuration gives the panorama's files: folder
    // Lxscene/name, faces name_0.jpg .. name_5.jpg, preview pre_name.jpg.
    Html5PanoramaExport(const LxPanoInfo &pano, const QString &html5Folder, const QString &name);

    // The stretch of the dialog's range that belongs to this panorama. A
    // conversion moves the dialog across it; at the end the dialog is set to
    // its end and a cancel pressed meanwhile stops the export. Without a
    // dialog there is no progress and no cancel.
    void setProgress(QProgressDialog *progress, int progressFrom, int progressTo);
    // For a prepare() on another thread than the dialog's: report() is told,
    // on that thread, the values the dialog would take from progressFrom to
    // progressTo while the picture is converted, and is asked now and then
    // whether to go on; its false stops the preparing as a cancel does.
    void setProgressReport(std::function<bool(int)> report, int progressFrom, int progressTo);
    // The picture to read, when not the record's own path as it stands (a
    // path relative to the project, resolved by the caller).
    void setImagePath(const QString &path) { m_imagePath = path; }
    // Threads for the conversion (by default as many as the machine runs at
    // once); the faces are the same for any count.
    void setThreadCount(int count) { m_threadCount = count; }

    // True when every file was written. On false nothing of this panorama is
    // left behind from this call: errorString() says what failed, or is
    // empty when the author cancelled. Memory that runs out while the
    // pictures are made throws std::bad_alloc, before any file is written.
    bool run();

    QString errorString() const { return m_error; }
    bool wasCancelled() const { return m_cancelled; }
    // Whether the last failure was the picture's own: the panorama names
    // none, or its file is missing or does not decode (errorString() then
    // gives the reader's reason).
    bool pictureUnreadable() const { return m_pictureUnreadable; }
    // Why a picture that is there could not be taken (see TourSource);
    // empty when it is missing or was taken.
    QString pictureProblem() const { return m_pictureProblem; }
    // Where the picture this export read lies; empty when it read none
    // (its pictures were prepared by another).
    QString pictureTakenFrom() const { return m_pictureTakenFrom; }
    // Whether the picture this export read has data that ends early.
    bool pictureCutShort() const { return m_pictureCutShort; }

    // The pictures of the panorama as their files hold them: the large and
    // the half-size faces (one each for a cylinder) and the preview. A
    // picture that could not be encoded is null, and fails run() as its
    // file.
    struct Pictures
    {
        QVector<QByteArray> large;
        QVector<QByteArray> small;
        QByteArray preview;
    };
    // Converts and encodes the pictures without writing anything, from
    // decoded (the picture at the image path, already read; handed over,
    // it goes as soon as it is no longer needed) or else from the file;
    // run() then only writes them. Needs neither the folder nor the
    // name, and touches no dialog unless one was given. False, with
    // errorString(), as run() would fail; a later run() then fails with the
    // same reason (after its own checks of the folder and the name) rather
    // than read the picture again. Throws std::bad_alloc as run() does.
    bool prepare(QImage decoded = QImage());
    Pictures takePictures();
    // Pictures prepared by another export of the same panorama and picture.
    void setPictures(Pictures pictures);
    // Whether run() has nothing left to convert (the pictures were
    // prepared, or could not be): it then only writes the files, touches no
    // dialog and may run on any thread.
    bool isPrepared() const { return m_hasPictures || m_prepareFailed; }
    // A cancel seen once run() was through: what it wrote goes, and the
    // export counts as cancelled.
    void cancelWritten();

    // Whether the panorama goes out as one picture (cylindrical and flat
    // types) rather than as cube faces.
    static bool isCylinderType(int type) { return type != 0 && type != 2; }
    // The pixels of the pictures run() writes for the panorama whose picture
    // has that size, all of them together.
    static qint64 writtenPixels(const LxPanoInfo &pano, const QSize &picture);

    // Where the spherical renderer puts a picture that is not a full sphere:
    // the canvas of the whole sphere at the picture's scale (a full turn
    // wide, rows from the zenith down) and the picture's first row on it.
    struct SphereCanvas
    {
        int width = 0;
        int height = 0;
        int firstRow = 0;
    };
    static SphereCanvas sphereCanvasFor(const LxPanoInfo &pano, int width, int height);

private:
    QString label() const;
    bool fail(const QString &text);
    bool cancelled();
    // Tells the report the value; false once it asked to stop.
    bool reportReached(int value);
    bool loadWorkingImage(QImage *image);
    bool makeCubeStrip(QImage *image);
    bool convertSphere(QImage *image);
    bool makeFolders();
    void encodeCylinder(QImage image);
    void encodeCube(QImage image);
    bool writePictures();
    bool save(const QByteArray &bytes, const QString &path);
    void removeWrittenFiles();
    QString faceFile(const QString &sizeFolder, int index) const;

    const LxPanoInfo &m_pano;
    const QString m_html5Folder;
    const QString m_name;
    QString m_imagePath;
    QPointer<QProgressDialog> m_progress;
    bool m_hasProgress = false;
    int m_progressFrom = 0;
    int m_progressTo = 0;
    int m_threadCount = 1;
    std::function<bool(int)> m_report;
    int m_reported = 0;
    bool m_reportStopped = false;

    QString m_sceneFolder;
    QStringList m_written;
    QStringList m_madeFolders;   // deepest first
    QString m_error;
    bool m_cancelled = false;
    Pictures m_pictures;
    bool m_hasPictures = false;
    bool m_prepareFailed = false;
    bool m_pictureUnreadable = false;
    QString m_pictureProblem;
    QString m_pictureTakenFrom;
    bool m_pictureCutShort = false;
};

// Pictures of the HTML5 tour prepared by a step of the run that had the
// panoramas decoded anyway, kept until the HTML5 step writes them. Safe to
// fill from several threads.
class PreparedPanoramas
{
public:
    void put(const LxPanoInfo *pano, const QString &imagePath, Html5PanoramaExport::Pictures pictures)
    {
        const QMutexLocker lock(&m_mutex);
        m_pictures.insert(pano, Entry{imagePath, std::move(pictures)});
    }

    // The pictures prepared for the panorama from the picture at imagePath
    // (the same path, cleaned), taken out; false when there are none.
    bool take(const LxPanoInfo *pano, const QString &imagePath, Html5PanoramaExport::Pictures *pictures)
    {
        const QMutexLocker lock(&m_mutex);
        const auto found = m_pictures.find(pano);
        if (found == m_pictures.end())
            return false;
        const bool same = found->imagePath == imagePath;
        if (same)
            *pictures = std::move(found->pictures);
        m_pictures.erase(found);
        return same;
    }

private:
    struct Entry
    {
        QString imagePath;
        Html5PanoramaExport::Pictures pictures;
    };
    QMutex m_mutex;
    QHash<const LxPanoInfo *, Entry> m_pictures;
};
