/*
 * Publishes a document as a Flash tour folder and then packs its pictures into zip files.
 * publish() resets its records of the last run, makes the folders, copies the viewer's files,
 * writes the page and then the XML description; the background picture and sound are copied while
 * those two are written. A source the tour cannot take is noted in m_sources and the run goes on,
 * whereas a failed write puts its text in m_errorString, which ends the run. testCreate() belongs
 * after publish(), because it uses the file names and drawn pictures recorded by then.
 */
#include "publish/flashpublisher.h"

#include "actions/lxactpopupwnd.h"
#include "document/atomicwrite.h"
#include "document/lxdocument.h"
#include "document/lxtour.h"
#include "document/sanitizedfilename.h"
#include "document/userpreferences.h"
#include "document/xmlsafetext.h"
#include "publish/flashpackages.h"
#include "publish/flashpage.h"
#include "publish/outputfolder.h"
#include "publish/progresswait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

namespace {

QString flashSeparator()
{
    return QString(QDir::separator());
}

QString flashFlag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The viewer files that come with the program are placeholders that say so
// on their first line; the real ones are supplied separately.
bool isPlaceholderViewerFile(const QString &path)
{
    // Tested before opening, so that a folder, pipe or device under this name is never read.
    if (!TourSource::isRegularFile(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The length limit matters for a real movie, which is binary and may have no line end for a
    // long way.
    return file.readLine(256).contains("PLACEHOLDER");
}

} // namespace

FlashPublisher::FlashPublisher(LxDocument *document)
    : document(document)
    , flatPoints(document)
{
}

// Defaulted here, where QTemporaryDir is a complete type; destroying the publisher also removes
// the temporary folder with the converted pictures.
FlashPublisher::~FlashPublisher() = default;

void FlashPublisher::anchorPosition(int x, int y, int anchor, int stageWidth, int stageHeight,
                                    int *outX, int *outY)
{
    LxActPopupWnd::anchorOffset(x, y, anchor, stageWidth, stageHeight, outX, outY);
}

bool FlashPublisher::publish(const QString &xmlPath, QProgressDialog *progress)
{
    m_cancelled = false;
    m_errorString.clear();
    m_sources.clear();
    m_sources.setFolders(document->projectFolder(), UserPreferences::instance()->Resources);
    m_packedFiles.clear();
    m_copiedAs.clear();
    m_notices.clear();
    m_fileNames.clear();
    m_information.clear();
    m_scenesWithoutPicture.clear();
    m_scenesWithPicture.clear();
    // Removes the last run's temporary folder from disk. m_packedFiles holds paths into that
    // folder, so the two have to be reset together.
    m_drawingFolder.reset();
    m_drawnPictures.clear();

    // A malformed scrambling table or key stops the run before anything is
    // written.
    QString scramblerError;
    if (!m_scrambler.loadSettings(&scramblerError)) {
        m_errorString = scramblerError;
        return false;
    }

    if (progress)
        ProgressWait(progress).name(QObject::tr("Flash tour: its page and the viewer's files"));

    // The caller names the tour's folder: the one it puts in place when the
    // tour is whole.
    flashFolder = QFileInfo(QFileInfo(xmlPath).absolutePath()).absolutePath();
    // flashFolder is xmlPath without its last two parts: /out/tour/resources/bindata.lx gives
    // /out/tour. The folders below are then made parent first, since makeFolder() adds one level
    // at a time.
    const QString resourcesFolder = flashFolder + flashSeparator() + QStringLiteral("resources");
    mapFolder = flashFolder + flashSeparator() + QStringLiteral("map");
    if (!makeFolder(flashFolder) || !makeFolder(resourcesFolder) || !makeFolder(mapFolder))
        return false;

    // The tour's own files keep their names; a file of the author's named
    // alike takes another.
    for (const QString &own : {QStringLiteral("swfobject.js"), QStringLiteral("LxViewer.swf"),
                               QFileInfo(xmlPath).fileName(),
                               publishedPageName(document->publishSettings.ProjectName),
                               QStringLiteral("res_") + packageProjectName() + QStringLiteral(".zip"),
                               QStringLiteral("map.zip"), QStringLiteral("googlemap.zip")})
        m_fileNames.reserve(own);

    const QString viewerFiles = UserPreferences::instance()->Resources + QLatin1Char('/');
    copyFile(viewerFiles + QStringLiteral("swfobject.js"),
             resourcesFolder + flashSeparator() + QStringLiteral("swfobject.js"), TourSource::PlayerFile);
    // The movie lies beside the page, not in "resources".
    copyFile(viewerFiles + QStringLiteral("LxViewer.swf"), flashFolder + flashSeparator() + QStringLiteral("LxViewer.swf"),
             TourSource::PlayerFile);
    // The results of the two copies are not looked at: a viewer file that is missing or unusable
    // has been noted and does not stop the run, but a copy that could not be written has set the
    // error text.
    if (!m_errorString.isEmpty())
        return false;
    if (isPlaceholderViewerFile(viewerFiles + QStringLiteral("LxViewer.swf"))) {
        m_information << QStringLiteral("The Flash tour cannot play yet: LxViewer.swf in the Resources folder %1 "
                                        "is the placeholder that comes with Skyloom. Put the real viewer movie "
                                        "there under that name, with its loader script as swfobject.js, and "
                                        "publish again.")
                             .arg(QDir::toNativeSeparators(UserPreferences::instance()->Resources));
    }
    // A cancel returns false with the error text still empty, which is how it differs from a
    // failure.
    if (!reached(progress, 10))
        return false;

    if (!writePage())
        return false;
    resourceFiles.clear();
    return writeDescription(xmlPath, progress);
}

bool FlashPublisher::scrambleFile(const QString &path)
{
    QString error;
    if (m_scrambler.scrambleFile(path, &error))
        return true;
    m_errorString = error;
    return false;
}

void FlashPublisher::scrambleBuffer(const char *src, char *dst, int len) const
{
    m_scrambler.scrambleBuffer(src, dst, len);
}

// Packs the lists in archives in two steps: first every path is replaced by the file that will
// really be stored, then FlashPackages::create() makes the zips. m_sources is not cleared, so what
// is noted here adds to the notes of publish().
bool FlashPublisher::testCreate(const std::function<bool()> &cancelRequested)
{
    m_cancelled = false;
    m_errorString.clear();
    // Every file a package holds is a picture: one that is no picture the
    // tour may take is left out, and named.
    FlashPackages::PackageMap pictures;
    for (auto package = archives.cbegin(); package != archives.cend(); ++package) {
        // The key is entered even if all its pictures are then refused; create() makes no file for
        // an empty list.
        QList<QString> &files = pictures[package.key()];
        for (const QString &path : package.value()) {
            // Asked for each file and not just for each package, since checking and converting a
            // picture can take a while.
            if (cancelRequested && cancelRequested()) {
                m_cancelled = true;
                return false;
            }
            // Empty paths are skipped later by create(), and pictures recorded in m_drawnPictures
            // go in as they are, without a check of their format.
            if (path.isEmpty() || m_drawnPictures.contains(QDir::cleanPath(path))) {
                files << path;
                continue;
            }
            // An empty result means either a refused picture, which is merely left out, or a copy
            // that could not be written; only the second sets the error text and ends the packing.
            const QString packed = packedFile(path);
            if (!m_errorString.isEmpty())
                return false;
            if (!packed.isEmpty())
                files << packed;
        }
    }
    // A picture stored in another format keeps the name its own file got.
    FlashPackages::EntryNames entryNames = m_fileNames.names();
    // create() looks names up by the path it is given, which for a converted picture is the
    // temporary copy. If /p/a.tif was copied to /tmp/run/a.png, that second path is entered with
    // the name recorded for /p/a.tif, which packedFile() had pictureName() record.
    for (auto packed = m_packedFiles.cbegin(); packed != m_packedFiles.cend(); ++packed) {
        if (!packed.value().isEmpty() && packed.value() != packed.key())
            entryNames.insert(QDir::cleanPath(packed.value()), entryNames.value(packed.key()));
    }
    const FlashPackages::Report report = FlashPackages::create(pictures, cancelRequested, entryNames);
    for (const QString &skipped : report.skippedFiles)
        noteMissingSource(skipped);
    for (const auto &[path, problem] : report.unreadableFiles)
        m_sources.noteUnusable(path, TourSource::unreadable(problem));
    m_cancelled = report.cancelled;
    // Errors from several packages are kept, one to a line. The result is true only if there are
    // none and nothing was cancelled.
    m_errorString = report.errors.join(QLatin1Char('\n'));
    return report.succeeded();
}

QString FlashPublisher::packedName(const QString &path)
{
    return m_fileNames.nameOf(path);
}

QString FlashPublisher::pictureName(const QString &path)
{
    // An empty path has no name and takes up none in m_fileNames.
    if (path.isEmpty())
        return QString();
    // Named once; its header is looked at only then.
    const auto known = m_fileNames.names().constFind(QDir::cleanPath(path));
    if (known != m_fileNames.names().cend())
        return known.value();
    return m_fileNames.nameAs(path, TourSource::tourFileName(path, TourSource::ItemPicture));
}

QString FlashPublisher::copyIntoTour(const QString &path, const QString &folderName, TourSource::Kind kind)
{
    const QString source = projectFilePath(*document, path);
    const QString name = kind == TourSource::Picture ? pictureName(source) : packedName(source);
    // With no name or no tour folder there is nothing to copy and the file counts as taken, so the
    // caller still gets the name. Otherwise copyFile() decides.
    const bool taken = name.isEmpty() || flashFolder.isEmpty()
                       || copyFile(source, flashFolder + flashSeparator() + folderName + flashSeparator() + name, kind);
    // A sound, video or movie the tour may not take is named nowhere in it;
    // a picture that cannot be taken keeps its name, as a packed one does,
    // and its scene or map shows none.
    return taken || kind == TourSource::Picture ? name : QString();
}

// Gives the file to store for a picture: the picture itself when its format can stay, a converted
// copy in the run's folder when it cannot, or an empty string when it is refused or the copy
// fails.
QString FlashPublisher::packedFile(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QString key = QDir::cleanPath(path);
    // Refusals are remembered too, as empty strings, so a picture shared by many items is examined
    // and noted once.
    const auto known = m_packedFiles.constFind(key);
    if (known != m_packedFiles.cend())
        return known.value();
    TourSource picture(key, TourSource::Picture);
    QString packed;
    if (picture.isShownAsStored()) {
        packed = key;
    } else if (picture.isUsable()) {
        QTemporaryDir *folder = runFolder();
        QString error;
        if (!folder) {
            // runFolder() keeps the folder object even when it is invalid, so its error text can
            // be read here.
            fail(key, QStringLiteral("no folder to write its copy in: %1").arg(m_drawingFolder->errorString()));
        } else {
            const QString copy = folder->filePath(pictureName(key));
            // Usability is asked again after a failed write, because the picture may turn out
            // unreadable only while it is converted. That is left to the note below; a picture
            // still usable means that the copy itself failed, which is an error of the run.
            if (picture.writeTourPicture(copy, TourSource::ItemPicture, &error))
                packed = copy;
            else if (picture.isUsable())
                fail(copy, error);
        }
    }
    m_sources.note(picture);
    m_packedFiles.insert(key, packed);
    return packed;
}

QImage FlashPublisher::readPicture(const QString &path)
{
    if (path.isEmpty())
        return QImage();
    TourSource picture(path, TourSource::Picture);
    // Noted whether or not a picture comes out, so a file that yields none is on record.
    m_sources.note(picture);
    return picture.takePicture();
}

// The folder is made on first need and belongs to the publisher, not to the caller, because the
// copies in it must last until testCreate() has packed them. Null means it could not be made; it
// is not tried again until publish() resets it.
QTemporaryDir *FlashPublisher::runFolder()
{
    if (!m_drawingFolder)
        m_drawingFolder = std::make_unique<QTemporaryDir>();
    return m_drawingFolder->isValid() ? m_drawingFolder.get() : nullptr;
}

QString FlashPublisher::relativeToProject(const QString &path) const
{
    return FlashPackages::relativeToProject(document->filePath, path);
}

QString FlashPublisher::absoluteInProject(const QString &path) const
{
    return FlashPackages::absoluteInProject(document->filePath, path);
}

// Without a progress dialog there is nothing to cancel and the answer is true. With one, a cancel
// stays in force: later calls in the same run return false too.
bool FlashPublisher::reached(QProgressDialog *progress, double percent)
{
    if (!progress)
        return true;
    if (!ProgressWait(progress).reach(percent))
        m_cancelled = true;
    return !m_cancelled;
}

bool FlashPublisher::fail(const QString &path, const QString &reason)
{
    // Replaces any earlier text, so a caller that wants to keep the first failure tests
    // m_errorString before calling. The result is false so that it can be returned directly.
    m_errorString = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
    return false;
}

bool FlashPublisher::makeFolder(const QString &path)
{
    const QFileInfo folder(path);
    // A link to a folder is not accepted, so the tour is not written through it to another place;
    // mkdir() then fails on the name already there and the run ends with an error.
    if (folder.isDir() && !folder.isSymLink())
        return true;
    if (!QDir().mkdir(path))
        return fail(path, QStringLiteral("the folder could not be made"));
    return true;
}

void FlashPublisher::noteMissingSource(const QString &path)
{
    m_sources.noteMissing(path);
}

// False means that the tour may not take the source as this kind. A failed write is not told by
// the result but by m_errorString, so callers have to look at both.
bool FlashPublisher::copyFile(const QString &source, const QString &target, TourSource::Kind kind)
{
    if (source.isEmpty())
        return true;
    // Each file of the tour has a name of its own: one there is this one,
    // taken before, and maybe as another kind. What the tour holds decides
    // whether it is of this kind too.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        // The kinds under which this target has already passed; for those no second look at the
        // file is needed.
        QList<TourSource::Kind> &kinds = m_copiedAs[target];
        if (kinds.contains(kind))
            return true;
        const TourSource copy(target, kind);
        if (!copy.isUsable()) {
            // The problem was found in the copy but is noted under the source, the path that the
            // project refers to.
            m_sources.noteUnusable(source, copy.problem());
            return false;
        }
        kinds << kind;
        return true;
    }
    // Read once: what is checked is what the tour gets, and a file removed
    // meanwhile is named rather than missing from the tour unsaid.
    TourSource file(source, kind);
    QString error;
    const bool written = kind == TourSource::Picture ? file.writeTourPicture(target, TourSource::ItemPicture, &error)
                                                     : file.copyTo(target, &error);
    // A write that failed although the source is usable is the target's fault and fails the run,
    // unless an earlier failure is already recorded. An unusable source is only noted.
    if (!written && file.isUsable() && m_errorString.isEmpty())
        fail(target, error);
    m_sources.note(file);
    if (file.isUsable())
        m_copiedAs[target] << kind;
    // A missing file counts as taken, so copyIntoTour() still returns the name of a sound that is
    // not there, but an empty string for one that exists and is unusable.
    return file.isUsable() || file.isMissing();
}

bool FlashPublisher::writePage()
{
    // The background goes first because the page holds the name its copy received.
    const QString backgroundName =
        copyIntoTour(document->backgroundImage, QStringLiteral("resources"), TourSource::Picture);
    if (!m_errorString.isEmpty())
        return false;

    const QString pagePath =
        flashFolder + flashSeparator() + publishedPageName(document->publishSettings.ProjectName);
    QString error;
    // Encoded as UTF-8, the charset that the page declares in its head.
    if (!writeFileAtomically(pagePath, flashPage(*document, backgroundName).toUtf8(), &error))
        return fail(pagePath, error);
    return true;
}

QString FlashPublisher::packageProjectName() const
{
    // "resources_" takes 10 bytes and ".zip" 4. The other package, "res_" with ".zip", needs only
    // 8 and so fits as well.
    constexpr int reservedBytes = 14; // "resources_" and ".zip"
    return sanitizedFileName(document->publishSettings.ProjectName, reservedBytes);
}

bool FlashPublisher::writeDescription(const QString &xmlPath, QProgressDialog *progress)
{
    // Written through a temporary file that replaces the description only
    // once Root is closed: a cancel or a failure leaves none.
    const auto writeRoot = [this, progress](QIODevice &file) {
        QXmlStreamWriter writer(&file);
        writer.setAutoFormatting(true);
        writer.writeStartElement(QStringLiteral("Root"));
        writer.writeAttribute(QStringLiteral("xmlns:xsi"),
                              QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
        writeSystem(&writer);
        writeMainWindow(&writer);
        // Evaluated from left to right: a cancel at 20 percent skips the scenes, and a scene set
        // that fails skips the step to 40. Returning false makes the atomic write give up the
        // description.
        if (!reached(progress, 20) || !writeSceneSet(&writer, progress) || !reached(progress, 40))
            return false;
        if (progress)
            ProgressWait(progress).name(QObject::tr("Flash tour: maps, web map and tours"));
        writeMapSet(&writer);
        if (!reached(progress, 50))
            return false;
        writeGoogleMap(&writer);
        writeTourSet(&writer);
        writer.writeEndElement();
        // A node writer that could not write a file of the tour has failed
        // the run already, naming that file.
        return !writer.hasError() && m_errorString.isEmpty();
    };
    QString error;
    // Only the description is held back on failure; files already copied into the tour's folders
    // are not removed here.
    if (writeFileAtomically(xmlPath, writeRoot, &error))
        return true;
    // A writer that failed named its own file.
    if (!m_cancelled && m_errorString.isEmpty())
        fail(xmlPath, error);
    return false;
}

void FlashPublisher::writeSystem(QXmlStreamWriter *writer)
{
    const PublishSettings &settings = document->publishSettings;
    const QString name = packageProjectName();
    const QString resources = QStringLiteral("resources") + flashSeparator();

    writer->writeStartElement(QStringLiteral("System"));
    writer->writeTextElement(QStringLiteral("resFilePath"),
                             resources + QStringLiteral("res_") + name + QStringLiteral(".zip"));
    writer->writeTextElement(QStringLiteral("resZipPath"),
                             QStringLiteral("resources_") + name + QStringLiteral(".zip"));

    // The sound is copied while the element is being written. If no name comes back, the element
    // stays empty instead of pointing at the bare folder; a failed write shows up in the check of
    // m_errorString after Root is closed.
    const QString soundName = copyIntoTour(settings.bgSound, QStringLiteral("resources"), TourSource::Sound);
    const QString sound = soundName.isEmpty() ? QString() : resources + soundName;
    writer->writeTextElement(QStringLiteral("bgSound"), xmlSafeText(sound));

    const QList<LxTour *> &tours = document->tourModel.records;
    // The opening tour is the first in the model's order; a document without tours writes an empty
    // element.
    const LxTour *firstTour = tours.isEmpty() ? nullptr : tours.first();
    writer->writeTextElement(QStringLiteral("defaultMovie"), firstTour ? xmlSafeText(firstTour->name) : QString());

    writer->writeTextElement(QStringLiteral("DoubleClickFullScreen"), flashFlag(settings.DoubleClickFullScreen));
    writer->writeTextElement(QStringLiteral("isAddSceneNameToMenu"), flashFlag(settings.isAddSceneNameToMenu));
    writer->writeTextElement(QStringLiteral("IsBGSoundLoop"), flashFlag(settings.IsBGSoundLoop));
    writer->writeTextElement(QStringLiteral("isInitMoviePlaying"), flashFlag(settings.isInitMoviePlaying));
    writer->writeTextElement(QStringLiteral("isInitFullScreen"), flashFlag(settings.isInitFullScreen));
    // Written as 1 or 0, unlike the true and false of its neighbours, so flashFlag() does not fit
    // here.
    writer->writeTextElement(QStringLiteral("IsLoadFirstScene"),
                             settings.IsLoadFirstScene ? QStringLiteral("1") : QStringLiteral("0"));
    writer->writeTextElement(QStringLiteral("isMainWindowFullScreen"), flashFlag(settings.isMainWindowFullScreen));
    writer->writeTextElement(QStringLiteral("isWholeMapShow"), flashFlag(settings.isWholeMapShow));
    // Either setting alone is enough for 1; 0 needs both to be off.
    writer->writeTextElement(QStringLiteral("sceneType"), settings.isPrePanoSize || settings.isSliceDisplay
                                                              ? QStringLiteral("1")
                                                              : QStringLiteral("0"));
    writer->writeEndElement();
}
