/*
 * Tests how project files are opened into an LxDocument, written by ProjectSerializer and opened
 * again, with sound, damaged and hostile content. The usual path is to build or copy a file in a
 * temporary folder, open it, save it, reopen it and compare the two documents through describe(),
 * which turns what they hold into lines of text. The tables of expected lines use the same text,
 * so its layout is shared by many tests. The widgets' name counters are static and outlive a
 * document: init() resets five of them, and reading a project overwrites those of the kinds it
 * meets.
 */
#include "actions/lxaction.h"
#include "actions/lxactionfactory.h"
#include "actions/lxactionmodel.h"
#include "actions/lxactplaysoundbehavior.h"
#include "actions/lxactpopupimage.h"
#include "actions/lxactpopupwnd.h"
#include "actions/lxactswitchtopano.h"
#include "document/atomicwrite.h"
#include "document/colortext.h"
#include "document/fonttext.h"
#include "document/gmapitem.h"
#include "document/lxdocument.h"
#include "document/lxframeinfo.h"
#include "document/lxlayer.h"
#include "document/lxpanoinfo.h"
#include "document/lxtour.h"
#include "document/mapitem.h"
#include "document/picturefile.h"
#include "document/popwindow.h"
#include "document/userpreferences.h"
#include "fakewidgetitem.h"
#include "items/widgettype.h"
#include "projectfile/customhotspotelement.h"
#include "projectfile/projectserializer.h"
#include "projectfile/widgetforms.h"
#include "testsupport.h"
#include "widgets/buttonitem.h"
#include "widgets/comboxitem.h"
#include "widgets/flashitem.h"
#include "widgets/hotspotitem.h"
#include "widgets/imageitem.h"
#include "widgets/lxradarsyn.h"
#include "widgets/polyhotspotitem.h"
#include "widgets/radaritem.h"
#include "widgets/textareaitem.h"
#include "widgets/thumbnailitem.h"
#include "widgets/videoitem.h"

#include <QBuffer>
#include <QGraphicsScene>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

namespace {

using TestSupport::readAll;

// Six significant digits is the precision the file keeps for most reals, so a value reads the same
// here before and after a save: 12.345678 and the 12.3457 it comes back as both give "12.3457".
// Large values take the exponent form, which is why an expected line below says "1e+07" for ten
// million.
QString number(double value)
{
    return QString::number(value, 'g', 6);
}

// An action is compared by the XML it writes, so a new attribute is covered without a change here.
// The number in front is needed because the element name alone does not tell the kind: a PopWindow
// element can stand for several, and one with Type 99 reads as kind 99. No document start is
// written, only the bare element.
QString actionText(const LxAction &action)
{
    QString text;
    QXmlStreamWriter writer(&text);
    action.writeXml(&writer);
    return QString::number(action.type) + QLatin1Char(' ') + text;
}

// Appends one line for what the items have in common, one for each action, then the lines of the
// item's own kind, found by dynamic_cast. The item's line stands at the indent given, its details
// two spaces deeper. damagedElements_data() and outOfRangeValuesBroughtIn_data() hold such lines
// letter for letter, so a changed label, order or space has to be changed there too. The list may
// hold no null pointer.
void describeItems(const QVector<WidgetItem *> &items, const QString &indent, QStringList &lines)
{
    for (const WidgetItem *item : items) {
        lines << indent
                + QStringLiteral("item %1 %2 pos %3,%4 size %5x%6")
                      .arg(item->type())
                      .arg(item->name, number(item->pos().x()), number(item->pos().y()),
                           number(item->rect().width()), number(item->rect().height()));
        for (const LxAction *action : item->actionModel.actions())
            lines << indent + QStringLiteral("  action ") + actionText(*action);
        // The picture's width and height are those of the image loaded, not of the item. One that
        // was not found or could not be read gives 0x0, as the ImageViewer row of
        // damagedElements_data() expects, so the line also tells whether the path led to a
        // picture.
        if (const auto *image = dynamic_cast<const ImageItem *>(item)) {
            lines << indent
                    + QStringLiteral("  image %1 mode %2 anchor %3 picture %4x%5")
                          .arg(image->normalImage)
                          .arg(image->displayMode)
                          .arg(image->anchor)
                          .arg(image->picture.width())
                          .arg(image->picture.height());
        }
        // The opacities are listed beside the colours because the file stores a percentage as well
        // as a colour, and the percentage decides the colour's alpha once read: "alphas 100 0 0"
        // goes with colours that end in 255, 0 and 0. A reader that kept the one and lost the
        // other would show in this line.
        if (const auto *area = dynamic_cast<const TextAreaItem *>(item)) {
            lines << indent
                    + QStringLiteral("  text %1 | %2 %3 | colours %4 %5 %6 | alphas %7 %8 %9 | align %10 anchor %11")
                          .arg(area->text, fontToText(area->font), colorToText(area->fontColor),
                               colorToText(area->bgColor), colorToText(area->bdColor),
                               colorToText(area->scrollBarColor))
                          .arg(area->bgAlpha)
                          .arg(area->bdAlpha)
                          .arg(area->scrollBarAlpha)
                          .arg(area->alignStyle)
                          .arg(area->anchor);
        }
        if (const auto *box = dynamic_cast<const ComboxItem *>(item)) {
            lines << indent
                    + QStringLiteral("  combo %1 | style %2 anchor %3 | %4 %5 | colours %6 %7 %8 %9")
                          .arg(box->entries.join(QLatin1Char(';')))
                          .arg(box->dataStyle)
                          .arg(box->anchor)
                          .arg(fontToText(box->font), colorToText(box->fontColor), colorToText(box->bgColor),
                               colorToText(box->borderColor), colorToText(box->scrollButtonColor),
                               colorToText(box->selectedItemBgColor));
        }
        // A Flash movie has either a stage position, shown on the common line, or a point in the
        // panorama's image. The flag behind "inScene" tells which of the two counts, so both are
        // listed with it. The image point, yaw and pitch are compared to six digits here.
        if (const auto *flash = dynamic_cast<const FlashItem *>(item)) {
            lines << indent
                    + QStringLiteral("  flash %1 %2 anchor %3 inScene %4 at %5,%6 yaw %7 pitch %8")
                          .arg(flash->filePath, colorToText(flash->bgColor))
                          .arg(flash->anchor)
                          .arg(flash->anchoredToImage)
                          .arg(number(flash->panoAnchor.imageX), number(flash->panoAnchor.imageY),
                               number(flash->panoAnchor.yaw), number(flash->panoAnchor.pitch));
        }
        if (const auto *video = dynamic_cast<const VideoItem *>(item)) {
            lines << indent
                    + QStringLiteral("  video %1 | %2 | %3 anchor %4 inScene %5 auto %6 loop %7")
                          .arg(video->filePath, video->initEndFilePath, colorToText(video->bgColor))
                          .arg(video->anchor)
                          .arg(video->anchoredToImage)
                          .arg(video->autoPlay)
                          .arg(video->loop);
            lines << indent
                    + QStringLiteral("  style %1 %2 %3 at %4,%5 yaw %6 pitch %7")
                          .arg(QString::number(video->style), colorToText(video->trackColor),
                               colorToText(video->slideColor), number(video->panoAnchor.imageX),
                               number(video->panoAnchor.imageY), number(video->panoAnchor.yaw),
                               number(video->panoAnchor.pitch));
        }
        // Cells are named with "/" whichever separator the file used, so a project from Windows
        // compares equal to its saved form. value(i) gives an empty name or a null picture when a
        // list is shorter than fileNames, instead of reading past its end, and a null picture is
        // marked "(none)", which makes a thumbnail that is no longer found after a save visible as
        // a difference.
        if (const auto *strip = dynamic_cast<const ThumbnailItem *>(item)) {
            QStringList cells;
            for (int i = 0; i < strip->fileNames.size(); ++i) {
                cells << QString(strip->fileNames.at(i)).replace(QLatin1Char('\\'), QLatin1Char('/'))
                        + QLatin1Char('=') + strip->sceneNames.value(i)
                        + (strip->thumbnails.value(i).isNull() ? QStringLiteral(" (none)") : QString());
            }
            lines << indent
                    + QStringLiteral("  strip style %1 anchor %2 cells %3x%4 show %5 colours %6 font %7 | %8")
                          .arg(strip->style)
                          .arg(strip->anchor)
                          .arg(strip->cellWidth)
                          .arg(strip->cellHeight)
                          .arg(strip->isShowName)
                          .arg(QStringList{colorToText(strip->nameColor), colorToText(strip->clickColor),
                                           colorToText(strip->overColor), colorToText(strip->normalColor),
                                           colorToText(strip->slideColor)}
                                   .join(QLatin1Char(' ')),
                               strip->nameFont.family(), cells.join(QStringLiteral(", ")));
        }
        if (const auto *map = dynamic_cast<const MapItem *>(item)) {
            lines << indent
                    + QStringLiteral("  map %1 %2 alpha %3 mode %4 hide %5 visited %6 anchor %7")
                          .arg(colorToText(map->bgColor), colorToText(map->borderColor))
                          .arg(map->alpha)
                          .arg(map->displayMode)
                          .arg(map->hideMapViewer)
                          .arg(map->markedItemVisited)
                          .arg(map->anchor);
        }
        if (const auto *map = dynamic_cast<const GMapItem *>(item)) {
            lines << indent
                    + QStringLiteral("  web map %1,%2 zoom %3 visited %4 navigator %5 %6 %7 anchor %8")
                          .arg(QString::number(map->initLatLng.latitude, 'g', 14),
                               QString::number(map->initLatLng.longitude, 'g', 14))
                          .arg(map->zoomLevel)
                          .arg(map->diffVisited)
                          .arg(map->isShowNavigator)
                          .arg(colorToText(map->backgroundColor), colorToText(map->borderColor))
                          .arg(map->anchor);
        }
        if (const auto *button = dynamic_cast<const ButtonItem *>(item)) {
            lines << indent
                    + QStringLiteral("  button style %1 group %2 anchor %3 | %4")
                          .arg(button->style)
                          .arg(button->group)
                          .arg(button->anchor)
                          .arg(QStringList{button->normalImage, button->pressImage, button->overImage,
                                           button->toggleNormalImage, button->togglePressImage,
                                           button->toggleOverImage}
                                   .join(QLatin1Char(' ')));
            // A button has two hints, one for each of its states, and both go through the same
            // lines. The loop runs over pointers to the two members, so neither hint is copied and
            // the order, hint before toggleHint, is fixed.
            for (const WidgetForms::Hint *hint : {&button->hint, &button->toggleHint}) {
                lines << indent
                        + QStringLiteral("  hint %1 %2 %3 %4 %5 %6")
                              .arg(number(hint->displayTime), number(hint->triggerTime), hint->text,
                                   colorToText(hint->color), fontToText(hint->font), hint->imagePath);
            }
        }
        // On the web map a marker's imageX and imageY hold latitude and longitude, which six
        // digits would blur: 31.23816002562 would become 31.2382. They are therefore compared to
        // the 14 digits the file keeps. The pictures go through absolutePicturePath(), so that one
        // kept relative to the project and the same one read back as an absolute path count as
        // equal.
        if (const auto *hotspot = dynamic_cast<const HotspotItem *>(item)) {
            const WidgetForms::Hint &hint = hotspot->hint;
            lines << indent
                    + QStringLiteral("  hotspot at %1,%2 yaw %3 pitch %4 pictures %5|%6|%7")
                          .arg(QString::number(hotspot->panoAnchor.imageX, 'g', 14),
                               QString::number(hotspot->panoAnchor.imageY, 'g', 14),
                               number(hotspot->panoAnchor.yaw), number(hotspot->panoAnchor.pitch),
                               hotspot->absolutePicturePath(hotspot->normalImage),
                               hotspot->absolutePicturePath(hotspot->pressImage),
                               hotspot->absolutePicturePath(hotspot->overImage));
            lines << indent
                    + QStringLiteral("  hint %1 %2 %3 %4 %5")
                          .arg(number(hint.displayTime), number(hint.triggerTime), hint.text,
                               colorToText(hint.color), hint.imagePath);
        }
        // The percentages are listed apart from the fill colours, since out of range ones are kept
        // as read while the alpha is not: 2147483647 stands beside an alpha of 255. The vertices
        // are written by the same functions that write the file, so they are compared in the form
        // in which they are stored.
        if (const auto *polygon = dynamic_cast<const PolyHotspotItem *>(item)) {
            lines << indent
                    + QStringLiteral("  polygon at %1,%2 yaw %3 pitch %4 fills %5 %6 %7 %8 %9 %10")
                          .arg(QString::number(polygon->panoAnchor.imageX, 'g', 14),
                               QString::number(polygon->panoAnchor.imageY, 'g', 14),
                               number(polygon->panoAnchor.yaw), number(polygon->panoAnchor.pitch),
                               colorToText(polygon->normalColor), colorToText(polygon->overColor),
                               colorToText(polygon->clickColor))
                          .arg(polygon->normalAlpha)
                          .arg(polygon->overAlpha)
                          .arg(polygon->clickAlpha);
            lines << indent + QStringLiteral("  vertices ")
                    + CustomHotspotElement::imagePointsText(polygon->imagePolygon) + QLatin1Char(' ')
                    + CustomHotspotElement::yawPitchText(polygon->yawPitchPolygon);
            lines << indent + QStringLiteral("  hint ") + polygon->hint.text + QLatin1Char(' ')
                    + polygon->hint.imagePath;
        }
        if (const auto *radar = dynamic_cast<const RadarItem *>(item)) {
            lines << indent
                    + QStringLiteral("  radar %1 %2 %3 bg %4 %5 %6 | %7")
                          .arg(number(radar->panoAnchor.imageX), number(radar->panoAnchor.imageY),
                               number(radar->panoAnchor.yaw) + QLatin1Char(' ') + number(radar->panoAnchor.pitch),
                               colorToText(radar->bgColor))
                          .arg(radar->bgColorCheck)
                          .arg(radar->bgImageCheck)
                          .arg(QStringList{radar->normalImage, radar->pressImage, radar->overImage}
                                   .join(QLatin1Char(' ')));
            lines << indent
                    + QStringLiteral("  scan %1 alpha %2 from %3 over %4 scene %5 radius %6")
                          .arg(colorToText(radar->scanAreaColor))
                          .arg(radar->scanAreaAlpha)
                          .arg(radar->startAngle)
                          .arg(radar->spanAngle)
                          .arg(radar->linkScene)
                          .arg(radar->radius);
            const WidgetForms::Hint &hint = radar->hint;
            lines << indent
                    + QStringLiteral("  hint %1 %2 %3 %4 %5 %6")
                          .arg(number(hint.displayTime), number(hint.triggerTime), hint.text,
                               colorToText(hint.color), fontToText(hint.font), hint.imagePath);
        }
        // The items of a window are described by the same function, four spaces deeper, so that a
        // widget can be told from one of the same name outside the window. Windows met in a file
        // are gathered in the document's own window list, also nested ones, so the recursion
        // normally meets a window's other widgets and stops there.
        if (const auto *window = dynamic_cast<const PopWindow *>(item)) {
            lines << indent
                    + QStringLiteral("  window %1 %2 alpha %3 anchor %4 hide %5")
                          .arg(window->bgImagePath, colorToText(window->bgColor))
                          .arg(window->alpha)
                          .arg(window->anchor)
                          .arg(window->hideClosedButton);
            describeItems(window->items, indent + QStringLiteral("    "), lines);
        }
    }
}

// Panoramas and maps are both LxPanoInfo records and share this text: a line with name, picture,
// type, checksum, sound and size, a line of eleven view numbers, a line for the transition, then
// the items. The view numbers run yaw, pitch, field of view, each as value, smallest, largest, and
// then aboveFov and hfov, so "0 -180 180 0 -90 90 90 20 120 90 360" has a field of view of 90
// between 20 and 120.
void describeRecord(const LxPanoInfo &pano, QStringList &lines)
{
    lines << QStringLiteral("%1 | %2 | type %3 | %4 | sound %5 loop %6 | size %7x%8")
                 .arg(pano.name, pano.path)
                 .arg(pano.type)
                 .arg(pano.md5, pano.soundPath)
                 .arg(pano.isLoop)
                 .arg(pano.width)
                 .arg(pano.height);
    lines << QStringList{number(pano.yaw),      number(pano.minYaw),   number(pano.maxYaw),
                         number(pano.pitch),    number(pano.minPitch), number(pano.maxPitch),
                         number(pano.fov),      number(pano.minFov),   number(pano.maxFov),
                         number(pano.aboveFov), number(pano.hfov)}
                 .join(QLatin1Char(' '));
    lines << QStringLiteral("effect %1 transition %2").arg(pano.effect).arg(pano.transitionTime);
    describeItems(pano.items, QStringLiteral("  "), lines);
}

// Everything the project file stores of a document, reals to the file's
// six significant digits.
QStringList describe(const LxDocument &document)
{
    QStringList lines;
    lines << QStringLiteral("stage %1x%2 linked %3 auto %4 colour %5 image %6 alpha %7")
                 .arg(document.stageWidth)
                 .arg(document.stageHeight)
                 .arg(document.linkedWH)
                 .arg(document.autoStageWH)
                 .arg(colorToText(document.stageColor), document.backgroundImage)
                 .arg(document.alphaDisplay);
    lines << QStringLiteral("stage items");
    describeItems(document.stageItems, QStringLiteral("  "), lines);
    lines << QStringLiteral("windows");
    describeItems(document.popWndModel.records, QStringLiteral("  "), lines);
    lines << QStringLiteral("panoramas");
    // The two record lists have no count line, so the headings are what keeps a panorama from
    // being taken for a map when one moves from the first list to the second.
    for (const LxPanoInfo *pano : document.panoModel.records)
        describeRecord(*pano, lines);
    lines << QStringLiteral("maps");
    for (const LxPanoInfo *map : document.mapModel.records)
        describeRecord(*map, lines);
    lines << QStringLiteral("web map");
    describeItems(document.webMapInfo.items, QStringLiteral("  "), lines);
    lines << QStringLiteral("tours");
    for (const LxTour *tour : document.tourModel.records) {
        lines << QStringLiteral("tour ") + tour->name;
        for (const LxLayer *layer : tour->layers) {
            lines << QStringLiteral("  layer %1 type %2").arg(layer->name).arg(layer->type);
            for (const LxFrameInfo *frame : layer->frames) {
                // The panorama a key frame points at is given by its name, "-" when it has none,
                // next to the path stored. A frame that keeps its path but no longer finds its
                // panorama after a save therefore shows as a difference, which the path alone
                // would not tell.
                lines << QStringLiteral("    %1 on %2: %3 %4 %5 at %6 type %7 dir %8 tt %9 %10")
                             .arg(frame->path, frame->pano ? frame->pano->name : QStringLiteral("-"),
                                  number(frame->yaw), number(frame->pitch), number(frame->fov))
                             .arg(frame->time)
                             .arg(frame->type)
                             .arg(frame->direction)
                             .arg(frame->transitionType)
                             .arg(frame->transitionTime);
            }
        }
    }
    return lines;
}

// A copy of the fixture project in a folder of its own, with small images
// of every projection and two maps beside it.
class ProjectCopy
{
public:
    // The file name matters, since fixtureOpens() expects the publishing name "museum" from it. So
    // do the sizes: portrait.png at 30 x 20 and radar.png at 24 x 24 are checked there. Pictures
    // the fixture names but that are not made here, such as resource/image/gone.png and
    // pano/missing.png, are the cases of a missing file.
    ProjectCopy()
    {
        filePath = dir.filePath(QStringLiteral("museum.lx"));
        TestSupport::writeFile(filePath, readAll(TestSupport::dataPath(QStringLiteral("projectfile/museum.lx"))));
        saveImage(QStringLiteral("pano/sphere.png"), 16, 8);
        saveImage(QStringLiteral("pano/cylinder.png"), 24, 6);
        saveImage(QStringLiteral("pano/cube.png"), 24, 4);
        saveImage(QStringLiteral("pano/flat.png"), 12, 9);
        saveImage(QStringLiteral("map/ground.png"), 8, 8);
        saveImage(QStringLiteral("map/upper.png"), 8, 6);
        saveImage(QStringLiteral("resource/image/portrait.png"), 30, 20);
        saveImage(QStringLiteral("resource/image/radar.png"), 24, 24);
        saveImage(QStringLiteral("resource/image/Thumbnail_sphere.png"), 80, 40);
        saveImage(QStringLiteral("resource/image/Thumbnail_cylinder.png"), 80, 40);
    }

