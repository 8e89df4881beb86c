#include "projectfile/projectserializer.h"

#include "actions/lxaction.h"
#include "actions/lxactionmodel.h"
#include "actions/lxactpopupimage.h"
#include "actions/storedpath.h"
#include "document/atomicwrite.h"
#include "document/colortext.h"
#include "document/gmapitem.h"
#include "document/leftovers.h"
#include "document/lxdocument.h"
#include "document/lxframeinfo.h"
#include "document/lxlayer.h"
#include "document/lxpanoinfo.h"
#include "document/lxtour.h"
#include "document/mapitem.h"
#include "document/pictureend.h"
#include "document/picturefile.h"
#include "document/popwindow.h"
#include "document/sharedpictures.h"
#include "document/valuetext.h"
#include "document/workprogress.h"
#include "document/xmlsafetext.h"
#include "items/itemkind.h"
#include "items/widgetitem.h"
#include "projectfile/buttonelement.h"
#include "projectfile/widgetforms.h"
#include "viewer/lxplayer.h"
#include "widgets/buttonitem.h"
#include "widgets/comboxitem.h"
#include "widgets/flashitem.h"
#include "widgets/hotspotitem.h"
#include "widgets/imageitem.h"
#include "widgets/polyhotspotitem.h"
#include "widgets/radaritem.h"
#include "widgets/textareaitem.h"
#include "widgets/thumbnailitem.h"
#include "widgets/videoitem.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

QString text(const QXmlStreamAttributes &attributes, QLatin1String name)
{
    return attributes.value(name).toString();
}

int integer(const QXmlStreamAttributes &attributes, QLatin1String name)
{
    return ValueText::toInt(attributes.value(name));
}

float real(const QXmlStreamAttributes &attributes, QLatin1String name)
{
    return ValueText::toFloat(attributes.value(name));
}

bool flag(const QXmlStreamAttributes &attributes, QLatin1String name)
{
    return ValueText::toFlag(attributes.value(name));
}

void writeReal(QXmlStreamWriter &writer, const QString &name, double value)
{
    writer.writeAttribute(name, ValueText::fromReal(value));
}

// The picture a flat record's points were taken on, which the record keeps
// when its file is stored again, turned or at another size: its size as its
// bytes lay, and its orientation tag's value then (1 to 8), beside its
// points, which then follow the picture.
void writePointsPicture(QXmlStreamWriter &writer, const LxPanoInfo &record)
{
    if (record.storedPictureSize.isEmpty())
        return;
    writer.writeAttribute(QStringLiteral("PictureWidth"), QString::number(record.storedPictureSize.width()));
    writer.writeAttribute(QStringLiteral("PictureHeight"), QString::number(record.storedPictureSize.height()));
    if (record.storedPictureTurnKnown) {
        writer.writeAttribute(QStringLiteral("PictureOrientation"),
                              QString::number(PictureFile::orientationTag(record.storedPictureTurn)));
    }
}

// A size of whole pixels that a picture can have, with the turn of the tag
// beside it. The size is invalid otherwise, and for a file that holds none:
// the picture's own is taken when it is read, with its turn. A size without
// a tag that can be (as the version before kept it) leaves the turn
// unknown: it is told from the picture.
void readPointsPicture(const QXmlStreamAttributes &attributes, LxPanoInfo &record)
{
    bool wide = false;
    bool high = false;
    const qlonglong width = attributes.value(QLatin1String("PictureWidth")).toLongLong(&wide);
    const qlonglong height = attributes.value(QLatin1String("PictureHeight")).toLongLong(&high);
    const auto fits = [](qlonglong side) { return side >= 1 && side <= qlonglong(WidgetForms::maxCoordinate); };
    if (!wide || !high || !fits(width) || !fits(height))
        return;
    record.storedPictureSize = QSize(int(width), int(height));
    bool isNumber = false;
    const int tag = attributes.value(QLatin1String("PictureOrientation")).toInt(&isNumber);
    const std::optional<QImageIOHandler::Transformations> turn =
        isNumber ? PictureFile::turnOfTag(tag) : std::nullopt;
    record.storedPictureTurn = turn.value_or(QImageIOHandler::TransformationNone);
    record.storedPictureTurnKnown = turn.has_value();
}

// The stage a new project gets, taken by a stored side that is no number or
// below one pixel.
constexpr int defaultStageWidth = 800;
constexpr int defaultStageHeight = 600;

// A stored stage side within 1 .. LxPlayer::maxViewSide; one that is no
// number or below 1 takes the default, a larger one the largest side.
// changed says whether the stored text did not hold the side as it stands.
int stageSide(QStringView stored, int defaultSide, bool *changed)
{
    bool isNumber = false;
    const qlonglong value = stored.toLongLong(&isNumber);
    *changed = !isNumber || value < 1 || value > LxPlayer::maxViewSide;
    if (!isNumber || value < 1)
        return defaultSide;
    return int(std::min<qlonglong>(value, LxPlayer::maxViewSide));
}

// Where the stage size comes from when it follows the desktop: the whole
// desktop, all screens together. Empty without a screen.
QRect desktopGeometry()
{
    const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        ? QGuiApplication::primaryScreen()
        : nullptr;
    return screen ? screen->virtualGeometry() : QRect();
}

} // namespace

ProjectSerializer::ProjectSerializer(LxDocument *document)
    : m_document(document)
{
    setFolder(document ? document->filePath : QString());
    m_documentFolder = m_folder;
}

ProjectSerializer::~ProjectSerializer() = default;

bool ProjectSerializer::fail(const QString &text)
{
    m_error = text;
    return false;
}

void ProjectSerializer::noteChangedValue(const QString &what, const QString &stored, const QString &taken)
{
    m_changedValues.append(tr("%1 \"%2\" became %3").arg(what, stored, taken));
}

void ProjectSerializer::setFolder(const QString &projectFilePath)
{
    m_folder = QFileInfo(projectFilePath).absolutePath();
}

