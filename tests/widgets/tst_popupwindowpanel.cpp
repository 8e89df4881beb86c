/*
 * Drives the popup window property panel through its own input widgets and checks what reaches the
 * bound PopWindow. setItems binds windows and fills the fields; an edit then travels from a field
 * to the window and, on the stage, on to its close button. Table rows carry their edit as a
 * callable, so one test body serves them. The last two cases take the window out of the document
 * while the panel stays bound, then go on editing.
 */
#include "browser/lxpopwndwidget.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/popwindow.h"
#include "fakeuiservices.h"
#include "fakewidgetitem.h"
#include "items/widgettype.h"
#include "panels/qcolorpickerctrl.h"
#include "panels/squaredctrl.h"
#include "stage/lxscene.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "widgets/popupwndprowidget.h"
#include "workwait.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGraphicsWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QUndoStack>
#include <QtTest>

#include <functional>
#include <memory>

using PanelEdit = std::function<void(PopupWndProWidget &)>;
// QFETCH and addColumn keep cells in a QVariant, which accepts a std::function once it is declared
// as a metatype.
Q_DECLARE_METATYPE(PanelEdit)

class TestPopupWindowPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void bindingShowsWindow();
    void edits_data();
    void edits();
    void closeButtonFollowsFlagOnStage();
    void closeButtonFollowsPanelResize();
    void windowRemovedThroughListLeavesEditsHarmless();
    void windowUndoneAndDroppedLeavesEditsHarmless();
};

void TestPopupWindowPanel::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestPopupWindowPanel::bindingShowsWindow()
{
    PopWindow window;
    window.name = QStringLiteral("Gallery");
    window.setPos(120, 80);
    window.anchor = 7;
    window.setOpacity(45);
    window.hideClosedButton = true;
    FakeWidgetItem button;
    PopWindow other;
    PopupWndProWidget panel;

    // The fake item is not a PopWindow and is dropped from the selection. The two windows stay
    // bound in the given order, and the fields show the first.
    panel.setItems({&button, &window, &other});
    QCOMPARE(panel.boundWindows(), (QList<PopWindow *>{&window, &other}));
    QCOMPARE(window.panel, &panel);
    QCOMPARE(panel.pNameLineEdit->text(), QStringLiteral("Gallery"));
    QVERIFY(panel.pNameLineEdit->isReadOnly());
    const QStringList shown = {panel.pXLineEdit->text(), panel.pYLineEdit->text(), panel.pWidthLineEdit->text(),
                               panel.pHeightLineEdit->text()};
    QCOMPARE(shown, (QStringList{"120", "80", "480", "320"}));
    // The position is shown but cannot be typed, unlike the size.
    QVERIFY(!panel.pXLineEdit->isEnabled());
    QVERIFY(!panel.pYLineEdit->isEnabled());
    QCOMPARE(panel.m_AlphaValue->value(), 45);
    QCOMPARE(panel.widget->m_pButtonGroup->checkedId(), 7);
    // Checked means the close button is hidden, not shown.
    QVERIFY(panel.m_displayControl->isChecked());
    // Filling wrote nothing new into the window.
    QCOMPARE(window.anchor, 7);
    QCOMPARE(window.alpha, 45);
    // setOpacity(45) has already derived this alpha: 45 * 255 / 100 is 114.75, cut to 114.
    QCOMPARE(window.bgColor, QColor(255, 255, 255, 114));

    // A selection without windows leaves the panel bound.
    panel.setItems({&button});
    QCOMPARE(panel.boundWindows().first(), &window);
}

