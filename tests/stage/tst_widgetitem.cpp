#include "items/resizehandle.h"
#include "items/widgetitem.h"
#include "items/widgettype.h"
#include "fakewidgetitem.h"
#include "workwait.h"

#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QtTest>

namespace {

// Uses the rect's size only and leaves out the margin around the content. An item of 100 x 80 at
// (130, 140) gives (180, 180), the value the item is expected to store as its center.
QPointF centreOf(const WidgetItem *item)
{
    return item->pos() + QPointF(item->rect().width() / 2, item->rect().height() / 2);
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot it is named after, which then runs once per row.
class TestWidgetItem : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, and again for each row of a data-driven one,
    // so rows cannot disturb each other.
    void init();
    void cleanup();

    void newItemHasGripsAndFlags();
    void gripPlaces_data();
    void gripPlaces();
    void selectionRaisesAndRestoresZ();
    void paintShowsFrameAndGrips_data();
    void paintShowsFrameAndGrips();
    void dragMovesExactlyAndRecentres();
    void clickWithoutMoveDoesNotRecentre();
    void severalSelectedItemsDragTogether();
    void gripResize_data();
    void gripResize();
    void gripFollowsPointerAtEveryScale_data();
    void gripFollowsPointerAtEveryScale();
    void pressOnHiddenGripMoves();
    void editableSwitchesGripsAndFlags();
    void gripsMadeLaterStayUnderChildren();
    void createAtClonesCentresAndNumbers();

private:
    // Rounds to whole pixels, since mapFromScene() returns a QPoint. Moves by whole numbers
    // therefore keep their exact length even when the start point has a fraction.
    QPoint viewPoint(QPointF scenePos) const { return m_view->mapFromScene(scenePos); }
    void drag(QPointF from, const QList<QPointF> &offsets);
    FakeWidgetItem *addItem(QPointF pos);

    // Owns the items added to it. Items made on the stack or held by a scoped pointer are never
    // added, or they would be deleted twice.
    QGraphicsScene *m_scene = nullptr;
    QGraphicsView *m_view = nullptr;
};

void TestWidgetItem::init()
{
    m_scene = new QGraphicsScene(0, 0, 800, 600);
    m_view = new QGraphicsView(m_scene);
    // No frame, no scroll bars, top-left alignment and a view larger than the 800 x 600 scene
    // together put scene point (0, 0) at viewport pixel (0, 0) with no scrolling. Changing one of
    // these can shift the presses away from the items.
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->resize(820, 620);
    m_view->show();
    // Waits until the window is really on screen, so that the mouse events sent by the tests reach
    // a view that is laid out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(m_view, workWaitMs));
}

void TestWidgetItem::cleanup()
{
    // The view does not own its scene, so both are deleted here. Deleting the scene also deletes
    // the items that addItem() put in it.
    delete m_view;
    delete m_scene;
}

FakeWidgetItem *TestWidgetItem::addItem(QPointF pos)
{
    // The scene takes ownership in addItem() below, so callers use the returned pointer freely but
    // must not delete it.
    auto *item = new FakeWidgetItem;
    item->setPos(pos);
    m_scene->addItem(item);
    return item;
}

// Presses the left button at a scene point, moves by each offset in turn
// (offsets from the press point) and releases at the last one.
void TestWidgetItem::drag(QPointF from, const QList<QPointF> &offsets)
{
    // Mouse events of a graphics view arrive at its viewport, not at the view widget itself.
    QWidget *viewport = m_view->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, viewPoint(from));
    // With an empty offset list this stays the press point, so the call becomes a plain click.
    QPointF last = from;
    for (const QPointF &offset : offsets) {
        last = from + offset;
        QTest::mouseMove(viewport, viewPoint(last));
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, viewPoint(last));
}