bool ProjectSerializer::save(const QString &path, const std::function<bool(QString *)> &beforeReplacing,
                             const std::function<void(const FileStamp &)> &whole)
{
    m_error.clear();
    m_cancelled = false;
    m_savedText.clear();
    // What a killed run left may lie among the project's files.
    tidyAfterKilledRuns();
    setFolder(path);
    // The items and views the author has seen on a flat picture in doubt
    // are kept where they stood: the doubt ends.
    for (LxPanoInfo *record : m_document->panoModel.records + m_document->mapModel.records) {
        if (record)
            record->keepSeenPoints();
    }
    // The text first, into memory a part at a time; then the file, away
    // from the calling thread, which a slow disk would keep waiting. Each
    // half is half of the progress.
    const qint64 parts = partCount();
    {
        QBuffer text(&m_savedText);
        text.open(QIODevice::WriteOnly);
        m_writeTotal = 2 * parts;
        const bool made = write(&text);
        m_writeTotal = 0;
        if (!made) {
            m_savedText.clear();
            return false;
        }
    }
    QString error;
    ReplacementChecks checks;
    checks.beforeReplacing = beforeReplacing;
    checks.whole = whole;
    // The file as written: another may stand at the name a moment later.
    checks.written = &m_fileStamp;
    const QByteArray &content = m_savedText;
    bool written = false;
    const auto writeFile = [&](WorkProgress::Away *away) {
        // Written inside its own folder, which is never made: a project whose
        // folder was renamed or moved away would be saved alone into a new one.
        written = writeFileAtomically(
            path,
            [&content, away](QIODevice &device) {
                constexpr qsizetype piece = 1 << 18;
                for (qsizetype at = 0; at < content.size(); at += piece) {
                    // Cancelled, the old file stays as it was.
                    if (away && away->stop)
                        return false;
                    const qsizetype length = qMin(piece, content.size() - at);
                    if (device.write(content.constData() + at, length) != length)
                        return false;
                    if (away)
                        away->done = at + length;
                }
                return !(away && away->stop);
            },
            &error, m_folder, checks);
    };
    bool stopped = false;
    if (m_progress)
        stopped = !m_progress->runAway(
            content.size(), [&writeFile](WorkProgress::Away &away) { writeFile(&away); }, parts, 2 * parts);
    else
        writeFile(nullptr);
    // A cancel that came once the file took its place comes too late: the
    // project is saved.
    if (!written) {
        m_savedText.clear();
        if (stopped) {
            m_cancelled = true;
            return fail(tr("The saving was cancelled."));
        }
        qDebug() << error;
        return fail(error);
    }
    m_folderStamp = FileStamp::of(m_folder);
    return true;
}

bool ProjectSerializer::write(QIODevice *device)
{
    m_cancelled = false;
    beginWrite(device);
    const qint64 parts = m_progress ? partCount() : 0;
    qint64 written = 0;
    while (writeNextPart()) {
        if (m_progress && !m_progress->report(++written, m_writeTotal > 0 ? m_writeTotal : parts)) {
            m_cancelled = true;
            endWrite();
            return fail(tr("The saving was cancelled."));
        }
    }
    return endWrite();
}

qint64 ProjectSerializer::partCount() const
{
    // The opening, the closing and one part between the sections each.
    const LxDocument &document = *m_document;
    return 6 + document.stageItems.size() + document.popWndModel.records.size() + document.panoModel.records.size()
           + document.mapModel.records.size() + document.tourModel.records.size();
}

void ProjectSerializer::beginWrite(QIODevice *device)
{
    // The text is put together in memory a piece at a time: the writer
    // leaves out the characters XML 1.0 cannot hold (typed names may carry
    // control characters; its error flag then says only that) and
    // xmlSafeText drops what it lets through, so a saved file always reads
    // back. Pieces end between elements and go to the device as they fill,
    // so a large project never stands in memory twice over.
    const QByteArray declaration = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    m_device = device;
    m_deviceFailed = device->write(declaration) != declaration.size();
    m_pending.clear();
    m_writer = std::make_unique<QXmlStreamWriter>(&m_pending);
    m_writer->setAutoFormatting(true);
    m_writer->setAutoFormattingIndent(4);
    m_part = WritePart::Opening;
    m_partIndex = 0;
}

bool ProjectSerializer::writeNextPart()
{
    if (!m_writer || m_part == WritePart::Done)
        return false;
    QXmlStreamWriter &writer = *m_writer;
    LxDocument &document = *m_document;
    // The elements write the project's own name counters.
    const NameCounters::Scope counters(&document);
    const qsizetype at = m_partIndex++;
    switch (m_part) {
    case WritePart::Opening:
        writer.writeStartElement(QStringLiteral("Skyloom"));
        writer.writeAttribute(QStringLiteral("Version"), QStringLiteral("1.0"));
        writeSystem(writer);
        writer.writeStartElement(QStringLiteral("Global"));
        writer.writeStartElement(QStringLiteral("WidgetSet"));
        m_part = WritePart::SkinItems;
        m_partIndex = 0;
        break;
    case WritePart::SkinItems: {
        // The skin's items, then the pop-up windows (see writeGlobal).
        const qsizetype onSkin = document.stageItems.size();
        if (at < onSkin) {
            writeWidget(document.stageItems.at(at), writer);
            break;
        }
        if (at - onSkin < document.popWndModel.records.size()) {
            writeWidget(document.popWndModel.records.at(at - onSkin), writer);
            break;
        }
        writer.writeEndElement();
        writer.writeEndElement();
        writer.writeStartElement(QStringLiteral("PanoramaSet"));
        m_part = WritePart::Panoramas;
        m_partIndex = 0;
        break;
    }
    case WritePart::Panoramas:
        if (at < document.panoModel.records.size()) {
            writePanorama(*document.panoModel.records.at(at), writer);
            break;
        }
        writer.writeEndElement();
        writer.writeStartElement(QStringLiteral("MapSet"));
        m_part = WritePart::Maps;
        m_partIndex = 0;
        break;
    case WritePart::Maps:
        if (at < document.mapModel.records.size()) {
            writeMap(*document.mapModel.records.at(at), writer);
            break;
        }
        writer.writeEndElement();
        m_part = WritePart::WebMap;
        break;
    case WritePart::WebMap:
        writeGMapSet(writer);
        writer.writeStartElement(QStringLiteral("TourSet"));
        m_part = WritePart::Tours;
        m_partIndex = 0;
        break;
    case WritePart::Tours:
        if (at < document.tourModel.records.size()) {
            writeTour(*document.tourModel.records.at(at), writer);
            break;
        }
        writer.writeEndElement();
        writer.writeEndElement();
        writer.writeEndDocument();
        passPendingText(true);
        m_part = WritePart::Done;
        return false;
    case WritePart::Done:
        return false;
    }
    return true;
}

