/*
 * Loads the picture of a panorama or map and keeps the record's initial view in step with it. A
 * load clears the old image, decodes through readForShowing(), which touches no record and so can
 * run on the decoder's thread, and ends in takePicture(), which settles size, turn and view before
 * telling of the change. Callers of loadImageSoon() share one read through m_reading and
 * m_waiting. Points kept on a flat picture are tied to its recorded size, turn and MD5, which
 * decide whether the author gets a notice.
 */
#include "document/lxpanoinfo.h"

#include "document/heldpictures.h"
#include "document/memoryshortage.h"
#include "document/panoramaalgorithm.h"
#include "document/picturefile.h"
#include "document/picturememory.h"
#include "document/projectfolder.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QImageReader>

namespace {

const float singlePi = 3.1415927f;

// The reference view for which the default view is computed.
const int referenceViewWidth = 640;
const int referenceViewHeight = 480;

// A picture with transparent parts (a plan drawn on a transparent ground,
// as drawing programs export plans) is shown over a light ground, as a
// picture viewer shows it: the renderers draw its pixels opaque, and the
// colour a transparent pixel keeps is mostly black. Blended here in place,
// pixel by pixel: no copy of a large picture, and no thread to wait on.
// Null once stop is set.
QImage onLightGround(QImage image, const std::atomic<bool> *stop)
{
    if (image.format() != QImage::Format_ARGB32)
        return image;
    for (int y = 0; y < image.height(); ++y) {
        if (y % 64 == 0 && PictureFile::stopsBefore(stop, PictureFile::ReadStep::FormatConversion))
            return QImage();
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = row[x];
            const int alpha = qAlpha(pixel);
            if (alpha == 255)
                continue;
            // Each channel is mixed with white, 255, by its alpha, and the added 127 rounds to the
            // nearest value. Black at alpha 128 gives ground 32385 and (0 + 32385 + 127) / 255 =
            // 127, a mid grey; at alpha 0 any colour gives 65152 / 255 = 255, white.
            const int ground = 255 * (255 - alpha);
            const auto over = [alpha, ground](int channel) { return (channel * alpha + ground + 127) / 255; };
            row[x] = qRgb(over(qRed(pixel)), over(qGreen(pixel)), over(qBlue(pixel)));
        }
    }
    // Only the format label changes, with no pass over the pixels. That holds because every pixel
    // is opaque by now: those at alpha 255 were skipped and qRgb() writes 255 for the others.
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

// Renderers read pixels as opaque 32-bit words; other formats (grey,
// indexed, 16-bit, with transparency) are converted once here instead of in
// every renderer, into rows spread as 32-bit pictures are read. Null once
// stop is set.
QImage toRendererFormat(QImage image, const std::atomic<bool> *stop)
{
    if (image.format() == QImage::Format_RGB32)
        return image;
    // A picture without alpha goes straight to RGB32; one with it must first be ARGB32, since the
    // blending in onLightGround() reads plain, unpremultiplied 32-bit pixels.
    if (!image.hasAlphaChannel())
        return PictureMemory::converted(std::move(image), QImage::Format_RGB32, true, stop);
    if (image.format() != QImage::Format_ARGB32)
        image = PictureMemory::converted(std::move(image), QImage::Format_ARGB32, true, stop);
    return onLightGround(std::move(image), stop);
}

// A reader short of memory fails as on pixels that do not decode: whether
// the picture's memory can be had tells the two apart.
bool tooLargeForMemory(const QSize &size)
{
    return size.isValid() && !size.isEmpty() && !MemoryShortage::roomFor(MemoryShortage::decodeBytes(size));
}

QString memoryProblem(const PictureFile &file)
{
    // Widened before multiplying, since 40000 x 30000 x 4 is 4.8 billion and overflows 32 bits.
    // The shift below turns bytes into MB rounded up: 1000 x 1000 pixels take 4000000 bytes and
    // read as 4 MB, not 3.
    const quint64 bytes = quint64(file.size().width()) * quint64(file.size().height()) * 4;
    return QCoreApplication::translate("LxPanoInfo",
                                      "The picture %1 is too large for the memory left: it has %2 x %3 pixels, which "
                                      "take %4 MB in memory.")
        .arg(QDir::toNativeSeparators(file.path()), QString::number(file.size().width()),
             QString::number(file.size().height()), QString::number((bytes + (1 << 20) - 1) >> 20));
}

} // namespace

