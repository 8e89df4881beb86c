/*
 * Opens a file for a tour, checks its content and hands over its bytes, as they are or, for a
 * picture, encoded afresh. The constructor does the looking, opening and checking, and leaves the
 * source missing, failed with a problem text, or usable with its file still open. readBytes() and
 * copyTo() work through that open file and drop it, so each source can be read once. A failed read
 * goes through fail() and makes the source unusable, so callers must ask isUsable() again
 * afterwards. TourSourceNotes sorts sources by this state into lists without duplicates.
 */
#include "publish/toursource.h"

#include "document/atomicwrite.h"
#include "document/folderidentity.h"
#include "document/heldpictures.h"
#include "document/memoryshortage.h"
#include "document/pictureend.h"
#include "document/picturefile.h"
#include "document/regularfile.h"
#include "document/userpreferences.h"
#include "publish/blockimage.h"
#include "publish/mediacontent.h"
#include "publish/publishjobs.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <new>

namespace {

// Placeholders such as %1 come through the lookup untouched and are filled by the caller with
// arg(), so a translation may put them in another order.
QString sourceText(const char *text)
{
    return QCoreApplication::translate("TourSource", text);
}

// copyTo() reads at most this much at a time, so a long video need not fit in memory.
constexpr qint64 copyChunk = 1024 * 1024;

// Gives an empty string for a folder that does not exist too, as canonicalFilePath() does.
QString canonicalFolder(const QString &folder)
{
    return folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
}

} // namespace

// May let std::bad_alloc out of decodePicture(); no object exists then, and the members already
// built are destroyed, which closes the file.
TourSource::TourSource(const QString &path, Kind kind)
    : m_path(path)
    , m_kind(kind)
{
    QByteArray pictureFormat;
    if (kind == Picture) {
        // The one look at a picture file before it is opened.
        const PictureFile look(path);
        switch (look.problem()) {
        case PictureFile::None:
            pictureFormat = look.format();
            break;
        // Opening it below gives the system's reason.
        case PictureFile::Unreadable:
            break;
        case PictureFile::Missing:
            // No problem text is set here: isUsable() tests m_missing as well, and note() keeps
            // missing files in a list of their own.
            m_missing = true;
            return;
        case PictureFile::NotRegular:
            fail(sourceText("not a regular file"));
            return;
        case PictureFile::NotAPicture:
            fail(sourceText("not a picture"));
            return;
        case PictureFile::TooLarge:
            fail(sourceText("too large: %1 x %2 pixels, more than a picture may have")
                     .arg(look.size().width())
                     .arg(look.size().height()));
            return;
        }
    }
    m_file = std::make_unique<QFile>();
    QString reason;
    switch (openRegularFile(path, *m_file, &reason)) {
    case RegularFileOpening::Opened:
        break;
    case RegularFileOpening::Missing:
        m_missing = true;
        // The other failures drop the file through fail(); this one sets no problem, so it does so
        // itself.
        m_file.reset();
        return;
    case RegularFileOpening::NotRegular:
        fail(sourceText("not a regular file"));
        return;
    case RegularFileOpening::Unreadable:
        fail(unreadable(reason));
        return;
    }
    m_canonicalPath = QFileInfo(path).canonicalFilePath();
    // m_head stays empty for a player file, so the later comparisons with it pass whatever the
    // file holds.
    if (kind == PlayerFile)
        return;
    // The first bytes decide what a file is: a copy that begins otherwise
    // is of a file changed since.
    m_head = m_file->read(MediaContent::headSize);
    // read() returns an empty array at the end of a file as well as on an error; only error()
    // tells them apart.
    if (m_file->error() != QFileDevice::NoError) {
        fail(unreadable(m_file->errorString()));
        return;
    }
    if (kind == Picture)
        decodePicture(pictureFormat);
    else
        checkMediaContent();
}

TourSource::~TourSource() = default;

// Returns false so that a check can end with "return fail(...)". The problem must not be empty,
// since isUsable() takes an empty one for no failure. The file and the pixels are let go at once.
bool TourSource::fail(const QString &problem)
{
    m_problem = problem;
    m_file.reset();
    m_picture = QImage();
    return false;
}