void TestPopupWindowPanel::edits_data()
{
    // The columns after the edit hold the expected state of the window, so a row also shows that
    // the edit left the other values alone. Untouched values are those of a new window: 480 by
    // 320, anchor 4, opacity 30.
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<PanelEdit>("edit");
    QTest::addColumn<QRectF>("sceneRect");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<QColor>("colour");

    // The background's alpha is always the one the opacity gives.
    const QColor white(255, 255, 255, 76);
    QTest::newRow("width keeps the corner")
        << QPointF(120, 80) << PanelEdit([](PopupWndProWidget &p) { TestSupport::typeAndEnter(p.pWidthLineEdit, "300"); })
        << QRectF(120, 80, 300, 320) << 4 << 30 << white;
    QTest::newRow("height keeps the corner")
        << QPointF(120, 80) << PanelEdit([](PopupWndProWidget &p) { TestSupport::typeAndEnter(p.pHeightLineEdit, "200"); })
        << QRectF(120, 80, 480, 200) << 4 << 30 << white;
    // Two edits run in one row: setting the height must not undo the width of 100 set just before.
    QTest::newRow("at the origin only resizes")
        << QPointF(0, 0) << PanelEdit([](PopupWndProWidget &p) {
               TestSupport::typeAndEnter(p.pWidthLineEdit, "100");
               TestSupport::typeAndEnter(p.pHeightLineEdit, "50");
           })
        << QRectF(0, 0, 100, 50) << 4 << 30 << white;
    // The opacity also changes the background: 55 * 255 / 100 is 140.25, cut to 140.
    QTest::newRow("opacity") << QPointF(120, 80)
                             << PanelEdit([](PopupWndProWidget &p) { p.m_AlphaValue->setValue(55); })
                             << QRectF(120, 80, 480, 320) << 4 << 55 << QColor(255, 255, 255, 140);
    QTest::newRow("anchor button") << QPointF(120, 80) << PanelEdit([](PopupWndProWidget &p) {
        QTest::mouseClick(p.widget->m_pButtonGroup->button(2), Qt::LeftButton);
    }) << QRectF(120, 80, 480, 320) << 2 << 30 << white;
    QTest::newRow("colour dialog") << QPointF(120, 80) << PanelEdit([](PopupWndProWidget &p) {
        FakeUiServices ui;
        // The answer has to be queued before the click that asks for it. Its alpha of 200 is
        // dropped: the window keeps the 76 that its opacity of 30 gives.
        ui.colorAnswers << QColor(10, 20, 30, 200);
        QTest::mouseClick(p.m_BackGroundColorValue, Qt::LeftButton);
    }) << QRectF(120, 80, 480, 320) << 4 << 30 << QColor(10, 20, 30, 76);
}

void TestPopupWindowPanel::edits()
{
    QFETCH(QPointF, position);
    QFETCH(PanelEdit, edit);
    QFETCH(QRectF, sceneRect);
    QFETCH(int, anchor);
    QFETCH(int, alpha);
    QFETCH(QColor, colour);

    PopWindow window;
    window.setPos(position);
    PopupWndProWidget panel;
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel, workWaitMs));
    panel.setItems({&window});

    edit(panel);
    // rect() is in the window's own coordinates, so its size is joined with pos() to get the place
    // on the scene.
    QCOMPARE(QRectF(window.pos(), window.rect().size()), sceneRect);
    QCOMPARE(window.anchor, anchor);
    QCOMPARE(window.alpha, alpha);
    QCOMPARE(window.bgColor, colour);
}

void TestPopupWindowPanel::closeButtonFollowsFlagOnStage()
{
    StageFixture stage;
    stage.addPano(QStringLiteral("hall"));
    auto *window = new PopWindow;
    window->name = QStringLiteral("Gallery");
    stage.document->popWndModel.addPopWindow(window);
    PopupWndProWidget panel;
    panel.setItems({window});

    // Not on the stage: only the flag changes.
    panel.m_displayControl->setChecked(true);
    QVERIFY(window->hideClosedButton);
    QVERIFY(!window->closeButton);

    // The close button exists only after these two calls, and the flag set earlier makes it start
    // hidden.
    stage.document->setCurrentPopWnd(window);
    stage.document->enterEditStatus(LxDocument::PopupWindowItems);
    QVERIFY(window->closeButton);
    QVERIFY(!window->closeButton->isVisible());
    panel.m_displayControl->setChecked(false);
    QVERIFY(!window->hideClosedButton);
    QVERIFY(window->closeButton->isVisible());
}