LxPanoInfo::LxPanoInfo() = default;

// The fields are listed by hand, so a new one must be added here or clone() resets it to its
// default. A read under way, its waiters and the problem text stay with the original. The match
// and its stamp go along, which can spare the copy another read of the file.
LxPanoInfo::LxPanoInfo(const LxPanoInfo &other)
    : LxInfo()
    , md5(other.md5)
    , name(other.name)
    , path(other.path)
    , width(other.width)
    , height(other.height)
    , dwellTime(other.dwellTime)
    , type(other.type)
    , effect(other.effect)
    , transitionTime(other.transitionTime)
    , yaw(other.yaw)
    , maxYaw(other.maxYaw)
    , minYaw(other.minYaw)
    , pitch(other.pitch)
    , maxPitch(other.maxPitch)
    , minPitch(other.minPitch)
    , fov(other.fov)
    , maxFov(other.maxFov)
    , minFov(other.minFov)
    , hfov(other.hfov)
    , aboveFov(other.aboveFov)
    , viewReportMode(other.viewReportMode)
    , imageLock(other.imageLock)
    , soundPath(other.soundPath)
    , isLoop(other.isLoop)
    , storedPictureSize(other.storedPictureSize)
    , storedPictureTurn(other.storedPictureTurn)
    , storedPictureTurnKnown(other.storedPictureTurnKnown)
    , pictureTurn(other.pictureTurn)
    , defaultViewAwaitsSize(other.defaultViewAwaitsSize)
    , fovWithoutSize(other.fovWithoutSize)
    , viewLeftOut(other.viewLeftOut)
    , m_pictureMatch(other.m_pictureMatch)
    , m_matchStamp(other.m_matchStamp)
{
}

LxPanoInfo::~LxPanoInfo()
{
    // The decoder's callback captures this record, so a read still under way is withdrawn before
    // the record goes. The waiters are dropped without being called.
    if (m_reading) {
        if (PictureDecoder *decoder = PictureDecoder::instance())
            decoder->withdraw(m_reading);
    }
    if (image) {
        qDebug() << "free " << path;
        image.reset();
    }
}

LxPanoInfo *LxPanoInfo::clone() const
{
    return new LxPanoInfo(*this);
}

// Both ways of loading start here. The old image goes first, whatever imageLock says, so its
// memory can serve the new picture unless someone else still shares it. A load that then fails
// leaves no image, but the former width and height.
bool LxPanoInfo::beginLoad(const PictureFile &file)
{
    if (image) {
        qDebug() << "delete" << path;
        image.reset();
    }
    m_imageProblem.clear();
    if (path.isEmpty()) {
        m_imageProblem = QCoreApplication::translate("LxPanoInfo", "\"%1\" has no picture.").arg(name);
        return false;
    }
    // A pipe named as the picture would be waited on for ever, and one too
    // large would not decode.
    if (!file.canOpen()) {
        qDebug() << "cannot load" << path << file.message();
        m_imageProblem = file.message();
        return false;
    }
    qDebug() << "load " << path;
    return true;
}

