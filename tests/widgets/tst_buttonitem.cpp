/*
 * Checks how button items are made, copied, named and drawn, partly through the scene and its undo
 * stack, partly with real mouse events in a view, and partly on loose items painted straight onto
 * an image. init gives a test a new fixture whose document has a current panorama and a pop-up
 * window, while the two temporary folders last for the whole run, so files one test writes are
 * still there in the next. Scene tests enter an edit status and choose the button tool before they
 * click, because the list and the container a new button goes into depend on that status.
 */
#include "actions/lxactnextscenebehavior.h"
#include "document/lxdocument.h"
#include "document/popwindow.h"
#include "document/userpreferences.h"
#include "items/widgettype.h"
#include "stage/lxscene.h"
#include "stage/lxview.h"
#include "stage/scenevieweritem.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "widgets/buttonitem.h"
#include "workwait.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

class TestButtonItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void toolMakesButtonWithDefaults_data();
    void toolMakesButtonWithDefaults();
    void newButtonTakesAnUnusedName();
    void copyKeepsPicturesButNotActions();
    void hoverAndPressSwapPictures();
    void statePathsEmptyOrNeverSet_data();
    void statePathsEmptyOrNeverSet();
    void pictureIsCentredAndClipped_data();
    void pictureIsCentredAndClipped();

private:
    QColor shownColour(const ButtonItem &button) const;

    QTemporaryDir m_resources;
    QTemporaryDir m_project;
    StageFixture *m_stage = nullptr;
    PopWindow *m_window = nullptr;
};

void TestButtonItem::initTestCase()
{
    TestSupport::isolateConfiguration();
    // The pictures that ship beside the program, in a Resources folder of
    // the test's own.
    QVERIFY(TestSupport::installDefaultPictures(m_resources.path()));
}

void TestButtonItem::init()
{
    m_stage = new StageFixture;
    m_stage->document->filePath = m_project.filePath(QStringLiteral("tour.lx"));
    // The skin is edited on the current panorama's undo stack.
    m_stage->document->setCurrentPano(m_stage->addPano(QStringLiteral("Hall")));
    m_window = new PopWindow;
    m_window->name = QStringLiteral("Info");
    m_stage->document->popWndModel.addPopWindow(m_window);
}

void TestButtonItem::cleanup()
{
    delete m_stage;
    m_stage = nullptr;
}

// Reads one corner pixel, which is enough to tell one-colour pictures apart. With no picture shown
// the colour is invalid, so comparing it with a real colour fails.
QColor TestButtonItem::shownColour(const ButtonItem &button) const
{
    const QPixmap &picture = button.shownPicture();
    return picture.isNull() ? QColor() : picture.toImage().pixelColor(0, 0);
}

void TestButtonItem::toolMakesButtonWithDefaults_data()
{
    QTest::addColumn<int>("state");
    QTest::newRow("on the skin") << int(LxDocument::GlobalSkin);
    QTest::newRow("in a pop-up window") << int(LxDocument::PopupWindowItems);
}

void TestButtonItem::toolMakesButtonWithDefaults()
{
    QFETCH(int, state);
    LxDocument *document = m_stage->document;
    document->enterEditStatus(state);
    if (state == LxDocument::PopupWindowItems) {
        document->setCurrentPopWnd(m_window);
        // Entered again now that a window is current, so that the pop-up status is taken up with a
        // window to edit.
        document->enterEditStatus(state);
    }
    emit document->setWidgetType(WidgetType::Button);
    QVector<WidgetItem *> *list = document->getWidgetItemArrayByEditStatus(WidgetType::Button);
    QGraphicsItem *container = m_stage->scene->containerForEditState();
    QVERIFY(list && container);
    // Read before the click, since the new button is expected to carry the number the counter
    // holds now.
    const int counter = ButtonItem::nameCounter;

    m_stage->scene->createItem(container->mapToScene(100, 100));
    QCOMPARE(list->size(), 1);
    auto *button = dynamic_cast<ButtonItem *>(list->last());
    QVERIFY(button);
    QCOMPARE(button->name, QStringLiteral("Button") + QString::number(counter));
    QCOMPARE(button->rect(), QRectF(0, 0, 32, 32));
    // The click marks the centre: a 32 x 32 button clicked at 100 starts at 100 - 16 = 84 on both
    // axes.
    QCOMPARE(button->pos(), QPointF(84, 84));
    QCOMPARE(button->parentItem(), container);
    QVERIFY(button->actionModel.actions().isEmpty());
    // The defaults are copied into the project and named relative to it.
    const QString normal = QDir::fromNativeSeparators(button->normalImage);
    QCOMPARE(normal, QStringLiteral("resource/image/button_normal.png"));
    QVERIFY(QFileInfo::exists(m_project.filePath(normal)));
    QVERIFY(QFileInfo::exists(m_project.filePath(QDir::fromNativeSeparators(button->overImage))));
    QVERIFY(QFileInfo::exists(m_project.filePath(QDir::fromNativeSeparators(button->pressImage))));
    QVERIFY(!button->shownPicture().isNull());
    QCOMPARE(button->shownPicture().size(), QSize(32, 32));

    QUndoStack *stack = document->undoGroup->activeStack();
    // Redo has to bring back the same object, not a new one: the pointer taken before the undo is
    // what the last check compares, so the item must outlive its removal from the list.
    stack->undo();
    QVERIFY(list->isEmpty());
    stack->redo();
    QCOMPARE(list->last(), button);
}