    QString path(const QString &relative) const { return dir.filePath(relative); }

    // The folder and what is in it are removed with this object, so a copy has to outlive the
    // documents opened from it. The tests declare it first, which destroys it last.
    QTemporaryDir dir;
    QString filePath;

private:
    // QImage::save() does not create folders, so the one the picture goes into is made first;
    // mkpath() does nothing harmful when it is there from an earlier picture.
    void saveImage(const QString &relative, int width, int height)
    {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(40, 90, 160));
        image.save(path(relative));
    }
};

// A writing device that gives up after a number of bytes, as a full disk or
// a killed writer would.
class FailingDevice : public QIODevice
{
public:
    // The target is neither owned nor opened here: it must be open for writing and live as long as
    // this device. The device opens itself, because QIODevice::write() refuses to call writeData()
    // on one that is not open.
    FailingDevice(QIODevice *target, qint64 budget)
        : target(target)
        , budget(budget)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // Passes on what still fits and then fails, so the target is left holding a part, as an
    // interrupted write leaves it. With a budget of 1000 and a first piece of 1500 bytes, 1000
    // reach the target, the budget falls to 0 and -1 is returned; a later piece of any length
    // above 0 then writes nothing and fails as well. The error string set here is what the tests
    // look for in the serializer's message.
    qint64 writeData(const char *data, qint64 length) override
    {
        const qint64 taken = qMin(length, budget);
        if (taken > 0)
            target->write(data, taken);
        budget -= taken;
        if (taken < length) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        return length;
    }

private:
    QIODevice *target;
    qint64 budget;
};

// Wraps sections in the root element and the version that the reader insists on, so that a test
// fails for its own content and not for the frame. Rows that test the frame itself, such as a
// wrong root or no version, write their text without it.
QByteArray project(const QByteArray &sections)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Skyloom Version=\"1.0\">\n" + sections
        + "\n</Skyloom>\n";
}

} // namespace

// A slot whose name ends in _data fills the table for the slot of the same name without it, and
// QtTest runs that slot once a row. init() runs before each of those runs, not just once a
// function. The columns are fetched by name and type, so a renamed or retyped column has to be
// changed in both slots.
class TestProjectFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void fixtureOpens();
    void fixtureSavesAndReopensEqual();
    void hotspotsRoundTrip();
    void hotspotWithoutPicturesTakesTheDefaults();
    void pointListsRead_data();
    void pointListsRead();
    void emptyDocumentSavesItsSections();
    void savingIntoAnotherFolderKeepsFilesReachable();
    void projectRelativePaths_data();
    void projectRelativePaths();
    void controlCharactersNeverBreakTheFile();
    void largeProjectWrittenInPieces();

    void rejectedFiles_data();
    void rejectedFiles();
    void pathThatIsNoRegularFileIsRefused_data();
    void pathThatIsNoRegularFileIsRefused();
    void damagedElements_data();
    void damagedElements();
    void missingAttributesReadAsEmpty();
    void skinElementsReadSoundly();
    void storedFormReadsBack_data();
    void storedFormReadsBack();
    void absurdNumbersReadAsTheirForms();
    void sectionsInAnyOrder();
    void repeatedWindowWithItemsIsUnread_data();
    void repeatedWindowWithItemsIsUnread();
    void outOfRangeValuesBroughtIn_data();
    void outOfRangeValuesBroughtIn();
    void viewSetInAnyOrderOpensAsSaved_data();
    void viewSetInAnyOrderOpensAsSaved();
    void deepNesting_data();
    void deepNesting();
    void stageFollowsDesktop();
    void viewLeftOutIsComputedForThePicture_data();
    void viewLeftOutIsComputedForThePicture();
    void flatPointsKeepThePictureSizeTheyWereTakenOn_data();
    void flatPointsKeepThePictureSizeTheyWereTakenOn();
    void outputFolderStaysInsideOutput_data();
    void outputFolderStaysInsideOutput();

    void failedWriteKeepsOldFile();
    void unwritableLocationIsReported();

    void actionSetsRoundTrip();
    void actionSetEdgeCases_data();
    void actionSetEdgeCases();
    void sharedWidgetForms();
};

// UserPreferences::instance() is shared by the whole run, and tests read its Output and set its
// Resources, so this has to come once and before the first of them.
void TestProjectFile::initTestCase()
{
    TestSupport::isolateConfiguration();
}

// The five counters reset here are among those fixtureOpens() checks after reading. The values it
// expects from the file are 7, 2, 3, 4 and 3, none of them 1, so a kind whose Index was not read
// shows at once instead of passing on a value left by the test before.
void TestProjectFile::init()
{
    PopWindow::nameCounter = 1;
    ImageItem::nameCounter = 1;
    TextAreaItem::nameCounter = 1;
    ComboxItem::nameCounter = 1;
    ButtonItem::nameCounter = 1;
}

void TestProjectFile::fixtureOpens()
{
    ProjectCopy copy;
    LxDocument document(copy.filePath);
    // Both spies are connected before open(), because the signals are emitted while the file is
    // taken in; a spy made afterwards would count none of them.
    QSignalSpy stageChanges(&document, &LxDocument::stageChanged);
    QSignalSpy mapCounts(&document, &LxDocument::MapItemCountChanged);
    QString error;
    QVERIFY2(document.open(&error), qPrintable(error));

    QCOMPARE(document.stageWidth, 1024);
    QCOMPARE(document.stageHeight, 700);
    // One signal for each side that changes, 800 to 1024 and 600 to 700. sectionsInAnyOrder()
    // shows the other half of the rule: a height that is stored again unchanged emits nothing.
    QCOMPARE(stageChanges.count(), 2);
    QVERIFY(!document.linkedWH);
    QVERIFY(!document.autoStageWH);
    QVERIFY(document.alphaDisplay);
    QCOMPARE(document.stageColor, QColor(10, 20, 30, 150));
    QCOMPARE(document.backgroundImage, QStringLiteral("resource/image/stage.png"));
    // Every kind in the fixture is read.
    QVERIFY(document.unreadItemKinds.isEmpty());

    QCOMPARE(document.publishSettings.ProjectName, QStringLiteral("museum"));
    QCOMPARE(document.publishSettings.outputPath,
             UserPreferences::instance()->Output + QDir::separator() + QStringLiteral("museum"));

    // Four projections, their images found from the project's folder.
    const QList<LxPanoInfo *> &panos = document.panoModel.records;
    QCOMPARE(panos.size(), 4);
    // The fixture holds one panorama of each projection in the order of their numbers, which lets
    // the index double as the type. The width is still 0 after opening, as the record's picture
    // has not been loaded; loadImage() then shows that the path, read relative to the project's
    // folder, leads to a file.
    for (int type = 0; type < 4; ++type) {
        QCOMPARE(panos.at(type)->type, type);
        QCOMPARE(panos.at(type)->width, 0);
        QVERIFY2(panos.at(type)->loadImage(), qPrintable(panos.at(type)->path));
    }
    const LxPanoInfo &hall = *panos.at(0);
    QCOMPARE(hall.name, QStringLiteral("Hall"));
    QCOMPARE(hall.path, copy.path(QStringLiteral("pano/sphere.png")));
    QCOMPARE(hall.md5, QStringLiteral("0123456789abcdef0123456789abcdef"));
    // The picture's path above came out absolute, while the sound keeps the relative text of the
    // file. The stage's and the windows' backgrounds are kept relative as well. Whoever uses one
    // of these has to resolve it against the project's folder, and a save into another folder has
    // to rewrite it, which savingIntoAnotherFolderKeepsFilesReachable() checks.
    QCOMPARE(hall.soundPath, QStringLiteral("resource/audio/hall.mp3"));
    QVERIFY(hall.isLoop);
    // Read in full from the typed file. Only a save cuts it to six digits, so
    // fixtureSavesAndReopensEqual() expects 12.3457 for the same panorama.
    QCOMPARE(hall.yaw, 12.345678f);
    QCOMPARE(hall.pitch, -10.0f);
    QCOMPARE(hall.minFov, 20.0f);
    // A hotspot, a Flash movie and a window, which went to the list.
    QCOMPARE(hall.items.size(), 2);
    auto *intro = dynamic_cast<FlashItem *>(hall.items.at(1));
    QVERIFY(intro);
    QCOMPARE(intro->name, QStringLiteral("Intro"));
    QCOMPARE(intro->filePath, copy.path(QStringLiteral("resource/video/intro.swf")));
    QCOMPARE(intro->bgColor, QColor(1, 2, 3, 4));
    QCOMPARE(intro->anchor, 4);
    // Anchored to the image: the point is kept, the stage place is not.
    QVERIFY(intro->anchoredToImage);
    QCOMPARE(intro->pos(), QPointF(0, 0));
    QCOMPARE(intro->panoAnchor.imageX, 1200.0);
    QCOMPARE(intro->panoAnchor.imageY, 640.0);
    QCOMPARE(intro->panoAnchor.yaw, 123.456789);
    QCOMPARE(intro->rect().size(), QSizeF(120, 90));
    QCOMPARE(intro->actionModel.rowCount(), 2);
    QCOMPARE(FlashItem::nameCounter, 2);
    const auto *toGarden = dynamic_cast<const HotspotItem *>(hall.items.first());
    QVERIFY(toGarden);
    QCOMPARE(toGarden->name, QStringLiteral("ToGarden"));
    QCOMPARE(toGarden->panoAnchor.imageX, 1024.5);
    QCOMPARE(toGarden->panoAnchor.imageY, 512.25);
    QCOMPARE(toGarden->panoAnchor.yaw, 10.0);
    QCOMPARE(toGarden->panoAnchor.pitch, -5.0);
    QCOMPARE(toGarden->rect().size(), QSizeF(80, 80));
    QCOMPARE(toGarden->actionModel.actions().size(), 2);
    QCOMPARE(HotspotItem::nameCounter, 9);

    // A "Fov" child with only the initial field reads the others as 0, and
    // limits of no field set none; the author is told.
    const LxPanoInfo &garden = *panos.at(1);
    QCOMPARE(garden.fov, 75.0f);
    QCOMPARE(garden.minFov, 1.0f);
    QCOMPARE(garden.maxFov, 180.0f);
    // Limits the file leaves out take their defaults without a word.
    QCOMPARE(document.changedValues, QStringList());
    QCOMPARE(garden.hfov, 0.0f);
    QVERIFY(!garden.isLoop);
    // Without view children the record takes the view importing its
    // picture gives.
    const LxPanoInfo &tower = *panos.at(2);
    QCOMPARE(tower.fov, 90.0f);
    QCOMPARE(tower.minFov, 20.0f);
    QCOMPARE(tower.maxFov, 140.0f);
    QCOMPARE(tower.minYaw, -180.0f);

    const QList<LxPanoInfo *> &maps = document.mapModel.records;
    QCOMPARE(maps.size(), 2);
    QCOMPARE(maps.at(0)->type, 3);
    QCOMPARE(maps.at(0)->fov, 62.5f);
    QCOMPARE(maps.at(0)->effect, 1);
    QCOMPARE(maps.at(0)->transitionTime, 3);
    QCOMPARE(maps.at(1)->fov, 62.0f);
    QCOMPARE(maps.at(1)->path, copy.path(QStringLiteral("map/upper.png")));
    // The ground floor's radar: a missing over picture and an empty press
    // path read without loss, and a linked scene past the panoramas is kept.
    QCOMPARE(maps.at(0)->items.size(), 1);
    auto *lookout = dynamic_cast<RadarItem *>(maps.at(0)->items.first());
    QVERIFY(lookout);
    QCOMPARE(lookout->name, QStringLiteral("Lookout"));
    QCOMPARE(lookout->normalImage, copy.path(QStringLiteral("resource/image/radar.png")));
    QCOMPARE(lookout->shownPicture().size(), QSize(24, 24));
    QCOMPARE(lookout->pressImage, QString());
    QCOMPARE(lookout->overImage, copy.path(QStringLiteral("resource/image/gone.png")));
    QVERIFY(lookout->bgColorCheck && lookout->bgImageCheck);
    QCOMPARE(lookout->bgColor, QColor(10, 20, 30, 40));
    // The colour's alpha is the one its opacity gives.
    QCOMPARE(lookout->scanAreaColor, QColor(0, 128, 255, 153));
    // 60 percent of 255 is 153, the alpha expected of the colour just above. The percentage is the
    // value that decides; an alpha stored with the colour gives way to it.
    QCOMPARE(lookout->scanAreaAlpha, 60);
    QCOMPARE(lookout->startAngle, 5040);
    QCOMPARE(lookout->spanAngle, 1200);
    QCOMPARE(lookout->linkScene, 7);
    QCOMPARE(lookout->radius, 65);
    QCOMPARE(lookout->hint.text, QStringLiteral("Lookout"));
    QCOMPARE(lookout->hint.imagePath, copy.path(QStringLiteral("resource/image/Lookout_hint.png")));
    // The rectangle starts at the anchor's image point; the stage place is
    // not stored. A radar carries no actions.
    QCOMPARE(lookout->rect(), QRectF(4.5, 3.25, 40, 40));
    QCOMPARE(lookout->pos(), QPointF(0, 0));
    QCOMPARE(lookout->panoAnchor.yaw, 45.67891);
    QCOMPARE(lookout->actionModel.rowCount(), 0);
    QCOMPARE(RadarItem::nameCounter, 4);
    // The web map's radar keeps its latitude and longitude as a marker.
    QCOMPARE(document.webMapInfo.items.size(), 1);
    auto *harbour = dynamic_cast<RadarItem *>(document.webMapInfo.items.first());
    QVERIFY(harbour);
    QCOMPARE(harbour->panoAnchor.imageX, 31.23816002562);
    QCOMPARE(harbour->panoAnchor.imageY, 121.4737011);
    // A marker of the web map is stored 0 by 0 and stays so, although sizes below a pixel are
    // raised to 20 for other items, such as a hotspot on a panorama. The picture's own 24 by 24 is
    // still to be had from pictureSize().
    QCOMPARE(harbour->rect().size(), QSizeF(0, 0));
    QCOMPARE(harbour->pictureSize(), QSize(24, 24));

    // Key frames find their panoramas by path; an unknown path finds none.
    const QList<LxTour *> &tours = document.tourModel.records;
    QCOMPARE(tours.size(), 2);
    QCOMPARE(tours.at(0)->layers.size(), 2);
    const QList<LxFrameInfo *> &walk = tours.at(0)->layers.at(0)->frames;
    QCOMPARE(walk.size(), 4);
    // The frames point at the very records in the panorama list, found by comparing paths, and not
    // at copies. That works only because the panoramas stand before the tours in this file;
    // sectionsInAnyOrder() shows a frame read earlier, which finds none.
    QCOMPARE(walk.at(0)->pano, panos.at(0));
    QCOMPARE(walk.at(3)->pano, panos.at(1));
    QCOMPARE(walk.at(2)->direction, -1);
    QCOMPARE(walk.at(2)->transitionTime, 1500);
    QCOMPARE(walk.at(1)->time, 36000);
    QCOMPARE(tours.at(0)->layers.at(1)->type, int(LxLayer::SoundLayer));
    QCOMPARE(tours.at(0)->layers.at(1)->name, QStringLiteral("Music"));
    const QList<LxFrameInfo *> &quick = tours.at(1)->layers.at(0)->frames;
    // The path is kept although no panorama has it, so that saving the project does not lose where
    // the frame led. Code that walks a tour has to expect a null panorama.
    QCOMPARE(quick.at(0)->pano, nullptr);
    QCOMPARE(quick.at(0)->path, copy.path(QStringLiteral("pano/missing.png")));
    QCOMPARE(quick.at(1)->pano, panos.at(3));
    QCOMPARE(document.currentTour, nullptr);

    // The button, the video, the strip, the map viewer, the web map, the
    // text area and the two combo boxes are the stage items.
    QCOMPARE(document.stageItems.size(), 8);
    const GMapItem *webMap = document.gmapItem();
    QVERIFY(webMap);
    QCOMPARE(webMap->name, QStringLiteral("City map"));
    QCOMPARE(webMap->anchor, 5);
    QCOMPARE(webMap->pos(), QPointF(600, 40.5));
    QCOMPARE(webMap->rect().size(), QSizeF(300, 200));
    QCOMPARE(webMap->initLatLng.latitude, 48.856614);
    QCOMPARE(webMap->initLatLng.longitude, 2.3522219);
    QCOMPARE(webMap->zoomLevel, 12);
    QVERIFY(!webMap->diffVisited);
    QVERIFY(webMap->isShowNavigator);
    QCOMPARE(GMapItem::nameCounter, 2);
    // Every window lands in the window list, wherever it was met: the nested
    // one first (it is complete before its parent), and the second "Info" in
    // the panorama merges into the first.
    // The skin's button, with its hint and its three actions; empty stored
    // paths stay empty.
    auto *next = dynamic_cast<ButtonItem *>(document.stageItems.at(0));
    QVERIFY(next);
    QCOMPARE(next->name, QStringLiteral("Next"));
    QCOMPARE(next->anchor, 8);
    QCOMPARE(next->group, 0);
    QCOMPARE(next->pos(), QPointF(10, 20));
    QCOMPARE(next->rect(), QRectF(0, 0, 32, 32));
    QCOMPARE(next->normalImage, copy.path(QStringLiteral("resource/image/next.png")));
    QCOMPARE(next->pressImage, QString());
    QCOMPARE(next->overImage, QString());
    QCOMPARE(next->toggleNormalImage, QString());
    QCOMPARE(next->hint.text, QStringLiteral("Next room"));
    QCOMPARE(next->hint.imagePath, copy.path(QStringLiteral("resource/image/Next_hint.png")));
    QCOMPARE(next->toggleHint.imagePath, QString());
    QCOMPARE(next->actionModel.actions().size(), 3);
    QCOMPARE(ButtonItem::nameCounter, 3);
    QCOMPARE(document.popWndModel.records.size(), 3);
    auto *nested = document.popWndModel.popWindowAt(0);
    auto *info = document.popWndModel.popWindowAt(1);
    auto *gallery = document.popWndModel.popWindowAt(2);
    QCOMPARE(nested->name, QStringLiteral("Nested"));
    QCOMPARE(info->name, QStringLiteral("Info"));
    QCOMPARE(info->pos(), QPointF(100, 50.5));
    QCOMPARE(info->rect().size(), QSizeF(500, 350));
    QCOMPARE(info->bgImagePath, QStringLiteral("resource/image/info2.png"));
    // The background's alpha is the one the opacity gives.
    QCOMPARE(info->bgColor, QColor(200, 100, 50, 102));
    // 40 percent of 255 is 102, the alpha expected in the line above.
    QCOMPARE(info->alpha, 40);
    QCOMPARE(info->anchor, 5);
    QVERIFY(!info->hideClosedButton);
    // The image in display mode 0 takes its picture's size where the stage
    // showed it, centred in the 160 x 120 stored; its path is absolute once
    // read.
    QCOMPARE(info->items.size(), 2);
    auto *portrait = dynamic_cast<ImageItem *>(info->items.first());
    QVERIFY(portrait);
    QCOMPARE(portrait->name, QStringLiteral("Portrait"));
    QCOMPARE(portrait->normalImage, copy.path(QStringLiteral("resource/image/portrait.png")));
    QCOMPARE(portrait->displayMode, int(ImageItem::ActualSize));
    QCOMPARE(portrait->anchor, 3);
    // The picture of 30 x 20 is centred in the stored 160 x 120, whose corner is at 5,5: (160 -
    // 30) / 2 is 65 to the right and (120 - 20) / 2 is 50 down, so the item moves to 70,55 as it
    // shrinks. Moving it without the offset would shift the picture on the stage.
    QCOMPARE(portrait->pos(), QPointF(5 + 65, 5 + 50));
    QCOMPARE(portrait->rect().size(), QSizeF(30, 20));
    QVERIFY(!portrait->resizable);
    QCOMPARE(portrait->actionModel.rowCount(), 1);
    QCOMPARE(ImageItem::nameCounter, 2);
    // Then the video.
    auto *guide = dynamic_cast<VideoItem *>(info->items.at(1));
    QVERIFY(guide);
    // No "InnerScene": placed by its stage position.
    QVERIFY(!guide->anchoredToImage);
    QCOMPARE(guide->pos(), QPointF(5, 130));
    QVERIFY(guide->filePath.isEmpty());
    // A poster that cannot be read keeps its path and shows the placeholder.
    QCOMPARE(guide->initEndFilePath, copy.path(QStringLiteral("resource/image/missing_poster.png")));
    // 65 x 83 is the size of the placeholder. The same size is expected of the other video below,
    // which names no poster, so a missing file and no file look alike while only the first keeps a
    // path.
    QCOMPARE(guide->pixmap.size(), QSize(65, 83));
    QVERIFY(!guide->autoPlay && guide->loop);
    QCOMPARE(guide->bgColor, QColor(0, 0, 0, 0));
    // Numbers this version does not know are kept.
    QCOMPARE(guide->anchor, 9);
    QCOMPARE(guide->style, 3);
    QCOMPARE(guide->actionModel.rowCount(), 1);

    auto *welcome = dynamic_cast<VideoItem *>(document.stageItems.at(1));
    QVERIFY(welcome);
    QCOMPARE(welcome->pos(), QPointF(99.5, 20));
    QCOMPARE(welcome->filePath, copy.path(QStringLiteral("resource/video/welcome.flv")));
    QVERIFY(welcome->initEndFilePath.isEmpty());
    QCOMPARE(welcome->pixmap.size(), QSize(65, 83));
    // "AutoPlay" 2 is on; "Loop" yes is off.
    QVERIFY(welcome->autoPlay);
    QVERIFY(!welcome->loop);
    QCOMPARE(welcome->style, int(VideoItem::NoBarStyle));
    QCOMPARE(welcome->trackColor, QColor(10, 20, 30, 255));
    QCOMPARE(welcome->slideColor, QColor(40, 50, 60, 70));
    QCOMPARE(VideoItem::nameCounter, 4);
    QCOMPARE(gallery->rect(), QRectF(0, 0, 640, 480));
    // 75 percent of 255 is 191.25, taken as 191.
    QCOMPARE(gallery->bgColor, QColor(0, 0, 0, 191));
    QCOMPARE(gallery->alpha, 75);
    QCOMPARE(PopWindow::nameCounter, 7);

    // The strip keeps its stored size and finds its thumbnails in the
    // project's folder, whichever separator names them; a missing one keeps
    // its place.
    auto *strip = static_cast<ThumbnailItem *>(document.stageItems.at(2));
    QCOMPARE(strip->type(), int(ThumbnailItem::Type));
    QCOMPARE(strip->name, QStringLiteral("Strip"));
    QCOMPARE(strip->style, 1);
    QCOMPARE(strip->rect().size(), QSizeF(90, 300));
    QCOMPARE(strip->pos(), QPointF(20, 300));
    QCOMPARE(strip->anchor, 6);
    QVERIFY(strip->isShowName);
    QCOMPARE(strip->slideColor, QColor(247, 229, 255, 200));
    QCOMPARE(strip->clickColor, QColor(1, 2, 3));
    QCOMPARE(strip->sceneNames, QStringList({"Hall", "Garden", ""}));
    QCOMPARE(strip->thumbnails.size(), 3);
    QVERIFY(!strip->thumbnails.at(0).isNull());
    QVERIFY(!strip->thumbnails.at(1).isNull());
    QVERIFY(strip->thumbnails.at(2).isNull());
    QVERIFY(strip->actionModel.actions().isEmpty());
    QCOMPARE(ThumbnailItem::nameCounter, 4);

    // Reading the map viewer tells the tool box; its background alpha
    // follows the opacity read.
    auto *map = static_cast<MapItem *>(document.stageItems.at(3));
    QCOMPARE(map->name, QStringLiteral("Plan"));
    QCOMPARE(map->alpha, 30);
    // 30 percent of 255 is 76.5 and the alpha expected is 76: the fraction is cut off, not
    // rounded. The text area's 50 percent below gives 127 from 127.5 in the same way. A change to
    // rounding would alter the colours of projects already saved.
    QCOMPARE(map->bgColor, QColor(255, 255, 255, 76));
    QCOMPARE(map->displayMode, int(MapItem::BestFit));
    QVERIFY(map->hideMapViewer);
    QVERIFY(!map->markedItemVisited);
    QCOMPARE(map->anchor, 2);
    QCOMPARE(map->rect().size(), QSizeF(300, 200));
    QVERIFY(map->actionModel.actions().isEmpty());
    QCOMPARE(MapItem::nameCounter, 2);
    // The signal comes once for the one map viewer in the file and carries the counter read, 2,
    // not the number of viewers on the stage.
    QCOMPARE(mapCounts.count(), 1);
    QCOMPARE(mapCounts.first().first().toInt(), 2);
    QVERIFY(document.hasItemOfType(WidgetType::Map));

    // The skin's text area and combo boxes.
    auto *welcomeText = dynamic_cast<TextAreaItem *>(document.stageItems.at(5));
    QVERIFY(welcomeText);
    QCOMPARE(welcomeText->name, QStringLiteral("Welcome"));
    QCOMPARE(welcomeText->pos(), QPointF(40, 60));
    QCOMPARE(welcomeText->rect(), QRectF(0, 0, 220, 90));
    QCOMPARE(welcomeText->alignStyle, 2);
    QCOMPARE(welcomeText->anchor, 6);
    // The percentages decide the alphas; one above 100 is taken as 100.
    QCOMPARE(welcomeText->bgAlpha, 50);
    QCOMPARE(welcomeText->bgColor, QColor(10, 20, 30, 127));
    QCOMPARE(welcomeText->bdAlpha, 100);
    QCOMPARE(welcomeText->bdColor.alpha(), 255);
    QCOMPARE(welcomeText->scrollBarAlpha, 40);
    QCOMPARE(welcomeText->scrollBarColor, QColor(90, 100, 110, 102));
    QCOMPARE(welcomeText->text, QStringLiteral("Welcome to the \"museum\"\nOpen daily\n100%1 free"));
    QCOMPARE(welcomeText->fontColor, QColor(250, 240, 230));
    QCOMPARE(welcomeText->font.pointSize(), 14);
    QVERIFY(welcomeText->font.bold());
    QCOMPARE(TextAreaItem::nameCounter, 3);

    auto *rooms = dynamic_cast<ComboxItem *>(document.stageItems.at(6));
    QVERIFY(rooms);
    QCOMPARE(rooms->entries, QStringList{QStringLiteral("Hall")});
    // The closed box shows its first entry, and one without entries shows its own name, as the
    // next box does with "Tours".
    QCOMPARE(rooms->shownText(), QStringLiteral("Hall"));
    QCOMPARE(rooms->anchor, 2);
    QCOMPARE(rooms->pos(), QPointF(600, 10));
    QCOMPARE(rooms->rect(), QRectF(0, 0, 150, 20));
    QCOMPARE(rooms->fontColor, QColor(255, 255, 0));
    QCOMPARE(rooms->bgColor, QColor(20, 30, 40));
    QCOMPARE(rooms->selectedItemBgColor, QColor(7, 8, 9));
    // An empty stored entry is no entry: the box shows its name.
    auto *tourBox = dynamic_cast<ComboxItem *>(document.stageItems.at(7));
    QVERIFY(tourBox);
    QVERIFY(tourBox->entries.isEmpty());
    QCOMPARE(tourBox->shownText(), QStringLiteral("Tours"));
    QCOMPARE(tourBox->dataStyle, int(ComboxItem::Tours));
    QCOMPARE(tourBox->bgColor, QColor(110, 110, 110));   // no "Style" child
    QCOMPARE(ComboxItem::nameCounter, 4);
}