void TestWidgetItem::newItemHasGripsAndFlags()
{
    FakeWidgetItem item;
    // The whole flag set is compared, so an extra flag fails the test just as a missing one does.
    QCOMPARE(item.flags(), QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable
                 | QGraphicsItem::ItemIsFocusable | QGraphicsItem::ItemSendsGeometryChanges
                 | QGraphicsItem::ItemSendsScenePositionChanges);
    QVERIFY(item.acceptDrops());
    QVERIFY(item.acceptHoverEvents());
    QCOMPARE(item.boundingRect(), QRectF(0, 0, 104, 84));

    // The grips are made when first shown, once.
    QVERIFY(item.grips.isEmpty());
    QVERIFY(item.childItems().isEmpty());
    // Hiding grips that do not exist yet must not create them.
    item.setGripsVisible(false);
    QVERIFY(item.grips.isEmpty());
    // Show, hide and show again: a second set of grips would make the child count below 16 instead
    // of 8.
    item.setGripsVisible(true);
    item.setGripsVisible(false);
    item.setGripsVisible(true);
    QCOMPARE(item.childItems().size(), 8);

    // The order in which the grips are made is fixed too, because it decides how they stack where
    // they overlap.
    QList<int> kinds;
    for (ResizeHandle *grip : std::as_const(item.grips)) {
        kinds.append(grip->kind);
        QVERIFY(grip->isVisible());
        QCOMPARE(grip->parentItem(), &item);
        QCOMPARE(grip->type(), 65552);
        // The square is centred on the grip's own origin, so a grip's pos() is the middle of the
        // grip and can be compared directly with a point on the item's edge.
        QCOMPARE(grip->rect(), QRectF(-2, -2, 4, 4));
    }
    QCOMPARE(kinds, (QList<int>{0, 1, 7, 4, 3, 5, 2, 6}));
}

void TestWidgetItem::gripPlaces_data()
{
    // Kinds run clockwise from the top: 0 is top, 2 right, 4 bottom, 6 left, with the corners on
    // the odd numbers.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QPointF>("place");
    QTest::addColumn<int>("cursor");

    // Item of 100 x 80: bounding rectangle 104 x 84, grips of side 4.
    QTest::newRow("top") << 0 << QPointF(52, 2) << int(Qt::SizeVerCursor);
    // The content starts at (2, 2) within the bounding rectangle, so its right edge is at 2 + 100
    // = 102 and its bottom edge at 2 + 80 = 82. Grips sit on the content's edges, not on the outer
    // bounds.
    QTest::newRow("top right") << 1 << QPointF(102, 2) << int(Qt::SizeBDiagCursor);
    QTest::newRow("right") << 2 << QPointF(102, 42) << int(Qt::SizeHorCursor);
    QTest::newRow("bottom right") << 3 << QPointF(102, 82) << int(Qt::SizeFDiagCursor);
    QTest::newRow("bottom") << 4 << QPointF(52, 82) << int(Qt::SizeVerCursor);
    QTest::newRow("bottom left") << 5 << QPointF(2, 82) << int(Qt::SizeBDiagCursor);
    QTest::newRow("left") << 6 << QPointF(2, 42) << int(Qt::SizeHorCursor);
    QTest::newRow("top left") << 7 << QPointF(2, 2) << int(Qt::SizeFDiagCursor);
}

void TestWidgetItem::gripPlaces()
{
    QFETCH(int, kind);
    QFETCH(QPointF, place);
    QFETCH(int, cursor);

    FakeWidgetItem *item = addItem(QPointF(10, 10));
    item->setGripsVisible(true);
    ResizeHandle *grip = gripOfKind(*item, kind);
    QVERIFY(grip);
    QCOMPARE(grip->pos(), place);
    QVERIFY(grip->isVisible());

    // The hover events are sent straight to the grip, so the result does not depend on where the
    // real pointer is.
    QGraphicsSceneHoverEvent enter(QEvent::GraphicsSceneHoverEnter);
    m_scene->sendEvent(grip, &enter);
    QCOMPARE(int(grip->cursor().shape()), cursor);
    QGraphicsSceneHoverEvent leave(QEvent::GraphicsSceneHoverLeave);
    m_scene->sendEvent(grip, &leave);
    // The cursor must be unset on leaving, not just replaced by an arrow, so that the grip no
    // longer imposes one.
    QVERIFY(!grip->hasCursor());
}