void TestButtonItem::newButtonTakesAnUnusedName()
{
    // Another open project used the numbers this one has taken already.
    LxDocument *document = m_stage->document;
    document->enterEditStatus(LxDocument::GlobalSkin);
    emit document->setWidgetType(WidgetType::Button);
    m_stage->scene->createItem(QPointF(50, 50));
    WidgetItem *first = document->stageItems.last();
    const int next = ButtonItem::nameCounter;
    // The clash is set up in the pop-up window although the new button goes on the skin, so the
    // name has to be checked beyond the list being edited. If next is 8, Button8 is taken here and
    // the click must give Button9.
    m_window->items.append(new ButtonItem);
    m_window->items.last()->name = QStringLiteral("Button") + QString::number(next);

    m_stage->scene->createItem(QPointF(150, 50));
    QCOMPARE(document->stageItems.size(), 2);
    QCOMPARE(document->stageItems.last()->name, QStringLiteral("Button") + QString::number(next + 1));
    QVERIFY(first->name != document->stageItems.last()->name);
}

void TestButtonItem::copyKeepsPicturesButNotActions()
{
    LxDocument *document = m_stage->document;
    document->enterEditStatus(LxDocument::GlobalSkin);
    emit document->setWidgetType(WidgetType::Button);
    m_stage->scene->createItem(QPointF(50, 50));
    auto *original = static_cast<ButtonItem *>(document->stageItems.last());
    original->toggleOverImage = QStringLiteral("a.png");
    original->hint.text = QStringLiteral("Go");
    original->style = ButtonItem::Toggle;
    original->group = 1;
    original->anchor = 6;
    original->actionModel.addAction(new LxActNextSceneBehavior);
    // Making the original left a step on the stack. With that cleared, the count of 1 at the end
    // stands for the copy by itself, and the original is the one item selected for copying.
    document->undoGroup->activeStack()->clear();
    m_stage->scene->clearSelection();
    original->setSelected(true);

    m_stage->scene->copySelectedItem();
    QCOMPARE(document->stageItems.size(), 2);
    auto *copy = static_cast<ButtonItem *>(document->stageItems.last());
    QCOMPARE(copy->normalImage, original->normalImage);
    QCOMPARE(copy->toggleOverImage, original->toggleOverImage);
    QCOMPARE(copy->hint.text, QStringLiteral("Go"));
    QCOMPARE(copy->style, int(ButtonItem::Toggle));
    QCOMPARE(copy->group, 1);
    QCOMPARE(copy->anchor, 6);
    QVERIFY(!copy->shownPicture().isNull());
    QVERIFY(copy->actionModel.actions().isEmpty());
    QCOMPARE(document->undoGroup->activeStack()->count(), 1);
}

void TestButtonItem::hoverAndPressSwapPictures()
{
    LxDocument *document = m_stage->document;
    document->enterEditStatus(LxDocument::GlobalSkin);
    const QString red = TestSupport::writePicture(m_project.filePath(QStringLiteral("red.png")), {32, 32}, Qt::red);
    const QString green = TestSupport::writePicture(m_project.filePath(QStringLiteral("green.png")), {32, 32}, Qt::green);
    const QString blue = TestSupport::writePicture(m_project.filePath(QStringLiteral("blue.png")), {32, 32}, Qt::blue);
    auto *button = new ButtonItem;
    button->setNormalImage(red);
    button->overImage = green;
    button->pressImage = blue;
    button->setParentItem(m_stage->scene->stageFrame);
    button->setCenter(QPointF(200, 200));
    document->stageItems.append(button);

    LxView *view = m_stage->view;
    view->resize(900, 700);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view, workWaitMs));
    const QPoint inside = view->mapFromScene(button->mapToScene(16, 16));
    const QPoint outside = view->mapFromScene(button->mapToScene(-60, -60));

    QCOMPARE(shownColour(*button), QColor(Qt::red));
    QTest::mouseMove(view->viewport(), outside);
    QTest::mouseMove(view->viewport(), inside);
    // Polled up to the time limit, since the hover may reach the item later than the move; press
    // and release are checked at once.
    QTRY_COMPARE_WITH_TIMEOUT(shownColour(*button), QColor(Qt::green), workWaitMs);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, inside);
    QCOMPARE(shownColour(*button), QColor(Qt::blue));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, inside);
    QCOMPARE(shownColour(*button), QColor(Qt::green));
    QTest::mouseMove(view->viewport(), outside);
    QTRY_COMPARE_WITH_TIMEOUT(shownColour(*button), QColor(Qt::red), workWaitMs);
}