PictureDecoder::Result LxPanoInfo::readForShowing(const PictureFile &file, QImageReader &reader,
                                                  const std::atomic<bool> *stop)
{
    PictureDecoder::Result result;
    // The picture is taken only with room left beside it for what the
    // program does while it shows it.
    if (!MemoryShortage::roomFor(MemoryShortage::pictureBytes(file.size()) + MemoryShortage::showingMargin())) {
        result.problem = memoryProblem(file);
        result.outOfMemory = true;
        return result;
    }
    QImage decoded = PictureMemory::readWithSpreadRows(reader, stop);
    // Asked before the null test: a stopped read gives no image either, and would otherwise be
    // reported as a picture that cannot be decoded.
    if (PictureFile::stopAsked(stop))
        return result;
    if (decoded.isNull()) {
        result.outOfMemory = tooLargeForMemory(file.size());
        result.problem = result.outOfMemory
                             ? memoryProblem(file)
                             : QCoreApplication::translate("LxPanoInfo", "The picture %1 cannot be decoded: %2")
                                   .arg(QDir::toNativeSeparators(file.path()), reader.errorString());
        return result;
    }
    QImage rendered = toRendererFormat(std::move(decoded), stop);
    if (PictureFile::stopAsked(stop))
        return result;
    // The decoder's own buffers are gone by now: what is left beside the
    // picture is what the program has while it shows it.
    if (rendered.isNull() || !MemoryShortage::roomFor(MemoryShortage::showingMargin())) {
        result.problem = memoryProblem(file);
        result.outOfMemory = true;
        return result;
    }
    result.image = std::move(rendered);
    result.turn = file.turn();
    return result;
}

bool LxPanoInfo::takePicture(PictureDecoder::Result result)
{
    if (result.image.isNull()) {
        qDebug() << "cannot load" << path << result.problem;
        m_imageProblem = result.problem;
        if (result.outOfMemory) {
            if (m_imageProblem.isEmpty())
                m_imageProblem = QCoreApplication::translate("LxPanoInfo", "The picture %1 is too large for the "
                                                                           "memory left.")
                                     .arg(QDir::toNativeSeparators(path));
            // Whatever else the program holds is named: the room it takes
            // may be what this picture lacks.
            const QString held = HeldPictures::heldText();
            if (!held.isEmpty())
                m_imageProblem += QLatin1Char(' ') + held;
        }
        return false;
    }
    image = QSharedPointer<QImage>::create(std::move(result.image));
    width = image->width();
    height = image->height();
    // Must come before the view is computed: computeView() turns a flat picture's view into kept
    // points through flatPoints(), which reads the turn and recorded size set here.
    notePicture(image->size(), result.turn);

    if (defaultViewAwaitsSize) {
        // The view was computed while the size was unknown. An initial field
        // of view set since (a map's stored one) is kept when it fits the
        // limits of the real size.
        const float storedFov = fov;
        // The exact comparison holds because fovWithoutSize was copied from fov. If it was 100 and
        // fov has since become 60, real limits of 10 to 120 let 60 stand, while 150 would give way
        // to the computed field.
        const bool fovSetSince = storedFov != fovWithoutSize;
        computeView();
        if (fovSetSince && storedFov >= minFov && storedFov <= maxFov)
            fov = storedFov;
    }
    if (viewLeftOut)
        fillViewLeftOut();
    emit m_changes.changed();
    return true;
}

bool LxPanoInfo::loadImage()
{
    const PictureFile file(path);
    if (!beginLoad(file))
        return false;
    return takePicture(PictureDecoder::readNow(file, &LxPanoInfo::readForShowing));
}

int LxPanoInfo::loadImageSoon(std::function<void()> ready)
{
    // A read under way is joined, not started again, which is why m_reading is asked first.
    // Otherwise a held image, or readAfresh() finishing at once, leaves nothing to wait for, and
    // ready is not called.
    if (!m_reading && ((image && !image->isNull()) || readAfresh()))
        return 0;
    m_waiting.append({++m_lastWait, std::move(ready)});
    return m_lastWait;
}

bool LxPanoInfo::readAfresh()
{
    const PictureFile file(path);
    PictureDecoder *decoder = PictureDecoder::instance();
    if (!decoder || !file.canOpen() || PictureDecoder::readsAtOnce(file)) {
        loadImage();
        return true;
    }
    beginLoad(file);
    m_readingPath = path;
    m_reading = decoder->start(file, &LxPanoInfo::readForShowing, [this](PictureDecoder::Result result) {
        // Cleared first, so that waiters told below find no read under way and can start another.
        m_reading = 0;
        // A picture replaced meanwhile is read afresh.
        if (m_readingPath == path)
            takePicture(std::move(result));
        else if (!readAfresh())
            return;
        // Reached once the record has its picture or its problem. If the path changed and
        // readAfresh() handed the new file to the decoder, the return above keeps the waiters in
        // the list for that read's own callback.
        tellWaiting();
    });
    return false;
}

