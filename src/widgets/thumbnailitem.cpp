/*
 * Draws a strip of panorama thumbnails and makes the pictures it needs. generateThumbnails decodes
 * each panorama at cell size, writes it into the project folder and fills three lists: pictures,
 * file names and scene names. One index means the same cell in all three, so a picture that fails
 * still takes its place. loadThumbnails makes the pictures again from the file names, and
 * paintContent lays them out by style and cell size. The save methods write the scene names and
 * scroll buttons as separate pictures.
 */
#include "widgets/thumbnailitem.h"

#include "document/atomicwrite.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/picturefile.h"
#include "document/projectfolder.h"
#include "document/sanitizedfilename.h"
#include "document/sharedpictures.h"
#include "items/filepathwalk.h"
#include "stage/lxscene.h"
#include "widgets/thumbnaillayout.h"
#include "widgets/thumbnailprowidget.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QObject>
#include <QPainter>
#include <QSet>

int ThumbnailItem::nameCounter = 1;

namespace {

// thumbnailFileName puts this prefix on and cellName cuts it off by its length, so both depend on
// the same text.
const QLatin1String thumbnailPrefix("Thumbnail_");
const QLatin1String imageFolder("resource/image");
constexpr int sceneNameRowHeight = 17;

// The panorama at the cell's size: decoded at reduced size where the format
// allows it, then brought to the exact size by the fast scale. So a picture
// too large to show whole may still make a thumbnail; one that cannot be
// opened is not opened.
QImage decodeAtSize(const QString &path, QSize size)
{
    const PictureFile picture(path);
    // Any problem but the size ends here, because a panorama too large in full may still decode at
    // the reduced size.
    if (picture.problem() != PictureFile::None && picture.problem() != PictureFile::TooLarge)
        return QImage();
    QImageReader reader;
    picture.aim(reader);
    if (reader.supportsOption(QImageIOHandler::ScaledSize))
        PictureFile::setShownScaledSize(reader, size);
    QImage image;
    if (!PictureFile::decode(reader, &image))
        return QImage();
    // A format that cannot scale while decoding arrives here in full size, and one that can may
    // miss the size slightly. The proportions are not kept: the picture is stretched to the cell.
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return image;
}

bool canWrite(const QString &suffix)
{
    // Qt lists its formats in lower case, so a suffix such as JPG has to be lowered before the
    // comparison.
    return !suffix.isEmpty() && QImageWriter::supportedImageFormats().contains(suffix.toLower().toLatin1());
}

} // namespace

ThumbnailItem::ThumbnailItem(QGraphicsItem *parent)
    : WidgetItem(parent)
{
    setRect(0, 0, 240, 60);
    setCursor(Qt::PointingHandCursor);
    name = QObject::tr("Thumbnail");
}

// The arrows and cellRect are not copied, since each paint works them out again.
ThumbnailItem::ThumbnailItem(const ThumbnailItem &other)
    : WidgetItem(other)
    , panel(other.panel)
    , style(other.style)
    , cellWidth(other.cellWidth)
    , cellHeight(other.cellHeight)
    , slideColor(other.slideColor)
    , normalColor(other.normalColor)
    , clickColor(other.clickColor)
    , overColor(other.overColor)
    , isShowName(other.isShowName)
    , nameFont(other.nameFont)
    , fileNames(other.fileNames)
    , sceneNames(other.sceneNames)
    , thumbnails(other.thumbnails)
    , nameColor(other.nameColor)
    , anchor(other.anchor)
{
    setCursor(Qt::PointingHandCursor);
}

ThumbnailItem::~ThumbnailItem()
{
    // The panel must not keep a pointer to a strip that is gone. panel is checked first because
    // the panel may have been destroyed earlier.
    if (panel)
        panel->forgetItem(this);
}

int ThumbnailItem::type() const
{
    return Type;
}