// Compares the two documents through describe() and then checks by hand what its six digits would
// hide, or what only the file's text shows. The second file goes into the same folder, so that
// relative paths mean the same files and the pictures are found again.
void TestProjectFile::fixtureSavesAndReopensEqual()
{
    ProjectCopy copy;
    LxDocument original(copy.filePath);
    QVERIFY(original.open());
    const QString savedPath = copy.path(QStringLiteral("saved.lx"));
    ProjectSerializer writer(&original);
    QVERIFY2(writer.save(savedPath), qPrintable(writer.errorString()));

    LxDocument reopened(savedPath);
    QString error;
    QVERIFY2(reopened.open(&error), qPrintable(error));
    QCOMPARE(describe(reopened), describe(original));

    // Reals keep six significant digits: the initial pan typed as 12.345678
    // comes back as 12.3457.
    QCOMPARE(reopened.panoModel.records.at(0)->yaw, 12.3457f);
    // So does the yaw of a Flash movie: 123.456789 comes back as 123.457.
    QCOMPARE(reopened.panoModel.records.at(0)->items.at(1)->panoAnchor.yaw, 123.457);
    // The window rectangle starts where the window is.
    QCOMPARE(reopened.popWndModel.popWindowAt(1)->rect(), QRectF(100, 50.5, 500, 350));
    // A radar's anchor keeps 14 digits, its yaw six; its empty press path
    // is written empty again.
    const auto *harbour = static_cast<const RadarItem *>(reopened.webMapInfo.items.first());
    QCOMPARE(harbour->panoAnchor.imageX, 31.23816002562);
    const auto *lookout = static_cast<const RadarItem *>(reopened.mapModel.records.at(0)->items.first());
    QCOMPARE(lookout->panoAnchor.yaw, 45.6789);
    QVERIFY(readAll(savedPath).contains("press=\"\" over=\"resource/image/gone.png\""));

    // Saving the reopened project gives the same file again.
    const QString againPath = copy.path(QStringLiteral("again.lx"));
    // The first save may round what was typed, but a rounded number has to write itself: 12.345678
    // becomes 12.3457 once and then stays. Were the two files to differ, a project would drift a
    // little each time it is opened and saved.
    QVERIFY(ProjectSerializer(&reopened).save(againPath));
    QCOMPARE(readAll(againPath), readAll(savedPath));
}

// Builds three kinds of marker in memory instead of reading them: a hotspot and a polygon on a
// panorama, and a hotspot on the web map. Their values are chosen at the edges of the form: both
// ways to name a picture, an empty picture, a negative vertex, markup characters in a hint and
// coordinates with more digits than are stored. The text is checked first, then the reopened
// document.
void TestProjectFile::hotspotsRoundTrip()
{
    QTemporaryDir dir;
    LxDocument document(dir.filePath(QStringLiteral("Spots.lx")));
    auto *pano = new LxPanoInfo;
    pano->name = QStringLiteral("Hall");
    pano->path = dir.filePath(QStringLiteral("pano/hall.jpg"));
    document.panoModel.appendPano(pano);

    auto *onPano = new HotspotItem;
    onPano->name = QStringLiteral("Door");
    // The four numbers are imageX, imageY, yaw and pitch, in this order; the marker below sets the
    // first two by name.
    onPano->panoAnchor = {640.125, 320.5, 12.5, -3.25};
    onPano->normalImage = dir.filePath(QStringLiteral("resource/image/door.png"));
    onPano->overImage = QStringLiteral("resource/image/door_over.png"); // relative to the project
    // The folder is what absolutePicturePath() resolves the relative overImage against when
    // describe() compares the pictures. The normal picture is given as an absolute path and the
    // other relative, and both have to be stored in the same form, "resource/image/...".
    onPano->projectFolder = dir.path();
    onPano->pressImage.clear(); // none
    onPano->hint.text = QStringLiteral("Open <the> door");
    onPano->hint.imagePath = dir.filePath(QStringLiteral("resource/image/Door_hint.png"));
    // The factory returns a smart pointer; release() gives the action up to the model, which would
    // otherwise be left with a pointer to a deleted object at the end of the line.
    onPano->actionModel.addAction(LxActionFactory::create(QStringLiteral("LeftScene")).release());
    pano->items.append(onPano);

    auto *polygon = new PolyHotspotItem;
    polygon->name = QStringLiteral("Pond");
    polygon->panoAnchor = {700, 410, 12.5, -3.25};
    polygon->setRect(0, 0, 100, 70);
    polygon->drawnSize = QSizeF(100, 70);
    polygon->normalAlpha = 30;
    polygon->overAlpha = 60;
    polygon->clickAlpha = 100;
    polygon->normalColor = QColor(10, 20, 30, 5); // the stored alpha gives way to the percent
    // The second vertex has a negative x, because "-" is also the sign that parts x from y in the
    // stored list: it is written "-5-10" and has to come back as -5 and 10.
    polygon->imagePolygon = {{512, 300}, {-5, 10}, {560, 380}};
    polygon->yawPitchPolygon = {{12.5, -3.25}, {40, 10}, {20.75, 0.5}};
    pano->items.append(polygon);

    auto *marker = new HotspotItem;
    marker->name = QStringLiteral("Tower");
    // Both coordinates have more digits than the file keeps. Written with 14 significant digits
    // they become 31.23816002562 and 121.50063514709, the values looked for in the text and after
    // reopening.
    marker->panoAnchor.imageX = 31.238160025620022;
    marker->panoAnchor.imageY = 121.50063514709473;
    marker->setRect(0, 0, 0, 0);
    document.webMapInfo.items.append(marker);
    NameCounters::use(&document);
    HotspotItem::nameCounter = 4;

    QVERIFY(ProjectSerializer(&document).save(document.filePath));
    const QString text = QString::fromUtf8(readAll(document.filePath));
    QVERIFY(text.contains(QStringLiteral("X=\"31.23816002562\" Y=\"121.50063514709\" W=\"0\" H=\"0\"")));
    QVERIFY(text.contains(QStringLiteral("normal=\"resource/image/door.png\" press=\"\" over=\"resource/image/door_over.png\"")));

    QVERIFY(text.contains(QStringLiteral("Polygon=\"512-300,-5-10,560-380,\" PolygonYawPitch=\"12.5_-3.25,40_10,20.75_0.5,\"")));
    // The percents set the fills' opacities.
    polygon->normalColor.setAlpha(76);
    // Reading sets each fill's alpha from its percentage: 30, 60 and 100 percent of 255 give 76,
    // 153 and 255. The document in memory still has the alphas it was built with, 5 for the normal
    // colour, so it is brought to the same state before describe() compares the two.
    polygon->overColor.setAlpha(153);
    polygon->clickColor.setAlpha(255);

    // Set away from the 4 that was saved, so that the 4 checked after opening has to come from the
    // file.
    HotspotItem::nameCounter = 1;
    LxDocument reopened(document.filePath);
    QString error;
    QVERIFY2(reopened.open(&error), qPrintable(error));
    QCOMPARE(describe(reopened), describe(document));
    QCOMPARE(HotspotItem::nameCounter, 4);
    const auto *readMarker = static_cast<const HotspotItem *>(reopened.webMapInfo.items.first());
    QCOMPARE(readMarker->panoAnchor.imageX, 31.23816002562);
    QVERIFY(readMarker->rect().isEmpty());
    const auto *readDoor = static_cast<const HotspotItem *>(reopened.panoModel.records.first()->items.first());
    // An empty stored picture stays empty rather than naming the folder.
    QVERIFY(readDoor->pressImage.isEmpty());
    const auto *readPond = static_cast<const PolyHotspotItem *>(reopened.panoModel.records.first()->items.at(1));
    // The brush the polygon is painted with has to follow the values read, not only the fields:
    // its alpha is the 76 of the 30 percent, not the 5 stored with the colour.
    QCOMPARE(readPond->fillBrush.color(), QColor(10, 20, 30, 76));
    QCOMPARE(readPond->flags(), QGraphicsItem::GraphicsItemFlags(QGraphicsItem::ItemIsSelectable));
    QVERIFY(!readPond->resizable);
}

