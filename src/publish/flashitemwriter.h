// Writes the stage items of one list as nodes of the Flash tour description:
// each kind's node as its row in the table of kinds names it, and what every node
// shares (its head, its placement, its action elements) and the media lists
// that become the tour's zip packages.
#pragma once

#include "document/flatpoints.h"
#include "projectfile/widgetforms.h"
#include "publish/toursource.h"

#include <QPoint>
#include <QPointF>
#include <QString>
#include <QVector>

class FlashItemWriter;
class FlashPublisher;
class QColor;
class QImage;
class QXmlStreamWriter;
class StatePictureItem;
class WidgetItem;

// How one kind of item is written as a node of the Flash tour description.
// Types without a node write nothing.
struct FlashNodeKind
{
    enum Actions { NoActions, WriteActions };

    // The node's element, also its "className".
    QString element;
    QString zOrder;
    // The item's anchor code 0..8; null for kinds without one (0).
    int (*anchor)(const WidgetItem &item) = nullptr;
    // Writes the kind's own elements after the head; null writes none.
    void (*writeBody)(FlashItemWriter &writer, WidgetItem &item) = nullptr;
    // The action elements after the body.
    Actions actions = NoActions;
    // Placed by its anchor on the stage even inside a pop-up window.
    bool alwaysAnchored = false;
    // For kinds whose head is ordered otherwise: writes the whole
    // element, opened and closed, in place of the head, the body and
    // the actions.
    void (*writeElement)(FlashItemWriter &writer, WidgetItem &item) = nullptr;
};

class FlashItemWriter
{
public:
    // How one kind of item is written; the kinds' rows name theirs.
    using NodeKind = FlashNodeKind;

    // The row of an item type (QGraphicsItem::type()), or null.
    static const NodeKind *nodeKind(int type);

    // Puts a row in place of the table's for its lifetime (tests); the
    // previous one comes back when it goes.
    class Override
    {
    public:
        Override(int type, const NodeKind &kind);
        ~Override();
        Override(const Override &) = delete;
        Override &operator=(const Override &) = delete;

    private:
        const int m_type;
        const bool m_hadPrevious;
        const NodeKind m_previous;
    };

    // The scope of a pop-up window's children.
    static QString popupWindowScope() { return QStringLiteral("PopWindowItemList"); }

    // points: where the points of the items, kept on the flat picture they
    // stand on (a plan, a flat panorama), are in the tour's picture.
    FlashItemWriter(FlashPublisher &publisher, QXmlStreamWriter &xml, const QString &scope,
                    const FlatPoints &points = FlatPoints());

    bool inPopupWindow() const { return scope == popupWindowScope(); }

    void writeItems(const QVector<WidgetItem *> &items);

    // The item's point in the picture under it as the tour shows it.
    QPointF shownPoint(const WidgetItem &item) const;

    // Opens the kind's element and writes "className", "name", "alpha",
    // "zOrder", "location" and "bounds".
    void writeHead(const WidgetItem &item, const NodeKind &kind);
    // Opens the element and writes "className" (the element's name),
    // "name" and "alpha": how every node's head starts.
    void writeNodeStart(const QString &element, const QString &name);
    // "location" and "bounds": the position, negatives taken as 0, from the
    // item's anchor point on the stage, or inside its pop-up window at its
    // own position with "location" 0.
    void writePlacement(const WidgetItem &item, int anchor, bool alwaysAnchored);
    // The item's top-left corner, negatives taken as 0, measured from its
    // anchor point on the stage.
    QPoint anchoredPosition(const WidgetItem &item, int anchor) const;
    // "bounds": the corner and the item's size.
    static QString boundsText(QPoint corner, const WidgetItem &item);
    // "bounds" of an item at its direction in a panorama: yaw, pitch, width
    // and height.
    static QString directionBounds(const WidgetItem &item);
    // One "action" element per call of each action, in order; the sound a
    // play-sound action names is copied into the tour's resources folder
    // and the call names the copy (a sound the tour may not take leaves its
    // action out).
    void writeActions(WidgetItem &item);
    // The action elements of an item in a panorama, each action first
    // turned to the direction: the pitch, and the yaw less 180 (measured from
    // the back of the panorama, taken before it is narrowed to a float). The
    // actions keep it after publishing.
    void writeActionsFacing(WidgetItem &item, double yaw, double pitch);
    // The hover hint: "hintTriggerTime", "hintDisplayTime" and "hint", its
    // picture registered for the resource package. A prefix names the
    // elements after it ("select" writes "selectHintTriggerTime", ...).
    void writeHint(const WidgetForms::Hint &hint, const QString &prefix = QString());
    // Registers the pictures of the three states with registerFile, each
    // file once, in the order normal, over, press.
    void registerStatePictures(const QString &normal, const QString &over, const QString &press,
                               void (FlashItemWriter::*registerFile)(const QString &));
    // "normalImg", "pressImg" and "overImg", registered as above. A state
    // without a picture shows the kind's default, which the tour can only
    // show when it is packed: a copy in the item's own project, as a new
    // item gets; an item without a normal picture keeps that copy as its
    // normal picture. When no copy can be made (no project folder), a state
    // without a picture names unimportedReference, or the kind's default
    // where it lies when that is empty (the package step then reports it if
    // it is not there).
    void writeStatePictures(StatePictureItem &item, void (FlashItemWriter::*registerFile)(const QString &),
                            const QString &unimportedReference = QString());
    // Copies a file of the project, a file of that kind, into the tour's
    // "resources" folder under its name in the tour
    // (FlashPublisher::copyIntoTour) and gives that name, empty when the
    // path names no file or one the tour may not take.
    QString copyToResources(const QString &path, TourSource::Kind kind);

    // A picture for the resource package, or the package of the container
    // being written, as an absolute path against the project's folder, its
    // packed name taken (packedReference); an empty path stays empty. The
    // packages take only pictures (FlashPublisher::testCreate).
    void registerResource(const QString &path);
    void registerSceneFile(const QString &path);
    QString absoluteInProject(const QString &path) const;
    // A file the node needs that is not there: it joins the warning at the
    // end of the run.
    void noteMissing(const QString &path);

    // The name under which the tour packs the picture (a path as the
    // project keeps it) and the description names it, written for the
    // description (FlashPublisher::pictureName); empty for an empty path.
    QString packedReference(const QString &path);

    // Writes a picture drawn for the item of that name (see
    // flashgenerated.h), under the item's name made safe as a file name with
    // the suffix, numbered when another file of the tour has that name, in
    // the format of its suffix (PNG for one no writer knows), whole or not
    // at all, and registers it for the resource package. The name for the
    // description; empty, with nothing written or registered, for a null
    // picture (nothing to draw) or one that could not be written (the run
    // has failed then, naming the file).
    QString generatedPicture(const QImage &image, const QString &itemName,
                             const QString &suffix = QStringLiteral(".png"));

    // The value forms of the nodes.
    static QString sizeText(double value);
    static QString millisecondsText(float seconds);
    static QString colorText(const QColor &color);
    static QString flagText(bool value);
    static QString fileReference(const QString &path);
    // A scroll bar element with its two buttons and nothing else, as the
    // map viewer and the text area write them.
    static void writeEmptyScrollBar(QXmlStreamWriter &xml, const QString &element);

    FlashPublisher &publisher;
    QXmlStreamWriter &xml;
    const QString scope;
    const FlatPoints points;

private:
    void writeItem(WidgetItem &item);
};