QGraphicsItem *ThumbnailItem::createAt(QPointF centre)
{
    WidgetItem *strip = clone();
    strip->name = QStringLiteral("Thumbnail") + QString::number(nameCounter++);
    strip->setCenter(centre);
    return strip;
}

WidgetItem *ThumbnailItem::clone()
{
    return new ThumbnailItem(*this);
}

void ThumbnailItem::setCenter(QPointF centre)
{
    placeCentredOn(centre);
    if (panel)
        panel->setItems({this});
}

void ThumbnailItem::setStyle(int newStyle)
{
    // Style and rect change inside one reshape. The strip becomes three cells long whatever its
    // length was: with cells of 80 by 60, style 0 gives 240 by 60 and any other style 80 by 180.
    LxScene::reshape(*this, [this, newStyle] {
        style = newStyle;
        if (style == 0)
            setRect(0, 0, 3 * cellWidth, cellHeight);
        else
            setRect(0, 0, cellWidth, 3 * cellHeight);
    });
    update();
}

QVariant ThumbnailItem::sizingSettings() const
{
    return style;
}

void ThumbnailItem::restoreSizingSettings(const QVariant &settings)
{
    // Only the style is put back. Going through setStyle would also resize the strip to three
    // cells.
    style = settings.toInt();
    update();
}

void ThumbnailItem::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // The lists are kept equal; should they not be, the shorter one counts.
    const int count = int(qMin(thumbnails.size(), fileNames.size()));
    const bool vertical = style != 0;
    const ThumbnailStripLayout layout
        = layoutThumbnailStrip(rect().size(), vertical, cellWidth, cellHeight, count);
    // The arrows are kept in fields and replaced at each paint; scrollButtonPictures writes to the
    // same fields.
    backArrow = layout.backArrow;
    forwardArrow = layout.forwardArrow;

    for (int i = 0; i < layout.cells.size(); ++i) {
        const ThumbnailCellLayout &cell = layout.cells.at(i);
        cellRect = cell.cell;
        if (layout.scrolls) {
            painter->setBrush(QBrush(slideColor));
            painter->setPen(slideColor);
            painter->drawPolygon(backArrow.constData(), int(backArrow.size()), Qt::OddEvenFill);
            painter->drawPolygon(forwardArrow.constData(), int(forwardArrow.size()), Qt::OddEvenFill);
        }
        const QPixmap &picture = thumbnails.at(i);
        // A cell whose picture is missing still gets its name and border, so it stays visible as a
        // place in the strip.
        if (!picture.isNull())
            painter->drawPixmap(cell.cell, picture, cell.source(picture.size(), vertical));
        if (isShowName && !cell.band.isNull()) {
            painter->setFont(nameFont);
            painter->setPen(nameColor);
            painter->drawText(cell.band, Qt::AlignHCenter | Qt::AlignVCenter, cellName(fileNames.at(i)));
        }
        // A cell that does not show whole gets no border.
        if (cell.whole) {
            painter->setPen(normalColor);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(cell.cell);
        }
    }
}

QString ThumbnailItem::cellName(const QString &fileName)
{
    QString name = fileName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The prefix is cut by length and not compared, so the entry must carry it. The name then ends
    // at its first dot: resource/image/Thumbnail_hall.v2.jpg gives hall.
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1).mid(thumbnailPrefix.size());
    const int dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString ThumbnailItem::thumbnailFileName(const QString &panoramaPath)
{
    QString path = panoramaPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString fileName = thumbnailPrefix + QFileInfo(path).fileName();
    // A suffix Qt cannot write gets .png added, not exchanged: hall.xyz becomes
    // Thumbnail_hall.xyz.png, and cellName still reads hall from it.
    return canWrite(QFileInfo(fileName).suffix()) ? fileName : fileName + QStringLiteral(".png");
}