void TestProjectFile::pointListsRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<QPointF>>("imagePoints");
    QTest::addColumn<QVector<QPointF>>("yawPitch");

    using Points = QVector<QPointF>;
    // The same text is read by both list readers, which differ in their separator: "-" between
    // whole numbers for image points, "_" between fractions for yaw and pitch. In "7--3" the first
    // dash parts the numbers and the second is the sign, which gives 7 and -3. Read as yaw and
    // pitch the entry has no "_" and is no number, so it gives 0,0.
    QTest::newRow("empty") << QString() << Points{} << Points{};
    QTest::newRow("signs") << QStringLiteral("-5-10,7--3,") << Points{{-5, 10}, {7, -3}} << Points{{0, 0}, {0, 0}};
    // "12" has no second number, which then reads as 0. An entry of a single character, here "5",
    // is passed over, so two entries give one point.
    QTest::newRow("one number, one character") << QStringLiteral("12,5,") << Points{{12, 0}} << Points{{12, 0}};
    // Image points take whole numbers only. Split at its dash the entry gives "12.5_" and "3.25",
    // neither of them a whole number, so both read as 0, while the point itself stays in the list.
    QTest::newRow("fractions") << QStringLiteral("12.5_-3.25,") << Points{{0, 0}} << Points{{12.5, -3.25}};
    // The empty entries and the lone "-" give no point, which leaves "--", "__", "1e+06-2" and
    // "a-b_c". Of these only the third holds a usable number, the 2 behind its dash; "1e+06" is
    // not taken as a whole number. The count has to be the same in both lists, since a vertex is
    // matched with its yaw and pitch by place.
    QTest::newRow("odd separators") << QStringLiteral(",,--,__,-,1e+06-2,a-b_c,")
                                    << Points{{0, 0}, {0, 0}, {0, 2}, {0, 0}}
                                    << Points{{0, 0}, {0, 0}, {0, 0}, {0, 0}};
}

void TestProjectFile::pointListsRead()
{
    QFETCH(QString, text);
    QFETCH(QVector<QPointF>, imagePoints);
    QFETCH(QVector<QPointF>, yawPitch);
    QCOMPARE(CustomHotspotElement::imagePointsFrom(text), imagePoints);
    QCOMPARE(CustomHotspotElement::yawPitchFrom(text), yawPitch);
}

void TestProjectFile::hotspotWithoutPicturesTakesTheDefaults()
{
    // The museum's "ToGarden" stores no pictures: the defaults are brought
    // into the folder of the file read, and an opened project keeps its own.
    auto preferences = UserPreferences::instance();
    // Taken before installDefaultPictures() so that the folder it makes the program use can be
    // undone. The results are kept in variables rather than checked at once: QVERIFY leaves the
    // function when it fails, and the shared preferences would then point at a deleted temporary
    // folder for the tests that follow.
    const QString savedResources = preferences->Resources;
    QTemporaryDir resources;
    const bool installed = TestSupport::installDefaultPictures(resources.path());
    ProjectCopy copy;
    LxDocument document(copy.filePath);
    // Opening has to come before Resources is put back, since it is while reading that the
    // defaults are looked up and copied into resource/image of the project's folder.
    const bool opened = document.open();
    preferences->Resources = savedResources;
    QVERIFY(installed);
    QVERIFY(opened);

    const auto *toGarden = static_cast<const HotspotItem *>(document.panoModel.records.first()->items.first());
    const QString normal = toGarden->absolutePicturePath(toGarden->normalImage);
    QCOMPARE(QFileInfo(normal).absolutePath(), copy.path(QStringLiteral("resource/image")));
    QVERIFY(QFileInfo::exists(normal));
    QVERIFY(!toGarden->shownPicture().isNull());
    QVERIFY(QFileInfo::exists(toGarden->absolutePicturePath(toGarden->overImage)));
    QVERIFY(QFileInfo::exists(toGarden->absolutePicturePath(toGarden->pressImage)));
}

void TestProjectFile::emptyDocumentSavesItsSections()
{
    QTemporaryDir dir;
    LxDocument document(dir.filePath(QStringLiteral("Empty.lx")));
    // Items of kinds without an element are left out.
    FakeWidgetItem grip(WidgetType::ResizeGrip);
    FakeWidgetItem loadingBar(WidgetType::LoadingBar);
    document.stageItems << &grip << &loadingBar;
    QVERIFY(ProjectSerializer(&document).save(document.filePath));
    // The two items are locals and are destroyed before the document, so its list may not hold
    // them any longer by then. With the list empty, the document also compares equal to the
    // reopened one, which cannot have items the file left out.
    document.stageItems.clear();
    // The whole text is compared with a stored file, so indentation, attribute order and sections
    // without content are fixed as well. Both sides are turned into strings, which makes QtTest
    // print text on a difference.
    QCOMPARE(QString::fromUtf8(readAll(document.filePath)),
             QString::fromUtf8(readAll(TestSupport::dataPath(QStringLiteral("projectfile/empty.lx")))));

    LxDocument reopened(document.filePath);
    QVERIFY(reopened.open());
    QCOMPARE(describe(reopened), describe(document));
}

// Opens a project, saves it into a folder elsewhere and opens that file. Paths that the document
// holds as absolute have to come back the same, and paths it holds as relative have to be
// rewritten, since "resource/audio/hall.mp3" would otherwise be looked for in the new folder,
// where there is no such file.
void TestProjectFile::savingIntoAnotherFolderKeepsFilesReachable()
{
    ProjectCopy copy;
    LxDocument original(copy.filePath);
    QVERIFY(original.open());
    // A picture outside both folders: its stored form climbs out of the new folder and has to lead
    // back to the same absolute path.
    original.mapModel.records.at(1)->path = QStringLiteral("/elsewhere/plan.png");

    QTemporaryDir other;
    QVERIFY(QDir().mkpath(other.filePath(QStringLiteral("copies"))));
    const QString movedPath = other.filePath(QStringLiteral("copies/museum copy.lx"));
    QVERIFY(ProjectSerializer(&original).save(movedPath));

    LxDocument moved(movedPath);
    QVERIFY(moved.open());
    // Serves only to resolve paths against the folder of the moved project. The relative texts
    // themselves now differ from the original's, so the files they reach are compared and not the
    // texts.
    ProjectSerializer paths(&moved);
    // Records keep absolute paths, read back to the same files.
    QCOMPARE(moved.panoModel.records.at(0)->path, copy.path(QStringLiteral("pano/sphere.png")));
    QCOMPARE(moved.mapModel.records.at(1)->path, QStringLiteral("/elsewhere/plan.png"));
    QCOMPARE(moved.tourModel.records.at(0)->layers.at(0)->frames.at(0)->pano,
             moved.panoModel.records.at(0));
    // Paths the document keeps relative to its folder are rewritten to reach
    // the same files from the new folder.
    QCOMPARE(paths.absolutePath(moved.panoModel.records.at(0)->soundPath),
             copy.path(QStringLiteral("resource/audio/hall.mp3")));
    QCOMPARE(paths.absolutePath(moved.backgroundImage),
             copy.path(QStringLiteral("resource/image/stage.png")));
    QCOMPARE(paths.absolutePath(moved.popWndModel.popWindowAt(1)->bgImagePath),
             copy.path(QStringLiteral("resource/image/info2.png")));
    QVERIFY(moved.panoModel.records.at(0)->loadImage());
}

void TestProjectFile::projectRelativePaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("readBack");

    QTest::newRow("inside") << "/Tours/Hall/pano/a.jpg" << "pano/a.jpg" << "/Tours/Hall/pano/a.jpg";
    QTest::newRow("outside") << "/Media/b.jpg" << "../../Media/b.jpg" << "/Media/b.jpg";
    // The folder itself and an empty path are stored alike, as an empty text, and an empty text
    // reads back as the folder. That is why missingAttributesReadAsEmpty() finds the project
    // folder as the path of a panorama that has none, and why widgets treat an empty picture path
    // as a case of its own.
    QTest::newRow("the folder") << "/Tours/Hall" << "" << "/Tours/Hall";
    QTest::newRow("empty") << "" << "" << "/Tours/Hall";
    QTest::newRow("relative stays") << "resource/audio/a.mp3" << "resource/audio/a.mp3"
                                    << "/Tours/Hall/resource/audio/a.mp3";
}

void TestProjectFile::projectRelativePaths()
{
    QFETCH(QString, path);
    QFETCH(QString, stored);
    QFETCH(QString, readBack);
    // The path serves only as a base for working out others; the document is never opened, so no
    // such folder is needed. From /Tours/Hall the file /Media/b.jpg lies two folders up, hence
    // "../../Media/b.jpg".
    LxDocument document(QStringLiteral("/Tours/Hall/Hall.lx"));
    ProjectSerializer serializer(&document);
    QCOMPARE(serializer.relativePath(path), stored);
    QCOMPARE(serializer.absolutePath(stored), readBack);
    // While the folder stays, paths kept relative are written as they are.
    QCOMPARE(serializer.rebasedPath(stored), stored);
}

void TestProjectFile::controlCharactersNeverBreakTheFile()
{
    QTemporaryDir dir;
    LxDocument document(dir.filePath(QStringLiteral("Typed.lx")));
    auto *pano = new LxPanoInfo;
    // XML 1.0 has no way to hold U+0001, half of a surrogate pair or U+FFFF, not even as a
    // character reference, and a file with one in it could not be opened again. They are dropped
    // on writing. The tab is one of the few control characters that XML allows, so it stays:
    // "Hall\t1".
    pano->name = QStringLiteral("Hall") + QChar(0x01) + QStringLiteral("\t1") + QChar(0xD800);
    pano->md5 = QStringLiteral("a") + QChar(0xFFFF);
    document.panoModel.appendPano(pano);
    auto *window = new PopWindow;
    // Only the escape character goes; the "[0m" that followed it is plain text and is kept.
    window->name = QStringLiteral("Info") + QChar(0x1b) + QStringLiteral("[0m");
    document.popWndModel.addPopWindow(window);
    document.backgroundImage = QStringLiteral("stage") + QChar(0x07) + QStringLiteral(".png");

    ProjectSerializer serializer(&document);
    QVERIFY2(serializer.save(document.filePath), qPrintable(serializer.errorString()));
    LxDocument reopened(document.filePath);
    QString error;
    QVERIFY2(reopened.open(&error), qPrintable(error));
    QCOMPARE(reopened.panoModel.records.at(0)->name, QStringLiteral("Hall\t1"));
    QCOMPARE(reopened.panoModel.records.at(0)->md5, QStringLiteral("a"));
    QCOMPARE(reopened.popWndModel.popWindowAt(0)->name, QStringLiteral("Info[0m"));
    QCOMPARE(reopened.backgroundImage, QStringLiteral("stage.png"));
}

// A project far larger than the pieces in which the writer hands the file
// on: what XML cannot hold is dropped wherever a piece ends, and a device
// that gives up part way through is reported.
void TestProjectFile::largeProjectWrittenInPieces()
{
    QTemporaryDir dir;
    LxDocument document(dir.filePath(QStringLiteral("Large.lx")));
    const int count = 2000;
    for (int i = 0; i < count; ++i) {
        auto *pano = new LxPanoInfo;
        // Each name holds what must be dropped next to what must survive, a character of two bytes
        // in UTF-8 and one of four, which is a surrogate pair in memory. Repeated over the
        // records, they fall at many different places relative to the ends of the pieces, so a
        // writer that judged half a pair at the end of a piece by itself would lose a character
        // somewhere.
        pano->name = QStringLiteral("Room %1").arg(i) + QChar(0x01) + QChar(0xD800) + QChar(0xFFFF)
            + QString::fromUtf8("\xc3\xa9\xf0\x9f\x98\x80");
        document.panoModel.appendPano(pano);
    }
    ProjectSerializer serializer(&document);
    QVERIFY2(serializer.save(document.filePath), qPrintable(serializer.errorString()));
    // 8 * 65536 is 524288 bytes. The check keeps the test honest: were the file to become much
    // smaller, it could fit into few pieces and the comparison below would prove little.
    QVERIFY(QFileInfo(document.filePath).size() > 8 * 65536);

    LxDocument reopened(document.filePath);
    QString error;
    QVERIFY2(reopened.open(&error), qPrintable(error));
    QCOMPARE(reopened.panoModel.records.size(), count);
    for (int i = 0; i < count; ++i) {
        QCOMPARE(reopened.panoModel.records.at(i)->name,
                 QStringLiteral("Room %1").arg(i) + QString::fromUtf8("\xc3\xa9\xf0\x9f\x98\x80"));
    }

    QByteArray partial;
    QBuffer buffer(&partial);
    buffer.open(QIODevice::WriteOnly);
    // 200000 bytes is well below the size just checked, so the device fails in the middle of the
    // file, after pieces that were written without trouble. The failure has to reach the return
    // value and the message instead of being overwritten by what is written later.
    FailingDevice full(&buffer, 200000);
    QVERIFY(!serializer.write(&full));
    QVERIFY(serializer.errorString().contains(QStringLiteral("No space left on device")));
}

void TestProjectFile::rejectedFiles_data()
{
    QTest::addColumn<QByteArray>("content");

    const QByteArray panorama = "<PanoramaSet><Panorama Name=\"x\"/></PanoramaSet>";
    const QByteArray fixture = readAll(TestSupport::dataPath(QStringLiteral("projectfile/museum.lx")));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("blank") << QByteArray(" \n\t\n");
    QTest::newRow("not XML") << QByteArray("Skyloom project, version 1.0");
    // The length is given because the bytes contain zeros, at the first of which the constructor
    // would otherwise stop, after 8 of the 16.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    QTest::newRow("wrong root") << QByteArray("<Tour Version=\"1.0\">" + panorama + "</Tour>");
    QTest::newRow("wrong version") << QByteArray("<Skyloom Version=\"1.1\">" + panorama + "</Skyloom>");
    QTest::newRow("no version") << QByteArray("<Skyloom>" + panorama + "</Skyloom>");
    // Cut just before the maps, so the parser has already been through the sections ahead of them
    // when the text ends. What it read until then must not stay in the document.
    QTest::newRow("truncated") << fixture.left(fixture.indexOf("<MapSet>"));
    QTest::newRow("unclosed element")
        << project("<PanoramaSet><Panorama Name=\"x\"></PanoramaSet>");
    QTest::newRow("second root") << QByteArray(project(panorama) + "<Skyloom Version=\"1.0\"/>");
    QTest::newRow("control character") << project("<PanoramaSet><Panorama Name=\"a\x01z\"/></PanoramaSet>");
    QTest::newRow("undeclared entity") << project("<PanoramaSet><Panorama Name=\"&lol;\"/></PanoramaSet>");
    // Read up to the end before the fault shows: every kind set its name
    // counter, and the items stored without pictures would import defaults.
    QByteArray everything = readAll(TestSupport::dataPath(QStringLiteral("projectfile/complete.lx")));
    everything.replace("<Global>\n        <WidgetSet>",
                       "<Global><WidgetSet><Button Name=\"b\" Index=\"7\"/><Radar Name=\"r\" Index=\"7\"/>"
                       "<Hotspot Name=\"h\" Index=\"7\"/><PopWindow WindowName=\"Info\" Index=\"7\"/>");
    // The replacement does nothing if the fixture's indentation no longer matches the text
    // searched for, and the row would then pass without the elements it is about. This check
    // notices it.
    QVERIFY(everything.contains("<Radar Name=\"r\""));
    QTest::newRow("fault after every section") << QByteArray(everything + "<Skyloom Version=\"1.0\"/>");
    // Each entity is made of many references to the one before, so "&e;" multiplies the first text
    // through four levels and a file of a few lines asks for a very large name. It has to be
    // refused rather than expanded into memory.
    QTest::newRow("entity expansion")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE Skyloom [\n"
                      "<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">\n"
                      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
                      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
                      "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n"
                      "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n"
                      "]>\n<Skyloom Version=\"1.0\"><PanoramaSet><Panorama Name=\"&e;\"/>"
                      "</PanoramaSet></Skyloom>\n");
}

// Opening a faulty file must fail with a message and leave no trace: not in the document, not in
// the static counters, not as a signal and not as a file in the folder. A fault such as a second
// root shows only at the very end, after the sections have been parsed, so what was read may be
// taken over only once the whole text has proved sound.
void TestProjectFile::rejectedFiles()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Broken.lx"));
    QVERIFY(TestSupport::writeFile(path, content));

    LxDocument document(path);
    const QStringList before = describe(document);
    const QString projectName = document.publishSettings.ProjectName;
    // The counters are shared by all documents, so one changed by a refused file would change the
    // names of new items in a project that is still open. They are set to a mark and compared with
    // it afterwards. A new widget kind with a counter has to be added to this list to be covered.
    int *const counters[] = {
        &ButtonItem::nameCounter, &ComboxItem::nameCounter, &FlashItem::nameCounter,
        &GMapItem::nameCounter, &HotspotItem::nameCounter, &ImageItem::nameCounter,
        &MapItem::nameCounter, &PolyHotspotItem::nameCounter, &PopWindow::nameCounter,
        &RadarItem::nameCounter, &TextAreaItem::nameCounter, &ThumbnailItem::nameCounter,
        &VideoItem::nameCounter, &LxActPopupImage::nameCounter,
    };
    for (int *counter : counters)
        *counter = 42;
    QSignalSpy stageChanges(&document, &LxDocument::stageChanged);
    QSignalSpy mapCounts(&document, &LxDocument::MapItemCountChanged);
    QSignalSpy webMapCounts(&document, &LxDocument::GMapItemCountChanged);

    QString error;
    QVERIFY(!document.open(&error));
    QVERIFY(!error.isEmpty());
    // Nothing was read into the document, and nothing into its folder.
    QCOMPARE(describe(document), before);
    QCOMPARE(document.publishSettings.ProjectName, projectName);
    QCOMPARE(stageChanges.count(), 0);
    QCOMPARE(mapCounts.count() + webMapCounts.count(), 0);
    for (int *counter : counters)
        QCOMPARE(*counter, 42);
    // Items stored without pictures have defaults copied into the project's folder when a project
    // is opened. For a refused file that must not have happened: the broken file itself is the
    // only entry left.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Broken.lx")});
}

