/*
 * Turns a list of stage items into elements of the tour description, one row of settings and
 * function pointers per item type deciding how. A row either writes its whole element itself, or
 * supplies the parts that the shared path puts between a common head and the closing tag. While
 * references are written, the files behind them are named, listed or copied through the publisher,
 * so the description and the packages agree. Writing is not read-only: it may turn an item's
 * actions and give it a normal picture. A writer serves one list, with the scope and flat points
 * that hold for that list.
 */
#include "publish/flashitemwriter.h"

#include "actions/lxaction.h"
#include "actions/lxactplaysoundbehavior.h"
#include "actions/lxactswitchtopano.h"
#include "document/colortext.h"
#include "document/lxdocument.h"
#include "document/xmlsafetext.h"
#include "publish/flashpublisher.h"
#include "publish/outputfolder.h"
#include "items/itemkind.h"
#include "items/widgetitem.h"
#include "widgets/statepictureitem.h"

#include <QDir>
#include <QHash>
#include <QStringList>
#include <QFileInfo>
#include <QXmlStreamWriter>

#include <climits>

namespace {

// The node of each kind the tour shows, from the kinds' rows; items of any
// other type write nothing (the full-screen bar's group, whose buttons are
// items of their own, the grips, the loading bar).
const QHash<int, FlashItemWriter::NodeKind> &flashNodeRows()
{
    // Built on the first lookup and kept for the run, so each kind's flashNode() runs once and its
    // row is a copy. If two kinds shared an itemType(), insert would keep the later one's row.
    static const QHash<int, FlashItemWriter::NodeKind> table = [] {
        QHash<int, FlashItemWriter::NodeKind> rows;
        for (const ItemKind &kind : ItemKind::all()) {
            if (kind.flashNode)
                rows.insert(kind.itemType(), kind.flashNode());
        }
        return rows;
    }();
    return table;
}

// Kept apart from the constant table, so that taking an override out uncovers the table's own row
// again.
QHash<int, FlashItemWriter::NodeKind> &flashNodeOverrides()
{
    static QHash<int, FlashItemWriter::NodeKind> kinds;
    return kinds;
}

} // namespace

// Looks among the overrides first, then in the table. A pointer to an override's row leads into a
// hash that changes, so it holds only until the next Override is made or destroyed; a table row
// stays put.
const FlashItemWriter::NodeKind *FlashItemWriter::nodeKind(int type)
{
    const auto overridden = flashNodeOverrides().constFind(type);
    if (overridden != flashNodeOverrides().constEnd())
        return &overridden.value();
    const auto row = flashNodeRows().constFind(type);
    return row != flashNodeRows().constEnd() ? &row.value() : nullptr;
}

// The initializers look up the earlier override before the body replaces it. Without one,
// m_previous is a default row, which the destructor ignores because m_hadPrevious is false.
FlashItemWriter::Override::Override(int type, const NodeKind &kind)
    : m_type(type)
    , m_hadPrevious(flashNodeOverrides().contains(type))
    , m_previous(flashNodeOverrides().value(type))
{
    flashNodeOverrides().insert(type, kind);
}

// Two overrides of one type must go in reverse order of their making, as nested scopes do: the
// inner one puts the outer row back, then the outer one removes it. The other way round, the outer
// row would stay behind.
FlashItemWriter::Override::~Override()
{
    if (m_hadPrevious)
        flashNodeOverrides().insert(m_type, m_previous);
    else
        flashNodeOverrides().remove(m_type);
}

// The publisher and the XML writer are held by reference and must outlive this object; the scope
// and the points are copies.
FlashItemWriter::FlashItemWriter(FlashPublisher &publisher, QXmlStreamWriter &xml, const QString &scope,
                                 const FlatPoints &points)
    : publisher(publisher)
    , xml(xml)
    , scope(scope)
    , points(points)
{
}

QPointF FlashItemWriter::shownPoint(const WidgetItem &item) const
{
    return points.shown(QPointF(item.panoAnchor.imageX, item.panoAnchor.imageY));
}