// Needs m_file open. Reading m_head has moved the position, so it goes back to the start first. On
// success the file stays open, for a later copy of it as stored.
bool TourSource::decodePicture(const QByteArray &format)
{
    // Read as what the look found it to be, and nothing else: a file
    // replaced since by one of another format is not taken.
    if (!m_file->seek(0))
        return fail(unreadable(m_file->errorString()));
    QImageReader reader;
    PictureFile::restrictTo(reader, format);
    reader.setDevice(m_file.get());
    if (!reader.canRead())
        return fail(sourceText("not a picture"));
    // Asked before decoding, because the memory estimate after a failed read depends on it.
    const QSize size = reader.size();
    bool asStored = false;
    m_picture = BlockImage::readImage(reader, &asStored);
    if (m_picture.isNull()) {
        const QString readerReason = reader.errorString();
        // A file cut short is named so, whether its reader fails on it or not.
        if (PictureEnd::cutShort(*m_file, format))
            return fail(PictureEnd::reason());
        // A reader short of memory fails as on pixels that do not decode.
        // Pictures read beside it may have held what it lacked for the
        // moment only: its job runs again, alone. Alone, a picture whose
        // memory cannot be had now did not fit.
        if (size.isValid() && !size.isEmpty()
            && (PublishJobs::sharesMemory() || !MemoryShortage::roomFor(MemoryShortage::decodeBytes(size))))
            throw std::bad_alloc();
        // Left for a picture whose header gives no usable size, or one read with no other beside
        // it while there was room for its pixels.
        return fail(sourceText("not a picture that can be read: %1").arg(readerReason));
    }
    // A picture may decode and still end early; it stays usable, and note() lists it.
    m_cutShort = PictureEnd::cutShort(*m_file, format);
    m_pictureFormat = format;
    // Both must hold: a TIFF whose pixels are shown just as stored is still written afresh,
    // because its format is not one for tours.
    m_shownAsStored = asStored && isTourFormat(format);
    return true;
}

bool TourSource::checkMediaContent()
{
    // What was opened decides, from its first bytes; the name never does.
    const QStringList allowed = suffixes(m_kind);
    const QMimeType content = MediaContent::typeOf(m_head);
    if (MediaContent::isOneOf(content, allowed))
        return true;
    const QString kindName = m_kind == Sound ? sourceText("a sound file")
                             : m_kind == Video ? sourceText("a video file")
                                               : sourceText("a Flash movie");
    // Without this case the message below would show a bare "*." as its pattern.
    if (allowed.isEmpty())
        return fail(sourceText("not %1: the file dialogs offer no such files").arg(kindName));
    // The first "*." is put in front and the others come from the join: mp3 and wav give "*.mp3,
    // *.wav".
    const QString patterns = QStringLiteral("*.") + allowed.join(QStringLiteral(", *."));
    return fail(sourceText("not %1 (%2), by its content: %3").arg(kindName, patterns, content.comment()));
}

// Past the first check the file is dropped on every way out. A later call returns null without
// setting a problem, so null alone does not say that the source failed.
QByteArray TourSource::readBytes()
{
    if (!isUsable() || !m_file)
        return QByteArray();
    QByteArray bytes;
    // A failed seek leaves bytes null and falls through to the same error test as a failed read.
    if (m_file->seek(0))
        bytes = m_file->readAll();
    if (m_file->error() != QFileDevice::NoError) {
        fail(unreadable(m_file->errorString()));
        return QByteArray();
    }
    if (!bytes.startsWith(m_head)) {
        fail(changed());
        return QByteArray();
    }
    m_file.reset();
    // An empty file reads as empty, not null.
    return bytes.isNull() ? QByteArray("") : bytes;
}

