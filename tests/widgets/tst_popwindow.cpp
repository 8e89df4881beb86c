/*
 * Checks a PopWindow apart from the document: its defaults, painting, copying and the lifetime of
 * its children. Copies come in three forms: createAt places a newly named window, clone gives an
 * empty twin, and copyFrom overwrites settings but leaves the target's contents.
 * PopWindow::nameCounter is static and so shared between the tests. The resize case alone needs a
 * scene and a view, as it drags a grip with simulated mouse events.
 */
#include "countedwidgetitem.h"
#include "document/popwindow.h"
#include "fakewidgetitem.h"
#include "items/resizehandle.h"
#include "widgets/popupwndprowidget.h"
#include "workwait.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGraphicsWidget>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QUndoCommand>
#include <QtTest>

namespace {

void pushEdit(QUndoStack &stack)
{
    stack.push(new QUndoCommand(QStringLiteral("edit")));
}

} // namespace

class TestPopWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the slots in declared order. defaultNamesCountUp expects the shared counter to
    // be still at 1, so it must stay ahead of the createAt test, which leaves it at 4.
    void newWindowDefaults();
    void defaultNamesCountUp();
    void paintTakesAlphaWithoutChangingColour_data();
    void paintTakesAlphaWithoutChangingColour();
    void createAtNamesFromCounterAndCentres();
    void cloneStartsEmpty();
    void copyFromKeepsChildrenAndHistory();
    void setCenterRefreshesPanel();
    void deletesChildrenItOwnsOnlyThroughItsList();
    void closeButtonFollowsResize();
};

void TestPopWindow::newWindowDefaults()
{
    PopWindow window;
    // 65551 is QGraphicsItem::UserType (65536) plus 15.
    QCOMPARE(window.type(), 65551);
    QCOMPARE(window.rect(), QRectF(0, 0, 480, 320));
    QCOMPARE(window.name, QStringLiteral("PopWindow"));
    QCOMPARE(window.anchor, 4);
    QCOMPARE(window.alpha, 30);
    // The background's alpha is the one the opacity gives.
    QCOMPARE(window.bgColor, QColor(255, 255, 255, 76));
    QVERIFY(!window.hideClosedButton);
    QVERIFY(window.bgImagePath.isEmpty());
    QVERIFY(!window.showFrame);
    QVERIFY(window.resizable);
    QVERIFY(window.flags().testFlag(QGraphicsItem::ItemClipsChildrenToShape));
    QVERIFY(window.items.isEmpty());
    QCOMPARE(window.undoStack.count(), 0);
    QVERIFY(!window.closeButton);
    QVERIFY(!window.panel);
    QVERIFY(!window.hasCursor());
}

void TestPopWindow::defaultNamesCountUp()
{
    QCOMPARE(PopWindow::nameCounter, 1);
    QCOMPARE(PopWindow::nextDefaultName(), QStringLiteral("PopupWindow1"));
    QCOMPARE(PopWindow::nextDefaultName(), QStringLiteral("PopupWindow2"));
    QCOMPARE(PopWindow::nameCounter, 3);
}

void TestPopWindow::paintTakesAlphaWithoutChangingColour_data()
{
    QTest::addColumn<int>("alpha");
    QTest::addColumn<int>("colourAlpha");
    // The alpha is opacity * 255 / 100 with the fraction cut, not rounded: 30 gives 76.5 and so
    // 76, 50 gives 127.5 and so 127.
    QTest::newRow("30") << 30 << 76;
    QTest::newRow("50") << 50 << 127;
    QTest::newRow("100") << 100 << 255;
    QTest::newRow("0") << 0 << 0;
}

void TestPopWindow::paintTakesAlphaWithoutChangingColour()
{
    QFETCH(int, alpha);
    QFETCH(int, colourAlpha);

    PopWindow window;
    window.bgColor = QColor(10, 20, 30, 200);
    // Assigning the field bypasses setOpacity, so the stored colour keeps alpha 200 and the pixel
    // shows which of the two paint uses.
    window.alpha = alpha;
    QImage image(600, 400, QImage::Format_ARGB32);
    // On a transparent image, the alpha of the pixel read below comes from the fill alone.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    window.paint(&painter, &option, nullptr);
    painter.end();

    // Painting never changes the record: the stored colour keeps its alpha.
    QCOMPARE(window.bgColor, QColor(10, 20, 30, 200));
    // The fill lies inside the half-margin border, clear of the name.
    QCOMPARE(qAlpha(image.pixel(240, 200)), colourAlpha);
}

void TestPopWindow::createAtNamesFromCounterAndCentres()
{
    PopWindow::nameCounter = 3;
    PopWindow prototype;
    prototype.name = QStringLiteral("Gallery");
    prototype.setRect(0, 0, 200, 100);
    prototype.alpha = 60;

    QScopedPointer<QGraphicsItem> made(prototype.createAt(QPointF(400, 300)));
    auto *window = static_cast<PopWindow *>(made.data());
    QCOMPARE(window->name, QStringLiteral("PopupWindow3"));
    QCOMPARE(PopWindow::nameCounter, 4);
    // The point given is the centre: 400 - 200 / 2 is 300 and 300 - 100 / 2 is 250.
    QCOMPARE(window->pos(), QPointF(300, 250));
    QCOMPARE(window->center, QPointF(400, 300));
    QCOMPARE(window->rect(), QRectF(0, 0, 200, 100));
    QCOMPARE(window->alpha, 60);
}