// A device or a pipe would be read for ever (or wait for a writer that never
// comes): such a path is refused before anything is read from it, also
// behind a link that looks like a project file.
void TestProjectFile::pathThatIsNoRegularFileIsRefused_data()
{
    // A target that is not absolute is a name inside the temporary folder; with the second column
    // set, a link to the target is opened in its place.
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("linked");

    QTest::newRow("device") << QStringLiteral("/dev/zero") << false;
    QTest::newRow("link to a device") << QStringLiteral("/dev/zero") << true;
    QTest::newRow("pipe") << QStringLiteral("pipe") << false;
    QTest::newRow("link to a pipe") << QStringLiteral("pipe") << true;
    QTest::newRow("folder") << QStringLiteral("folder.lx") << false;
}

void TestProjectFile::pathThatIsNoRegularFileIsRefused()
{
    QFETCH(QString, target);
    QFETCH(bool, linked);
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    // Nobody opens the writing end of the pipe, so a plain open for reading would block and the
    // test would hang instead of failing. The path therefore has to be looked at before it is
    // opened.
    QVERIFY(mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.lx")));
    QString path = QDir::isAbsolutePath(target) ? target : dir.filePath(target);
    if (linked) {
        // The link has the name of a project file, so neither the name nor the suffix gives it
        // away; only the kind of file behind it does.
        const QString link = dir.filePath(QStringLiteral("x.lx"));
        QVERIFY(QFile::link(path, link));
        path = link;
    }

    LxDocument document(path);
    const QStringList before = describe(document);
    QString error;
    QVERIFY(!document.open(&error));
    // The message names the path that was asked for, the link and not its target, in the
    // separators of the platform, as that is the one the author chose.
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("not a regular file")), qPrintable(error));
    QCOMPARE(describe(document), before);
}

// One damaged element of each kind: a required attribute left out, a number
// no author could have typed, a path that leaves the project folder. Each
// opens with the value the kind's lenient reading gives, and what was read
// is written and read back unchanged.
void TestProjectFile::damagedElements_data()
{
    QTest::addColumn<QByteArray>("sections");
    QTest::addColumn<QStringList>("expected");   // lines of describe()

    // Puts items into the widget set of the skin, whose lines describe() indents by two spaces;
    // panorama() further down does the same for a panorama's set. An expected line has to match a
    // whole line, leading spaces included.
    const auto skin = [](const QByteArray &items) {
        return "<Global><WidgetSet>" + items + "</WidgetSet></Global>";
    };
    // Numbers read as their forms give: out of range for their field, or
    // infinite, as 0 (positions and sizes beyond ten million pixels too);
    // anything else within range as it stands. The stage's sides, a
    // panorama's field of view and an item's size below a pixel are then
    // brought into their own ranges. Paths that leave the folder are kept,
    // resolved against it (thumbnails show none).
    QTest::newRow("Stage")
        << QByteArray("<System><Stage Height=\"1e9\" LinkedWH=\"-2\" BgColor=\"1,2\" "
                      "BGImage=\"../../outside/stage.png\"/></System>")
        << QStringList{"stage 800x600 linked 1 auto 0 colour 1,2,0,0 image ../../outside/stage.png alpha 0"};
    // The type is one below the smallest int and reads as 0. The field of view 1e39 is more than a
    // float holds and "-inf" is infinite, so both read as 0 and are then raised to 1; 3.4e38 still
    // fits a float and is lowered to 180. No Yaw or Pitch is stored, so those keep the defaults.
    // From <dir>/tours/museum, "../../outside" is <dir>/outside.
    QTest::newRow("Panorama")
        << QByteArray("<PanoramaSet><Panorama Path=\"../../outside/hall.jpg\" Type=\"-2147483649\" "
                      "IsLoop=\"99\"><Fov InitFov=\"1e39\" Min=\"-inf\" Max=\"3.4e38\"/>"
                      "</Panorama></PanoramaSet>")
        << QStringList{" | <dir>/outside/hall.jpg | type 0 |  | sound  loop 1 | size 0x0",
                       "0 -180 180 0 -90 90 1 1 180 0 0"};
    // 99999999999 does not fit an int and reads as 0, while the transition time of -1 does and
    // stays. A map record has type 3 whatever is stored, and its absolute path is taken as it
    // stands.
    QTest::newRow("Map record")
        << QByteArray("<MapSet><Map Path=\"/elsewhere/plan.png\" Effect=\"99999999999\" "
                      "TransitionTime=\"-1\" InitFov=\"nan\"/></MapSet>")
        << QStringList{" | /elsewhere/plan.png | type 3 |  | sound  loop 1 | size 0x0",
                       "effect 0 transition -1"};
    // 1e30 fits a float and is kept, -1e39 does not and reads as 0; 2147483648 is one above the
    // largest int and reads as 0 too. Numbers that fit but mean nothing known, such as layer type
    // 7 and direction 3, are kept, so a save does not change them. One "../" from
    // <dir>/tours/museum leads to <dir>/tours.
    QTest::newRow("Tour")
        << QByteArray("<TourSet><Tour><Layer Type=\"7\"><Frame Path=\"../outside.jpg\" Yaw=\"1e30\" "
                      "Fov=\"-1e39\" Time=\"-5\" Direction=\"3\" TransitionType=\"2147483648\"/>"
                      "</Layer></Tour></TourSet>")
        << QStringList{"  layer  type 7", "    <dir>/tours/outside.jpg on -: 1e+30 0 0 at -5 type 0 dir 3 tt 0 0"};
    // The width of -5 and the height of 1e39, which reads as 0, are both no size and become 20.
    // Style 99 and group -1 fit their fields and stay. In the font the size of -40 becomes 12 and
    // the weight of 9999 becomes 75. The empty "over" path stays empty and does not turn into the
    // folder, hence the run of spaces behind /etc/hosts.
    QTest::newRow("Button")
        << skin("<Button Group=\"-1\" Loc=\"2147483648\" Style=\"99\" Index=\"-7\">"
                "<bounds X=\"1e400\" Y=\"-0\" W=\"-5\" H=\"1e39\"/>"
                "<image normal=\"../../outside/n.png\" press=\"/etc/hosts\" over=\"\"/>"
                "<Hint DisplayTime=\"-1e40\" TriggerTime=\"1e39\" FontStyle=\"Arial,1,-40,0,0,9999\" "
                "HintFilePath=\"../hint.png\"/></Button>")
        << QStringList{"  item 65541  pos 0,0 size 20x20",
                       "    button style 99 group -1 anchor 0 | <dir>/outside/n.png /etc/hosts    ",
                       "    hint 0 0  0,0,0,0 Arial,1,12,0,0,75 <dir>/tours/hint.png"};
    // -10000000 is exactly at the limit for sizes and is kept; -2147483648 lies beyond it and
    // reads as 0. The two picture paths keep their text but are not loaded, since they lead out of
    // the project's folder: both cells end in "(none)". The second cell has no scene name, so
    // nothing stands behind its "=".
    QTest::newRow("Thumbnail")
        << skin("<Thumbnail Style=\"-1\" Index=\"x\"><bounds X=\"1\" Y=\"2\" W=\"0\" H=\"-300\"/>"
                "<cellPro cellWidth=\"-10000000\" cellHeight=\"-2147483648\"/>"
                "<FileNameList filename=\"../../outside/Thumbnail_Hall.png\" scenename=\"Hall\"/>"
                "<FileNameList filename=\"/etc/passwd\"/></Thumbnail>")
        << QStringList{"  item 65542  pos 1,2 size 20x20",
                       "    strip style -1 anchor 0 cells -10000000x0 show 0 colours 0,0,0,0 0,0,0,0 "
                       "0,0,0,0 0,0,0,0 0,0,0,0 font  | ../../outside/Thumbnail_Hall.png=Hall (none), "
                       "/etc/passwd= (none)"};
    // Without a bounds child the item keeps the 160 x 120 of its constructor. The display mode 99
    // is none of the known ones and is kept as a number, and the picture that is not there counts
    // as 0x0.
    QTest::newRow("ImageViewer")
        << skin("<ImageViewer Style=\"99\" Loc=\"-4\"><image normal=\"../../outside/p.png\"/>"
                "</ImageViewer>")
        << QStringList{"  item 65544  pos 0,0 size 160x120",
                       "    image <dir>/outside/p.png mode 99 anchor -4 picture 0x0"};
    // The opacities are brought between 0 and 100: 2147483647 becomes 100, -2147483648 becomes 0,
    // and the third, which is not stored, reads as 0. The background colour then gets its alpha of
    // 255 from the 100. The font's size fits an int and is left alone, its weight is lowered to
    // 75.
    QTest::newRow("TextArea")
        << skin("<TextArea alignStyle=\"-9\"><Property bgAlpha=\"2147483647\" bdAlpha=\"-2147483648\"/>"
                "<FontStr FontStyle=\"Arial,1,2147483647,0,0,9999\"/></TextArea>")
        << QStringList{"    text  | Arial,1,2147483647,0,0,75 0,0,0,0 | colours 0,0,0,255 0,0,0,0 0,0,0,0 "
                       "| alphas 100 0 0 | align -9 anchor 0"};
    // A width of 1e7 is exactly the ten million allowed and stays, shown as "1e+07"; the height of
    // 1e308 is beyond it, reads as 0 and becomes 20. A font text of commas alone gives an empty
    // family with the size 12 and the weight 50. The colours are the constructor's, as no Style
    // child is stored.
    QTest::newRow("Combox")
        << skin("<Combox strlistStyle=\"12\" Loc=\"9\"><bounds W=\"1e7\" H=\"1e308\"/>"
                "<FontSetting FontStyle=\",,,,,\"/></Combox>")
        << QStringList{"  item 65555  pos 0,0 size 1e+07x20",
                       "    combo  | style 12 anchor 9 | ,0,12,0,0,50 0,0,0,0 | colours 110,110,110,255 "
                       "110,110,110,255 80,80,80,255 200,200,200,255"};
    // Positions beyond ten million read as 0, so Y does, and so does the X that is no number. Yaw
    // and pitch have no such limit: 1e400 is infinite as a double and reads as 0, -1e308 still
    // fits and is kept.
    QTest::newRow("Flash")
        << skin("<Flash InnerScene=\"1\" FileName=\"../../outside/f.swf\"><bounds X=\"nan\" Y=\"1e308\" "
                "W=\"10\" H=\"10\" Yaw=\"1e400\" Pitch=\"-1e308\"/></Flash>")
        << QStringList{"    flash <dir>/outside/f.swf 0,0,0,0 anchor 0 inScene 1 at 0,0 yaw 0 pitch -1e+308"};
    QTest::newRow("Video")
        << skin("<Video VideoFileName=\"/elsewhere/v.flv\" InitEndImage=\"../../outside/poster.png\" "
                "AutoPlay=\"-1\"><Style StyleValue=\"-3\"/></Video>")
        << QStringList{"    video /elsewhere/v.flv | <dir>/outside/poster.png | 0,0,0,0 anchor 0 inScene 0 auto 1 loop 0",
                       "    style -3 0,0,0,0 0,0,0,0 at 0,0 yaw 0 pitch 0"};
    // The map's opacity of 1000 is lowered to 100, which makes the background's alpha 255 even
    // though no colour is stored. The pop-up window three rows on differs: it keeps its 1000 as
    // read, and only the colour's alpha is held to 255.
    QTest::newRow("Map")
        << skin("<Map Loc=\"-1\"><ColorGroup Alpha=\"1000\"/><CommonGroup DisplayMode=\"7\"/></Map>")
        << QStringList{"    map 0,0,0,255 0,0,0,0 alpha 100 mode 7 hide 0 visited 0 anchor -1"};
    // The zoom level and the coordinates are not brought into a range here; what fits the field is
    // kept, also a latitude of 1e308.
    QTest::newRow("GMap")
        << skin("<GMap><InitValue Level=\"2147483647\" Latitude=\"1e308\" Longitude=\"-999\"/></GMap>")
        << QStringList{"    web map 1e+308,-999 zoom 2147483647 visited 0 navigator 0 0,0,0,0 0,0,0,0 anchor 0"};
    QTest::newRow("PopWindow")
        << skin("<PopWindow BGImagePath=\"../../outside/bg.png\" Index=\"-5\">"
                "<bounds W=\"-1\" H=\"1e10\" Alpha=\"1000\"/></PopWindow>")
        << QStringList{"  item 65551  pos 0,0 size 20x20",
                       "    window ../../outside/bg.png 0,0,0,255 alpha 1000 anchor 0 hide 0"};
    const auto panorama = [](const QByteArray &items) {
        return "<PanoramaSet><Panorama Name=\"P\"><WidgetSet>" + items + "</WidgetSet></Panorama></PanoramaSet>";
    };
    // A hotspot's anchor reads as a position; an empty stored picture stays
    // empty; a vertex's yaw and pitch are floats.
    QTest::newRow("Hotspot")
        << panorama("<Hotspot Index=\"x\"><bounds X=\"1e308\" Y=\"-2e7\" W=\"1e39\" H=\"nan\" "
                    "Yaw=\"inf\" Pitch=\"-1e400\"/><image normal=\"../../outside/h.png\" "
                    "press=\"/etc/hosts\" over=\"\"/></Hotspot>")
        << QStringList{"  item 65545  pos 0,0 size 20x20",
                       "    hotspot at 0,0 yaw 0 pitch 0 pictures <dir>/outside/h.png|/etc/hosts|",
                       "    hint 2 0.5  255,255,255,255 "};
    // The polygon's size of 0x0 is left, where other kinds are raised to 20. The percentages are
    // kept as read and only the alphas made from them are held between 0 and 255. In the vertex
    // lists a number that does not fit, such as 1e400, 99999999999 or 1e39, reads as 0 alone and
    // leaves its partner: "1e400-5" becomes 0 and 5.
    QTest::newRow("CustomHotspot")
        << panorama("<CustomHotspot><bounds W=\"-1e8\"/><image normalAlpha=\"2147483647\" "
                    "clickAlpha=\"-5\" Polygon=\"1e400-5,99999999999-2,-5-10,\" "
                    "PolygonYawPitch=\"nan_inf,1e39_2,\"/></CustomHotspot>")
        << QStringList{"  item 65554  pos 0,0 size 0x0",
                       "    polygon at 0,0 yaw 0 pitch 0 fills 0,0,0,255 0,0,0,0 0,0,0,0 2147483647 0 -5",
                       "    vertices 0-5,0-2,-5-10, 0_0,0_2,"};
    // An infinite real in an action would be written back as "inf", which
    // no published tour can read.
    QTest::newRow("actions")
        << skin("<ImageViewer Name=\"acts\" Style=\"1\">"
                "<ActionSet><LinkPano TransitionTime=\"-1\" DestFov=\"1e39\" DestYaw=\"nan\"/></ActionSet>"
                "<ActionSet><PopImage scalefactor=\"-1e40\" ImagePath=\"../../outside/i.png\"/></ActionSet>"
                "<ActionSet><PlaySound Path=\"/etc/passwd\"/></ActionSet>"
                "<ActionSet><PopWindow Type=\"99\" PopupWndList=\";;;\"/></ActionSet>"
                "<ActionSet><LeftScene Type=\"7\"/></ActionSet></ImageViewer>")
        << QStringList{"    action 0 <LinkPano SceneName=\"\" TransformType=\"0\" TransitionTime=\"4294967295\" "
                       "DestYaw=\"0\" DestPitch=\"0\" DestFov=\"0\" SrcYaw=\"0\" SrcPitch=\"0\" SrcFov=\"90\"/>",
                       "    action 8 <PopImage windowName=\"\" scalefactor=\"0\" ImagePath=\"../../outside/i.png\"/>",
                       "    action 4 <PlaySound Path=\"/etc/passwd\"/>",
                       "    action 99 <PopWindow Type=\"99\" PopupWndList=\";;;\" EffectTime=\"0\" Effect=\"0\" "
                       "FlyEnterPoint=\"0\"/>",
                       "    action 12 <LeftScene Type=\"0\"/>"};
}