void FlashItemWriter::writeItems(const QVector<WidgetItem *> &items)
{
    // A copy: a kind's writer may store into an item, never into the list.
    const QVector<WidgetItem *> list = items;
    for (WidgetItem *item : list) {
        if (item)
            writeItem(*item);
    }
}

void FlashItemWriter::writeItem(WidgetItem &item)
{
    const NodeKind *kind = nodeKind(item.type());
    if (!kind)
        return;
    // Such a row gets nothing from the shared path: its zOrder, anchor and actions settings go
    // unread. The function has to close what it opens, or the next item would be nested inside
    // this one.
    if (kind->writeElement) {
        kind->writeElement(*this, item);
        return;
    }
    // The head leaves the element open, so the body and the actions become its children; the end
    // element at the bottom closes it.
    writeHead(item, *kind);
    if (kind->writeBody)
        kind->writeBody(*this, item);
    if (kind->actions == NodeKind::WriteActions)
        writeActions(item);
    xml.writeEndElement();
}

void FlashItemWriter::writeHead(const WidgetItem &item, const NodeKind &kind)
{
    writeNodeStart(kind.element, item.name);
    xml.writeTextElement(QStringLiteral("zOrder"), kind.zOrder);
    writePlacement(item, kind.anchor ? kind.anchor(item) : 0, kind.alwaysAnchored);
}

void FlashItemWriter::writeNodeStart(const QString &element, const QString &name)
{
    xml.writeStartElement(element);
    xml.writeTextElement(QStringLiteral("className"), element);
    xml.writeTextElement(QStringLiteral("name"), xmlSafeText(name));
    xml.writeTextElement(QStringLiteral("alpha"), QStringLiteral("100"));
}

// The location code says which anchor the corner is measured from, so the two change together.
// With anchor 8 in a pop-up window, both fall back to code 0, unless the kind is always anchored.
void FlashItemWriter::writePlacement(const WidgetItem &item, int anchor, bool alwaysAnchored)
{
    QPoint corner = anchoredPosition(item, anchor);
    int location = anchor;
    if (scope == popupWindowScope() && !alwaysAnchored) {
        location = 0;
        corner = anchoredPosition(item, 0);
    }
    xml.writeTextElement(QStringLiteral("location"), QString::number(location));
    xml.writeTextElement(QStringLiteral("bounds"), boundsText(corner, item));
}

QPoint FlashItemWriter::anchoredPosition(const WidgetItem &item, int anchor) const
{
    const QPointF pos = item.pos();
    // Limited to 0..INT_MAX before the cast, since converting a double outside the range of int is
    // undefined. The fraction is cut off: a position of (-3.5, 12.9) becomes (0, 12).
    const int x = pos.x() < 0 ? 0 : static_cast<int>(qMin(pos.x(), double(INT_MAX)));
    const int y = pos.y() < 0 ? 0 : static_cast<int>(qMin(pos.y(), double(INT_MAX)));
    int bx = x;
    int by = y;
    const LxDocument &document = *publisher.document;
    FlashPublisher::anchorPosition(x, y, anchor, document.stageWidth, document.stageHeight, &bx, &by);
    return QPoint(bx, by);
}

// A corner of (10, 20) with a size of 100.5 by 40 gives "10,20,100.5,40"; the corner is in whole
// numbers, while the size keeps its fraction.
QString FlashItemWriter::boundsText(QPoint corner, const WidgetItem &item)
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(corner.x())
        .arg(corner.y())
        .arg(sizeText(item.rect().width()), sizeText(item.rect().height()));
}

QString FlashItemWriter::directionBounds(const WidgetItem &item)
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(sizeText(item.panoAnchor.yaw), sizeText(item.panoAnchor.pitch), sizeText(item.rect().width()),
             sizeText(item.rect().height()));
}

