// Writes the pictures the HTML5 player shows for one panorama: the six cube
// faces (or the one cylinder picture) in a large and a half size, and a small
// preview, under the Html5 folder's "Lxscene" folder.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

class LxPanoInfo;
class QImage;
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
    // Threads for the conversion (by default as many as the machine runs at
    // once); the faces are the same for any count.
    void setThreadCount(int count) { m_threadCount = count; }

    // True when every file was written. On false nothing of this panorama is
    // left behind from this call: errorString() says what failed, or is
    // empty when the author cancelled.
    bool run();

    QString errorString() const { return m_error; }
    bool wasCancelled() const { return m_cancelled; }

    // Whether the panorama goes out as one picture (cylindrical and flat
    // types) rather than as cube faces.
    static bool isCylinderType(int type) { return type != 0 && type != 2; }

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
    bool loadWorkingImage(QImage *image);
    bool makeCubeStrip(QImage *image);
    bool convertSphere(QImage *image);
    bool makeFolders();
    bool writeCylinder(QImage image);
    bool writeCube(QImage image);
    bool save(const QImage &image, const QString &path);
    void removeWrittenFiles();
    QString faceFile(const QString &sizeFolder, int index) const;

    const LxPanoInfo &m_pano;
    const QString m_html5Folder;
    const QString m_name;
    QPointer<QProgressDialog> m_progress;
    bool m_hasProgress = false;
    int m_progressFrom = 0;
    int m_progressTo = 0;
    int m_threadCount = 1;

    QString m_sceneFolder;
    QStringList m_written;
    QStringList m_madeFolders;   // deepest first
    QString m_error;
    bool m_cancelled = false;
};