void TestProjectFile::damagedElements()
{
    QFETCH(QByteArray, sections);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    // The project lies two folders down, so that "../../outside" in the rows still ends inside the
    // temporary folder and can be shown as "<dir>/outside".
    const QString path = dir.filePath(QStringLiteral("tours/museum/Damaged.lx"));
    QVERIFY(TestSupport::writeFile(path, project(sections)));
    LxDocument document(path);
    QString error;
    QVERIFY2(document.open(&error), qPrintable(error));
    // Paths are shown relative to the temporary folder.
    const QStringList read = describe(document).replaceInStrings(dir.path(), QStringLiteral("<dir>"));
    for (const QString &line : expected)
        QVERIFY2(read.contains(line), qPrintable(line));

    // Drawn on a stage, as the editor shows an opened project.
    QVector<WidgetItem *> items = document.stageItems + document.popWndModel.records;
    // Painting with the odd values is part of the test: sizes, fonts and alphas as read go through
    // each item's own paint(), which has to get through them. Nothing is compared in the picture.
    for (const LxPanoInfo *pano : document.panoModel.records)
        items += pano->items;
    QGraphicsScene stage;
    QImage canvas(64, 48, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    for (WidgetItem *item : std::as_const(items)) {
        stage.addItem(item);
        QStyleOptionGraphicsItem option;
        // QGraphicsView fills in the exposed rectangle before it calls paint(). Painted without a
        // view, an item that relies on it would otherwise find an empty one.
        option.exposedRect = item->boundingRect();
        item->paint(&painter, &option, nullptr);
    }
    painter.end();
    // addItem() made the scene the owner of the items, and a scene deletes its items when it goes.
    // They still belong to the document, which is saved below, so they are taken out again first.
    for (WidgetItem *item : std::as_const(items))
        stage.removeItem(item);

    // The values compared are those after reading, not those in the damaged text: 1e39 is gone for
    // good and the 0 it became has to be stable through a save and another open.
    QVERIFY(ProjectSerializer(&document).save(path));
    LxDocument reopened(path);
    QVERIFY2(reopened.open(&error), qPrintable(error));
    QCOMPARE(describe(reopened), describe(document));
}

// Project files, one a file, that once came back changed after being
// written, opened and written again.
void TestProjectFile::storedFormReadsBack_data()
{
    QTest::addColumn<QString>("path");
    const QDir folder(TestSupport::dataPath(QStringLiteral("projectfile/readback")));
    const QStringList names = folder.entryList({QStringLiteral("*.lx")}, QDir::Files);
    // Each file in the folder is a row, so a new case needs no code. The check is there for a
    // wrong or empty folder, which would leave the test without a single row.
    QVERIFY(!names.isEmpty());
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << folder.filePath(name);
}

// Round one opens the stored file and writes it, round two opens that result and writes it again;
// the two results have to be the same text. The stored file itself is not compared, since it may
// be in a form that the first write tidies. What the second round reads lies in an empty folder of
// its own, without the files that may stand beside the first.
void TestProjectFile::storedFormReadsBack()
{
    QFETCH(QString, path);
    QTemporaryDir dir;
    QList<QByteArray> written;
    QString source = path;
    for (int round = 0; round < 2; ++round) {
        LxDocument document(source);
        QVERIFY(document.open());
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(ProjectSerializer(&document).write(&buffer));
        written.append(buffer.data());
        source = dir.filePath(QStringLiteral("Again.lx"));
        QVERIFY(TestSupport::writeFile(source, buffer.data()));
    }
    QCOMPARE(QString::fromUtf8(written.at(1)), QString::fromUtf8(written.at(0)));
}

// Elements with no attributes at all must open, with each value read as an empty text, 0 or off.
// An attribute missing from an element that is there differs from an element that is missing:
// "Yaw" without attributes gives a largest yaw of 0, while without a "Pitch" element the largest
// pitch is the default 90.
void TestProjectFile::missingAttributesReadAsEmpty()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Bare.lx"));
    QVERIFY(TestSupport::writeFile(path, project("<System><Stage/></System>"
                                   "<Global><WidgetSet><PopWindow/></WidgetSet></Global>"
                                   "<PanoramaSet><Panorama><Yaw/></Panorama></PanoramaSet>"
                                   "<MapSet><Map/></MapSet>"
                                   "<TourSet><Tour><Layer><Frame/></Layer></Tour></TourSet>")));
    // Set to 9 so that the 0 checked at the end has to come from reading the window, whose Index
    // is missing. The next window would then be named "PopupWindow0".
    PopWindow::nameCounter = 9;
    LxDocument document(path);
    QVERIFY(document.open());

    // No stage size: the size a new project gets.
    QCOMPARE(document.stageWidth, 800);
    QCOMPARE(document.stageColor, QColor(0, 0, 0, 0));
    QVERIFY(!document.linkedWH);

    const LxPanoInfo &pano = *document.panoModel.records.at(0);
    QCOMPARE(pano.name, QString());
    // The missing path reads as an empty text, and that resolved against the project is the
    // project's folder. The frame's missing path ends up there too, so the two are equal and the
    // frame finds this panorama.
    QCOMPARE(pano.path, QFileInfo(path).absolutePath());
    QVERIFY(!pano.isLoop);
    QCOMPARE(pano.maxYaw, 0.0f);      // a "Yaw" without attributes
    QCOMPARE(pano.maxPitch, 90.0f);   // no "Pitch": the default
    QCOMPARE(document.mapModel.records.at(0)->fov, 0.0f);
    QCOMPARE(document.mapModel.records.at(0)->type, 3);

    const LxLayer &layer = *document.tourModel.records.at(0)->layers.at(0);
    QCOMPARE(layer.type, int(LxLayer::PanoramaLayer));
    const LxFrameInfo &frame = *layer.frames.at(0);
    QCOMPARE(frame.path, QFileInfo(path).absolutePath());
    QCOMPARE(frame.pano, &pano);   // both paths are the project folder
    QCOMPARE(frame.direction, 0);
    QCOMPARE(frame.transitionTime, 0);

    // A window without attributes or bounds: empty name, constructor's size.
    const PopWindow &window = *document.popWndModel.popWindowAt(0);
    QCOMPARE(window.name, QString());
    QCOMPARE(window.anchor, 0);
    // No bounds child was stored, so the constructor's size stays. With a bounds child the missing
    // width and height would read as 0 instead, and be raised to 20.
    QCOMPARE(window.rect(), QRectF(0, 0, 480, 320));
    QCOMPARE(PopWindow::nameCounter, 0);
    QCOMPARE(PopWindow::nextDefaultName(), QStringLiteral("PopupWindow0"));
}

// Reads eight skin items whose pictures or attributes are missing or odd and reaches them by their
// order in the text below, 0 to 7. Afterwards the project is saved and reopened, to show that the
// fallbacks are written in a form that reads back the same.
void TestProjectFile::skinElementsReadSoundly()
{
    QTemporaryDir dir;
    // In the XML the quotes are written as "&quot;". "%1" would be replaced if the path were ever
    // put into a text that is then filled in with arg(), so a name that comes back whole shows
    // that this does not happen.
    const QString quotedName = QStringLiteral("resource/image/say \"cheese\" %1.png");
    QDir(dir.path()).mkpath(QStringLiteral("resource/image"));
    QVERIFY(QImage(30, 20, QImage::Format_RGB32).save(dir.filePath(quotedName)));
    // A file that exists but holds no picture. It has to behave like one that is missing: testing
    // whether the file is there would not be enough.
    QVERIFY(TestSupport::writeFile(dir.filePath(QStringLiteral("resource/image/broken.png")), "not a picture"));
    const QString path = dir.filePath(QStringLiteral("Skin.lx"));
    QVERIFY(TestSupport::writeFile(path, project(
        "<Global><WidgetSet>"
        "<ImageViewer Name=\"missing\" Style=\"0\"><bounds X=\"1\" Y=\"2\" W=\"100\" H=\"90\"/>"
        "<image normal=\"resource/image/gone.png\"/></ImageViewer>"
        "<ImageViewer Name=\"broken\" Style=\"0\"><bounds X=\"1\" Y=\"2\" W=\"100\" H=\"90\"/>"
        "<image normal=\"resource/image/broken.png\"/></ImageViewer>"
        "<ImageViewer Name=\"none\" Style=\"0\"><bounds X=\"1\" Y=\"2\" W=\"100\" H=\"90\"/>"
        "<image normal=\"\"/></ImageViewer>"
        "<ImageViewer Name=\"no style\"><bounds X=\"1\" Y=\"2\" W=\"100\" H=\"90\"/>"
        "<image normal=\"resource/image/say &quot;cheese&quot; %1.png\"/></ImageViewer>"
        "<ImageViewer Name=\"named\" Style=\"0\"><bounds X=\"1\" Y=\"2\" W=\"100\" H=\"90\"/>"
        "<image normal=\"resource/image/say &quot;cheese&quot; %1.png\"/></ImageViewer>"
        "<TextArea Name=\"low\"><Property bgColor=\"1,2,3,255\" bgAlpha=\"-5\" bdAlpha=\"x\" sbAlpha=\"100\"/></TextArea>"
        "<TextArea/>"
        "<Combox Name=\"bare\"/>"
        "</WidgetSet></Global>")));
    LxDocument document(path);
    QVERIFY(document.open());
    const QVector<WidgetItem *> &items = document.stageItems;
    QCOMPARE(items.size(), 8);

    // A picture that is missing, unreadable or not named keeps the stored
    // size in display mode 0 and shows the placeholder.
    for (int i = 0; i < 3; ++i) {
        auto *image = static_cast<ImageItem *>(items.at(i));
        QCOMPARE(image->rect().size(), QSizeF(100, 90));
        QVERIFY(!image->hasPicture());
        QVERIFY(!image->resizable);
    }
    QCOMPARE(static_cast<ImageItem *>(items.at(0))->normalImage,
             dir.filePath(QStringLiteral("resource/image/gone.png")));
    QCOMPARE(static_cast<ImageItem *>(items.at(2))->normalImage, QString());
    // Without a stored mode the picture is stretched, as on a new image.
    auto *unstyled = static_cast<ImageItem *>(items.at(3));
    QCOMPARE(unstyled->displayMode, int(ImageItem::Stretched));
    QCOMPARE(unstyled->rect().size(), QSizeF(100, 90));
    QVERIFY(unstyled->resizable);
    // Quotes and "%1" in a picture's name are plain characters. At Actual
    // Size the stored 100 x 90 becomes the picture's 30 x 20 where the stage
    // drew it, in the middle (whole pixels toward the corner).
    auto *named = static_cast<ImageItem *>(items.at(4));
    QCOMPARE(named->normalImage, dir.filePath(quotedName));
    QCOMPARE(named->rect(), QRectF(0, 0, 30, 20));
    // The stored 100 x 90 leaves 70 over in each direction around the 30 x 20 picture, half of
    // which is 35, added to the stored corner at 1,2.
    QCOMPARE(named->pos(), QPointF(1 + 35, 2 + 35));

    // Percentages below 0 or malformed read as 0, a transparent colour.
    auto *low = static_cast<TextAreaItem *>(items.at(5));
    QCOMPARE(low->bgAlpha, 0);
    QCOMPARE(low->bgColor, QColor(1, 2, 3, 0));
    QCOMPARE(low->bdAlpha, 0);
    QCOMPARE(low->bdColor.alpha(), 0);
    QCOMPARE(low->text, QString());
    // Without children: the constructor's look.
    auto *bare = static_cast<TextAreaItem *>(items.at(6));
    // This text area has no Property child, so it keeps the constructor's colour at 100 percent.
    // The one before has the child without all of its values, and there each missing or malformed
    // percentage reads as 0.
    QCOMPARE(bare->bgColor, QColor(213, 223, 233));
    QCOMPARE(bare->bgAlpha, 100);
    QCOMPARE(bare->rect().size(), QSizeF(200, 400));
    QCOMPARE(bare->alignStyle, 0);
    auto *box = static_cast<ComboxItem *>(items.at(7));
    QVERIFY(box->entries.isEmpty());
    QCOMPARE(box->shownText(), QStringLiteral("bare"));
    QCOMPARE(box->rect().size(), QSizeF(120, 20));

    // Saved and read again, every value stays; the picture is found again.
    const QString savedPath = dir.filePath(QStringLiteral("Saved.lx"));
    QVERIFY(ProjectSerializer(&document).save(savedPath));
    LxDocument reopened(savedPath);
    QVERIFY(reopened.open());
    QCOMPARE(describe(reopened), describe(document));
    QVERIFY(static_cast<ImageItem *>(reopened.stageItems.at(4))->hasPicture());
    // A box without entries is written with an empty list text, and reading that gives no entries
    // again instead of a single empty one, which the comparison above depends on.
    QVERIFY(readAll(savedPath).contains("strlistName=\"\""));
}

// Puts numbers of impossible size or form into several sections at once. Two steps have to be told
// apart: a text that does not fit its field reads as 0, and then some values, such as the stage's
// sides, the projection and an item's size, are brought into a range and reported to the author.
// Others are kept as long as the field can hold them.
void TestProjectFile::absurdNumbersReadAsTheirForms()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Absurd.lx"));
    QVERIFY(TestSupport::writeFile(path,
                     project("<System><Stage Width=\"99999999999\" Height=\"-5\" AutoWH=\"0\" "
                             "BgColor=\"300,-1,1e3,x\" LinkedWH=\"7\"/></System>"
                             "<Global><WidgetSet><PopWindow WindowName=\"W\" Index=\"2147483647\" "
                             "Loc=\"999\"><bounds X=\"1e308\" Y=\"-0\" W=\"-20\" H=\"nan\" "
                             "Alpha=\"-40\"/></PopWindow></WidgetSet></Global>"
                             "<PanoramaSet><Panorama Type=\"12345\"><Yaw InitYaw=\"1e400\" "
                             "Min=\"nan\" Max=\"inf\"/></Panorama></PanoramaSet>"
                             "<TourSet><Tour><Layer Type=\"-3\"><Frame Time=\"1e9\" "
                             "TransitionTime=\"4294967295\"/></Layer></Tour></TourSet>")));
    LxDocument document(path);
    QVERIFY(document.open());

    // Sides out of range are brought into it, the author told which.
    QCOMPARE(document.stageWidth, 8192);
    // A side that is too large goes to the largest allowed, 8192, but one that is too small goes
    // to the 600 of a new project and not to a lower limit, which would give a stage hardly to be
    // seen.
    QCOMPARE(document.stageHeight, 600);
    QVERIFY(document.linkedWH);
    // 300 is lowered to 255 and -1 raised to 0; "1e3" is no whole number and "x" no number at all,
    // so both read as 0.
    QCOMPARE(document.stageColor, QColor(255, 0, 0, 0));

    const LxPanoInfo &pano = *document.panoModel.records.at(0);
    QCOMPARE(pano.type, 0);
    // The stage's width and height, the projection, the window's size.
    QCOMPARE(document.changedValues.size(), 5);
    // An infinite or undefined angle reads as 0 without being counted among the five changes
    // above. Were "nan" let through, comparisons with the limits would be false whichever way they
    // are asked.
    QCOMPARE(pano.yaw, 0.0f);
    QCOMPARE(pano.minYaw, 0.0f);
    QCOMPARE(pano.maxYaw, 0.0f);

    const PopWindow &window = *document.popWndModel.popWindowAt(0);
    QCOMPARE(PopWindow::nameCounter, 2147483647);
    QCOMPARE(window.anchor, 999);
    QCOMPARE(window.alpha, -40);
    // Beyond any stage, so as 0: pixel arithmetic on it would overflow.
    QCOMPARE(window.pos().x(), 0.0);
    // No size at all, and none below nothing: the smallest a grip gives.
    QCOMPARE(window.rect().size(), QSizeF(WidgetItem::minimumResizeSize, WidgetItem::minimumResizeSize));

    const LxLayer &layer = *document.tourModel.records.at(0)->layers.at(0);
    QCOMPARE(layer.type, -3);
    // The time is a whole number, so "1e9" is not understood and reads as 0. 4294967295 is too
    // large for an int and reads as 0 as well, not as -1.
    QCOMPARE(layer.frames.at(0)->time, 0);
    QCOMPARE(layer.frames.at(0)->transitionTime, 0);
}

void TestProjectFile::sectionsInAnyOrder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Order.lx"));
    QVERIFY(TestSupport::writeFile(path, project("<System><Stage Width=\"640\" Height=\"480\"/></System>"
                                   "<TourSet><Tour Name=\"T\"><Layer><Frame Path=\"a.png\"/>"
                                   "</Layer></Tour></TourSet>"
                                   "<Publish><Publish/></Publish>"
                                   "<PanoramaSet><Panorama Name=\"A\" Path=\"a.png\"/></PanoramaSet>"
                                   "<System><Stage Width=\"320\" Height=\"480\"/></System>"
                                   "<PanoramaSet><Panorama Name=\"A\" Path=\"a.png\"/></PanoramaSet>"
                                   "<TourSet/>")));
    LxDocument document(path);
    QSignalSpy stageChanges(&document, &LxDocument::stageChanged);
    QVERIFY(document.open());
    // A key frame read before the panoramas finds none.
    QCOMPARE(document.tourModel.records.at(0)->layers.at(0)->frames.at(0)->pano, nullptr);
    // Every section is read; duplicates are not looked for.
    QCOMPARE(document.panoModel.records.size(), 2);
    QCOMPARE(document.stageWidth, 320);
    QCOMPARE(document.stageHeight, 480);
    // The width goes from 800 to 640 and the height from 600 to 480, then the second System
    // section changes only the width, to 320. Its height is the same 480 again and emits nothing,
    // which makes three.
    QCOMPARE(stageChanges.count(), 3);
}

void TestProjectFile::repeatedWindowWithItemsIsUnread_data()
{
    // The content put into the second "Info" window. An empty widget set loses nothing when the
    // window is merged, so only the row with a button has to be reported.
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<bool>("unread");
    QTest::newRow("repeated without items") << QByteArray("<WidgetSet/>") << false;
    QTest::newRow("repeated with a button")
        << QByteArray("<WidgetSet><Button Name=\"b\"><bounds X=\"1\" Y=\"1\" W=\"9\" H=\"9\"/>"
                      "</Button></WidgetSet>")
        << true;
}

// The second window of a name merges into the first and its items go;
// saving over the file would lose them, so the project says so.
void TestProjectFile::repeatedWindowWithItemsIsUnread()
{
    QFETCH(QByteArray, second);
    QFETCH(bool, unread);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Repeat.lx"));
    QVERIFY(TestSupport::writeFile(path, project("<Global><WidgetSet>"
                                   "<PopWindow WindowName=\"Info\"><WidgetSet/></PopWindow>"
                                   "<PopWindow WindowName=\"Info\">"
                                   + second + "</PopWindow></WidgetSet></Global>")));
    LxDocument document(path);
    QVERIFY(document.open());
    // Two windows of one name would leave a pop-up action, which names its windows, without a way
    // to tell them apart; they become one entry that keeps the items of the first, here none.
    QCOMPARE(document.popWndModel.rowCount(), 1);
    QVERIFY(document.popWndModel.popWindowAt(0)->items.isEmpty());
    QCOMPARE(!document.unreadItemKinds.isEmpty(), unread);
}

// The panorama's panel sets the field of view and its two limits each on
// its own; whatever order they are in, the project opens as it was saved,
// without a word.
void TestProjectFile::viewSetInAnyOrderOpensAsSaved_data()
{
    // The three numbers are each within their own range, so none may be corrected, even though
    // they contradict one another, such as a smallest of 100 above a largest of 20. A reader that
    // clamped the view between its limits would turn 90 into 27 in the first row.
    QTest::addColumn<float>("fov");
    QTest::addColumn<float>("smallest");
    QTest::addColumn<float>("largest");
    QTest::newRow("view above the largest") << 90.0f << 20.0f << 27.0f;
    QTest::newRow("view below the smallest") << 15.0f << 40.0f << 120.0f;
    QTest::newRow("smallest above the largest") << 60.0f << 100.0f << 20.0f;
}