bool TourSource::copyTo(const QString &target, QString *error)
{
    if (!isUsable() || !m_file) {
        // The order matters: a missing source has no problem text, a failed one has, and what
        // remains is a usable source whose file an earlier read has dropped.
        if (error)
            *error = m_missing ? sourceText("not found") : !m_problem.isEmpty() ? m_problem : sourceText("read once already");
        return false;
    }
    // Filled by the callback for faults of the source only. If it is still empty after a failed
    // write, the target is at fault: error stays as writeFileAtomically() left it, and the source
    // stays usable.
    QString readProblem;
    const bool written = writeFileAtomically(
        target,
        [this, &readProblem](QIODevice &out) {
            if (!m_file->seek(0)) {
                readProblem = unreadable(m_file->errorString());
                return false;
            }
            // Until nothing more comes: some files report a size of 0 and
            // still hold bytes.
            QByteArray start;
            // A player file or an empty file has no head to compare.
            bool startChecked = m_head.isEmpty();
            for (;;) {
                const QByteArray chunk = m_file->read(copyChunk);
                if (m_file->error() != QFileDevice::NoError) {
                    readProblem = unreadable(m_file->errorString());
                    return false;
                }
                if (!startChecked) {
                    // A read may bring less than was asked, so the start is gathered over several
                    // pieces. With a head of 100 bytes and pieces of 60 and 1000, it takes 60
                    // bytes and then 40.
                    start += chunk.left(m_head.size() - start.size());
                    // An empty piece means the end of the file: one that is now shorter than its
                    // head is caught here as changed.
                    if (start.size() == m_head.size() || chunk.isEmpty()) {
                        if (start != m_head) {
                            readProblem = changed();
                            return false;
                        }
                        startChecked = true;
                    }
                }
                if (chunk.isEmpty())
                    return true;
                // A short write counts as a failure of the target, so readProblem stays empty.
                if (out.write(chunk) != chunk.size())
                    return false;
            }
        },
        error);
    // Dropped even when only the target failed: another attempt needs a new TourSource.
    m_file.reset();
    // A source that failed or changed while it was read is the source's
    // problem: the caller finds it not usable.
    if (!readProblem.isEmpty()) {
        fail(readProblem);
        if (error)
            *error = m_problem;
    }
    return written;
}

// For picture sources only, as others hold no pixels to encode. A picture that is encoded keeps
// its pixels, so it can be asked for again until takePicture() moves them out; one taken as stored
// is read once, by readBytes().
QByteArray TourSource::tourPictureBytes(PictureUse use)
{
    if (m_shownAsStored || !isUsable())
        return readBytes();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, tourFormat(m_pictureFormat, use));
    if (m_picture.isNull() || !writer.write(m_picture)) {
        // An encoder fails only for want of memory on a picture it was given.
        if (!m_picture.isNull())
            throw std::bad_alloc();
        fail(sourceText("read once already"));
        return QByteArray();
    }
    m_file.reset();
    return bytes;
}

bool TourSource::writeTourPicture(const QString &target, PictureUse use, QString *error)
{
    // An unusable source goes to copyTo() as well, which turns its state into the error text.
    if (m_shownAsStored || !isUsable())
        return copyTo(target, error);
    const QByteArray bytes = tourPictureBytes(use);
    // Null means that fail() has run, so m_problem holds the reason.
    if (bytes.isNull()) {
        if (error)
            *error = m_problem;
        return false;
    }
    return writeFileAtomically(target, bytes, error);
}

// The comparison heeds case, so format must be in lower case.
bool TourSource::isTourFormat(const QByteArray &format)
{
    return format == "jpeg" || format == "jpg" || format == "png" || format == "gif";
}

// A JPEG or PNG keeps its format for either use. A GIF or TIFF gives png as an item's picture and
// jpeg as a panorama's.
QByteArray TourSource::tourFormat(const QByteArray &format, PictureUse use)
{
    if (format == "jpeg" || format == "jpg")
        return QByteArrayLiteral("jpeg");
    if (format == "png" || use == ItemPicture)
        return QByteArrayLiteral("png");
    return QByteArrayLiteral("jpeg");
}

QString TourSource::tourFileName(const QString &path, PictureUse use)
{
    const QString name = QFileInfo(path).fileName();
    const PictureFile picture(path);
    if (picture.format().isEmpty() || isTourFormat(picture.format()))
        return name;
    const QString suffix = tourFormat(picture.format(), use) == "png" ? QStringLiteral(".png") : QStringLiteral(".jpg");
    // Only the last suffix is dropped: hall.v2.tif gives hall.v2.png for an item. A file named
    // just ".tif" has an empty base, so its whole name is kept and it becomes ".tif.png".
    const QString base = QFileInfo(path).completeBaseName();
    return (base.isEmpty() ? name : base) + suffix;
}

QString TourSource::unreadable(const QString &reason)
{
    return sourceText("cannot be read: %1").arg(reason);
}

QString TourSource::changed()
{
    return sourceText("changed while it was read");
}