void TestWidgetItem::selectionRaisesAndRestoresZ()
{
    FakeWidgetItem *item = addItem(QPointF(10, 10));
    // A value other than the default 0 shows that the earlier z value is remembered rather than
    // reset.
    item->setZValue(5);
    item->setSelected(true);
    QCOMPARE(item->zValue(), 100.0);
    item->setSelected(false);
    QCOMPARE(item->zValue(), 5.0);
}

void TestWidgetItem::paintShowsFrameAndGrips_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("resizable");
    QTest::addColumn<bool>("showFrame");
    QTest::addColumn<bool>("frameDrawn");
    QTest::addColumn<bool>("gripsShown");

    // The frame depends on showFrame alone, while grips need the item to be both selected and
    // resizable.
    QTest::newRow("unselected") << false << true << true << true << false;
    QTest::newRow("selected") << true << true << true << true << true;
    QTest::newRow("no frame") << true << true << false << false << true;
    QTest::newRow("not resizable") << true << false << true << false << false;
}

void TestWidgetItem::paintShowsFrameAndGrips()
{
    QFETCH(bool, selected);
    QFETCH(bool, resizable);
    QFETCH(bool, showFrame);
    QFETCH(bool, frameDrawn);
    QFETCH(bool, gripsShown);

    FakeWidgetItem *item = addItem(QPointF(100, 100));
    item->resizable = resizable;
    item->showFrame = showFrame;
    item->setSelected(selected);

    // Image and rendered scene area have the same size, so pixel (x, y) shows scene point (x, y).
    QImage image(800, 600, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    m_scene->render(&painter, QRectF(0, 0, 800, 600), QRectF(0, 0, 800, 600));
    painter.end();

    // The dotted frame runs along the content's top edge, at y = 102 (the
    // top grip sits at x = 152).
    bool darkOnFrame = false;
    // One dark pixel is enough, because a dotted line leaves gaps. The range also stays clear of
    // the top-left grip around x = 102, so a grip cannot pass for the frame.
    for (int x = 110; x < 140; ++x)
        darkOnFrame = darkOnFrame || qGray(image.pixel(x, 102)) < 128;
    QCOMPARE(darkOnFrame, frameDrawn);
    for (ResizeHandle *grip : std::as_const(item->grips))
        QCOMPARE(grip->isVisible(), gripsShown);
}

void TestWidgetItem::dragMovesExactlyAndRecentres()
{
    FakeWidgetItem *item = addItem(QPointF(100, 100));
    drag(QPointF(150, 140), {QPointF(10, 10), QPointF(30, 40)});

    // Offsets count from the press point and do not add up: the last one, (30, 40), takes the item
    // from (100, 100) to (130, 140).
    QCOMPARE(item->pos(), QPointF(130, 140));
    // A single entry although the pointer moved twice: the item is recentred once per drag, not
    // once per move.
    QCOMPARE(item->centres, QList<QPointF>{QPointF(180, 180)});
    QCOMPARE(item->center, centreOf(item));
    QVERIFY(item->isSelected());

    // A drag back to where it began leaves the item where it was.
    item->centres.clear();
    drag(QPointF(150, 150), {QPointF(25, 5), QPointF(0, 0)});
    QCOMPARE(item->pos(), QPointF(130, 140));
    // What counts is where the drag ends, not whether the pointer moved in between.
    QVERIFY(item->centres.isEmpty());
}

void TestWidgetItem::clickWithoutMoveDoesNotRecentre()
{
    FakeWidgetItem *item = addItem(QPointF(100, 100));
    // No offsets, so this only presses and releases: enough to select the item but not to recentre
    // it.
    drag(QPointF(150, 140), {});
    QVERIFY(item->isSelected());
    QVERIFY(item->centres.isEmpty());
    QCOMPARE(item->pos(), QPointF(100, 100));
}

void TestWidgetItem::severalSelectedItemsDragTogether()
{
    FakeWidgetItem *pressed = addItem(QPointF(100, 100));
    FakeWidgetItem *second = addItem(QPointF(300, 100));
    FakeWidgetItem *third = addItem(QPointF(100, 300));
    FakeWidgetItem *unselected = addItem(QPointF(500, 400));
    // Selected beforehand, because pressing an item that is already selected keeps the others
    // selected as well.
    for (FakeWidgetItem *item : {pressed, second, third})
        item->setSelected(true);

    drag(QPointF(150, 140), {QPointF(30, 40)});

    for (FakeWidgetItem *item : {pressed, second, third}) {
        QVERIFY(item->isSelected());
        // Each item that moved is recentred once, including those that never received a mouse
        // event themselves.
        QCOMPARE(item->centres.size(), 1);
        QCOMPARE(item->centres.first(), centreOf(item));
    }
    QCOMPARE(pressed->pos(), QPointF(130, 140));
    QCOMPARE(second->pos(), QPointF(330, 140));
    QCOMPARE(third->pos(), QPointF(130, 340));
    QCOMPARE(unselected->pos(), QPointF(500, 400));
    QVERIFY(unselected->centres.isEmpty());
}

void TestWidgetItem::gripResize_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<bool>("verticalResize");
    QTest::addColumn<int>("kind");
    // Pointer positions as offsets from the grip's centre, visited in order. The last one is where
    // the button is released.
    QTest::addColumn<QList<QPointF>>("moves");
    QTest::addColumn<QSizeF>("expectedSize");
    // How far the item's pos() moves. It is non-zero only when the left or top edge is dragged,
    // since the opposite edge then has to stay in place.
    QTest::addColumn<QPointF>("expectedShift");

    const QSizeF normal(100, 80);
    // Each grip moves its own edges; the opposite edges stay.
    QTest::newRow("top") << normal << true << 0 << QList<QPointF>{{7, -10}} << QSizeF(100, 90) << QPointF(0, -10);
    // A corner uses both parts of the move: 100 + 12 wide and 80 + 10 high, and the item goes up
    // by 10 so that its bottom edge stays.
    QTest::newRow("top right") << normal << true << 1 << QList<QPointF>{{12, -10}} << QSizeF(112, 90) << QPointF(0, -10);
    // A side grip ignores the other direction, so the 9 downwards has no effect.
    QTest::newRow("right") << normal << true << 2 << QList<QPointF>{{12, 9}} << QSizeF(112, 80) << QPointF(0, 0);
    QTest::newRow("bottom right") << normal << true << 3 << QList<QPointF>{{12, 9}} << QSizeF(112, 89) << QPointF(0, 0);
    QTest::newRow("bottom") << normal << true << 4 << QList<QPointF>{{12, 9}} << QSizeF(100, 89) << QPointF(0, 0);
    QTest::newRow("bottom left") << normal << true << 5 << QList<QPointF>{{-12, 9}} << QSizeF(112, 89) << QPointF(-12, 0);
    QTest::newRow("left") << normal << true << 6 << QList<QPointF>{{-12, 9}} << QSizeF(112, 80) << QPointF(-12, 0);
    QTest::newRow("top left") << normal << true << 7 << QList<QPointF>{{-12, -10}} << QSizeF(112, 90) << QPointF(-12, -10);
    // Exactly 20 is still accepted: 100 - 80 and 80 - 60.
    QTest::newRow("shrink to minimum") << normal << true << 3 << QList<QPointF>{{-80, -60}} << QSizeF(20, 20) << QPointF(0, 0);
    // Below 20 the band keeps its last good rectangle.
    QTest::newRow("too narrow keeps last") << normal << true << 2 << QList<QPointF>{{-50, 0}, {-85, 0}} << QSizeF(50, 80) << QPointF(0, 0);
    // 80 - 61 = 19 is under the limit and no good rectangle came before it, so the starting size
    // remains.
    QTest::newRow("too low at once") << normal << true << 4 << QList<QPointF>{{0, -61}} << QSizeF(100, 80) << QPointF(0, 0);
    // 100 - 81 = 19 is refused, and the position must not shift either, or the item would slide
    // without being resized.
    QTest::newRow("left too narrow") << normal << true << 6 << QList<QPointF>{{81, 0}} << QSizeF(100, 80) << QPointF(0, 0);
    // A fixed-height kind follows only sideways.
    QTest::newRow("fixed height corner") << normal << false << 3 << QList<QPointF>{{12, 9}} << QSizeF(112, 80) << QPointF(0, 0);
    QTest::newRow("fixed height top") << normal << false << 0 << QList<QPointF>{{12, -30}} << QSizeF(100, 80) << QPointF(0, 0);
    // A 10 high item only resizes by a drag that also makes it 20 high.
    QTest::newRow("flat sideways") << QSizeF(100, 10) << true << 2 << QList<QPointF>{{12, 0}} << QSizeF(100, 10) << QPointF(0, 0);
    // The height becomes 10 + 15 = 25, which passes the limit, so the new width is accepted along
    // with it.
    QTest::newRow("flat corner") << QSizeF(100, 10) << true << 3 << QList<QPointF>{{12, 15}} << QSizeF(112, 25) << QPointF(0, 0);
}