ThumbnailItem::GenerateResult ThumbnailItem::generateThumbnails(LxDocument *document, const Progress &progress)
{
    GenerateResult result;
    // Returning before the lists are cleared leaves the strip as it was when there is nothing to
    // make.
    if (!document || document->panoModel.records.isEmpty())
        return result;
    // Without a folder to write into, every cell is made and none is saved.
    const QString folder = ProjectFolder(document->projectFolder()).madeFolder(imageFolder);
    const auto report = [&progress](int percent) { return !progress || progress(percent); };

    thumbnails.clear();
    fileNames.clear();
    sceneNames.clear();
    // The lists are already empty at this point, so cancelling at once leaves an empty strip.
    // Cancelling later leaves the cells made so far, with the three lists still of equal length.
    if (!report(0)) {
        result.cancelled = true;
        return result;
    }
    // This copy keeps the loop steady if the model's list changes while progress runs. The
    // panorama objects are still the model's and must outlive the loop.
    const QList<LxPanoInfo *> panoramas = document->panoModel.records;
    const float step = 100.0f / float(panoramas.size());
    QSet<QString> taken; // the names of this run: none may replace another
    int done = 0;
    for (const LxPanoInfo *pano : panoramas) {
        if (!pano)
            continue;
        const QString firstName = thumbnailFileName(pano->path);
        QString fileName = firstName;
        // Panoramas of the same name in different folders would share one file, so the second
        // takes a number. Only names of this run are checked: a later run aims at the same files
        // again.
        for (int number = 1; taken.contains(fileName); ++number)
            fileName = numberedName(firstName, number);
        taken.insert(fileName);

        const QImage image = decodeAtSize(pano->path, QSize(cellWidth, cellHeight));
        // The order matters: nothing is written for a null image or without a folder. A panorama
        // that was decoded but not saved counts as failed, yet its picture shows in the strip
        // until the pictures are loaded again.
        if (image.isNull() || folder.isEmpty()
            || !writePictureAtomically(QDir(folder).filePath(fileName), image, nullptr, document->projectFolder()))
            result.failed.append(pano->name);
        thumbnails.append(QPixmap::fromImage(image));
        fileNames.append(QString(imageFolder) + QLatin1Char('/') + fileName);
        sceneNames.append(pano->name);

        // Null records are skipped and not counted, though the step was worked out with them: with
        // one null among four, the loop ends at 75 and the last report brings it to 100.
        ++done;
        // The single-precision step, multiplied out unrounded: three steps
        // of 33.333332 give 99, not 100.
        if (!report(int(double(step) * done))) {
            result.cancelled = true;
            return result;
        }
    }
    report(100);
    return result;
}

void ThumbnailItem::loadThumbnails(LxDocument *document)
{
    thumbnails.clear();
    for (const QString &entry : std::as_const(fileNames)) {
        // A refused entry gets a null picture and is not left out, so the following pictures stay
        // beside their own file names.
        const QString path = thumbnailPath(document, entry);
        // QPixmap's own cache, keyed by the file's path, time and size,
        // decodes a picture that many strips name once.
        thumbnails.append(path.isEmpty() ? QPixmap() : SharedPictures::load(path));
    }
}

QString ThumbnailItem::thumbnailPath(const LxDocument *document, const QString &entry)
{
    QString relative = entry;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Cleaning comes before the test so that a climb hidden inside the path shows at its start:
    // resource/../../x becomes ../x. An entry that leads out, an empty one or a null document
    // gives an empty path.
    relative = QDir::cleanPath(relative);
    const bool inside = document && !relative.isEmpty() && !leadsOutOfFolder(relative);
    return inside ? QDir(document->projectFolder()).filePath(relative) : QString();
}