// The direction comes from the arguments and not from what an action already holds, so publishing
// twice does not take off another 180. A yaw of 270 is stored as 90 and a yaw of 0 as -180;
// nothing wraps the result into another range.
void FlashItemWriter::writeActionsFacing(WidgetItem &item, double yaw, double pitch)
{
    for (LxAction *action : item.actionModel.actions()) {
        action->pitch = float(pitch);
        action->yaw = float(yaw - 180.0);
    }
    writeActions(item);
}

void FlashItemWriter::writeActions(WidgetItem &item)
{
    for (LxAction *action : item.actionModel.actions()) {
        // The sound a call plays is in the tour, under the name the call
        // gives it; a sound the tour may not take is played by no call.
        const auto *sound = dynamic_cast<const LxActPlaySoundBehavior *>(action);
        QString callText;
        // Both the class and the type have to match; an action of this class with another type
        // falls through to its own callString().
        if (sound && action->type == LxAction::KindPlaySound) {
            const QString soundName = copyToResources(sound->path, TourSource::Sound);
            // An empty name for a path that is set means the copy was refused or failed, so the
            // action is dropped. An action with no path at all still writes its call, with an
            // empty name.
            if (soundName.isEmpty() && !sound->path.isEmpty())
                continue;
            callText = LxActPlaySoundBehavior::callStringFor(soundName);
        } else {
            callText = action->callString();
            // A switch to or from a flat scene turns to views on its
            // picture as the tour shows it.
            if (const auto *link = dynamic_cast<const LxActSwitchToPano *>(action);
                link && action->type == LxAction::KindLinkPano) {
                // The views are converted on a copy, so the item's action keeps its views as the
                // author set them, and a second run starts from the same values.
                LxActSwitchToPano shown(*link);
                publisher.flatPoints.showViews(shown, points);
                callText = shown.callString();
            }
        }
        // Names inside a call are encoded so that "_;" only ever joins calls.
        const QStringList calls = callText.split(QStringLiteral("_;"));
        for (const QString &call : calls)
            xml.writeTextElement(QStringLiteral("action"), xmlSafeText(call));
    }
}

QString FlashItemWriter::copyToResources(const QString &path, TourSource::Kind kind)
{
    return publisher.copyIntoTour(path, QStringLiteral("resources"), kind);
}

// The three elements are written even when the hint has no picture. Reference and registration
// both resolve the path the same way, so they ask for the name of the same file.
void FlashItemWriter::writeHint(const WidgetForms::Hint &hint, const QString &prefix)
{
    const QString name = prefix.isEmpty() ? QStringLiteral("hint") : prefix + QStringLiteral("Hint");
    xml.writeTextElement(name + QStringLiteral("TriggerTime"), millisecondsText(hint.triggerTime));
    xml.writeTextElement(name + QStringLiteral("DisplayTime"), millisecondsText(hint.displayTime));
    xml.writeTextElement(name, packedReference(hint.imagePath));
    registerResource(hint.imagePath);
}

void FlashItemWriter::registerStatePictures(const QString &normal, const QString &over, const QString &press,
                                            void (FlashItemWriter::*registerFile)(const QString &))
{
    QStringList registered;
    for (const QString &path : {normal, over, press}) {
        // Compared as absolute paths, so a relative and an absolute spelling of one file count as
        // the same. Just the three paths of this call are compared, not those of other items.
        const QString absolute = absoluteInProject(path);
        if (registered.contains(absolute))
            continue;
        registered << absolute;
        (this->*registerFile)(path);
    }
}

