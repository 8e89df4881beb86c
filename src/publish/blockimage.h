// Cuts one panorama image into what the Flash viewer loads for a scene: a
// preview and one or two levels of detail, each cut into tiles or saved whole.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

class QImageReader;

class BlockImage
{
public:
    enum Shape { Plain = 0, TwoToOne = 1, CubeStrip = 2 };
    enum Mode { WholeImage = 0, TwoLevels = 1, OneTiledLevel = 16, TwoTiledLevels = 17 };
    enum Effect { Blur = 1, Grey = 16 };

    // The image is not owned: the caller keeps it alive while the tiler
    // works. ratio is the preview's size in percent of the image's.
    BlockImage(const QString &folder, QImage *image, int ratio);
    virtual ~BlockImage();

    BlockImage(const BlockImage &) = delete;
    BlockImage &operator=(const BlockImage &) = delete;

    // Refuses a missing image or a ratio of 0 or less and then changes
    // nothing. Otherwise takes the image, finds its shape and sizes the
    // preview of that shape (and of the plain shape) at ratio percent.
    bool setImage(QImage *image, int ratio);
    void setMode(int mode) { m_mode = mode; }
    void setEffect(int effect) { m_effect = effect; }

    // How many threads encode the files; 1 writes every file on the calling
    // thread. The files are the same whatever the count. Defaults to the
    // machine's cores.
    void setThreadCount(int threads);

    // Writes the files of the mode's cut into the folder, replacing files of
    // the same names. False when there is no image or folder, or when a
    // folder or a file could not be made or written; errorString() then
    // names it. Memory that runs out while the files are made throws
    // std::bad_alloc; the files written by then stay.
    bool process();
    QString errorString() const { return m_error; }

    // Deferred, process() makes no folder and writes no file: it only cuts
    // and encodes (on any thread), keeping the files' bytes but no pixels,
    // and writeDeferredFiles() then makes the folders and writes the files
    // in the order process() would have, with the same result. The image
    // may go once process() has returned.
    void setDeferredWrites(bool deferred) { m_deferred = deferred; }
    bool writeDeferredFiles();

    QSize previewSize(int forShape) const { return m_previewSizes.value(forShape); }

    // Reads a panorama picture to cut, as it is shown (PictureFile::decode);
    // null when it cannot be read. The pixels of a large picture lie in
    // memory the system may back with large pages, which a picture of many
    // megabytes fills much faster.
    static QImage readImage(const QString &path);
    // The same from a reader already set up (PictureFile::restrictTo, on a
    // buffer, say); asStored as PictureFile::decode gives it.
    static QImage readImage(QImageReader &reader, bool *asStored = nullptr);

    // The preview effects: the whole image blurred, as premultiplied ARGB
    // (in place when no one else shares the image; threads 0 uses every
    // core, and every count gives the same pixels); and an 8-bit grey image
    // whose grey levels are the source's green.
    static QImage blurred(QImage image, int radius, int threads = 0);
    static QImage greyImage(const QImage &image);

    // The cut name that begins every tile and preview file name.
    QString name;
    // Shape as found by setImage(); the caller may force another.
    int shape = Plain;
    // "width,height,tile width" of each level the last cut wrote, in level order.
    QStringList detailInfo;

    // The largest tile; the width is also the third value of every detail
    // string.
    int tileWidth = 1000;
    int tileHeight = 1000;

private:
    class FileWriter;
    struct DeferredFile
    {
        QString path;
        QByteArray bytes;
        QString error;
    };

    bool cutTwoTiledLevels(FileWriter &writer);
    bool cutOneTiledLevel(FileWriter &writer);
    bool cutTwoLevels(FileWriter &writer);
    void cutLevel(FileWriter &writer, const QImage &level, const QString &folder) const;
    void cutTiles(FileWriter &writer, const QImage &level, const QRect &area, int *counter,
                  const QString &folder) const;
    void cutStripTiles(FileWriter &writer, const QImage &strip, const QString &folder) const;
    bool makePath(const QString &path);
    QImage halfImage();
    QImage copyRect(int x1, int y1, int x2, int y2);
    QImage previewImage(const QImage &halfLevel) const;
    void savePreview(FileWriter &writer, const QImage &halfLevel = QImage());
    QString levelFolder(const QString &level) const;
    QString detailString(const QSize &size) const;

    QVector<QSize> m_previewSizes;
    int m_mode = WholeImage;
    int m_effect = 0;
    QString m_folder;
    QImage *m_image = nullptr;
    // The image in 32-bit RGB, made once for the faces of a strip.
    QImage m_rgbImage;
    int m_threads = 0;
    QString m_error;
    bool m_deferred = false;
    QStringList m_deferredFolders;
    QVector<DeferredFile> m_deferredFiles;
    // What the deferred cut found before any file was written.
    QString m_deferredError;
};
