// The record of one panorama or one map image: its file, projection and size,
// the initial view with its limits, tour timing, background sound and the
// image, loaded on demand and shared with whoever is drawing it.
#pragma once

#include "document/filestamp.h"
#include "document/flatpoints.h"
#include "document/lxinfo.h"
#include "document/picturedecoder.h"
#include "document/recordchanges.h"

#include <QFlags>
#include <QImage>
#include <QImageIOHandler>
#include <QList>
#include <QSharedPointer>
#include <QString>

#include <functional>
#include <utility>

class LxPanoInfo : public LxInfo
{
public:
    // The parts of the initial view a project file holds: the pan, the tilt
    // and the field, each with its limits (the field with hfov), and the
    // field above the horizon (aboveFov), which the file holds with the field.
    enum ViewPart { PanPart = 1, TiltPart = 2, FieldPart = 4, AbovePart = 8, WholeView = 15 };
    Q_DECLARE_FLAGS(ViewParts, ViewPart)

    LxPanoInfo();
    // Items and undo history are never copied, and the copy holds no image.
    LxPanoInfo(const LxPanoInfo &other);
    ~LxPanoInfo() override;

    LxPanoInfo &operator=(const LxPanoInfo &) = delete;

    // A new heap copy; the caller owns it.
    LxPanoInfo *clone() const;

    // Decodes the file at path into image and takes the image's size. The
    // pixels are always 32-bit (QImage::Format_RGB32, or Format_ARGB32 for
    // images with an alpha channel), whatever the file holds. Returns false
    // when there is no path, or the file cannot be opened (PictureFile) or
    // decoded, or the picture would leave less memory than the program needs
    // while it is shown (MemoryShortage::showingMargin); imageProblem() then
    // says why.
    bool loadImage();
    // Loads the image as loadImage() does, away from the window's thread
    // unless it is small (PictureDecoder): 0 when there is nothing to wait
    // for (the image was held, or was read at once, or cannot be read; see
    // image and imageProblem()); otherwise a number for cancelImageWait(),
    // and ready is called on this thread once the record holds the image or
    // says why not. Every caller waiting is told; the record read at once
    // from the path it names then.
    int loadImageSoon(std::function<void()> ready);
    // ready of that wait is not called; the read stops when no one waits.
    void cancelImageWait(int wait);
    // Tells, on the window's thread, of every change the record makes by
    // itself to its size or its view: its picture read (the size and turn
    // it shows at, the view it is to give), its default view computed.
    // Edits made to the fields from outside are not told.
    const RecordChanges *changes() const { return &m_changes; }
    // Whether the image is being read away from the window's thread.
    bool isLoadingImage() const { return m_reading != 0; }
    // Why the last loadImage() left no image, a sentence naming the file;
    // empty once a load succeeded.
    QString imageProblem() const { return m_imageProblem; }
    // Drops this record's reference to the image unless imageLock is set.
    void releaseImage();

    QString typeName() const;

    // Fills aboveFov and the initial view with its limits for the record's
    // projection type and size, as seen in a 640 x 480 view.
    void computeDefaultView();
    // Computes the default view for the parts that are not stored, as soon
    // as the image size is known: at once when it is, or when the picture's
    // header gives pictureSize (the record's size stays unknown until the
    // picture is loaded); the stored parts keep their values.
    void computeViewLeftOut(ViewParts stored, QSize pictureSize = QSize());
    // The parts of the view its picture is still to give: left out of the
    // file it was read from while the picture could not be read.
    ViewParts viewAwaitingPicture() const { return viewLeftOut; }
    // Parts the author set: the picture no longer gives them.
    void keepViewParts(ViewParts parts) { viewLeftOut &= ~parts; }

    // Notes a look at the record's picture: the size it shows at and how
    // its stored pixels are turned to show it. A record that knew no
    // picture for its kept points takes this one; one that knew its size
    // alone (a file of the version before) takes its turn where the
    // picture tells it for sure. Where the picture changed in a way its
    // sizes cannot tell, its file's MD5 is looked at (once for each
    // version of the file): whether it is the picture the points were last
    // kept on.
    void notePicture(QSize shownSize, QImageIOHandler::Transformations turn);
    // Between the points a flat record keeps (its items', its view) and
    // those of its picture as it shows at the record's size.
    FlatPoints flatPoints() const;
    // The same on the picture as the file tells now, which this record may
    // not have read.
    FlatPoints pointsOn(const PictureFile &picture) const;
    // The picture the points a flat record keeps were taken on.
    FlatPoints::Taken takenPicture() const
    {
        return {storedPictureSize, storedPictureTurn, storedPictureTurnKnown, m_pictureMatch};
    }
    // What the author is to be told of the points on a flat record's
    // picture, once: where its picture changed since they were taken on it
    // in a way the program cannot tell (FlatPoints::doubt()), a sentence
    // naming the record and saying what became of them; empty where there
    // is nothing to tell, or it was told already. Of the picture as the
    // record shows it, or as points says.
    QString takePointsNotice();
    QString takePointsNotice(const FlatPoints &points);
    // Notes that the author sees the record's picture, its points as
    // flatPoints() shows them.
    void notePointsSeen();
    // Where the author has seen the points on a picture in doubt, and it
    // is still the picture seen, takes it for the picture they were taken
    // on, as they showed on it: a save keeps what the author saw, and the
    // doubt ends. False where there was nothing to keep.
    bool keepSeenPoints();
    // The initial view with its limits, as kept.
    FlatPoints::View view() const;
    void setView(const FlatPoints::View &view);