void LxPanoInfo::tellWaiting()
{
    // Each one told may ask for more, or cancel another wait.
    while (!m_waiting.isEmpty()) {
        // Taken out of the list before it is called, so a callback that cancels its own wait finds
        // nothing to remove. Waiters are told in the order they asked.
        const std::function<void()> ready = m_waiting.takeFirst().second;
        if (ready)
            ready();
    }
}

void LxPanoInfo::cancelImageWait(int wait)
{
    for (int i = 0; i < m_waiting.size(); ++i) {
        if (m_waiting.at(i).first == wait) {
            m_waiting.removeAt(i);
            break;
        }
    }
    // The read goes on while anyone still waits: with waits 3 and 4, cancelling 3 leaves it
    // running and cancelling 4 withdraws it.
    if (m_waiting.isEmpty() && m_reading) {
        if (PictureDecoder *decoder = PictureDecoder::instance())
            decoder->withdraw(m_reading);
        m_reading = 0;
    }
}

void LxPanoInfo::releaseImage()
{
    if (image && !imageLock)
        image.reset();
}

QString LxPanoInfo::typeName() const
{
    switch (type) {
    case 0:
        return QCoreApplication::translate("QObject", "Spherical");
    case 1:
        return QCoreApplication::translate("QObject", "Cylindrical");
    case 2:
        return QCoreApplication::translate("QObject", "Cubic");
    default:
        return QCoreApplication::translate("QObject", "Flat");
    }
}

// computeView() itself stays silent, so that takePicture() and computeViewLeftOut() can use it
// midway and tell of the change once, at the end.
void LxPanoInfo::computeDefaultView()
{
    computeView();
    emit m_changes.changed();
}

void LxPanoInfo::computeView()
{
    const bool sizeKnown = width > 0 && height > 0;
    // Set at each computation, so one at a known size also ends the waiting. Cubic and flat
    // records are computed even without a size, and then again by takePicture().
    defaultViewAwaitsSize = !sizeKnown;
    // Spherical and cylindrical fields are proportions of the size: without
    // one there is nothing to compute until the image is loaded.
    if (!sizeKnown && (type == 0 || type == 1)) {
        fovWithoutSize = fov;
        return;
    }

    // The order matters: setup() needs aboveFov, and the pan and tilt limits are worked out from
    // fov, which goes through the field step first.
    aboveFov = PanoramaAlgorithm::computeAboveFov(type, width, height, 360);
    PanoramaAlgorithm algorithm;
    algorithm.setup(type, 360, aboveFov, width, height, referenceViewWidth, referenceViewHeight);
    algorithm.computeFovLimits(maxFov, minFov, fov);
    algorithm.computeYawLimits(fov, maxYaw, minYaw, yaw);
    algorithm.computePitchLimits(fov, maxPitch, minPitch, pitch);
    if (type == 3)
        keepFlatView();
    fovWithoutSize = fov;
}

void LxPanoInfo::keepFlatView()
{
    setView(flatPoints().stored(view()));
}

FlatPoints::View LxPanoInfo::view() const
{
    // Filled by position, value then minimum then maximum, whereas the record declares each
    // maximum before its minimum; two swapped floats would compile unnoticed.
    return {yaw, minYaw, maxYaw, pitch, minPitch, maxPitch, fov, minFov, maxFov};
}

void LxPanoInfo::setView(const FlatPoints::View &view)
{
    yaw = view.yaw;
    minYaw = view.minYaw;
    maxYaw = view.maxYaw;
    pitch = view.pitch;
    minPitch = view.minPitch;
    maxPitch = view.maxPitch;
    fov = view.fov;
    minFov = view.minFov;
    maxFov = view.maxFov;
}