void TestWidgetItem::gripResize()
{
    QFETCH(QSizeF, size);
    QFETCH(bool, verticalResize);
    QFETCH(int, kind);
    QFETCH(QList<QPointF>, moves);
    QFETCH(QSizeF, expectedSize);
    QFETCH(QPointF, expectedShift);

    const QPointF start(200, 150);
    FakeWidgetItem *item = addItem(start);
    item->setRect(0, 0, size.width(), size.height());
    item->verticalResize = verticalResize;
    item->setSelected(true);
    // Makes sure the grips exist and are visible before one is looked up and pressed, since a
    // hidden grip takes no mouse events.
    item->setGripsVisible(true);

    ResizeHandle *grip = gripOfKind(*item, kind);
    QVERIFY(grip);
    // Taken once before the press, so that later offsets do not depend on the grip staying where
    // it is during the drag.
    const QPointF gripPos = grip->scenePos();

    QWidget *viewport = m_view->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, viewPoint(gripPos));
    QVERIFY(item->isResizing());
    QCOMPARE(item->activeGrip, grip);
    // The band starts on the content, half the margin inside the item, and not on the bounding
    // rectangle.
    QCOMPARE(item->rubberBand->rect(), QRectF(2, 2, size.width(), size.height()));
    QCOMPARE(item->rubberBand->pen().style(), Qt::DashLine);
    QPointF last = gripPos;
    for (const QPointF &move : std::as_const(moves)) {
        last = gripPos + move;
        QTest::mouseMove(viewport, viewPoint(last));
    }
    // The item keeps its size until the release.
    QCOMPARE(item->rect().size(), size);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, viewPoint(last));

    QVERIFY(!item->isResizing());
    // The rect keeps its origin at (0, 0). Dragging the top or left edge shows up in pos(),
    // checked next.
    QCOMPARE(item->rect(), QRectF(QPointF(0, 0), expectedSize));
    QCOMPARE(item->pos(), start + expectedShift);
    // A release that leaves the item as it was does not place it again.
    const bool changed = expectedSize != size || !expectedShift.isNull();
    QCOMPARE(item->centres.size(), changed ? 1 : 0);
    if (changed)
        QCOMPARE(item->center, centreOf(item));
    QVERIFY(item->isSelected());
}