bool ProjectSerializer::endWrite()
{
    QIODevice *device = m_device;
    const bool failed = m_deviceFailed;
    m_writer.reset();
    m_pending.clear();
    m_device = nullptr;
    m_part = WritePart::Done;
    if (failed)
        return fail(tr("The project could not be written: %1").arg(device->errorString()));
    return true;
}

void ProjectSerializer::passPendingText(bool all)
{
    constexpr qsizetype pieceLength = 1 << 16;
    if (!m_writer || (!all && m_pending.size() < pieceLength))
        return;
    if (!m_deviceFailed) {
        const QByteArray piece = xmlSafeText(m_pending).toUtf8();
        m_deviceFailed = m_device->write(piece) != piece.size();
    }
    m_pending.truncate(0);
}

namespace {

// The stage's settings that the "Global" section reads, from one document
// to another.
void copyStageSettings(const LxDocument &from, LxDocument &to)
{
    to.stageWidth = from.stageWidth;
    to.stageHeight = from.stageHeight;
    to.autoStageWH = from.autoStageWH;
    to.linkedWH = from.linkedWH;
    to.stageColor = from.stageColor;
    to.backgroundImage = from.backgroundImage;
    to.alphaDisplay = from.alphaDisplay;
}

} // namespace

bool ProjectSerializer::isProjectFile(const QString &path)
{
    // A pipe or a device would be waited on.
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The root element comes first, after the declaration and any comments:
    // read a piece at a time, a picture or a sound tells at its first bytes.
    constexpr qint64 piece = 4096;
    constexpr qint64 beginning = 64 * 1024;
    QXmlStreamReader reader;
    for (qint64 read = 0; read < beginning;) {
        const QByteArray bytes = file.read(piece);
        if (bytes.isEmpty())
            return false;
        read += bytes.size();
        reader.addData(bytes);
        if (reader.readNextStartElement())
            return reader.name() == u"Skyloom";
        if (reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            return false;
    }
    return false;
}

bool ProjectSerializer::open(const QString &path)
{
    m_error.clear();
    m_cancelled = false;
    m_unshownPictures.clear();
    m_cutShortPictures.clear();
    m_pointsNotices.clear();
    // A device or a pipe (also behind a link) would be read for ever, or
    // opening it would wait for a writer: only a regular file is read.
    const QString notRegular = tr("%1 is not a regular file.").arg(QDir::toNativeSeparators(path));
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return fail(notRegular);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << file.errorString();
        return fail(tr("Cannot open %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    // What the path names may have changed since it was looked at.
    if (file.isSequential())
        return fail(notRegular);
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        qDebug() << file.errorString();
        return fail(tr("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    // The file read, not what the path names a moment later.
    m_fileStamp = FileStamp::ofOpenFile(file.handle());
    file.close();
    m_folderStamp = FileStamp::of(QFileInfo(path).absolutePath());

    // One pass over the file, into a document of its own: the opened one
    // receives what was read only once the whole file proved to be a
    // well-formed project file, so a bad file leaves no half-read project.
    // Reading sets the opened project's name counters (and making items
    // and pop-up picture actions counts on), which then stay in use; they go
    // back to what they were when the file proves broken.
    LxDocument &opened = *m_document;
    NameCounters::Taking counters(&opened);
    LxDocument read(opened.filePath);
    copyStageSettings(opened, read);
    // What reading tells the document is told the opened one afterwards.
    QObject::connect(&read, &LxDocument::stageChanged, [this, &opened] {
        whenRead([&opened] { emit opened.stageChanged(); });
    });
    QObject::connect(&read, &LxDocument::MapItemCountChanged, [this, &opened](int count) {
        whenRead([&opened, count] { emit opened.MapItemCountChanged(count); });
    });
    QObject::connect(&read, &LxDocument::GMapItemCountChanged, [this, &opened](int count) {
        whenRead([&opened, count] { emit opened.GMapItemCountChanged(count); });
    });

    const QString folder = m_folder;
    setFolder(path);
    m_opened = &opened;
    m_document = &read;
    bool wellFormed = false;
    // Reading is the first half of the work, looking at the pictures the
    // second.
    m_readingTotal = 2 * qMax(qint64(1), qint64(content.size()));
    {
        // Ends before the handing over, which may copy pictures into the
        // folder under paths already asked for.
        const SharedPictures pictures;
        wellFormed = readContent(content, path);
        m_unshownPictures = pictures.refusals();
        m_cutShortPictures = pictures.cutShort();
    }
    m_document = &opened;
    m_opened = nullptr;
    // Before anything is handed over, so that a cancel leaves the opened
    // document as it was.
    std::vector<ShownPicture> shownPictures;
    if (wellFormed && !lookAtPictures(read, path, &shownPictures)) {
        wellFormed = false;
        m_cancelled = true;
        fail(tr("The opening was cancelled."));
    }
    m_takingDefaults.clear();
    if (!wellFormed) {
        m_afterReading.clear();
        m_repeatedWindows.clear();
        m_windowsByName.clear();
        m_windowsIndexed = false;
        counters.cancel();
        m_folder = folder;
        return false;
    }
    handOver(read);
    m_document->publishSettings.nameAfterProjectFile(path);
    noteShownPictures(shownPictures);
    return true;
}

bool ProjectSerializer::lookAtPictures(LxDocument &read, const QString &path, std::vector<ShownPicture> *found)
{
    // The stage opens these once the project is on show; they are looked at
    // now, so that the author hears of every picture at once. Each is
    // opened, on a slow disk or a network share a wait of its own: the
    // window goes on meanwhile.
    QStringList paths;
    // The record of each path, where it keeps the picture its points were
    // taken on: the picture now is noted against it, and the author hears
    // at once where it changed in a way the program cannot tell.
    QList<LxPanoInfo *> flatRecords;
    for (LxPanoInfo *record : read.panoModel.records + read.mapModel.records) {
        if (record && !record->path.isEmpty()) {
            paths << record->path;
            flatRecords << (record->type == 3 && !record->storedPictureSize.isEmpty() ? record : nullptr);
        }
    }
    QString background = read.backgroundImage;
    if (!background.isEmpty() && QDir::isRelativePath(background))
        background = QFileInfo(path).absoluteDir().filePath(background);
    if (!background.isEmpty()) {
        paths << background;
        flatRecords << nullptr;
    }
    found->assign(size_t(paths.size()), ShownPicture());
    // Thousands of items may take the same few defaults: each is copied
    // (and its checksum read) once, here, and the items take the copies as
    // the read is handed over.
    std::vector<std::pair<QString, QString>> defaults;
    for (const auto &[item, folder] : m_takingDefaults) {
        for (const QString &picture : item->defaultPictureFiles()) {
            const std::pair<QString, QString> wanted(folder, picture);
            if (std::find(defaults.cbegin(), defaults.cend(), wanted) == defaults.cend())
                defaults.push_back(wanted);
        }
    }
    const int looks = int(paths.size());
    const auto step = [&](int i) {
        if (i >= looks) {
            const auto &[folder, picture] = defaults.at(size_t(i - looks));
            m_pictureImports.importImageFile(folder, picture);
            return;
        }
        const QString &picture = paths.at(i);
        const PictureFile file(picture);
        ShownPicture &shown = (*found)[size_t(i)];
        shown.problem = file.message();
        if (PictureEnd::cutShort(file))
            shown.cutShort = PictureEnd::message(picture);
        // Nothing but this step looks at the record read meanwhile.
        if (LxPanoInfo *record = flatRecords.at(i); record && file.canOpen()) {
            record->notePicture(file.size(), file.turn());
            shown.pointsNotice = record->takePointsNotice(record->pointsOn(file));
        }
    };
    return WorkProgress::runSteps(m_progress, looks + int(defaults.size()), step, m_readingTotal / 2,
                                  m_readingTotal);
}

void ProjectSerializer::noteShownPictures(const std::vector<ShownPicture> &found)
{
    QSet<QString> unshown(m_unshownPictures.cbegin(), m_unshownPictures.cend());
    QSet<QString> cutShort(m_cutShortPictures.cbegin(), m_cutShortPictures.cend());
    for (const ShownPicture &shown : found) {
        if (!shown.problem.isEmpty() && !unshown.contains(shown.problem)) {
            unshown.insert(shown.problem);
            m_unshownPictures << shown.problem;
        }
        if (!shown.cutShort.isEmpty() && !cutShort.contains(shown.cutShort)) {
            cutShort.insert(shown.cutShort);
            m_cutShortPictures << shown.cutShort;
        }
        if (!shown.pointsNotice.isEmpty())
            m_pointsNotices << shown.pointsNotice;
    }
}

void ProjectSerializer::reportReading(QXmlStreamReader &reader)
{
    if (!m_progress || !m_opened || reader.hasError())
        return;
    if (!m_progress->report(reader.characterOffset(), m_readingTotal)) {
        m_cancelled = true;
        reader.raiseError(tr("The opening was cancelled."));
    }
}

bool ProjectSerializer::readContent(const QByteArray &content, const QString &path)
{
    const QString shownPath = QDir::toNativeSeparators(path);
    QXmlStreamReader reader(content);
    if (!reader.readNextStartElement()) {
        if (content.trimmed().isEmpty())
            return fail(tr("%1 is empty.").arg(shownPath));
    } else if (reader.name() != u"Skyloom" || reader.attributes().value(QLatin1String("Version")) != u"1.0") {
        return fail(tr("The file is not a Skyloom version 1.0 file."));
    } else {
        readProject(reader);
    }
    if (m_cancelled)
        return fail(tr("The opening was cancelled."));
    // What follows the root must be well formed too.
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError()) {
        return fail(tr("%1 is not a readable project file (line %2, column %3): %4")
                        .arg(shownPath, QString::number(reader.lineNumber()),
                             QString::number(reader.columnNumber()), reader.errorString()));
    }
    return true;
}

void ProjectSerializer::handOver(LxDocument &read)
{
    LxDocument &opened = *m_document;
    copyStageSettings(read, opened);

    opened.stageItems += std::exchange(read.stageItems, {});
    opened.webMapInfo.items += std::exchange(read.webMapInfo.items, {});
    for (LxPanoInfo *pano : std::exchange(read.panoModel.records, {}))
        opened.panoModel.appendPano(pano);
    for (LxPanoInfo *map : std::exchange(read.mapModel.records, {}))
        opened.mapModel.appendMap(map);
    for (LxTour *tour : std::exchange(read.tourModel.records, {}))
        opened.tourModel.appendTour(tour);
    for (WidgetItem *window : std::exchange(read.popWndModel.records, {}))
        opened.popWndModel.appendPopWindow(static_cast<PopWindow *>(window));

    // In the order reading asked for them: the signals, the default
    // pictures, the full-screen bar's buttons. The defaults were copied into
    // the folder by now: thousands of items showing them read each once.
    {
        const SharedPictures pictures;
        for (const std::function<void()> &step : std::exchange(m_afterReading, {}))
            step();
    }
    // A window of a listed name merges into the listed one, as it did when
    // it was read (LxPopWndModel::addPopWindow deletes it).
    for (std::unique_ptr<PopWindow> &window : std::exchange(m_repeatedWindows, {}))
        opened.popWndModel.addPopWindow(window.release());
}

LxPanoInfo *ProjectSerializer::panoByPath(const QString &path) const
{
    if (m_opened) {
        if (LxPanoInfo *pano = m_opened->panoModel.panoByPath(path))
            return pano;
    }
    return m_document->panoModel.panoByPath(path);
}

void ProjectSerializer::whenRead(std::function<void()> step)
{
    if (m_opened)
        m_afterReading.push_back(std::move(step));
    else
        step();
}

void ProjectSerializer::importDefaultPicturesWhenRead(WidgetItem *item, const QString &folder)
{
    if (m_opened)
        m_takingDefaults.emplace_back(item, folder);
    whenRead([this, item, folder] {
        QString error;
        const QStringList missed = item->importDefaultPictures(folder, &error, &m_pictureImports);
        for (const QString &picture : missed) {
            const QString problem = tr("%1 could not be copied into the project folder: %2")
                                        .arg(QDir::toNativeSeparators(picture), error);
            if (!m_unshownPictures.contains(problem))
                m_unshownPictures << problem;
        }
    });
}

void ProjectSerializer::readProject(QXmlStreamReader &reader)
{
    while (reader.readNextStartElement()) {
        const QStringView name = reader.name();
        if (name == u"System")
            readSystem(reader);
        else if (name == u"Global")
            readGlobal(reader);
        else if (name == u"PanoramaSet")
            readPanoramaSet(reader);
        else if (name == u"MapSet")
            readMapSet(reader);
        else if (name == u"GMapSet")
            readGMapSet(reader);
        else if (name == u"TourSet")
            readTourSet(reader);
        else
            reader.skipCurrentElement();
    }
}

QString ProjectSerializer::relativePath(const QString &path) const
{
    if (path.isEmpty())
        return QString();
    const QString normal = QDir::fromNativeSeparators(path);
    if (QDir::isRelativePath(normal))
        return storedRelativePath(normal);
    const QString relative = QDir(m_folder).relativeFilePath(normal);
    return relative == QLatin1String(".") ? QString() : relative;
}

QString ProjectSerializer::absolutePath(const QString &stored) const
{
    if (stored.isEmpty())
        return m_folder;
    if (!QDir::isRelativePath(stored))
        return stored;
    return QDir::cleanPath(m_folder + QLatin1Char('/') + storedRelativePath(stored));
}

QString ProjectSerializer::rebasedPath(const QString &stored) const
{
    if (stored.isEmpty() || m_folder == m_documentFolder || !QDir::isRelativePath(stored))
        return stored;
    return QDir(m_folder).relativeFilePath(
        QDir::cleanPath(m_documentFolder + QLatin1Char('/') + stored));
}

// ---- System

void ProjectSerializer::writeSystem(QXmlStreamWriter &writer)
{
    const LxDocument &document = *m_document;
    writer.writeStartElement(QStringLiteral("System"));
    writer.writeAttribute(QStringLiteral("Title"), QString());
    writer.writeStartElement(QStringLiteral("Stage"));
    writer.writeAttribute(QStringLiteral("Width"), QString::number(document.stageWidth));
    writer.writeAttribute(QStringLiteral("Height"), QString::number(document.stageHeight));
    writer.writeAttribute(QStringLiteral("LinkedWH"), ValueText::fromFlag(document.linkedWH));
    writer.writeAttribute(QStringLiteral("AutoWH"), ValueText::fromFlag(document.autoStageWH));
    writer.writeAttribute(QStringLiteral("BgColor"), colorToText(document.stageColor));
    writer.writeAttribute(QStringLiteral("BGImage"), storedRelativePath(rebasedPath(document.backgroundImage)));
    writer.writeAttribute(QStringLiteral("AlphaDisplay"), ValueText::fromFlag(document.alphaDisplay));
    writer.writeEndElement();
    writer.writeEndElement();
}

void ProjectSerializer::readSystem(QXmlStreamReader &reader)
{
    LxDocument &document = *m_document;
    while (reader.readNextStartElement()) {
        if (reader.name() != u"Stage") {
            reader.skipCurrentElement();
            continue;
        }
        const QXmlStreamAttributes attributes = reader.attributes();
        const bool followsDesktop = flag(attributes, QLatin1String("AutoWH"));
        const QRect desktop = desktopGeometry();
        int width = 0;
        int height = 0;
        if (followsDesktop && !desktop.isEmpty()) {
            width = desktop.width() - 330;
            height = desktop.height() - 170;
        } else {
            // A stage of no size, or one the viewer cannot draw, would leave
            // nothing to place items on.
            const QStringView storedWidth = attributes.value(QLatin1String("Width"));
            const QStringView storedHeight = attributes.value(QLatin1String("Height"));
            bool widthChanged = false;
            bool heightChanged = false;
            width = stageSide(storedWidth, defaultStageWidth, &widthChanged);
            height = stageSide(storedHeight, defaultStageHeight, &heightChanged);
            if (widthChanged)
                noteChangedValue(tr("Stage width"), storedWidth.toString(), QString::number(width));
            if (heightChanged)
                noteChangedValue(tr("Stage height"), storedHeight.toString(), QString::number(height));
        }
        if (width != document.stageWidth) {
            document.stageWidth = width;
            emit document.stageChanged();
        }
        if (height != document.stageHeight) {
            document.stageHeight = height;
            emit document.stageChanged();
        }
        document.autoStageWH = followsDesktop;
        document.linkedWH = flag(attributes, QLatin1String("LinkedWH"));
        document.stageColor = colorFromText(text(attributes, QLatin1String("BgColor")));
        document.backgroundImage = storedRelativePath(text(attributes, QLatin1String("BGImage")));
        document.alphaDisplay = flag(attributes, QLatin1String("AlphaDisplay"));
        reader.skipCurrentElement();
    }
}

// ---- Global and the web map

void ProjectSerializer::writeGlobal(QXmlStreamWriter &writer)
{
    writer.writeStartElement(QStringLiteral("Global"));
    QVector<WidgetItem *> items = m_document->stageItems;
    for (WidgetItem *window : std::as_const(m_document->popWndModel.records))
        items.append(window);
    writeWidgetSet(items, writer);
    writer.writeEndElement();
}

void ProjectSerializer::readGlobal(QXmlStreamReader &reader)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == u"WidgetSet")
            readWidgetSet(m_document->stageItems, reader);
        else
            reader.skipCurrentElement();
    }
    // Over every skin item of the opened document, once it holds them.
    whenRead([this] { ButtonElement::joinFullScreenBar(*m_document); });
}

void ProjectSerializer::writeGMapSet(QXmlStreamWriter &writer)
{
    writer.writeStartElement(QStringLiteral("GMapSet"));
    writer.writeStartElement(QStringLiteral("GMap"));
    writeWidgetSet(m_document->webMapInfo.items, writer);
    writer.writeEndElement();
    writer.writeEndElement();
}

void ProjectSerializer::readGMapSet(QXmlStreamReader &reader)
{
    while (reader.readNextStartElement()) {
        if (reader.name() != u"GMap") {
            reader.skipCurrentElement();
            continue;
        }
        while (reader.readNextStartElement()) {
            if (reader.name() == u"WidgetSet")
                readWidgetSet(m_document->webMapInfo.items, reader);
            else
                reader.skipCurrentElement();
        }
    }
}

// ---- Panoramas and maps

void ProjectSerializer::writePanoramaSet(QXmlStreamWriter &writer)
{
    writer.writeStartElement(QStringLiteral("PanoramaSet"));
    for (const LxPanoInfo *pano : std::as_const(m_document->panoModel.records))
        writePanorama(*pano, writer);
    writer.writeEndElement();
}

void ProjectSerializer::writePanorama(const LxPanoInfo &pano, QXmlStreamWriter &writer)
{
    writer.writeStartElement(QStringLiteral("Panorama"));
    writer.writeAttribute(QStringLiteral("Name"), pano.name);
    writer.writeAttribute(QStringLiteral("Path"), relativePath(pano.path));
    writer.writeAttribute(QStringLiteral("Type"), QString::number(pano.type));
    writer.writeAttribute(QStringLiteral("Md5"), pano.md5);
    writer.writeAttribute(QStringLiteral("SoundPath"), storedRelativePath(rebasedPath(pano.soundPath)));
    writer.writeAttribute(QStringLiteral("IsLoop"), ValueText::fromFlag(pano.isLoop));
    if (pano.type == 3)
        writePointsPicture(writer, pano);

    // What the file was read without, and no picture has given since (it
    // could not be read), is left out again: the record holds only its
    // defaults, which would be read back as the author's view.
    if (!pano.viewAwaitingPicture().testFlag(LxPanoInfo::PanPart)) {
        writer.writeStartElement(QStringLiteral("Yaw"));
        writeReal(writer, QStringLiteral("InitYaw"), pano.yaw);
        writeReal(writer, QStringLiteral("Min"), pano.minYaw);
        writeReal(writer, QStringLiteral("Max"), pano.maxYaw);
        writer.writeEndElement();
    }

    if (!pano.viewAwaitingPicture().testFlag(LxPanoInfo::TiltPart)) {
        writer.writeStartElement(QStringLiteral("Pitch"));
        writeReal(writer, QStringLiteral("InitPitch"), pano.pitch);
        writeReal(writer, QStringLiteral("Min"), pano.minPitch);
        writeReal(writer, QStringLiteral("Max"), pano.maxPitch);
        writer.writeEndElement();
    }

    if (!pano.viewAwaitingPicture().testFlag(LxPanoInfo::FieldPart)) {
        writer.writeStartElement(QStringLiteral("Fov"));
        writeReal(writer, QStringLiteral("InitFov"), pano.fov);
        writeReal(writer, QStringLiteral("Min"), pano.minFov);
        writeReal(writer, QStringLiteral("Max"), pano.maxFov);
        writeReal(writer, QStringLiteral("AboveFov"), pano.aboveFov);
        writeReal(writer, QStringLiteral("HFOV"), pano.hfov);
        writer.writeEndElement();
    }

    writeWidgetSet(pano.items, writer);
    writer.writeEndElement();
    passPendingText();
}

void ProjectSerializer::readPanoramaSet(QXmlStreamReader &reader)
{
    while (reader.readNextStartElement()) {
        if (reader.name() != u"Panorama") {
            reader.skipCurrentElement();
            continue;
        }
        auto pano = std::make_unique<LxPanoInfo>();
        const QXmlStreamAttributes attributes = reader.attributes();
        pano->name = text(attributes, QLatin1String("Name"));
        pano->path = absolutePath(text(attributes, QLatin1String("Path")));
        pano->type = integer(attributes, QLatin1String("Type"));
        pano->md5 = text(attributes, QLatin1String("Md5"));
        pano->soundPath = storedRelativePath(text(attributes, QLatin1String("SoundPath")));
        pano->isLoop = flag(attributes, QLatin1String("IsLoop"));
        if (pano->type == 3)
            readPointsPicture(attributes, *pano);

        LxPanoInfo::ViewParts stored;
        QXmlStreamAttributes field;
        while (reader.readNextStartElement()) {
            const QStringView name = reader.name();
            const QXmlStreamAttributes values = reader.attributes();
            if (name == u"Yaw") {
                stored |= LxPanoInfo::PanPart;
                pano->minYaw = real(values, QLatin1String("Min"));
                pano->maxYaw = real(values, QLatin1String("Max"));
                pano->yaw = real(values, QLatin1String("InitYaw"));
            } else if (name == u"Pitch") {
                stored |= LxPanoInfo::TiltPart;
                pano->minPitch = real(values, QLatin1String("Min"));
                pano->maxPitch = real(values, QLatin1String("Max"));
                pano->pitch = real(values, QLatin1String("InitPitch"));
            } else if (name == u"Fov") {
                stored |= LxPanoInfo::FieldPart | LxPanoInfo::AbovePart;
                field = values;
                pano->minFov = real(values, QLatin1String("Min"));
                pano->maxFov = real(values, QLatin1String("Max"));
                pano->fov = real(values, QLatin1String("InitFov"));
                pano->aboveFov = real(values, QLatin1String("AboveFov"));
                pano->hfov = real(values, QLatin1String("HFOV"));
            } else if (name == u"WidgetSet") {
                readWidgetSet(pano->items, reader);
                continue;
            }
            reader.skipCurrentElement();
        }
        bringViewIntoRange(*pano, stored.testFlag(LxPanoInfo::FieldPart) ? &field : nullptr);
        // No cylinder reaches a right angle above its horizon, and none is
        // drawn that would: a file saved with the record's defaults holds
        // 90. Such a field is computed for the picture as one left out.
        const bool noCylindersField = pano->type == 1 && stored.testFlag(LxPanoInfo::AbovePart)
            && !(pano->aboveFov < 90.0f);
        if (noCylindersField)
            stored &= ~LxPanoInfo::ViewParts(LxPanoInfo::AbovePart);
        // The record's defaults are no view of a picture: in a flat one's
        // pixels they show its top-left corner, and a cylinder on them is not
        // drawn at all. What the file left out is what importing the picture
        // computes, from its header's size as the import takes it, so that a
        // panorama saved or published before it is first shown has it too; a
        // picture that cannot be looked at now gets it at its first load.
        QSize pictureSize;
        if (stored != LxPanoInfo::ViewParts(LxPanoInfo::WholeView)) {
            const PictureFile picture(pano->path);
            if (picture.canOpen()) {
                pictureSize = picture.size();
                // A flat panorama's view is kept as its points are.
                pano->notePicture(pictureSize, picture.turn());
            }
        }
        pano->computeViewLeftOut(stored, pictureSize);
        if (noCylindersField && pano->aboveFov < 90.0f) {
            noteChangedValue(tr("Panorama \"%1\": %2").arg(pano->name, tr("field above the horizon")),
                             field.value(QLatin1String("AboveFov")).toString(), ValueText::fromReal(pano->aboveFov));
        }
        m_document->panoModel.appendPano(pano.release());
        reportReading(reader);
    }
}

void ProjectSerializer::bringViewIntoRange(LxPanoInfo &pano, const QXmlStreamAttributes *field)
{
    const QString name = pano.name;
    // No renderer draws another projection: such a panorama is read as a
    // spherical one, as the published tours have always shown it.
    if (pano.type < 0 || pano.type > 3) {
        noteChangedValue(tr("Panorama \"%1\": type").arg(name), QString::number(pano.type), QStringLiteral("0"));
        pano.type = 0;
    }
    if (!field)
        return;
    // Degrees for the turning projections, picture pixels for a flat one.
    const float lowest = 1;
    const float highest = pano.type == 3 ? float(WidgetForms::maxCoordinate) : 180.0f;
    struct Value
    {
        float LxPanoInfo::*member;
        QLatin1String attribute;
        const char *what;
    };
    const Value values[] = {
        {&LxPanoInfo::fov, QLatin1String("InitFov"), QT_TR_NOOP("field of view")},
        {&LxPanoInfo::minFov, QLatin1String("Min"), QT_TR_NOOP("smallest field of view")},
        {&LxPanoInfo::maxFov, QLatin1String("Max"), QT_TR_NOOP("largest field of view")},
    };
    const float read[] = {pano.fov, pano.minFov, pano.maxFov};
    // A limit of no field at all (one left out reads so) sets none: the
    // smallest or the largest field there is.
    pano.minFov = pano.minFov > 0 ? qBound(lowest, pano.minFov, highest) : lowest;
    pano.maxFov = pano.maxFov > 0 ? qBound(lowest, pano.maxFov, highest) : highest;
    // Each value is brought into its own range only. The panorama's panel
    // sets the three independently, so a view above its largest field or a
    // smallest field above the largest is what the author left, and opens
    // again as it was saved.
    pano.fov = qBound(lowest, pano.fov, highest);
    for (int i = 0; i < 3; ++i) {
        const float taken = pano.*(values[i].member);
        // A value the file leaves out takes its default without a word.
        if (taken != read[i] && field->hasAttribute(values[i].attribute)) {
            noteChangedValue(tr("Panorama \"%1\": %2").arg(name, tr(values[i].what)),
                             field->value(values[i].attribute).toString(), ValueText::fromReal(taken));
        }
    }
}

void ProjectSerializer::writeMapSet(QXmlStreamWriter &writer)
{
    writer.writeStartElement(QStringLiteral("MapSet"));
    for (const LxPanoInfo *map : std::as_const(m_document->mapModel.records))
        writeMap(*map, writer);
    writer.writeEndElement();
}

void ProjectSerializer::writeMap(const LxPanoInfo &map, QXmlStreamWriter &writer)
{
    writer.writeStartElement(QStringLiteral("Map"));
    writer.writeAttribute(QStringLiteral("Name"), map.name);
    writer.writeAttribute(QStringLiteral("Path"), relativePath(map.path));
    writer.writeAttribute(QStringLiteral("Md5"), map.md5);
    writer.writeAttribute(QStringLiteral("Effect"), QString::number(map.effect));
    writer.writeAttribute(QStringLiteral("TransitionTime"), QString::number(map.transitionTime));
    writeReal(writer, QStringLiteral("InitFov"), map.fov);
    writePointsPicture(writer, map);
    writeWidgetSet(map.items, writer);
    writer.writeEndElement();
}

void ProjectSerializer::readMapSet(QXmlStreamReader &reader)
{
    while (reader.readNextStartElement()) {
        if (reader.name() != u"Map") {
            reader.skipCurrentElement();
            continue;
        }
        auto *map = new LxPanoInfo;
        const QXmlStreamAttributes attributes = reader.attributes();
        map->name = text(attributes, QLatin1String("Name"));
        map->path = absolutePath(text(attributes, QLatin1String("Path")));
        map->md5 = text(attributes, QLatin1String("Md5"));
        map->type = 3;
        map->effect = integer(attributes, QLatin1String("Effect"));
        map->transitionTime = integer(attributes, QLatin1String("TransitionTime"));
        readPointsPicture(attributes, *map);
        // The file holds no image size, so this view is provisional until
        // the image is loaded; only the initial field comes from the file.
        map->computeDefaultView();
        map->fov = real(attributes, QLatin1String("InitFov"));
        // The map is listed before its items are read.
        m_document->mapModel.appendMap(map);

        while (reader.readNextStartElement()) {
            if (reader.name() == u"WidgetSet")
                readWidgetSet(map->items, reader);
            else
                reader.skipCurrentElement();
        }
        reportReading(reader);
    }
}

// ---- Tours

void ProjectSerializer::writeTourSet(QXmlStreamWriter &writer)
{
    writer.writeStartElement(QStringLiteral("TourSet"));
    for (const LxTour *tour : std::as_const(m_document->tourModel.records))
        writeTour(*tour, writer);
    writer.writeEndElement();
}

void ProjectSerializer::writeTour(const LxTour &tour, QXmlStreamWriter &writer)
{
    writer.writeStartElement(QStringLiteral("Tour"));
    writer.writeAttribute(QStringLiteral("Name"), tour.name);
    for (const LxLayer *layer : tour.layers) {
        writer.writeStartElement(QStringLiteral("Layer"));
        writer.writeAttribute(QStringLiteral("Name"), layer->name);
        writer.writeAttribute(QStringLiteral("Type"), QString::number(layer->type));
        for (const LxFrameInfo *frame : layer->frames) {
            writer.writeStartElement(QStringLiteral("Frame"));
            writer.writeAttribute(QStringLiteral("Path"), relativePath(frame->path));
            writeReal(writer, QStringLiteral("Yaw"), frame->yaw);
            writeReal(writer, QStringLiteral("Pitch"), frame->pitch);
            writeReal(writer, QStringLiteral("Fov"), frame->fov);
            writer.writeAttribute(QStringLiteral("Time"), QString::number(frame->time));
            writer.writeAttribute(QStringLiteral("Type"), QString::number(frame->type));
            writer.writeAttribute(QStringLiteral("Direction"), QString::number(frame->direction));
            writer.writeAttribute(QStringLiteral("TransitionType"),
                                  QString::number(frame->transitionType));
            writer.writeAttribute(QStringLiteral("TransitionTime"),
                                  QString::number(frame->transitionTime));
            writer.writeEndElement();
        }
        writer.writeEndElement();
        passPendingText();
    }
    writer.writeEndElement();
}

void ProjectSerializer::readTourSet(QXmlStreamReader &reader)
{
    while (reader.readNextStartElement()) {
        if (reader.name() != u"Tour") {
            reader.skipCurrentElement();
            continue;
        }
        auto tour = std::make_unique<LxTour>();
        tour->name = text(reader.attributes(), QLatin1String("Name"));
        while (reader.readNextStartElement()) {
            if (reader.name() != u"Layer") {
                reader.skipCurrentElement();
                continue;
            }
            auto layer = std::make_unique<LxLayer>(LxLayer::PanoramaLayer);
            layer->name = text(reader.attributes(), QLatin1String("Name"));
            layer->type = integer(reader.attributes(), QLatin1String("Type"));
            while (reader.readNextStartElement()) {
                if (reader.name() == u"Frame") {
                    const QXmlStreamAttributes attributes = reader.attributes();
                    auto *frame = new LxFrameInfo;
                    frame->path = absolutePath(text(attributes, QLatin1String("Path")));
                    frame->yaw = real(attributes, QLatin1String("Yaw"));
                    frame->pitch = real(attributes, QLatin1String("Pitch"));
                    frame->fov = real(attributes, QLatin1String("Fov"));
                    frame->time = integer(attributes, QLatin1String("Time"));
                    frame->type = integer(attributes, QLatin1String("Type"));
                    frame->direction = integer(attributes, QLatin1String("Direction"));
                    frame->transitionType = integer(attributes, QLatin1String("TransitionType"));
                    frame->transitionTime = integer(attributes, QLatin1String("TransitionTime"));
                    frame->pano = panoByPath(frame->path);
                    layer->frames.append(frame);
                }
                reader.skipCurrentElement();
            }
            tour->layers.append(layer.release());
        }
        m_document->tourModel.appendTour(tour.release());
        reportReading(reader);
    }
}

// ---- Widget sets and action sets

void ProjectSerializer::writeWidgetSet(const QVector<WidgetItem *> &items, QXmlStreamWriter &writer)
{
    writer.writeStartElement(QStringLiteral("WidgetSet"));
    for (WidgetItem *item : items)
        writeWidget(item, writer);
    writer.writeEndElement();
}

void ProjectSerializer::writeWidget(WidgetItem *item, QXmlStreamWriter &writer)
{
    // Kinds without an element (resize grips, the full-screen bar group, the
    // loading bar) write nothing.
    const ItemKind *kind = item ? ItemKind::forItemType(item->type()) : nullptr;
    if (kind && kind->element.write)
        kind->element.write(*this, *item, writer);
    passPendingText();
}

bool ProjectSerializer::addPopWindow(PopWindow *window)
{
    LxPopWndModel &windows = m_document->popWndModel;
    if (!m_windowsIndexed) {
        // The opened document's windows come first in its list, then those read.
        for (const LxDocument *listing : {m_opened, m_document}) {
            if (!listing)
                continue;
            for (WidgetItem *listed : std::as_const(listing->popWndModel.records)) {
                if (listed && !m_windowsByName.contains(listed->name))
                    m_windowsByName.insert(listed->name, listed);
            }
        }
        m_windowsIndexed = true;
    }
    WidgetItem *listed = m_windowsByName.value(window->name);
    if (!listed) {
        m_windowsByName.insert(window->name, window);
        windows.appendPopWindow(window);
        return false;
    }
    if (m_opened) {
        // Merged when the read is handed over.
        m_repeatedWindows.emplace_back(window);
        return true;
    }
    // What addPopWindow does with a listed name.
    windows.addPopWindow(window);
    return true;
}

void ProjectSerializer::noteUnreadItems(const QString &what)
{
    if (!m_skippedWidgetKinds.contains(what))
        m_skippedWidgetKinds.append(what);
}

void ProjectSerializer::readWidgetSet(QVector<WidgetItem *> &items, QXmlStreamReader &reader)
{
    if (m_widgetSetDepth >= maxWidgetSetDepth) {
        qWarning() << "Project file: widget sets nested deeper than" << maxWidgetSetDepth
                   << "levels are skipped";
        // What the set holds is lost on the next save, as items of unknown
        // kinds are. Each element is skipped whole, without recursion.
        while (reader.readNextStartElement()) {
            const QString name = reader.name().toString();
            if (!m_skippedWidgetKinds.contains(name))
                m_skippedWidgetKinds.append(name);
            reader.skipCurrentElement();
        }
        return;
    }
    ++m_widgetSetDepth;
    while (reader.readNextStartElement()) {
        const ItemKind *kind = ItemKind::forElementName(reader.name());
        if (!kind) {
            noteUnreadItems(reader.name().toString());
            reader.skipCurrentElement();
            continue;
        }
        if (WidgetItem *item = kind->element.read(*this, reader)) {
            bringSizeIntoRange(*item, &items == &m_document->webMapInfo.items);
            items.append(item);
        }
        reportReading(reader);
    }
    --m_widgetSetDepth;
}

void ProjectSerializer::bringSizeIntoRange(WidgetItem &item, bool webMapMarker)
{
    const bool gripped = item.resizable && !webMapMarker;
    const double smallest = gripped ? WidgetItem::minimumResizeSize : 0.0;
    const auto taken = [&](double side) { return (gripped ? side < 1 : side < 0) ? smallest : side; };
    const QSizeF stored = item.rect().size();
    const QSizeF size(taken(stored.width()), taken(stored.height()));
    if (size == stored)
        return;
    if (size.width() != stored.width())
        noteChangedValue(tr("Item \"%1\": width").arg(item.name), ValueText::fromReal(stored.width()),
                         ValueText::fromReal(size.width()));
    if (size.height() != stored.height())
        noteChangedValue(tr("Item \"%1\": height").arg(item.name), ValueText::fromReal(stored.height()),
                         ValueText::fromReal(size.height()));
    item.setRect(QRectF(item.rect().topLeft(), size));
}

void ProjectSerializer::writeActionSet(const LxActionModel &actions, QXmlStreamWriter &writer)
{
    for (LxAction *action : actions.actions()) {
        writer.writeStartElement(QStringLiteral("ActionSet"));
        // Written into another folder, the file it names is reached from there.
        const QString *file = action->projectFile();
        if (file && rebasedPath(*file) != *file) {
            const std::unique_ptr<LxAction> moved(action->clone());
            *moved->projectFile() = rebasedPath(*file);
            moved->writeXml(&writer);
        } else {
            action->writeXml(&writer);
        }
        writer.writeEndElement();
    }
}

void ProjectSerializer::readActionSet(LxActionModel &actions, QXmlStreamReader &reader)
{
    if (!reader.readNextStartElement())
        return;   // an empty set: the reader is on its end element
    // The actions live in the opened document: a pop-up window's places
    // its windows by it.
    actions.readAction(&reader, m_opened ? m_opened : m_document);
    // Anything after the first element is passed over.
    reader.skipCurrentElement();
}
