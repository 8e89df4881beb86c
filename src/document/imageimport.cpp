#include "document/imageimport.h"

#include "document/cutshortnotice.h"
#include "document/lxpanoinfo.h"
#include "document/picturefile.h"
#include "document/projectfolder.h"
#include "document/recordlistmodel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace {

// Narrower maps are shown at their own width rather than zoomed in.
const int narrowMapWidth = 639;

// Pictures larger than this on either side are checked at this size.
const int checkedSide = 512;

} // namespace

ImageImport::ImageImport(const QList<LxPanoInfo *> &listed, Destination destination,
                         const QString &projectFolder)
    : m_destination(destination)
    , m_projectFolder(projectFolder)
{
    for (const LxPanoInfo *record : listed)
        m_listed.append(new Entry{record->name, record->md5, record->path, QSize(), record->type});
}

ImageImport::~ImageImport()
{
    qDeleteAll(m_listed);
    qDeleteAll(m_added);
}

QString ImageImport::cubicRefusalTitle(const QString &path)
{
    return QCoreApplication::translate("ImageImport", "Failed to import image :") + QFileInfo(path).baseName();
}

QString ImageImport::cubicRefusalText()
{
    return QCoreApplication::translate("ImageImport", "The width must be 6 times the height in cubic image");
}

QSize ImageImport::imageSize(const QString &path)
{
    const PictureFile picture(path);
    if (picture.problem() == PictureFile::TooLarge)
        return picture.size();
    if (!picture.canOpen())
        return QSize();
    QImageReader reader;
    picture.aim(reader);
    if (!reader.canRead())
        return QSize();
    const QSize size = PictureFile::shownSize(reader);
    if (size.isValid() && !size.isEmpty())
        return size;
    // The few formats that keep their size out of the header are decoded.
    QImage image;
    return PictureFile::decode(reader, &image) ? image.size() : QSize();
}

bool ImageImport::decodes(const QString &path)
{
    const PictureFile picture(path);
    if (!picture.canOpen())
        return false;
    QImageReader reader;
    picture.aim(reader);
    if (!reader.canRead())
        return false;
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > checkedSide || size.height() > checkedSide))
        reader.setScaledSize(size.scaled(checkedSide, checkedSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return !reader.read().isNull();
}

UiServices::Message ImageImport::notImportedMessage() const
{
    UiServices::Message message;
    message.icon = QMessageBox::Warning;
    message.title = QCoreApplication::translate("ImageImport", "Warning");
    message.text = QCoreApplication::translate("ImageImport", "%n file(s) were not imported:", nullptr,
                                               int(m_refusals.size()));
    message.details = m_refusals.join(QLatin1Char('\n'));
    return message;
}

ImageImport::Outcome ImageImport::importFile(const QString &path, int projectionType)
{
    m_refusal.clear();
    const Outcome outcome = takeFile(path, projectionType);
    if (outcome == NotAnImage || outcome == NotCopied) {
        m_notImported.append(path);
        m_refusals.append(m_refusal);
    }
    return outcome;
}

ImageImport::Outcome ImageImport::takeFile(const QString &path, int projectionType)
{
    const QFileInfo source(path);
    const QString shownPath = QDir::toNativeSeparators(source.absoluteFilePath());
    const QString undecodable =
        QCoreApplication::translate("ImageImport", "The picture %1 cannot be decoded.").arg(shownPath);
    // Looked at before anything opens it: a pipe would be waited on for
    // ever, and a picture too large to show would be listed and never shown.
    const PictureFile picture(source.absoluteFilePath());
    if (!picture.canOpen()) {
        m_refusal = picture.message();
        return NotAnImage;
    }
    // The header first: a file that is no image is not read through.
    QSize size = picture.size();
    if (!size.isValid() || size.isEmpty())
        size = imageSize(source.absoluteFilePath());
    if (!size.isValid()) {
        m_refusal = undecodable;
        return NotAnImage;
    }
    const QString md5 = fileMd5(source.absoluteFilePath());
    if (md5.isEmpty()) {
        m_refusal = QCoreApplication::translate("ImageImport", "The picture %1 cannot be read.").arg(shownPath);
        return NotAnImage;
    }

    QString name = source.baseName();
    const int row = findDuplicateRecord(m_listed + m_added, name, md5);
    if (row >= 0) {
        m_listedRow = row;
        return AlreadyListed;
    }
    // Exactly six squares side by side: the stage shows nothing else, and
    // the publishers would drop or blacken what does not fit six squares.
    if (projectionType == 2 && qint64(size.width()) != 6 * qint64(size.height()))
        return NotACubicStrip;
    // A header that reads over pixels that do not would list a panorama
    // that never shows.
    if (!decodes(source.absoluteFilePath())) {
        m_refusal = undecodable;
        return NotAnImage;
    }

    QString recordPath = source.absoluteFilePath();
    QString recordName = source.baseName();
    if (!m_projectFolder.isEmpty()) {
        QString copyName = name;
        if (!source.completeSuffix().isEmpty())
            copyName += QLatin1Char('.') + source.completeSuffix();
        const ProjectFolder folder(m_projectFolder);
        QString error;
        const QString copied = m_destination == Maps ? folder.importMapImage(recordPath, copyName, &error)
                                                     : folder.importPanoImage(recordPath, copyName, &error);
        if (copied.isEmpty()) {
            m_refusal = QCoreApplication::translate("ImageImport", "%1 could not be copied into the project folder: %2")
                            .arg(shownPath, error);
            return NotCopied;
        }
        // The copy may carry a number that the name clash or the folder added.
        const QFileInfo copy(copied);
        recordPath = copy.absoluteFilePath();
        recordName = copy.baseName();
    }

    m_added.append(new Entry{recordName, md5, recordPath, size, projectionType, picture.turn()});
    // Listed and shown as far as its data goes; the author hears of a
    // picture cut short.
    CutShortNotice::note(source.absoluteFilePath());
    return Added;
}

QStringList ImageImport::addedPaths() const
{
    QStringList paths;
    for (const Entry *added : m_added)
        paths << added->path;
    return paths;
}

QList<LxPanoInfo *> ImageImport::takeRecords()
{
    QList<LxPanoInfo *> records;
    for (; m_taken < m_added.size(); ++m_taken) {
        const Entry &added = *m_added.at(m_taken);
        auto *record = new LxPanoInfo;
        record->path = added.path;
        record->name = added.name;
        record->type = added.type;
        record->md5 = added.md5;
        record->width = added.size.width();
        record->height = added.size.height();
        record->notePicture(added.size, added.turn);
        record->computeDefaultView();
        if (m_destination == Maps && record->width <= narrowMapWidth)
            record->fov = float(record->width);
        records.append(record);
    }
    return records;
}