QString TourSource::tooLargeForMemory(const QString &panorama, const QString &path)
{
    // The header is read again here, so the size may be invalid if the file has gone since; the
    // text then does without the figures.
    const QSize size = pictureSize(path);
    const QString shown = QDir::toNativeSeparators(path);
    QString text;
    if (size.isValid() && !size.isEmpty()) {
        // Shown below in units of 2^20 bytes, rounded up so that the figure is not less than the
        // need: 1048577 bytes show as 2 MB.
        const quint64 bytes = MemoryShortage::decodeBytes(size);
        text = sourceText("There is not enough memory to publish the panorama \"%1\": its picture %2 (%3 x %4 "
                          "pixels) takes %5 MB while it is read, which the memory left does not hold, even with no "
                          "other picture read beside it.")
                   .arg(panorama, shown, QString::number(size.width()), QString::number(size.height()),
                        QString::number((bytes + (quint64(1) << 20) - 1) >> 20));
    } else {
        text = sourceText("There is not enough memory to publish the panorama \"%1\": its picture %2 does not fit "
                          "in the memory left, even with no other picture read beside it.")
                   .arg(panorama, shown);
    }
    const QString held = HeldPictures::heldText();
    return held.isEmpty() ? text : text + QLatin1Char(' ') + held;
}

QStringList TourSource::suffixes(Kind kind)
{
    // Held until the call returns, so the preferences stay alive while their filter is read.
    const std::shared_ptr<const UserPreferences> preferences = UserPreferences::instance();
    switch (kind) {
    case Sound:
        return UserPreferences::filterSuffixes(preferences->SoundFilter);
    case Video:
        return UserPreferences::filterSuffixes(preferences->VideoFilter);
    case Movie:
        return UserPreferences::filterSuffixes(preferences->FlashFilter);
    case Picture:
    case PlayerFile:
        break;
    }
    return QStringList();
}

bool TourSource::isRegularFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QSize TourSource::pictureSize(const QString &path)
{
    const PictureFile picture(path);
    return picture.canOpen() ? picture.size() : QSize();
}

// Keeps resolved paths, because noteTaken() holds canonical ones against them. The folders must be
// set before sources are noted, as earlier notes are not judged again.
void TourSourceNotes::setFolders(const QString &projectFolder, const QString &resourcesFolder)
{
    m_projectFolder = canonicalFolder(projectFolder);
    m_resourcesFolder = canonicalFolder(resourcesFolder);
}

// The folders stay set; only the lists start afresh.
void TourSourceNotes::clear()
{
    m_missing.clear();
    m_unusable.clear();
    m_outside.clear();
    m_cutShort.clear();
}

// Missing is tested first, since a missing source is not usable either. A player file that was
// taken leaves no note, but one that is missing or failed does.
void TourSourceNotes::note(const TourSource &source)
{
    if (source.isMissing()) {
        noteMissing(source.path());
    } else if (!source.isUsable()) {
        noteUnusable(source.path(), source.problem());
    } else if (source.kind() != TourSource::PlayerFile) {
        noteTaken(source.canonicalPath());
        if (source.isCutShort())
            noteCutShort(source.path());
    }
}

void TourSourceNotes::noteCutShort(const QString &path)
{
    // Both values go into one arg() call, so a file name that itself holds "%2" is left as it is.
    const QString line = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), PictureEnd::reason());
    if (!m_cutShort.contains(line))
        m_cutShort << line;
}

void TourSourceNotes::noteMissing(const QString &path)
{
    const QString missing = QDir::toNativeSeparators(path);
    if (!missing.isEmpty() && !m_missing.contains(missing))
        m_missing << missing;
}

void TourSourceNotes::noteUnusable(const QString &path, const QString &problem)
{
    // The whole line is compared, so one path with two different problems is listed twice.
    const QString line = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), problem);
    if (!m_unusable.contains(line))
        m_unusable << line;
}

void TourSourceNotes::noteTaken(const QString &canonicalPath)
{
    // The folders by what they are: a project opened under another of its
    // names holds its own files all the same.
    if (canonicalPath.isEmpty() || folderHolds(m_projectFolder, canonicalPath)
        || folderHolds(m_resourcesFolder, canonicalPath))
        return;
    // Links to one file share a canonical path and so give a single entry.
    const QString outside = QDir::toNativeSeparators(canonicalPath);
    if (!m_outside.contains(outside))
        m_outside << outside;
}
