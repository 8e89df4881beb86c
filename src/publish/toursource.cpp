#include "publish/toursource.h"

#include "document/atomicwrite.h"
#include "document/folderidentity.h"
#include "document/picturefile.h"
#include "document/regularfile.h"
#include "document/userpreferences.h"
#include "publish/blockimage.h"
#include "publish/mediacontent.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {

QString sourceText(const char *text)
{
    return QCoreApplication::translate("TourSource", text);
}

constexpr qint64 copyChunk = 1024 * 1024;

QString canonicalFolder(const QString &folder)
{
    return folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
}

} // namespace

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
    if (kind == PlayerFile)
        return;
    // The first bytes decide what a file is: a copy that begins otherwise
    // is of a file changed since.
    m_head = m_file->read(MediaContent::headSize);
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

bool TourSource::fail(const QString &problem)
{
    m_problem = problem;
    m_file.reset();
    m_picture = QImage();
    return false;
}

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
    m_picture = BlockImage::readImage(reader);
    if (m_picture.isNull())
        return fail(sourceText("not a picture that can be read: %1").arg(reader.errorString()));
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
    if (allowed.isEmpty())
        return fail(sourceText("not %1: the file dialogs offer no such files").arg(kindName));
    const QString patterns = QStringLiteral("*.") + allowed.join(QStringLiteral(", *."));
    return fail(sourceText("not %1 (%2), by its content: %3").arg(kindName, patterns, content.comment()));
}

QByteArray TourSource::readBytes()
{
    if (!isUsable() || !m_file)
        return QByteArray();
    QByteArray bytes;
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
        if (error)
            *error = m_missing ? sourceText("not found") : !m_problem.isEmpty() ? m_problem : sourceText("read once already");
        return false;
    }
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
            bool startChecked = m_head.isEmpty();
            for (;;) {
                const QByteArray chunk = m_file->read(copyChunk);
                if (m_file->error() != QFileDevice::NoError) {
                    readProblem = unreadable(m_file->errorString());
                    return false;
                }
                if (!startChecked) {
                    start += chunk.left(m_head.size() - start.size());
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
                if (out.write(chunk) != chunk.size())
                    return false;
            }
        },
        error);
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

QString TourSource::unreadable(const QString &reason)
{
    return sourceText("cannot be read: %1").arg(reason);
}

QString TourSource::changed()
{
    return sourceText("changed while it was read");
}

QStringList TourSource::suffixes(Kind kind)
{
    const UserPreferences &preferences = *UserPreferences::instance();
    switch (kind) {
    case Sound:
        return UserPreferences::filterSuffixes(preferences.SoundFilter);
    case Video:
        return UserPreferences::filterSuffixes(preferences.VideoFilter);
    case Movie:
        return UserPreferences::filterSuffixes(preferences.FlashFilter);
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

void TourSourceNotes::setFolders(const QString &projectFolder, const QString &resourcesFolder)
{
    m_projectFolder = canonicalFolder(projectFolder);
    m_resourcesFolder = canonicalFolder(resourcesFolder);
}

void TourSourceNotes::clear()
{
    m_missing.clear();
    m_unusable.clear();
    m_outside.clear();
}

void TourSourceNotes::note(const TourSource &source)
{
    if (source.isMissing())
        noteMissing(source.path());
    else if (!source.isUsable())
        noteUnusable(source.path(), source.problem());
    else if (source.kind() != TourSource::PlayerFile)
        noteTaken(source.canonicalPath());
}

void TourSourceNotes::noteMissing(const QString &path)
{
    const QString missing = QDir::toNativeSeparators(path);
    if (!missing.isEmpty() && !m_missing.contains(missing))
        m_missing << missing;
}

void TourSourceNotes::noteUnusable(const QString &path, const QString &problem)
{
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
    const QString outside = QDir::toNativeSeparators(canonicalPath);
    if (!m_outside.contains(outside))
        m_outside << outside;
}