void TestWidgetItem::gripFollowsPointerAtEveryScale_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QPointF>("move");
    // Three scales with three grips each give nine rows, named like "right at 1.5". The moves are
    // in scene units and all enlarge the item, so the minimum size does not come into play.
    for (const qreal scale : {1.0, 1.5, 9.0}) {
        const QByteArray at = " at " + QByteArray::number(scale);
        QTest::newRow("right" + at) << scale << int(ResizeHandle::Right) << QPointF(20, 7);
        QTest::newRow("top left" + at) << scale << int(ResizeHandle::TopLeft) << QPointF(-30, -18);
        QTest::newRow("bottom" + at) << scale << int(ResizeHandle::Bottom) << QPointF(5, 24);
    }
}

// An item shown scaled, as a zoomed viewer shows it: the band and, once let
// go, the item's dragged edges follow the pointer; the other edges stay.
void TestWidgetItem::gripFollowsPointerAtEveryScale()
{
    QFETCH(qreal, scale);
    QFETCH(int, kind);
    QFETCH(QPointF, move);

    FakeWidgetItem *item = addItem(QPointF(300, 250));
    // Small enough to fit the scene even at scale 9, where 30 x 24 is drawn as 270 x 216.
    item->setRect(0, 0, 30, 24);
    item->setDrawnScale(scale);
    item->setSelected(true);
    item->setGripsVisible(true);
    // Where the item's content is drawn.
    const auto drawn = [item] {
        const double half = item->margin / 2;
        return item->mapRectToScene(QRectF(half, half, item->rect().width(), item->rect().height()));
    };
    const QRectF shown = drawn();
    ResizeHandle *grip = gripOfKind(*item, kind);
    QVERIFY(grip);
    const QPointF gripPos = grip->scenePos();

    // Where each edge should go: the dragged ones by the pointer's move.
    QRectF expected = shown;
    // Only the dragged edge is changed and the others keep their values. For the right grip the 7
    // of its (20, 7) move is therefore ignored.
    if (kind == ResizeHandle::Right)
        expected.setRight(shown.right() + move.x());
    if (kind == ResizeHandle::TopLeft)
        expected.setTopLeft(shown.topLeft() + move);
    if (kind == ResizeHandle::Bottom)
        expected.setBottom(shown.bottom() + move.y());
    // Scene moves are converted to the item's own units, about 2.22 for a move of 20 at scale 9,
    // so a small rounding error is allowed. Comparing four edges catches a wrong position as well
    // as a wrong size.
    const auto near = [](const QRectF &a, const QRectF &b) {
        return qAbs(a.left() - b.left()) < 1e-6 && qAbs(a.top() - b.top()) < 1e-6
            && qAbs(a.right() - b.right()) < 1e-6 && qAbs(a.bottom() - b.bottom()) < 1e-6;
    };
    const auto text = [](const QRectF &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };

    QWidget *viewport = m_view->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, viewPoint(gripPos));
    QVERIFY(item->isResizing());
    QTest::mouseMove(viewport, viewPoint(gripPos + move));
    // Mapped to the scene from the band's own coordinates, so that it can be compared with the
    // pointer's move at any scale.
    const QRectF band = item->rubberBand->mapRectToScene(item->rubberBand->rect());
    QVERIFY2(near(band, expected), qPrintable(text(band) + QStringLiteral(" for ") + text(expected)));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, viewPoint(gripPos + move));

    QVERIFY(!item->isResizing());
    // The released item must cover the same area the band showed, so nothing jumps when the button
    // is let go.
    QVERIFY2(near(drawn(), expected), qPrintable(text(drawn()) + QStringLiteral(" for ") + text(expected)));
    QCOMPARE(item->center, centreOf(item));
}