void TestButtonItem::statePathsEmptyOrNeverSet_data()
{
    QTest::addColumn<QString>("over");
    QTest::addColumn<bool>("shows");
    // A path never set keeps the picture; an empty one shows nothing.
    QTest::newRow("never set") << QString() << true;
    QTest::newRow("empty") << QStringLiteral("") << false;
}

// A path never set is a null QString, and isEmpty() is true for that as well as for an empty one,
// so isNull() is what can separate the two cases this test tells apart.
void TestButtonItem::statePathsEmptyOrNeverSet()
{
    QFETCH(QString, over);
    QFETCH(bool, shows);
    const QString red = TestSupport::writePicture(m_project.filePath(QStringLiteral("red.png")), {32, 32}, Qt::red);
    ButtonItem button;
    button.setNormalImage(red);
    button.overImage = over;
    QGraphicsSceneHoverEvent hover(QEvent::GraphicsSceneHoverEnter);
    QGraphicsScene scene;
    scene.addItem(&button);
    scene.sendEvent(&button, &hover);
    QCOMPARE(!button.shownPicture().isNull(), shows);
    // The scene deletes items still in it when it goes, and this button lives on the stack, so it
    // is taken out first.
    scene.removeItem(&button);

    // An empty normal path keeps what is shown.
    ButtonItem other;
    other.setNormalImage(red);
    other.setNormalImage(QString());
    QVERIFY(other.normalImage.isEmpty());
    QCOMPARE(shownColour(other), QColor(Qt::red));
}

void TestButtonItem::pictureIsCentredAndClipped_data()
{
    // The corner is (32 - size) / 2 on each axis, in whole numbers: 64 gives -16, 31 gives 0 with
    // the spare pixel left at the right and bottom, and 16 x 8 gives (8, 12).
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<QPoint>("topLeft");
    QTest::newRow("larger, centred and cut") << QSize(64, 64) << QPoint(-16, -16);
    QTest::newRow("odd margin truncated") << QSize(31, 31) << QPoint(0, 0);
    QTest::newRow("smaller, centred") << QSize(16, 8) << QPoint(8, 12);
}

void TestButtonItem::pictureIsCentredAndClipped()
{
    QFETCH(QSize, pictureSize);
    QFETCH(QPoint, topLeft);
    QImage picture(pictureSize, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    // Two opposite corners are marked and the rest is transparent, so the marks show where both
    // ends of the picture land.
    picture.setPixelColor(0, 0, Qt::red);
    picture.setPixelColor(pictureSize.width() - 1, pictureSize.height() - 1, Qt::blue);
    const QString path = m_project.filePath(QStringLiteral("marked.png"));
    QVERIFY(picture.save(path));
    ButtonItem button;
    button.setNormalImage(path);

    QImage canvas(32, 32, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    button.paintContent(&painter, nullptr, nullptr);
    painter.end();
    // For the 64 x 64 picture this is -16 + 63 = 47, off the 32 x 32 canvas, so neither mark is
    // drawn; for 31 x 31 it is (30, 30), and for 16 x 8 it is (23, 19).
    const QPoint bottomRight = topLeft + QPoint(pictureSize.width() - 1, pictureSize.height() - 1);
    if (canvas.rect().contains(topLeft))
        QCOMPARE(canvas.pixelColor(topLeft), QColor(Qt::red));
    if (canvas.rect().contains(bottomRight))
        QCOMPARE(canvas.pixelColor(bottomRight), QColor(Qt::blue));
    // The canvas corner then shows the picture's pixel (16, 16), which is transparent. A picture
    // drawn without the shift would put the red mark here.
    if (!canvas.rect().contains(topLeft))
        QCOMPARE(canvas.pixelColor(0, 0).alpha(), 0);
}

QTEST_MAIN(TestButtonItem)
#include "tst_buttonitem.moc"
