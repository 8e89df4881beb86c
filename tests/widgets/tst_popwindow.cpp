#include "countedwidgetitem.h"
#include "widgets/popwindow.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

#include <memory>

class TestPopWindow : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void createAtNamesFromTheCounter();
    void cloneLeavesChildrenAndHistoryBehind();
    void paintingTakesAlphaFromPercent();
    void deletesListedWidgetsThatAreNotChildren();
};

void TestPopWindow::defaults()
{
    PopWindow window;
    QCOMPARE(window.type(), QGraphicsItem::UserType + 15);
    QCOMPARE(window.name, QStringLiteral("PopWindow"));
    QCOMPARE(window.rect(), QRectF(0, 0, 480, 320));
    QCOMPARE(window.anchor, 4);
    QCOMPARE(window.alpha, 30);
    QCOMPARE(window.bgColor, QColor(255, 255, 255, 80));
    QVERIFY(!window.hideClosedButton);
    QVERIFY(!window.showFrame);
    QVERIFY(window.flags().testFlag(QGraphicsItem::ItemClipsChildrenToShape));
}

void TestPopWindow::createAtNamesFromTheCounter()
{
    PopWindow::nameCounter = 3;
    PopWindow prototype;
    prototype.name = QStringLiteral("Template");
    prototype.setRect(0, 0, 100, 60);
    std::unique_ptr<QGraphicsItem> created(prototype.createAt(QPointF(200, 100)));
    auto *window = static_cast<PopWindow *>(created.get());
    QCOMPARE(window->name, QStringLiteral("PopupWindow3"));
    QCOMPARE(PopWindow::nameCounter, 4);
    QCOMPARE(window->pos(), QPointF(150, 70));
    QCOMPARE(window->center, QPointF(200, 100));
    QCOMPARE(PopWindow::nextDefaultName(), QStringLiteral("PopupWindow4"));
    QCOMPARE(PopWindow::nextDefaultName(), QStringLiteral("PopupWindow5"));
}

void TestPopWindow::cloneLeavesChildrenAndHistoryBehind()
{
    PopWindow window;
    window.items.append(new CountedWidgetItem);
    window.undoStack.push(new QUndoCommand(QStringLiteral("edit")));
    window.alpha = 55;
    window.bgImagePath = QStringLiteral("photo.png");
    std::unique_ptr<WidgetItem> copy(window.clone());
    auto *clone = static_cast<PopWindow *>(copy.get());
    QVERIFY(clone->items.isEmpty());
    QCOMPARE(clone->undoStack.count(), 0);
    QCOMPARE(clone->closeButton, nullptr);
    QCOMPARE(clone->alpha, 55);
    QCOMPARE(clone->bgImagePath, window.bgImagePath);
}

void TestPopWindow::paintingTakesAlphaFromPercent()
{
    QImage canvas(480, 320, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    QStyleOptionGraphicsItem option;
    PopWindow window;
    const QList<QPair<int, int>> percentToAlpha = {{30, 76}, {50, 127}, {100, 255}, {0, 0}};
    for (const auto &[percent, alpha] : percentToAlpha) {
        window.alpha = percent;
        window.paintContent(&painter, &option, nullptr);
        QCOMPARE(window.bgColor.alpha(), alpha);
    }
}

void TestPopWindow::deletesListedWidgetsThatAreNotChildren()
{
    CountedWidgetItem::alive = 0;
    {
        PopWindow window;
        window.items.append(new CountedWidgetItem);   // read, never shown
        auto *child = new CountedWidgetItem;
        child->setParentItem(&window);
        window.items.append(child);
        window.items.append(nullptr);
        QCOMPARE(CountedWidgetItem::alive, 2);
    }
    QCOMPARE(CountedWidgetItem::alive, 0);
}

QTEST_MAIN(TestPopWindow)
#include "tst_popwindow.moc"