// A width typed into the panel moves the close button with the right edge,
// as a resize with the grip does.
void TestPopupWindowPanel::closeButtonFollowsPanelResize()
{
    StageFixture stage;
    stage.addPano(QStringLiteral("hall"));
    auto *window = new PopWindow;
    window->name = QStringLiteral("Gallery");
    stage.document->popWndModel.addPopWindow(window);
    stage.document->setCurrentPopWnd(window);
    stage.document->enterEditStatus(LxDocument::PopupWindowItems);
    QVERIFY(window->closeButton);
    // The width is read from the button because the expected x depends on it: the button ends two
    // units past the right edge.
    const qreal button = window->closeButton->size().width();
    PopupWndProWidget panel;
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel, workWaitMs));
    panel.setItems({window});

    TestSupport::typeAndEnter(panel.pWidthLineEdit, "300");
    QCOMPARE(window->rect().width(), 300.0);
    QCOMPARE(window->closeButton->x(), 300 - button + 2);
    // The first edit shrank the window from 480 to 300 and this one grows it; the button must
    // follow the current width both ways.
    TestSupport::typeAndEnter(panel.pWidthLineEdit, "450");
    QCOMPARE(window->closeButton->x(), 450 - button + 2);
    // The height leaves it in the corner.
    TestSupport::typeAndEnter(panel.pHeightLineEdit, "120");
    QCOMPARE(window->closeButton->x(), 450 - button + 2);
    QCOMPARE(window->closeButton->y(), 0.0);
}

// The panel stays bound while the list removes the window it shows: later
// edits must reach nothing (AddressSanitizer watches).
void TestPopupWindowPanel::windowRemovedThroughListLeavesEditsHarmless()
{
    StageFixture stage;
    stage.addPano(QStringLiteral("hall"));
    auto *window = new PopWindow;
    window->name = QStringLiteral("Gallery");
    stage.document->popWndModel.addPopWindow(window);
    LxPopWndWidget list;
    list.setDocument(stage.document);
    PopupWndProWidget panel;
    panel.show();
    panel.setItems({window});

    // click() runs the list's handler before it returns, so the checks can follow directly. The
    // window pointer is not read again, as the removal may have ended its life.
    list.findChild<QPushButton *>(QStringLiteral("pRemoveBtn"))->click();
    QCOMPARE(stage.document->popWndModel.rowCount(), 0);
    // With nothing bound, the edits below send width, opacity, flag and anchor changes through the
    // panel with an empty list.
    QVERIFY(panel.boundWindows().isEmpty());
    TestSupport::typeAndEnter(panel.pWidthLineEdit, QStringLiteral("200"));
    panel.m_AlphaValue->setValue(70);
    panel.m_displayControl->setChecked(true);
    QTest::mouseClick(panel.widget->m_pButtonGroup->button(0), Qt::LeftButton);
}

void TestPopupWindowPanel::windowUndoneAndDroppedLeavesEditsHarmless()
{
    StageFixture stage;
    LxPanoInfo *hall = stage.addPano(QStringLiteral("hall"));
    LxDocument *document = stage.document;
    document->setCurrentPano(hall);
    document->enterEditStatus(LxDocument::GlobalSkin);
    // The window is made by the stage tool, so its creation becomes a command on the hall's undo
    // stack, which the undo below relies on.
    stage.scene->setWidgetType(WidgetType::PopupWindow);
    stage.scene->createItem(QPointF(400, 300));
    QCOMPARE(document->popWndModel.rowCount(), 1);
    PopWindow *window = document->popWndModel.popWindowAt(0);
    PopupWndProWidget panel;
    panel.show();
    panel.setItems({window});

    // Undone, the window waits in its command; edits still reach it.
    hall->undoStack.undo();
    // Undo takes the window out of the model without deleting it, so the pointer stays valid and
    // the panel still writes through it.
    QCOMPARE(document->popWndModel.rowCount(), 0);
    panel.m_AlphaValue->setValue(60);
    QCOMPARE(window->alpha, 60);

    // A new step drops the command; whoever keeps the window now, later
    // edits must stay harmless.
    hall->undoStack.push(new QUndoCommand(QStringLiteral("another edit")));
    // QUndoStack deletes undone commands when a new one is pushed, so the window may be gone here.
    // The edits are made without reading it again.
    panel.m_AlphaValue->setValue(20);
    TestSupport::typeAndEnter(panel.pHeightLineEdit, QStringLiteral("100"));
}

QTEST_MAIN(TestPopupWindowPanel)
#include "tst_popupwindowpanel.moc"