void TestProjectFile::viewSetInAnyOrderOpensAsSaved()
{
    QFETCH(float, fov);
    QFETCH(float, smallest);
    QFETCH(float, largest);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tour.lx"));
    {
        LxDocument document(path);
        auto *pano = new LxPanoInfo;
        pano->name = QStringLiteral("Hall");
        pano->path = dir.filePath(QStringLiteral("hall.jpg"));
        pano->fov = fov;
        pano->minFov = smallest;
        pano->maxFov = largest;
        document.panoModel.appendPano(pano);
        QVERIFY(ProjectSerializer(&document).save(path));
    }
    // Compared byte by byte with the file after the second save, so that a value that changed and
    // changed back in memory, or an attribute left out the second time, would show too.
    const QByteArray saved = readAll(path);
    LxDocument reopened(path);
    QVERIFY(reopened.open());
    QCOMPARE(reopened.changedValues, QStringList());
    const LxPanoInfo *pano = reopened.panoModel.records.value(0);
    QVERIFY(pano);
    QCOMPARE(pano->fov, fov);
    QCOMPARE(pano->minFov, smallest);
    QCOMPARE(pano->maxFov, largest);
    QVERIFY(ProjectSerializer(&reopened).save(path));
    QCOMPARE(readAll(path), saved);
}

// Hand-edited files, one a file: values outside their range open brought
// into it, and the author is told which; saved, they stay as taken.
void TestProjectFile::outOfRangeValuesBroughtIn_data()
{
    QTest::addColumn<QString>("file");
    // This list has to match completely and in order, with the stored text quoted as it was, "abc"
    // included, while the lines of describe() only have to be among those read.
    QTest::addColumn<QStringList>("changed");
    QTest::addColumn<QStringList>("expected");   // lines of describe()
    QTest::addColumn<bool>("unread");

    QTest::newRow("stage of no size")
        << "stage-no-size.lx"
        << QStringList{"Stage width \"-5\" became 800", "Stage height \"abc\" became 600"}
        << QStringList{"stage 800x600 linked 0 auto 0 colour 255,255,255,150 image  alpha 1"} << false;
    QTest::newRow("stage too large")
        << "stage-too-large.lx" << QStringList{"Stage width \"2147483647\" became 8192"}
        << QStringList{"stage 8192x700 linked 0 auto 0 colour 255,255,255,150 image  alpha 1"} << false;
    // An unknown projection becomes 0, and the view left out of the file is then the one of that
    // projection, with a field of view of 90 between 20 and 120.
    QTest::newRow("unknown projection")
        << "panorama-type.lx" << QStringList{"Panorama \"Hall\": type \"9\" became 0"}
        << QStringList{"Hall | <dir>/pano/hall.jpg | type 0 |  | sound  loop 1 | size 0x0",
                       "0 -180 180 0 -90 90 90 20 120 90 360"}
        << false;
    // The range depends on the projection. "Hall" is held between 1 and 180, where a largest of -3
    // becomes 180, the widest, and not 1, which would shut the view. "Plan" measures its field
    // differently and may go up to ten million, so 1e9 becomes 1e+07.
    QTest::newRow("field of view")
        << "field-of-view.lx"
        << QStringList{"Panorama \"Hall\": field of view \"9999\" became 180",
                       "Panorama \"Hall\": smallest field of view \"500\" became 180",
                       "Panorama \"Hall\": largest field of view \"-3\" became 180",
                       "Panorama \"Plan\": field of view \"0\" became 1",
                       "Panorama \"Plan\": largest field of view \"1e9\" became 1e+07"}
        << QStringList{"0 -180 180 0 -90 90 180 180 180 90 360"} << false;
    // The radius ends at 0 and the author is not told, unlike in the rows around it: the list of
    // changes is empty.
    QTest::newRow("radar radius")
        << "radar-radius.lx" << QStringList()
        << QStringList{"    scan 0,128,255,153 alpha 60 from 5040 over 1200 scene 0 radius 0"} << false;
    // Sizes below a pixel come from no edit; the web map's markers stand at
    // 0 x 0, and sizes the panels or pictures give stay.
    QTest::newRow("item sizes")
        << "item-size.lx"
        << QStringList{"Item \"Welcome\": width \"-150\" became 20",
                       "Item \"Info\": height \"0.5\" became 20", "Item \"ToGarden\": width \"-20\" became 20",
                       "Item \"ToGarden\": height \"0\" became 20"}
        << QStringList{"  item 65543 Welcome pos 40,60 size 20x90", "  item 65551 Info pos 100,100 size 300x20",
                       "      item 65543 Small pos 5,5 size 12x10", "  item 65545 ToGarden pos 0,0 size 20x20",
                       "  item 65547 Harbour pos 0,0 size 0x0"}
        << false;
    QTest::newRow("repeated window")
        << "repeated-window.lx" << QStringList() << QStringList{"  item 65551 Info pos 100,100 size 600x400"}
        << true;
}

void TestProjectFile::outOfRangeValuesBroughtIn()
{
    QFETCH(QString, file);
    QFETCH(QStringList, changed);
    QFETCH(QStringList, expected);
    QFETCH(bool, unread);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    // Opened from a copy, because the project's folder is where a reader puts default pictures,
    // and the second file is saved there too.
    QVERIFY(QFile::copy(TestSupport::dataPath(QStringLiteral("projectfile/outofrange/") + file), path));
    LxDocument document(path);
    QString error;
    QVERIFY2(document.open(&error), qPrintable(error));
    QCOMPARE(document.changedValues, changed);
    QCOMPARE(!document.unreadItemKinds.isEmpty(), unread);
    const QStringList read = describe(document).replaceInStrings(dir.path(), QStringLiteral("<dir>"));
    // The failure message carries the lines that were read below the one that was missing, since
    // the missing line alone would not tell what the value turned into.
    for (const QString &line : expected)
        QVERIFY2(read.contains(line), qPrintable(line + QStringLiteral("\n") + read.join(QLatin1Char('\n'))));

    // Drawn as the editor and the radar's panel draw them.
    for (LxPanoInfo *map : document.mapModel.records) {
        for (WidgetItem *item : std::as_const(map->items)) {
            if (auto *radar = dynamic_cast<RadarItem *>(item)) {
                LxRadarSyn editor;
                editor.resize(200, 150);
                // The panel gets the radius as it was read, 0 in the radar row, and is drawn into
                // an image. That it gets through a radius without extent is the whole check; the
                // picture is not looked at.
                editor.radius = radar->radius;
                QImage canvas(200, 150, QImage::Format_ARGB32_Premultiplied);
                editor.render(&canvas);
            }
        }
    }

    const QString savedPath = dir.filePath(QStringLiteral("Saved.lx"));
    QVERIFY(ProjectSerializer(&document).save(savedPath));
    LxDocument reopened(savedPath);
    QVERIFY(reopened.open());
    // Once saved, the corrected values are within their ranges and the items that could not be
    // read are no longer in the file, so a second opening has nothing to report.
    QCOMPARE(reopened.changedValues, QStringList());
    QCOMPARE(reopened.unreadItemKinds, QStringList());
    QCOMPARE(describe(reopened), describe(document));
}

void TestProjectFile::deepNesting_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("windows");
    QTest::addColumn<QStringList>("unread");

    // Deep enough that a reader calling itself once a level would risk running out of stack.
    // Elements it does not know have to be skipped without recursion, and known ones that nest,
    // the windows, need a bound.
    const int depth = 20000;
    QByteArray unknown;
    for (int i = 0; i < depth; ++i)
        unknown += "<Deeper>";
    for (int i = 0; i < depth; ++i)
        unknown += "</Deeper>";
    // The unknown element is reported once, by its outermost name, and not 20000 times. The window
    // behind it shows that the reader ends up just past the matching end tag.
    QTest::newRow("unknown elements")
        << project("<Global><WidgetSet>" + unknown + "<PopWindow WindowName=\"After\"/>"
                   "</WidgetSet></Global>")
        << 1 << QStringList{QStringLiteral("Deeper")};

    // Nests the windows one in the other, W0 outermost, each in the widget set of the one before.
    const auto nestedWindows = [](int count) {
        QByteArray windows;
        for (int i = 0; i < count; ++i)
            windows += "<PopWindow WindowName=\"W" + QByteArray::number(i) + "\"><WidgetSet>";
        for (int i = 0; i < count; ++i)
            windows += "</WidgetSet></PopWindow>";
        return project("<Global><WidgetSet>" + windows + "</WidgetSet></Global>");
    };
    // The stage's set is the first; each window's own set one more. What the
    // sets too deep to read hold is left out of the next save, as unknown
    // kinds are.
    const int bound = ProjectSerializer::maxWidgetSetDepth;
    QTest::newRow("pop-up windows") << nestedWindows(depth) << bound
                                    << QStringList{QStringLiteral("PopWindow")};
    // With a bound of 3, W0 stands in the stage's set, the first, W1 in the second and W2 in the
    // third, so three windows are read. A fourth would stand in a set beyond the bound: it is left
    // out and reported. That is why the row takes one more window than the bound and still expects
    // as many as the bound.
    QTest::newRow("one window too deep") << nestedWindows(bound + 1) << bound
                                         << QStringList{QStringLiteral("PopWindow")};
    // The innermost window has a set beyond the bound too, but an empty one. Nothing is lost with
    // it, so nothing is reported.
    QTest::newRow("as deep as is read") << nestedWindows(bound) << bound << QStringList();
}

void TestProjectFile::deepNesting()
{
    QFETCH(QByteArray, content);
    QFETCH(int, windows);
    QFETCH(QStringList, unread);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Deep.lx"));
    QVERIFY(TestSupport::writeFile(path, content));
    LxDocument document(path);
    QString error;
    QVERIFY2(document.open(&error), qPrintable(error));
    QCOMPARE(document.popWndModel.records.size(), windows);
    QCOMPARE(document.unreadItemKinds, unread);
}

// With AutoWH set the stored 5 x 600 is ignored and the stage takes the size of the desktop, less
// 330 in width and 170 in height. The expected values are worked out from the screen the test runs
// on, so no fixed numbers can stand here.
void TestProjectFile::stageFollowsDesktop()
{
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Auto.lx"));
    QVERIFY(TestSupport::writeFile(path, project("<System><Stage Width=\"5\" Height=\"600\" AutoWH=\"1\"/></System>")));
    LxDocument document(path);
    document.stageWidth = 1;
    // The height is set beforehand to the value it is going to get and the width to one that it is
    // not, so only one side changes. The single signal counted at the end shows that an unchanged
    // side stays silent.
    document.stageHeight = desktop.height() - 170;
    QSignalSpy stageChanges(&document, &LxDocument::stageChanged);
    QVERIFY(document.open());
    QCOMPARE(document.stageWidth, desktop.width() - 330);
    QCOMPARE(document.stageHeight, desktop.height() - 170);
    QVERIFY(document.autoStageWH);
    QCOMPARE(stageChanges.count(), 1);
}

void TestProjectFile::viewLeftOutIsComputedForThePicture_data()
{
    // The four flags say which parts of the view are expected as stored; the others have to equal
    // what the picture gives. The angle above the horizon has a flag of its own because it is
    // stored with the field of view but can be turned down alone.
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("view");
    QTest::addColumn<bool>("yawStored");
    QTest::addColumn<bool>("pitchStored");
    QTest::addColumn<bool>("fovStored");
    QTest::addColumn<bool>("aboveStored");

    const QByteArray yaw = "<Yaw InitYaw=\"70\" Min=\"40\" Max=\"90\"/>";
    const QByteArray pitch = "<Pitch InitPitch=\"30\" Min=\"20\" Max=\"45\"/>";
    const QByteArray fov = "<Fov InitFov=\"55\" Min=\"5\" Max=\"66\" AboveFov=\"7\" HFOV=\"8\"/>";
    QTest::newRow("flat, none") << 3 << QByteArray() << false << false << false << false;
    QTest::newRow("flat, only the pan") << 3 << yaw << true << false << false << false;
    QTest::newRow("flat, pitch and field") << 3 << pitch + fov << false << true << true << true;
    QTest::newRow("flat, all") << 3 << yaw + pitch + fov << true << true << true << true;
    // The record's own defaults (tilt -90 to 90, field 100 of 1 to 180,
    // 90 degrees above the horizon) are no view of a cylinder.
    QTest::newRow("cylindrical, none") << 1 << QByteArray() << false << false << false << false;
    QTest::newRow("cylindrical, only the pan") << 1 << yaw << true << false << false << false;
    QTest::newRow("cylindrical, all") << 1 << yaw + pitch + fov << true << true << true << true;
    // A cylinder saved with those defaults: no cylinder has 90 degrees
    // above its horizon.
    QByteArray rightAngle = fov;
    // Made from the stored field by replacing one attribute, so the rows with it differ from those
    // without in nothing else. A sphere keeps the 90 degrees, a cylinder has them computed anew
    // and the author is told.
    rightAngle.replace("AboveFov=\"7\"", "AboveFov=\"90\"");
    QTest::newRow("cylindrical, 90 above the horizon") << 1 << yaw + pitch + rightAngle << true << true << true << false;
    QTest::newRow("spherical, none") << 0 << QByteArray() << false << false << false << false;
    QTest::newRow("spherical, 90 above the horizon") << 0 << yaw + pitch + rightAngle << true << true << true << true;
    QTest::newRow("cubic, none") << 2 << QByteArray() << false << false << false << false;
}