// Stacks one row per cell, so three cells 80 wide give a picture of 80 by 51. The names come from
// the file names through cellName, as in paintContent, but isShowName is not asked here.
QImage ThumbnailItem::sceneNameImage() const
{
    if (fileNames.isEmpty() || cellWidth < 1)
        return QImage();
    QImage image(cellWidth, sceneNameRowHeight * int(fileNames.size()), QImage::Format_ARGB32);
    image.fill(0);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(nameFont);
    painter.setPen(nameColor);
    for (int i = 0; i < fileNames.size(); ++i) {
        painter.drawText(QRect(0, sceneNameRowHeight * i, cellWidth, sceneNameRowHeight),
                         Qt::AlignHCenter | Qt::AlignVCenter, cellName(fileNames.at(i)));
    }
    // The painter has to let go of the image before the image is returned.
    painter.end();
    return image;
}

bool ThumbnailItem::saveSceneNameImage(const QString &folder) const
{
    const QImage image = sceneNameImage();
    // False means either a strip without names to draw or a failed write.
    return !image.isNull() && writePictureAtomically(QDir(folder).filePath(QStringLiteral("tbSceneName.png")), image);
}

QVector<std::pair<QString, QImage>> ThumbnailItem::scrollButtonPictures()
{
    QSize arrowSize;
    QSize blankSize;
    if (style != 0) {
        // The back arrow points up and the forward arrow down, each filling its own picture of 30
        // by 10. For a horizontal strip they point left and right in 10 by 30.
        backArrow = {QPoint(15, 0), QPoint(0, 10), QPoint(30, 10)};
        forwardArrow = {QPoint(0, 0), QPoint(30, 0), QPoint(15, 10)};
        arrowSize = QSize(30, 10);
        blankSize = QSize(cellWidth, 10);
    } else {
        backArrow = {QPoint(0, 15), QPoint(10, 0), QPoint(10, 30)};
        forwardArrow = {QPoint(0, 0), QPoint(0, 30), QPoint(10, 15)};
        arrowSize = QSize(10, 30);
        blankSize = QSize(10, cellHeight);
    }
    const auto arrowPicture = [&](const QVector<QPoint> &arrow) {
        QImage image(arrowSize, QImage::Format_ARGB32);
        image.fill(0);
        QPainter painter(&image);
        painter.setBrush(QBrush(slideColor));
        painter.setPen(slideColor);
        painter.drawPolygon(arrow.constData(), int(arrow.size()), Qt::OddEvenFill);
        painter.end();
        return image;
    };
    // A cell side of zero would make a null image that cannot be saved, so each side is at least
    // one pixel. With cells of 80 by 60 the blanks are 80 by 10 in a vertical strip and 10 by 60
    // in a horizontal one.
    QImage blank(blankSize.expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    blank.fill(0);
    return {{QStringLiteral("_scroll1.png"), arrowPicture(backArrow)},
            {QStringLiteral("_scroll2.png"), arrowPicture(forwardArrow)},
            {QStringLiteral("_normal_scroll1.png"), blank},
            {QStringLiteral("_normal_scroll2.png"), blank}};
}

bool ThumbnailItem::saveScrollButtonImages(const QString &folder)
{
    // The same file name the published tour asks for, safe in any folder.
    const QString base = QDir(folder).filePath(sanitizedFileName(name));
    bool saved = true;
    // The write stands before the && so that one failure does not keep the remaining pictures from
    // being written.
    for (const auto &[end, picture] : scrollButtonPictures())
        saved = writePictureAtomically(base + end, picture) && saved;
    return saved;
}

bool ThumbnailItem::makePanoramaPictures(LxDocument *document, const Progress &progress, QStringList *failed)
{
    GenerateResult result = generateThumbnails(document, progress);
    // The caller's list is replaced, not added to. Failed panoramas do not make the result false;
    // only cancelling does.
    if (failed)
        *failed = result.failed;
    return !result.cancelled;
}

void ThumbnailItem::walkFilePaths(FilePathWalk &walk)
{
    // The entries are handed over as the list's own strings and not as copies, so a path changed
    // by the walk is changed in the strip.
    for (QString &file : fileNames) {
        if (!file.isEmpty())
            walk.visit(file);
    }
    WidgetItem::walkFilePaths(walk);
}