void TestWidgetItem::pressOnHiddenGripMoves()
{
    FakeWidgetItem *item = addItem(QPointF(100, 100));
    // The bottom-right grip's place, while the item is not selected.
    drag(QPointF(202, 182), {QPointF(20, 10)});
    // The press at 100 + 102, 100 + 82 selects and drags the item. An unchanged size shows that it
    // did not start a resize.
    QCOMPARE(item->rect().size(), QSizeF(100, 80));
    QCOMPARE(item->pos(), QPointF(120, 110));
}

void TestWidgetItem::editableSwitchesGripsAndFlags()
{
    FakeWidgetItem *item = addItem(QPointF(100, 100));
    // Kept so that switching editing off and on again can be checked to restore exactly these
    // flags.
    const QGraphicsItem::GraphicsItemFlags editing = item->flags();

    item->setEditable(false);
    QVERIFY(item->grips.isEmpty());
    // Moving, selecting and focusing are gone, but the item still reports its position changes.
    QCOMPARE(item->flags(), QGraphicsItem::ItemSendsGeometryChanges
                 | QGraphicsItem::ItemSendsScenePositionChanges);
    // Counted rather than taken as zero, so the last check measures only what the grips add.
    const int childrenWithout = item->childItems().size();

    // A non-editable item shows no grips.
    item->setGripsVisible(true);
    QVERIFY(item->grips.isEmpty());

    item->setEditable(true);
    QCOMPARE(item->flags(), editing);
    item->setGripsVisible(true);
    QCOMPARE(item->grips.size(), 8);
    // Repeating both calls must not add a second set of grips.
    item->setEditable(true);
    item->setGripsVisible(true);
    QCOMPARE(item->grips.size(), 8);
    QCOMPARE(item->childItems().size(), childrenWithout + 8);
}