void LxPanoInfo::notePicture(QSize shownSize, QImageIOHandler::Transformations turn)
{
    pictureTurn = turn;
    if (shownSize.isEmpty())
        return;
    // Worked out before anything recorded is replaced, since it compares with the picture the
    // points were last kept on.
    const FlatPoints::Match match = pictureMatch(path, shownSize, turn);
    m_pictureMatch = match;
    m_matchStamp = match == FlatPoints::Match::Unknown ? FileStamp() : FileStamp::of(path);
    // A record that knows both size and turn keeps them even when the picture now differs:
    // flatPoints() needs the old ones to carry the points over. keepSeenPoints() replaces them
    // once the author has seen the result.
    if (!storedPictureSize.isEmpty() && storedPictureTurnKnown)
        return;
    // A turn the picture leaves in doubt stays unknown: it is told from
    // the picture each time, and the file keeps what it held.
    const FlatPoints points(takenPicture(), shownSize, turn);
    if (points.doubt() != FlatPoints::Doubt::None)
        return;
    storedPictureSize = points.taken().storedSize;
    storedPictureTurn = points.taken().turn;
    storedPictureTurnKnown = true;
}

FlatPoints::Match LxPanoInfo::pictureMatch(const QString &file, QSize shownSize,
                                           QImageIOHandler::Transformations turn) const
{
    if (md5.isEmpty() || storedPictureSize.isEmpty())
        return FlatPoints::Match::Unknown;
    // Only a picture whose change its sizes cannot tell is read whole.
    FlatPoints::Taken taken = takenPicture();
    // Tries the worst case first: if even a different file would leave no doubt, the answer
    // changes nothing and the MD5 need not be read.
    taken.match = FlatPoints::Match::Other;
    if (FlatPoints(taken, shownSize, turn).doubt() == FlatPoints::Doubt::None)
        return FlatPoints::Match::Unknown;
    const FileStamp stamp = FileStamp::of(file);
    if (stamp.exists && stamp == m_matchStamp && m_pictureMatch != FlatPoints::Match::Unknown)
        return m_pictureMatch;
    const QString sum = fileMd5(file);
    if (sum.isEmpty())
        return FlatPoints::Match::Unknown;
    return sum == md5 ? FlatPoints::Match::Same : FlatPoints::Match::Other;
}

FlatPoints LxPanoInfo::flatPoints() const
{
    return FlatPoints(takenPicture(), QSize(width, height), pictureTurn);
}

FlatPoints LxPanoInfo::pointsOn(const PictureFile &picture) const
{
    if (!picture.canOpen())
        return FlatPoints();
    FlatPoints::Taken taken = takenPicture();
    taken.match = pictureMatch(picture.path(), picture.size(), picture.turn());
    return FlatPoints(taken, picture.size(), picture.turn());
}