    // The view in the units the renderers work in: radians, with the pan
    // turned by half a turn, for spherical, cylindrical and cubic images;
    // image pixels, unchanged, for flat images.
    float yawRadians() const;
    float maxYawRadians() const;
    float minYawRadians() const;
    float yawToRadians(float degrees) const;
    float pitchRadians() const;
    float maxPitchRadians() const;
    float minPitchRadians() const;
    float fovRadians() const;
    float maxFovRadians() const;
    float minFovRadians() const;
    float pitchToRadians(float value) const;
    float fovToRadians(float value) const;
    float hfovRadians() const;
    float vfovRadians() const;

    QString md5;
    QString name;
    QString path;
    int width = 0;
    int height = 0;
    int dwellTime = 36;
    int type = 0;             // 0 spherical, 1 cylindrical, 2 cubic, 3 flat
    int effect = 0;
    int transitionTime = 2;
    // Degrees; for flat images the x and y of the view centre and the width
    // of the view, in image pixels.
    float yaw = 0;
    float maxYaw = 180;
    float minYaw = -180;
    float pitch = 0;
    float maxPitch = 90;
    float minPitch = -90;
    float fov = 100;
    float maxFov = 180;
    float minFov = 1;
    float hfov = 360;
    float aboveFov = 90;
    int viewReportMode = 1;
    int imageLock = 0;
    QSharedPointer<QImage> image;
    QString soundPath;
    bool isLoop = true;
    // The size, as its bytes lay, of the picture the points a flat record
    // keeps were taken on, and how its tag turned it to show it: kept while
    // its file is stored again, turned or at another size, whose points
    // then follow (FlatPoints). The size is invalid until known; the turn
    // is not known for a file of the version before, which kept the size
    // alone.
    QSize storedPictureSize;
    QImageIOHandler::Transformations storedPictureTurn = QImageIOHandler::TransformationNone;
    bool storedPictureTurnKnown = true;
    // How the picture's stored pixels are turned to show it at width x
    // height, as its orientation tag says.
    QImageIOHandler::Transformations pictureTurn = QImageIOHandler::TransformationNone;

private:
    float toRadians(float value) const;
    float panToRadians(float value) const;
    // computeDefaultView() without telling of it.
    void computeView();

    // Set while the default view was computed before the image size was
    // known (a map read from a project file); the first load then computes
    // it again at the real size.
    bool defaultViewAwaitsSize = false;
    float fovWithoutSize = 0;   // the initial field that computation left
    ViewParts viewLeftOut;      // parts computed at the first load
    void fillViewLeftOut();
    // The default view, worked out on the picture as it shows, kept as the
    // flat record keeps its points.
    void keepFlatView();
    // What loading starts with: no image, no problem yet. False, with the
    // problem, when there is no picture to read.
    bool beginLoad(const PictureFile &file);
    // Takes what the read gave.
    bool takePicture(PictureDecoder::Result result);
    static PictureDecoder::Result readForShowing(const PictureFile &file, QImageReader &reader,
                                                 const std::atomic<bool> *stop);
    // Reads the picture the path names now: true when it was read at once
    // (or cannot be), false when the decoder reads it.
    bool readAfresh();
    void tellWaiting();
    // The sentence takePointsNotice() gives for the points.
    QString pointsNotice(const FlatPoints &points) const;
    // Whether the file at path, showing at that size so turned, is the
    // picture the points were last kept on, where that matters: where it
    // changed in a way its sizes cannot tell. Reads the file unless it was
    // looked at as it is.
    FlatPoints::Match pictureMatch(const QString &file, QSize shownSize,
                                   QImageIOHandler::Transformations turn) const;
    QString m_imageProblem;
    QString m_toldPointsNotice;
    // What pictureMatch() found last, and of which version of the file.
    FlatPoints::Match m_pictureMatch = FlatPoints::Match::Unknown;
    FileStamp m_matchStamp;
    // The points as the author last saw them on the picture.
    FlatPoints m_seenPoints;
    // The read on the decoder's thread, and who waits for it.
    int m_reading = 0;
    QString m_readingPath;
    QList<std::pair<int, std::function<void()>>> m_waiting;
    int m_lastWait = 0;
    RecordChanges m_changes;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(LxPanoInfo::ViewParts)