// What the file leaves out is what importing the picture computes, from the
// moment the project is read: a panorama never shown is saved and
// published with it too.
void TestProjectFile::viewLeftOutIsComputedForThePicture()
{
    QFETCH(int, type);
    QFETCH(QByteArray, view);
    QFETCH(bool, yawStored);
    QFETCH(bool, pitchStored);
    QFETCH(bool, fovStored);
    QFETCH(bool, aboveStored);
    QTemporaryDir dir;
    QImage picture(300, 120, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QVERIFY(picture.save(dir.filePath(QStringLiteral("pano.png"))));
    const QString path = dir.filePath(QStringLiteral("View.lx"));
    QVERIFY(TestSupport::writeFile(path, project("<PanoramaSet><Panorama Name=\"P\" Path=\"pano.png\" Type=\""
                                                 + QByteArray::number(type) + "\">" + view
                                                 + "</Panorama></PanoramaSet>")));
    LxDocument document(path);
    QVERIFY(document.open());
    LxPanoInfo &pano = *document.panoModel.records.at(0);

    // The expected values come from the same function that importing uses, given the projection
    // and the picture's 300 x 120, so this test does not repeat its formulas. It checks that
    // opening a project reaches it.
    LxPanoInfo computed;
    computed.type = type;
    computed.width = 300;
    computed.height = 120;
    computed.computeDefaultView();
    if (type == 3) {
        // A flat picture measures its pan and tilt in pixels: the middle of 300 x 120 is 150,60.
        // These two are fixed as numbers, since a fault in the function would otherwise be on both
        // sides of the comparison.
        QCOMPARE(computed.yaw, 150.0f);   // the picture's centre, not its corner
        QCOMPARE(computed.pitch, 60.0f);
    }
    const float storedAbove = view.contains("AboveFov=\"90\"") ? 90.0f : 7.0f;
    const auto compareViewOf = [&](const LxPanoInfo &read) {
        QCOMPARE(read.yaw, yawStored ? 70.0f : computed.yaw);
        QCOMPARE(read.minYaw, yawStored ? 40.0f : computed.minYaw);
        QCOMPARE(read.maxYaw, yawStored ? 90.0f : computed.maxYaw);
        QCOMPARE(read.pitch, pitchStored ? 30.0f : computed.pitch);
        QCOMPARE(read.minPitch, pitchStored ? 20.0f : computed.minPitch);
        QCOMPARE(read.maxPitch, pitchStored ? 45.0f : computed.maxPitch);
        QCOMPARE(read.fov, fovStored ? 55.0f : computed.fov);
        QCOMPARE(read.minFov, fovStored ? 5.0f : computed.minFov);
        QCOMPARE(read.maxFov, fovStored ? 66.0f : computed.maxFov);
        QCOMPARE(read.aboveFov, aboveStored ? storedAbove : computed.aboveFov);
        QCOMPARE(read.hfov, fovStored ? 8.0f : computed.hfov);
    };
    const auto compareView = [&] { compareViewOf(pano); };
    compareView();
    // A failed QCOMPARE returns only from the lambda it stands in, so the test would run on and
    // report the same fault again for each later step. The check ends it here.
    if (QTest::currentTestFailed())
        return;
    // A stored value that is not taken is named.
    const bool aboveReplaced = fovStored && !aboveStored;
    QCOMPARE(document.changedValues.filter(QStringLiteral("above the horizon")).size(), aboveReplaced ? 1 : 0);

    // Loading, once or again, changes nothing.
    QVERIFY(pano.loadImage());
    compareView();
    QVERIFY(pano.loadImage());
    compareView();
    if (QTest::currentTestFailed())
        return;

    // Saved while its picture is away (a drive not mounted), the file still
    // leaves out what the picture gives: back in place, it gives it again.
    const QString picturePath = dir.filePath(QStringLiteral("pano.png"));
    const QString awayPath = dir.filePath(QStringLiteral("away.png"));
    QVERIFY(QFile::rename(picturePath, awayPath));
    {
        // Without its picture the record cannot have the right view computed. If the save wrote
        // the values it holds in the meantime, they would count as stored from then on. The block
        // ends the document before the picture returns, and the file is overwritten in place.
        LxDocument pictureAway(path);
        QVERIFY(pictureAway.open());
        QVERIFY(ProjectSerializer(&pictureAway).save(path));
    }
    QVERIFY(QFile::rename(awayPath, picturePath));
    LxDocument reopened(path);
    QVERIFY(reopened.open());
    compareViewOf(*reopened.panoModel.records.at(0));
}

void TestProjectFile::flatPointsKeepThePictureSizeTheyWereTakenOn_data()
{
    QTest::addColumn<QByteArray>("size"); // the attributes as stored
    QTest::addColumn<QSize>("read");      // the size taken, before the picture is read
    QTest::addColumn<int>("tag");         // the orientation taken, 0 while it is to be told from the picture
    QTest::addColumn<int>("kept");        // the orientation kept, once the picture was read

    // The picture in the test is 300 x 120 and stored upright, so the stored 150 x 60 is half its
    // size. A size taken from the file can thereby be told from one taken from the picture.
    QTest::newRow("stored") << QByteArray(" PictureWidth=\"150\" PictureHeight=\"60\" PictureOrientation=\"1\"")
                            << QSize(150, 60) << 1 << 1;
    // Points kept on a phone's photo that an editor has saved upright since.
    QTest::newRow("stored turned") << QByteArray(" PictureWidth=\"60\" PictureHeight=\"150\" PictureOrientation=\"8\"")
                                   << QSize(60, 150) << 8 << 8;
    QTest::newRow("size alone, as saved before") << QByteArray(" PictureWidth=\"150\" PictureHeight=\"60\"")
                                                 << QSize(150, 60) << 0 << 1;
    QTest::newRow("no orientation there is") << QByteArray(" PictureWidth=\"150\" PictureHeight=\"60\" PictureOrientation=\"9\"")
                                             << QSize(150, 60) << 0 << 1;
    // An orientation means something only together with the size it belongs to. Alone it is
    // dropped, the 6 is not kept, and the picture gives both, as in the rows with a size that no
    // picture can have.
    QTest::newRow("orientation without a size") << QByteArray(" PictureOrientation=\"6\"") << QSize() << 0 << 1;
    QTest::newRow("none, as saved before") << QByteArray() << QSize() << 0 << 1;
    QTest::newRow("no number") << QByteArray(" PictureWidth=\"wide\" PictureHeight=\"60\"") << QSize() << 0 << 1;
    QTest::newRow("no pixels") << QByteArray(" PictureWidth=\"0\" PictureHeight=\"60\"") << QSize() << 0 << 1;
    QTest::newRow("negative") << QByteArray(" PictureWidth=\"150\" PictureHeight=\"-60\"") << QSize() << 0 << 1;
    QTest::newRow("beyond any picture") << QByteArray(" PictureWidth=\"150\" PictureHeight=\"100000000\"") << QSize()
                                        << 0 << 1;
    QTest::newRow("half a pixel") << QByteArray(" PictureWidth=\"150.5\" PictureHeight=\"60\"") << QSize() << 0 << 1;
}

// A flat panorama and a plan keep the picture their points were taken on,
// its size as its pixels lay and its orientation tag, so that the points
// follow the picture stored again turned or at another size; a file that
// holds none, or none a picture can have, takes the picture's own once it
// is read, and keeps that from then on. A size without its orientation, as
// the version before kept it, takes the orientation the picture gives.
void TestProjectFile::flatPointsKeepThePictureSizeTheyWereTakenOn()
{
    QFETCH(QByteArray, size);
    QFETCH(QSize, read);
    QFETCH(int, tag);
    QFETCH(int, kept);
    QTemporaryDir dir;
    QImage picture(300, 120, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QVERIFY(picture.save(dir.filePath(QStringLiteral("flat.png"))));
    const QString path = dir.filePath(QStringLiteral("Flat.lx"));
    QVERIFY(TestSupport::writeFile(
        path, project("<PanoramaSet><Panorama Name=\"F\" Path=\"flat.png\" Type=\"3\"" + size
                      + "/><Panorama Name=\"S\" Path=\"flat.png\" Type=\"0\"/></PanoramaSet>"
                        "<MapSet><Map Name=\"M\" Path=\"flat.png\" InitFov=\"300\"" + size + "/></MapSet>")));
    // What has to hold once the picture was looked at: the size in the file when it was usable,
    // otherwise the picture's own.
    const QSize keptSize = read.isValid() ? read : QSize(300, 120);
    // The first pass opens the file as the row gives it, the second the file the first has saved.
    // By then size and orientation are both stored, so the second pass expects the kept values
    // right after opening, before a picture is loaded.
    for (int pass = 0; pass < 2; ++pass) {
        LxDocument document(path);
        QVERIFY(document.open());
        QList<LxPanoInfo *> flat = {document.panoModel.records.at(0), document.mapModel.records.at(0)};
        for (LxPanoInfo *record : flat) {
            // A size the file holds is taken; where it holds none, the
            // picture's own when it is first looked at.
            if (pass == 0 && !read.isValid()) {
                QVERIFY(record->storedPictureSize.isEmpty() || record->storedPictureSize == keptSize);
            } else {
                QCOMPARE(record->storedPictureSize, keptSize);
                // One to be told from the picture is told when the picture
                // is first looked at: a flat panorama's as it is read,
                // when the file leaves out its view.
                const int taken = pass == 0 ? tag : kept;
                if (record->storedPictureTurnKnown)
                    QCOMPARE(PictureFile::orientationTag(record->storedPictureTurn), taken != 0 ? taken : kept);
                else
                    QCOMPARE(taken, 0);
            }
            QVERIFY(record->loadImage());
            QCOMPARE(record->storedPictureSize, keptSize);
            QVERIFY(record->storedPictureTurnKnown);
            QCOMPARE(PictureFile::orientationTag(record->storedPictureTurn), kept);
        }
        // The spherical panorama uses the same picture and is loaded like the others, but its
        // points are angles and need no picture size. The count of 2 below stands for the flat
        // panorama and the map, and would be 3 if the sphere wrote one as well.
        QVERIFY(document.panoModel.records.at(1)->loadImage());
        QVERIFY(ProjectSerializer(&document).save(path));
        const QByteArray saved = TestSupport::readAll(path);
        QCOMPARE(saved.count(QByteArray(" PictureWidth=\"") + QByteArray::number(keptSize.width()) + "\" PictureHeight=\""
                             + QByteArray::number(keptSize.height()) + "\" PictureOrientation=\""
                             + QByteArray::number(kept) + '"'),
                 2);
        // The text searched for above only counts the right values. These two counts make sure
        // that no further record carries the attributes with other values.
        QCOMPARE(saved.count("PictureWidth"), 2);
        QCOMPARE(saved.count("PictureOrientation"), 2);
    }
}

void TestProjectFile::outputFolderStaysInsideOutput_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("folderName");
    QTest::newRow("plain") << "museum.lx" << "museum";
    // The name without its suffix is "..", which as a folder below Output would lead to the folder
    // above it. It becomes "_" instead.
    QTest::newRow("dots") << "...lx" << "_";
    // The literal is in two parts because "b" is a hexadecimal digit: written in one, the escape
    // would run on and take it in.
    QTest::newRow("control character") << "a\x01" "b.lx" << "a_b";
}

void TestProjectFile::outputFolderStaysInsideOutput()
{
    QFETCH(QString, fileName);
    QFETCH(QString, folderName);
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    QVERIFY(TestSupport::writeFile(path, project("<System><Stage Width=\"800\" Height=\"600\"/></System>")));
    LxDocument document(path);
    QVERIFY(document.open());
    // The project keeps its name as the file gives it, dots and control characters included; only
    // the folder made from it is changed.
    QCOMPARE(document.publishSettings.ProjectName, QFileInfo(path).completeBaseName());
    QCOMPARE(document.publishSettings.outputPath,
             UserPreferences::instance()->Output + QDir::separator() + folderName);
}

// Writes to a failing device twice: directly, to see the error reported, and through
// writeFileAtomically(), to see that the project on disk survives. The old file may be replaced
// only after the callback has returned true.
void TestProjectFile::failedWriteKeepsOldFile()
{
    ProjectCopy copy;
    LxDocument document(copy.filePath);
    QVERIFY(document.open());
    const QByteArray old = readAll(copy.filePath);

    ProjectSerializer serializer(&document);
    QByteArray partial;
    QBuffer buffer(&partial);
    buffer.open(QIODevice::WriteOnly);
    FailingDevice full(&buffer, 1000);
    QVERIFY(!serializer.write(&full));
    QVERIFY(serializer.errorString().contains(QStringLiteral("No space left on device")));

    // The same write, killed half way, through the atomic save that save() uses.
    QString error;
    QVERIFY(!writeFileAtomically(
        copy.filePath,
        [&serializer](QIODevice &device) {
            // Wraps the device that the atomic save hands over, so the first 1000 bytes really
            // arrive there before the write fails. A save that wrote straight to the project's
            // path would leave it with those 1000 bytes.
            FailingDevice dying(&device, 1000);
            return serializer.write(&dying);
        },
        &error));
    QCOMPARE(readAll(copy.filePath), old);
    LxDocument reopened(copy.filePath);
    QVERIFY(reopened.open());
    QCOMPARE(describe(reopened), describe(document));
}

// The target lies below a plain file, where no folder can be made. This fails for an administrator
// too, whom a folder without write permission would not stop, so the test does not depend on who
// runs it. The plain file must come out unchanged.
void TestProjectFile::unwritableLocationIsReported()
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("plain file"));
    QVERIFY(TestSupport::writeFile(blocker, "not a folder"));
    LxDocument document(dir.filePath(QStringLiteral("Tour.lx")));
    ProjectSerializer serializer(&document);
    QVERIFY(!serializer.save(blocker + QStringLiteral("/Tour.lx")));
    QVERIFY(!serializer.errorString().isEmpty());
    QCOMPARE(readAll(blocker), QByteArray("not a folder"));
}

// Writes a model of eleven actions as ActionSet elements, reads them into a second model and
// compares each pair by its XML and kind number. Two kinds carry data of their own, a sound path
// and a list of windows, to show that the content survives and not only the name.
void TestProjectFile::actionSetsRoundTrip()
{
    LxDocument document(QStringLiteral("/Tours/Hall/Hall.lx"));
    LxActionModel actions;
    auto *link = new LxActSwitchToPano;
    link->sceneName = QStringLiteral("Garden");
    actions.addAction(link);
    for (const char *name : {"MapViewer", "GoogleMapViewer", "LeftScene", "LeftMap",
                             "ExecuteScriptAction", "PopImage", "FullScreen", "previousScene"})
        actions.addAction(LxActionFactory::create(QString::fromLatin1(name)).release());
    auto *sound = new LxActPlaySoundBehavior;
    sound->path = QStringLiteral("resource/audio/a.mp3");
    actions.addAction(sound);
    auto *popup = new LxActPopupWnd;
    popup->setType(LxAction::KindHidePopupWindow);
    popup->popupWndList = QStringList{QStringLiteral("Info"), QStringLiteral("Gallery")};
    actions.addAction(popup);

    ProjectSerializer serializer(&document);
    QString text;
    QXmlStreamWriter writer(&text);
    // An XML text needs a single root, and writeActionSet() writes one element for each action, so
    // they are put inside an element made for the test.
    writer.writeStartElement(QStringLiteral("Item"));
    serializer.writeActionSet(actions, writer);
    writer.writeEndElement();
    QCOMPARE(text.count(QStringLiteral("<ActionSet>")), actions.actions().size());

    LxActionModel read;
    QXmlStreamReader reader(text);
    // The first call enters the root, the following ones visit its children. readActionSet() has
    // to leave the reader at the end of its own set, or the loop would skip or misread the next
    // one.
    reader.readNextStartElement();
    while (reader.readNextStartElement())
        serializer.readActionSet(read, reader);
    QVERIFY(!reader.hasError());
    QCOMPARE(read.actions().size(), actions.actions().size());
    for (int i = 0; i < read.actions().size(); ++i)
        QCOMPARE(actionText(*read.actions().at(i)), actionText(*actions.actions().at(i)));
    // The numbers follow the order in which the actions were added. They are written out rather
    // than taken from the enum because a pop-up window action stores its kind number in the file,
    // so renumbering the kinds would change what saved projects mean.
    const QList<int> kinds{0, 5, 6, 12, 25, 7, 8, 18, 21, 4, 10};
    for (int i = 0; i < kinds.size(); ++i)
        QCOMPARE(read.actions().at(i)->type, kinds.at(i));
    // An action that opens windows needs to reach them, so the reader gives it the document. The
    // cast is to the base class the action holds, which may lie at another address than the
    // document itself.
    QCOMPARE(static_cast<LxActPopupWnd *>(read.actions().last())->document,
             static_cast<const PopupWindowLayout *>(&document));
}

void TestProjectFile::actionSetEdgeCases_data()
{
    QTest::addColumn<QString>("sets");
    QTest::addColumn<QList<int>>("kinds");

    // An action that is not known adds nothing to the model, no null entry either, and the set
    // behind it is read as usual.
    QTest::newRow("unknown action") << "<ActionSet><Jump To=\"x\"/></ActionSet>"
                                       "<ActionSet><NextScene/></ActionSet>"
                                    << QList<int>{20};
    QTest::newRow("empty set") << "<ActionSet/><ActionSet>\n</ActionSet><ActionSet><StopScene/></ActionSet>"
                               << QList<int>{23};
    // A set holds one action: the first is taken and MuteSound is passed over, so two sets give
    // two kinds, 22 and 27.
    QTest::newRow("two actions in one set") << "<ActionSet><ResetScene/><MuteSound/></ActionSet>"
                                               "<ActionSet><UpMap Type=\"1\"/></ActionSet>"
                                            << QList<int>{22, 27};
    QTest::newRow("nested content") << "<ActionSet><ZoomInScene><Extra><More/></Extra></ZoomInScene>"
                                       "</ActionSet><ActionSet><DownScene/></ActionSet>"
                                    << QList<int>{16, 15};
}

void TestProjectFile::actionSetEdgeCases()
{
    QFETCH(QString, sets);
    QFETCH(QList<int>, kinds);
    LxDocument document(QStringLiteral("/Tours/Hall/Hall.lx"));
    ProjectSerializer serializer(&document);
    LxActionModel actions;
    // The element behind the sets shows where the reader stopped. Going too far would swallow it,
    // and stopping too early would bring names from inside a set, such as Extra, into the list of
    // others.
    QXmlStreamReader reader(QStringLiteral("<Item>") + sets + QStringLiteral("<After/></Item>"));
    reader.readNextStartElement();
    QStringList others;
    while (reader.readNextStartElement()) {
        if (reader.name() == u"ActionSet") {
            serializer.readActionSet(actions, reader);
        } else {
            others << reader.name().toString();
            reader.skipCurrentElement();
        }
    }
    QVERIFY(!reader.hasError());
    QCOMPARE(others, QStringList{QStringLiteral("After")});
    QList<int> read;
    for (const LxAction *action : actions.actions())
        read << action->type;
    QCOMPARE(read, kinds);
}

// Checks the attribute groups that several widget kinds share: stage bounds, bounds anchored in an
// image, and a hint. The window serves only as an item with a position, a rectangle and an anchor.
// The three are written under element names chosen for the test, since the functions handle
// attributes and leave the element to their caller.
void TestProjectFile::sharedWidgetForms()
{
    LxDocument document(QStringLiteral("/Tours/Hall/Hall.lx"));
    ProjectSerializer serializer(&document);

    PopWindow item;
    item.setPos(10.5, -3);
    item.setRect(0, 0, 120, 45.25);
    item.panoAnchor = {31.238160025620022, 617.5, -12.5, 33.25};
    WidgetForms::Hint hint;
    // The trigger time is not set, so the 0.5 checked at the end is the default after a way
    // through the file.
    hint.displayTime = 3.5f;
    hint.text = QStringLiteral("Look up");
    hint.color = QColor(1, 2, 3, 4);
    hint.font = QFont(QStringLiteral("Arial"), 11, QFont::Bold);
    hint.imagePath = QStringLiteral("/Tours/Hall/resource/image/x_hint.png");

    QString text;
    QXmlStreamWriter writer(&text);
    writer.writeStartElement(QStringLiteral("Item"));
    WidgetForms::writeConstantAttributes(writer);
    writer.writeStartElement(QStringLiteral("bounds"));
    WidgetForms::writeStageBounds(writer, item);
    writer.writeEndElement();
    writer.writeStartElement(QStringLiteral("anchored"));
    WidgetForms::writeAnchoredBounds(writer, item);
    writer.writeEndElement();
    WidgetForms::writeHint(serializer, writer, QStringLiteral("ToggleHint"),
                           QStringLiteral("ToggleHintFilePath"), hint);
    writer.writeEndElement();
    QVERIFY(text.contains(QStringLiteral("ZOrder=\"\" isInitShow=\"false\"")));
    QVERIFY(text.contains(QStringLiteral("X=\"10.5\" Y=\"-3\" W=\"120\" H=\"45.25\"")));
    QVERIFY(text.contains(QStringLiteral("X=\"31.23816002562\" Y=\"617.5\" W=\"120\" H=\"45.25\" "
                                         "Yaw=\"-12.5\" Pitch=\"33.25\"")));
    // The picture lies in the folder of the document given to the serializer, so it is stored
    // relative to it, and the last check expects it to be absolute again.
    QVERIFY(text.contains(QStringLiteral("ToggleHintFilePath=\"resource/image/x_hint.png\"")));

    PopWindow stage;
    PopWindow textArea;
    PopWindow anchored;
    // A position of its own, to show that reading anchored bounds leaves it alone: those bounds
    // say where the item is in the image, not on the stage.
    anchored.setPos(7, 7);
    WidgetForms::Hint readHint;
    QXmlStreamReader reader(text);
    reader.readNextStartElement();
    while (reader.readNextStartElement()) {
        if (reader.name() == u"bounds") {
            WidgetForms::readStageBounds(reader.attributes(), stage);
            // The same attributes are read twice to compare the two origins. By default the
            // rectangle starts where the item stands, at 10.5,-3; with AtZero it starts at 0,0 and
            // only the position holds the place.
            WidgetForms::readStageBounds(reader.attributes(), textArea, WidgetForms::RectOrigin::AtZero);
        } else if (reader.name() == u"anchored") {
            WidgetForms::readAnchoredBounds(reader.attributes(), anchored);
        } else {
            WidgetForms::readHint(serializer, reader.attributes(),
                                  QStringLiteral("ToggleHintFilePath"), readHint);
        }
        // The bounds were read from the attributes only, so the reader still stands on the start
        // tag. Without the skip the next call would meet the end tag, return false and end the
        // loop after the first element.
        reader.skipCurrentElement();
    }
    QCOMPARE(stage.pos(), QPointF(10.5, -3));
    QCOMPARE(stage.rect(), QRectF(10.5, -3, 120, 45.25));
    QCOMPARE(textArea.rect(), QRectF(0, 0, 120, 45.25));
    QCOMPARE(anchored.pos(), QPointF(7, 7));
    QCOMPARE(anchored.panoAnchor.imageX, 31.23816002562);
    QCOMPARE(anchored.panoAnchor.pitch, 33.25);
    // For an anchored item the rectangle starts at the image point, which for a web map marker is
    // its latitude and longitude, so its corner must not be taken for a place in pixels.
    QCOMPARE(anchored.rect(), QRectF(31.23816002562, 617.5, 120, 45.25));
    QCOMPARE(readHint.displayTime, 3.5f);
    QCOMPARE(readHint.triggerTime, 0.5f);
    QCOMPARE(readHint.text, hint.text);
    QCOMPARE(readHint.color, hint.color);
    QCOMPARE(readHint.font.weight(), QFont::Bold);
    QCOMPARE(readHint.imagePath, hint.imagePath);
}

QTEST_MAIN(TestProjectFile)
#include "tst_projectfile.moc"