QString LxPanoInfo::pointsNotice(const FlatPoints &points) const
{
    if (type != 3)
        return QString();
    const QSize then = points.taken().shownSize();
    const QSize now = points.shownSize();
    const auto sizes = [then, now](const char *text) {
        return QCoreApplication::translate("LxPanoInfo", text)
            .arg(QString::number(then.width()), QString::number(then.height()), QString::number(now.width()),
                 QString::number(now.height()));
    };
    QString why;
    QString done;
    // Each doubt supplies why, the reason, and done, what became of the points; a new kind needs
    // both, or the sentence below shows gaps.
    switch (points.doubt()) {
    case FlatPoints::Doubt::None:
        return QString();
    case FlatPoints::Doubt::Turn:
        why = QCoreApplication::translate("LxPanoInfo", "its orientation tag turns it otherwise now, and it has "
                                                        "the same shape whether its pixels were turned with it "
                                                        "or not.");
        done = QCoreApplication::translate("LxPanoInfo", "The items and views on it were kept where they showed "
                                                         "on it, as if its turn had been put into its pixels.");
        break;
    case FlatPoints::Doubt::Shape: {
        why = sizes(QT_TRANSLATE_NOOP("LxPanoInfo", "it showed at %1 x %2 pixels and shows at %3 x %4 now, which "
                                                    "is not the same picture larger or smaller."));
        // Rounded before the comparison, so that 99.6 counts as 100 and reads as kept at its size,
        // while 50 reads as scaled to 50 %.
        const int percent = qRound(points.shownAcross(100));
        done = percent == 100
            ? QCoreApplication::translate("LxPanoInfo", "The items and views on it kept their places around its "
                                                        "middle, at their size.")
            : QCoreApplication::translate("LxPanoInfo", "The items and views on it kept their places around its "
                                                        "middle, scaled to %1 % alike across and down.")
                  .arg(percent);
        break;
    }
    case FlatPoints::Doubt::QuarterTurn:
        why = sizes(QT_TRANSLATE_NOOP("LxPanoInfo", "it showed at %1 x %2 pixels and shows at %3 x %4 now: it "
                                                    "was turned a quarter, and its sizes do not tell which way."));
        done = QCoreApplication::translate("LxPanoInfo", "The items and views on it were turned a quarter "
                                                         "clockwise with it.");
        break;
    case FlatPoints::Doubt::UnrecordedTurn:
        why = QCoreApplication::translate("LxPanoInfo", "its pixels lie turned a quarter from the way they lay, "
                                                        "and the project, saved by an earlier version of the "
                                                        "program, does not say which way the picture was turned "
                                                        "to show it then.");
        done = QCoreApplication::translate("LxPanoInfo", "The items and views on it were carried over as if it "
                                                         "showed then as it shows now.");
        break;
    case FlatPoints::Doubt::UnrecordedChange:
        why = QCoreApplication::translate("LxPanoInfo", "it is not the picture the project recorded, and the "
                                                        "project, saved by an earlier version of the program, "
                                                        "does not say how that picture was turned to show it: its "
                                                        "orientation tag may have turned or mirrored it, and an "
                                                        "image editor may have put that into its pixels since.");
        done = QCoreApplication::translate("LxPanoInfo", "The items and views on it were kept where they lie on "
                                                         "its pixels, as if it showed then as it shows now.");
        break;
    }
    // All four go into one arg() call, which fills the places in a single pass: a name or path
    // that itself holds %2 is left alone, as it would not be with chained calls.
    return QCoreApplication::translate("LxPanoInfo", "The picture of \"%1\" (%2) has changed since the items and "
                                                     "views on it were placed, in a way the program cannot tell "
                                                     "for sure: %3 %4 Check in the editor that each stands where "
                                                     "it should. Once the picture has been shown and the project "
                                                     "saved, they are kept where they stand then.")
        .arg(name, QDir::toNativeSeparators(path), why, done);
}

QString LxPanoInfo::takePointsNotice()
{
    return takePointsNotice(flatPoints());
}

QString LxPanoInfo::takePointsNotice(const FlatPoints &points)
{
    const QString notice = pointsNotice(points);
    // Just the last sentence told is remembered. Asked twice in the same state, the second answer
    // is empty, but a new name, path or kind of doubt makes a different text and is told.
    if (notice.isEmpty() || notice == m_toldPointsNotice)
        return QString();
    m_toldPointsNotice = notice;
    return notice;
}

void LxPanoInfo::notePointsSeen()
{
    if (type == 3)
        m_seenPoints = flatPoints();
}

bool LxPanoInfo::keepSeenPoints()
{
    if (type != 3 || m_seenPoints.doubt() == FlatPoints::Doubt::None)
        return false;
    // The picture seen, still as it was seen.
    const FlatPoints now = pointsOn(PictureFile(path));
    // The file is looked at afresh above; if it differs from what was on screen, the author's look
    // says nothing about it and nothing is kept.
    if (now != m_seenPoints)
        return false;
    // Read before any field is written, so a failure here leaves the record as it was.
    const QString sum = fileMd5(path);
    if (sum.isEmpty())
        return false;
    // MD5, size and turn describe one picture and change together. Same with a fresh stamp then
    // spares pictureMatch() another read of the file just summed.
    md5 = sum;
    storedPictureSize = now.taken().storedSize;
    storedPictureTurn = now.taken().turn;
    storedPictureTurnKnown = true;
    m_pictureMatch = FlatPoints::Match::Same;
    m_matchStamp = FileStamp::of(path);
    m_seenPoints = FlatPoints();
    return true;
}