// Grips made on the first selection stack as if the item had made them
// before its children: a child over an edge keeps the presses there.
void TestWidgetItem::gripsMadeLaterStayUnderChildren()
{
    FakeWidgetItem *item = addItem(QPointF(100, 100));
    // Covers x 90 to 110 and y 30 to 50 in the item, and so the right grip's centre at (102, 42).
    auto *child = new QGraphicsRectItem(90, 30, 20, 20, item);
    auto *raised = new QGraphicsRectItem(0, 0, 10, 10, item);
    // A higher z value puts this child last in the stacking order, whatever the order of creation.
    raised->setZValue(1);
    item->setSelected(true);
    QCOMPARE(item->grips.size(), 8);
    // childItems() returns the children in stacking order, lowest first, so the positions in this
    // list show what lies under what.
    const QList<QGraphicsItem *> children = item->childItems();
    QCOMPARE(children.size(), 10);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(children.at(i), static_cast<QGraphicsItem *>(item->grips.at(i)));
    QCOMPARE(children.at(8), static_cast<QGraphicsItem *>(child));
    QCOMPARE(children.at(9), static_cast<QGraphicsItem *>(raised));
    // The right grip lies under the child.
    ResizeHandle *right = gripOfKind(*item, ResizeHandle::Right);
    QVERIFY(right);
    item->setGripsVisible(true);
    // itemAt() returns the topmost item at the point. The child must win here, or the grip would
    // take presses meant for it.
    QCOMPARE(m_scene->itemAt(right->scenePos(), QTransform()), static_cast<QGraphicsItem *>(child));
}

void TestWidgetItem::createAtClonesCentresAndNumbers()
{
    FakeWidgetItem prototype;
    prototype.setRect(0, 0, 60, 40);
    // The counter is static and shared by all fakes, so it is set to a known value instead of
    // relying on what earlier tests left.
    FakeWidgetItem::nameCounter = 3;
    // The new item is in no scene and has no other owner here, so the scoped pointer deletes it.
    QScopedPointer<QGraphicsItem> made(prototype.createAt(QPointF(100, 100)));
    auto *item = static_cast<FakeWidgetItem *>(made.data());
    QCOMPARE(item->name, QStringLiteral("Fake3"));
    QCOMPARE(FakeWidgetItem::nameCounter, 4);
    QCOMPARE(item->rect(), QRectF(0, 0, 60, 40));
    // The given point becomes the centre: 100 - 60 / 2 = 70 and 100 - 40 / 2 = 80.
    QCOMPARE(item->pos(), QPointF(70, 80));
    QCOMPARE(item->center, QPointF(100, 100));
    // The clone must be able to make its own grips, although the prototype never made any.
    item->setGripsVisible(true);
    QCOMPARE(item->grips.size(), 8);
}

// Provides main() with the application object that the view needs. The moc output is included
// after it because a Q_OBJECT class defined in a source file needs its generated code in the same
// file.
QTEST_MAIN(TestWidgetItem)
#include "tst_widgetitem.moc"