void FlashItemWriter::writeStatePictures(StatePictureItem &item,
                                         void (FlashItemWriter::*registerFile)(const QString &),
                                         const QString &unimportedReference)
{
    QString defaultPicture;
    // One missing state is enough to need the default picture; an item with all three imports
    // nothing.
    if (item.normalImage.isEmpty() || item.pressImage.isEmpty() || item.overImage.isEmpty()) {
        const QString folder = publisher.document->projectFolder();
        defaultPicture = item.importDefaultPicture(folder, QStringLiteral("normal"));
        // No copy could be made. With a fallback reference the default stays empty, so that the
        // reference is written below; without one, the default's own location is used.
        if (defaultPicture.isEmpty()) {
            if (unimportedReference.isEmpty())
                defaultPicture = item.defaultNormalPicture();
        } else if (item.normalImage.isEmpty()) {
            if (item.projectFolder.isEmpty())
                item.projectFolder = folder;
            // Only the normal state is stored in the item. Empty press and over states stay empty
            // there and are filled in just for the tour.
            item.setNormalImage(defaultPicture);
        }
    }
    // An empty state takes the kind's default, not the item's own normal picture: with normal
    // "a.png" and no over picture, over shows the default.
    const auto shown = [&defaultPicture](const QString &path) { return path.isEmpty() ? defaultPicture : path; };
    const auto reference = [this, &unimportedReference](const QString &path) {
        return path.isEmpty() ? unimportedReference : packedReference(path);
    };
    const QString normal = shown(item.normalImage);
    const QString press = shown(item.pressImage);
    const QString over = shown(item.overImage);
    xml.writeTextElement(QStringLiteral("normalImg"), reference(normal));
    xml.writeTextElement(QStringLiteral("pressImg"), reference(press));
    xml.writeTextElement(QStringLiteral("overImg"), reference(over));
    registerStatePictures(normal, over, press, registerFile);
}

void FlashItemWriter::registerResource(const QString &path)
{
    const QString absolute = absoluteInProject(path);
    // The result is dropped; the call is made so that the file has its name in the tour once it is
    // listed.
    publisher.pictureName(absolute);
    publisher.resourceFiles << absolute;
}

// Works like registerResource but fills the other list, so the function a kind passes to
// writeStatePictures decides which package gets its pictures.
void FlashItemWriter::registerSceneFile(const QString &path)
{
    const QString absolute = absoluteInProject(path);
    publisher.pictureName(absolute);
    publisher.sceneFiles << absolute;
}

QString FlashItemWriter::packedReference(const QString &path)
{
    // Made safe for the description as for the file system.
    return publisher.pictureName(absoluteInProject(path));
}

QString FlashItemWriter::absoluteInProject(const QString &path) const
{
    return projectFilePath(*publisher.document, path);
}

// An empty path means that no file was asked for, so it is not reported.
void FlashItemWriter::noteMissing(const QString &path)
{
    if (!path.isEmpty())
        publisher.noteMissingSource(path);
}

void FlashItemWriter::writeEmptyScrollBar(QXmlStreamWriter &xml, const QString &element)
{
    xml.writeStartElement(element);
    xml.writeEmptyElement(QStringLiteral("ScrollbarButton"));
    xml.writeEmptyElement(QStringLiteral("ScrollbarButton"));
    xml.writeEndElement();
}

// Six significant digits without trailing zeros: 100 gives "100" and 33.333333 gives "33.3333".
// From a million upwards the text takes an exponent.
QString FlashItemWriter::sizeText(double value)
{
    return QString::number(value, 'g', 6);
}

// Multiplied as a double and then rounded by sizeText, which hides the float's error: 0.1 seconds
// gives "100".
QString FlashItemWriter::millisecondsText(float seconds)
{
    return sizeText(1000.0 * double(seconds));
}

QString FlashItemWriter::colorText(const QColor &color)
{
    return colorToArgbText(color);
}

QString FlashItemWriter::flagText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Keeps just the file name. On Windows backslashes are turned first, so "image\a.png" gives
// "a.png". Unlike packedReference, it takes no name in the tour.
QString FlashItemWriter::fileReference(const QString &path)
{
    return xmlSafeText(QFileInfo(QDir::fromNativeSeparators(path)).fileName());
}

// The writer must not be null. The elements go in at its current depth, so the caller opens the
// enclosing element first and closes it afterwards.
void FlashPublisher::writeItems(const QString &scope, const QVector<WidgetItem *> &items, QXmlStreamWriter *writer,
                                const FlatPoints &points)
{
    FlashItemWriter(*this, *writer, scope, points).writeItems(items);
}