void TestPopWindow::cloneStartsEmpty()
{
    PopWindow original;
    original.bgImagePath = QStringLiteral("resource/image/a.png");
    original.hideClosedButton = true;
    original.anchor = 2;
    auto *child = new PopWindow(&original);
    original.items.append(child);
    pushEdit(original.undoStack);
    QGraphicsWidget button;
    original.closeButton = &button;
    original.setPos(50, 60);

    QScopedPointer<WidgetItem> copy(original.clone());
    auto *window = static_cast<PopWindow *>(copy.data());
    QVERIFY(window->items.isEmpty());
    QCOMPARE(window->undoStack.count(), 0);
    QVERIFY(!window->closeButton);
    QCOMPARE(window->pos(), QPointF(0, 0));
    QCOMPARE(window->bgImagePath, original.bgImagePath);
    QVERIFY(window->hideClosedButton);
    QCOMPARE(window->anchor, 2);
    QVERIFY(!window->showFrame);
    // The button is on the stack and is destroyed before the window, so the link is cut while both
    // still exist.
    original.closeButton = nullptr;
}

void TestPopWindow::copyFromKeepsChildrenAndHistory()
{
    PopWindow target;
    for (int i = 0; i < 3; ++i)
        target.items.append(new PopWindow(&target));
    pushEdit(target.undoStack);
    pushEdit(target.undoStack);
    target.setPos(10, 20);

    PopWindow source;
    source.name = QStringLiteral("Info");
    source.setRect(0, 0, 300, 200);
    // Alpha 80 does not match the opacity of 70, which would give 178; copyFrom must take both as
    // they are and derive neither.
    source.bgColor = QColor(0, 0, 255, 80);
    source.alpha = 70;
    source.anchor = 8;
    source.hideClosedButton = true;
    source.bgImagePath = QStringLiteral("b.png");

    target.copyFrom(source);
    QCOMPARE(target.name, QStringLiteral("Info"));
    QCOMPARE(target.rect(), QRectF(0, 0, 300, 200));
    QCOMPARE(target.bgColor, QColor(0, 0, 255, 80));
    QCOMPARE(target.alpha, 70);
    QCOMPARE(target.anchor, 8);
    QVERIFY(target.hideClosedButton);
    QCOMPARE(target.bgImagePath, QStringLiteral("b.png"));
    // Children, history and position belong to the target and survive, though its rectangle is
    // replaced.
    QCOMPARE(target.items.size(), 3);
    QCOMPARE(target.undoStack.count(), 2);
    QCOMPARE(target.pos(), QPointF(10, 20));
}

void TestPopWindow::setCenterRefreshesPanel()
{
    PopupWndProWidget panel;
    PopWindow window;
    panel.setItems({&window});
    QCOMPARE(window.panel, &panel);

    PopWindow other;
    panel.setItems({&other});
    // The window still points to the panel although the panel now shows the other one, so
    // setCenter binds the panel back to this window.
    window.setCenter(QPointF(240, 160));
    QCOMPARE(panel.boundWindows(), QList<PopWindow *>{&window});
    // The centre (240, 160) is half of 480 by 320, which puts the corner at the origin.
    QCOMPARE(window.pos(), QPointF(0, 0));
}

void TestPopWindow::deletesChildrenItOwnsOnlyThroughItsList()
{
    CountedWidgetItem::alive = 0;
    {
        PopWindow window;
        // Without a parent item, this child can be freed through the list alone.
        window.items.append(new CountedWidgetItem); // read, never shown
        auto *child = new CountedWidgetItem;
        child->setParentItem(&window);
        // This child is in the list and also under the window, and QGraphicsItem deletes its child
        // items too. It must still be destroyed exactly once.
        window.items.append(child);
        // A null entry has to be tolerated on destruction.
        window.items.append(nullptr);
        QCOMPARE(CountedWidgetItem::alive, 2);
    }
    QCOMPARE(CountedWidgetItem::alive, 0);
}

void TestPopWindow::closeButtonFollowsResize()
{
    QGraphicsScene scene(0, 0, 1000, 800);
    QGraphicsView view(&scene);
    // Frameless, aligned to the top left and larger than the scene, the view maps one scene unit
    // to one pixel without scrolling, so a drag of 100 pixels is 100 units.
    view.setFrameShape(QFrame::NoFrame);
    view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view.resize(1020, 820);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view, workWaitMs));

    auto *window = new PopWindow;
    window->setRect(0, 0, 500, 300);
    scene.addItem(window);
    window->setPos(100, 100);
    auto *button = new QGraphicsWidget(window);
    button->resize(18, 18);
    // Where the window places its button: two pixels past the right edge.
    button->setX(500 - 18 + 2);
    window->closeButton = button;
    window->setSelected(true);
    window->setGripsVisible(true);

    ResizeHandle *right = gripOfKind(*window, ResizeHandle::Right);
    QVERIFY(right);
    QWidget *viewport = view.viewport();
    const QPoint gripPoint = view.mapFromScene(right->scenePos());

    // A press and release on the grip without moving leaves the button.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, gripPoint);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, gripPoint);
    QCOMPARE(window->rect().width(), 500.0);
    QCOMPARE(button->x(), 484.0);

    // The grips are requested again and the position is mapped anew, so the drag does not depend
    // on what the first release left behind.
    window->setGripsVisible(true);
    const QPoint from = view.mapFromScene(right->scenePos());
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(viewport, from + QPoint(100, 0));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, from + QPoint(100, 0));
    QCOMPARE(window->rect().width(), 600.0);
    // The button keeps its two pixels past the edge: 600 - 18 + 2 is 584.
    QCOMPARE(button->x(), 584.0);
}

QTEST_MAIN(TestPopWindow)
#include "tst_popwindow.moc"