void LxPanoInfo::computeViewLeftOut(ViewParts stored, QSize pictureSize)
{
    // What remains of the four parts without the stored ones: pan and tilt stored, 3, leave 15 &
    // ~3 = 12, the field and the part above.
    viewLeftOut = ViewParts(WholeView) & ~stored;
    if (!viewLeftOut)
        return;
    if (width > 0 && height > 0) {
        fillViewLeftOut();
    } else if (!pictureSize.isEmpty()) {
        // The size the import computes the view for; the record's own is
        // the decoded picture's, set when it is loaded.
        width = pictureSize.width();
        height = pictureSize.height();
        fillViewLeftOut();
        // Back to unknown, as before. The view is settled even so: computeView() saw a size and
        // fillViewLeftOut() emptied viewLeftOut, so the first load does not compute it again.
        width = 0;
        height = 0;
    } else {
        return;
    }
    emit m_changes.changed();
}

void LxPanoInfo::fillViewLeftOut()
{
    // computeView() writes over pan, tilt and field alike, so the present values are saved first
    // and those of stored parts put back. With 12 left out, pan and tilt return to the saved
    // values while the field and aboveFov keep the computed ones.
    const float pan[] = {yaw, minYaw, maxYaw};
    const float tilt[] = {pitch, minPitch, maxPitch};
    const float field[] = {fov, minFov, maxFov, aboveFov, hfov};
    computeView();
    if (!(viewLeftOut & PanPart)) {
        yaw = pan[0];
        minYaw = pan[1];
        maxYaw = pan[2];
    }
    if (!(viewLeftOut & TiltPart)) {
        pitch = tilt[0];
        minPitch = tilt[1];
        maxPitch = tilt[2];
    }
    if (!(viewLeftOut & FieldPart)) {
        fov = field[0];
        minFov = field[1];
        maxFov = field[2];
        hfov = field[4];
    }
    if (!(viewLeftOut & AbovePart))
        aboveFov = field[3];
    viewLeftOut = {};
}

float LxPanoInfo::toRadians(float value) const
{
    if (type > 2)
        return value;
    return value * singlePi / 180.0f;
}

float LxPanoInfo::panToRadians(float value) const
{
    if (type == 3)
        return toRadians(value);
    // Half a turn moves the default pan range of -180 to 180 degrees to 0 to two pi, with a yaw of
    // 0 at pi.
    return toRadians(value) + singlePi;
}

// Pan values need the half turn and go through panToRadians(); tilts and fields use toRadians()
// alone.
float LxPanoInfo::yawRadians() const { return panToRadians(yaw); }
float LxPanoInfo::maxYawRadians() const { return panToRadians(maxYaw); }
float LxPanoInfo::minYawRadians() const { return panToRadians(minYaw); }
float LxPanoInfo::yawToRadians(float degrees) const { return panToRadians(degrees); }
float LxPanoInfo::pitchRadians() const { return toRadians(pitch); }
float LxPanoInfo::maxPitchRadians() const { return toRadians(maxPitch); }
float LxPanoInfo::minPitchRadians() const { return toRadians(minPitch); }
float LxPanoInfo::fovRadians() const { return toRadians(fov); }
float LxPanoInfo::maxFovRadians() const { return toRadians(maxFov); }
float LxPanoInfo::minFovRadians() const { return toRadians(minFov); }
float LxPanoInfo::pitchToRadians(float value) const { return toRadians(value); }
float LxPanoInfo::fovToRadians(float value) const { return toRadians(value); }
float LxPanoInfo::hfovRadians() const { return toRadians(hfov); }
float LxPanoInfo::vfovRadians() const { return toRadians(aboveFov); }
