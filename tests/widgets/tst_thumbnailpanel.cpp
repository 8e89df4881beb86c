/*
 * Drives a real panel widget and a real strip item to check that the panel shows the values of the
 * strip bound to it and carries edits back to that strip. Before a test function runs, a new
 * panel, scene and strip are made, and they are destroyed again after it. A test binds the strip
 * with setItems, reaches a control by its object name, changes it and compares the strip's fields
 * or geometry, so the object names are part of what the tests depend on.
 */
#include "fakeuiservices.h"
#include "panels/qcolorpickerctrl.h"
#include "panels/qfontpickerctrl.h"
#include "panels/squaredctrl.h"
#include "testsupport.h"
#include "widgets/thumbnailitem.h"
#include "widgets/thumbnailprowidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsScene>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <memory>

class TestThumbnailPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void captionsAndPlaces();
    void bindingShowsTheStripAndWritesNothing();
    void sizeAndCellFields();
    void typingTheCornerMovesOnlyWhenItChanged();
    void styleResizesTheStrip();
    void pickersEditTheColourTheirLabelsName();
    void namesFontAndAnchor();
    void fieldsTakeOnlySensibleNumbers_data();
    void fieldsTakeOnlySensibleNumbers();
    void selectionWithoutStripShowsTheSame();
    void deletedStripLeavesThePanel();

private:
    // Finds a control by object name and type together. findChild returns null when nothing fits,
    // and callers use the pointer at once, so a renamed control crashes the test.
    template <class T>
    T *control(const char *name) const
    {
        return m_panel->findChild<T *>(QLatin1String(name));
    }
    void type(const char *field, const QString &text);

    std::unique_ptr<ThumbnailProWidget> m_panel;
    // Owns the strip once addItem has taken it; m_strip is then only a way to reach it.
    QGraphicsScene *m_scene = nullptr;
    ThumbnailItem *m_strip = nullptr;
};

void TestThumbnailPanel::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestThumbnailPanel::init()
{
    m_panel = std::make_unique<ThumbnailProWidget>();
    m_scene = new QGraphicsScene;
    m_strip = new ThumbnailItem;
    m_scene->addItem(m_strip);
    // The default strip is 240 by 60, so its corner is 130 - 120 = 10 and 40 - 30 = 10.
    m_strip->setCenter(QPointF(130, 40)); // corner at (10, 10)
}

void TestThumbnailPanel::cleanup()
{
    // Deleting the scene deletes the strip, while the panel still exists unless the test dropped
    // it. A strip that a test has deleted itself has already left the scene, so nothing is freed
    // twice.
    delete m_scene;
    m_panel.reset();
}

// Stands for typing into a field and leaving it. setText skips the validator and does not emit
// editingFinished, so the signal is sent by hand and the limits are tested elsewhere, with key
// presses.
void TestThumbnailPanel::type(const char *field, const QString &text)
{
    auto *edit = control<QLineEdit>(field);
    edit->setText(text);
    emit edit->editingFinished();
}

void TestThumbnailPanel::captionsAndPlaces()
{
    QStringList captions;
    for (const char *name : {"pNameLabel", "pXLabel", "pYLabel", "pWidthLabel", "pHeightLabel", "label_6", "label_7",
                             "label", "label_2", "label_3", "label_4", "label_5"})
        captions << control<QLabel>(name)->text();
    QCOMPARE(captions, QStringList({"Name", "X", "Y", "W", "H", "Style", "Slide Color", "Item Width",
                                    "Item Height", "Normal", "Over", "Click"}));
    QCOMPARE(control<QCheckBox>("mIsShowSceneName")->text(), QStringLiteral("isShowSceneName"));
    auto *style = control<QComboBox>("mThumbnailStyle");
    QCOMPARE(style->count(), 2);
    QCOMPARE(style->itemText(0), QStringLiteral("Horizontal"));
    QCOMPARE(style->itemText(1), QStringLiteral("Veritical"));
    QCOMPARE(m_panel->objectName(), QStringLiteral("ThumbnailProWidget"));
    // Each colour picker stands in the row of its caption.
    QCOMPARE(control<QColorPickerCtrl>("mOverBgColor")->y(), control<QLabel>("label_4")->y());
    QCOMPARE(control<QColorPickerCtrl>("mClickBgColor")->y(), control<QLabel>("label_5")->y());
    QCOMPARE(control<QColorPickerCtrl>("mNormalBgColor")->y(), control<QLabel>("label_3")->y());
}

void TestThumbnailPanel::bindingShowsTheStripAndWritesNothing()
{
    // A vertical strip of a stored size: showing it must not cut it back to
    // three cells.
    m_strip->style = 1;
    // The style field is set directly, since setStyle would resize the strip to 80 by 120. No
    // style gives 90 by 300 with these cells, so a recalculation during binding would show.
    m_strip->setRect(0, 0, 90, 300);
    m_strip->anchor = 3;
    m_strip->isShowName = false;
    m_strip->slideColor = QColor(1, 2, 3);
    m_panel->setItems({m_strip});

    QCOMPARE(m_strip->panel, m_panel.get());
    QCOMPARE(m_strip->rect(), QRectF(0, 0, 90, 300));
    QCOMPARE(control<QLineEdit>("pNameLineEdit")->text(), QStringLiteral("Thumbnail"));
    QCOMPARE(control<QLineEdit>("pWidthLineEdit")->text(), QStringLiteral("90"));
    QCOMPARE(control<QLineEdit>("pHeightLineEdit")->text(), QStringLiteral("300"));
    QCOMPARE(control<QLineEdit>("pXLineEdit")->text(), QStringLiteral("10"));
    QCOMPARE(control<QLineEdit>("pYLineEdit")->text(), QStringLiteral("10"));
    QCOMPARE(control<QLineEdit>("mItemWidth")->text(), QStringLiteral("80"));
    QCOMPARE(control<QLineEdit>("mItemHeight")->text(), QStringLiteral("40"));
    QCOMPARE(control<QComboBox>("mThumbnailStyle")->currentIndex(), 1);
    QVERIFY(!control<QCheckBox>("mIsShowSceneName")->isChecked());
    QCOMPARE(control<QColorPickerCtrl>("mSlideButtonColor")->color(), QColor(1, 2, 3));
    QCOMPARE(control<SquaredCtrl>("widget")->m_pButtonGroup->checkedId(), 3);

    // A fresh strip shows its defaults.
    ThumbnailItem fresh;
    m_panel->setItems({&fresh});
    QCOMPARE(control<QLineEdit>("pWidthLineEdit")->text(), QStringLiteral("240"));
    QCOMPARE(control<QLineEdit>("pHeightLineEdit")->text(), QStringLiteral("60"));
    QCOMPARE(control<QComboBox>("mThumbnailStyle")->currentIndex(), 0);
    QVERIFY(control<QCheckBox>("mIsShowSceneName")->isChecked());
    QCOMPARE(control<SquaredCtrl>("widget")->m_pButtonGroup->checkedId(), 7);
    // Filling the controls with the new strip's values changes them, but those changes must not
    // reach the strip bound before.
    QCOMPARE(m_strip->rect(), QRectF(0, 0, 90, 300));
    m_panel->setItems({});
}

void TestThumbnailPanel::sizeAndCellFields()
{
    m_panel->setItems({m_strip});
    type("mItemWidth", QStringLiteral("100"));
    QCOMPARE(m_strip->cellWidth, 100);
    // A new cell width alone leaves the strip's size; the size is worked out from the cells when
    // the style changes.
    QCOMPARE(m_strip->rect().size(), QSizeF(240, 60));
    QCOMPARE(m_strip->pos(), QPointF(10, 10));

    type("pWidthLineEdit", QStringLiteral("300"));
    QCOMPARE(m_strip->rect().size(), QSizeF(300, 60));
    // The corner stays; the centre follows the new size.
    QCOMPARE(m_strip->pos(), QPointF(10, 10));
    QCOMPARE(m_strip->center, QPointF(160, 40));
}

void TestThumbnailPanel::typingTheCornerMovesOnlyWhenItChanged()
{
    m_panel->setItems({m_strip});
    type("pXLineEdit", QStringLiteral("0"));
    type("pYLineEdit", QStringLiteral("0"));
    QCOMPARE(m_strip->pos(), QPointF(0, 0));
    QCOMPARE(m_strip->center, QPointF(120, 30));

    // The corner half the strip's size above and left of the current one
    // puts the new centre on the old corner: a move like any other.
    m_strip->setCenter(QPointF(320, 130));
    QCOMPARE(m_strip->pos(), QPointF(200, 100));
    // Half the size is 120 by 30, so the corner (80, 70) gives the centre (200, 100), which is the
    // old corner. A check that compared the new centre with the old corner would see no move and
    // drop it.
    type("pXLineEdit", QStringLiteral("80"));
    type("pYLineEdit", QStringLiteral("70"));
    QCOMPARE(m_strip->pos(), QPointF(80, 70));
}

void TestThumbnailPanel::styleResizesTheStrip()
{
    m_panel->setItems({m_strip});
    auto *style = control<QComboBox>("mThumbnailStyle");
    // A column is one cell wide and three high, 80 by 3 * 40 = 120; a row is 3 * 80 = 240 by 40.
    // The first height of 60 does not come back, as the size follows from the cells.
    style->setCurrentIndex(1);
    QCOMPARE(m_strip->style, 1);
    QCOMPARE(m_strip->rect().size(), QSizeF(80, 120));
    QCOMPARE(control<QLineEdit>("pHeightLineEdit")->text(), QStringLiteral("120"));
    style->setCurrentIndex(0);
    QCOMPARE(m_strip->rect().size(), QSizeF(240, 40));
}

void TestThumbnailPanel::pickersEditTheColourTheirLabelsName()
{
    m_panel->setItems({m_strip});
    // Five different colours, none of them a default of the strip, so a picker wired to the wrong
    // field or to none fails the comparison.
    const QColor red(200, 10, 10);
    const QColor green(10, 200, 10);
    const QColor blue(10, 10, 200);
    const QColor grey(90, 90, 90);
    const QColor black(0, 0, 1);
    control<QColorPickerCtrl>("mOverBgColor")->setColor(red);
    control<QColorPickerCtrl>("mClickBgColor")->setColor(green);
    control<QColorPickerCtrl>("mNormalBgColor")->setColor(blue);
    control<QColorPickerCtrl>("mSlideButtonColor")->setColor(grey);
    control<QColorPickerCtrl>("mSceneNameColor")->setColor(black);
    QCOMPARE(m_strip->overColor, red);
    QCOMPARE(m_strip->clickColor, green);
    QCOMPARE(m_strip->normalColor, blue);
    QCOMPARE(m_strip->slideColor, grey);
    QCOMPARE(m_strip->nameColor, black);
}

void TestThumbnailPanel::namesFontAndAnchor()
{
    m_panel->setItems({m_strip});
    control<QCheckBox>("mIsShowSceneName")->setChecked(false);
    QVERIFY(!m_strip->isShowName);
    QFont font(QStringLiteral("Liberation Serif"), 15);
    control<QFontPickerCtrl>("mShowSceneNameFont")->setCurrentFont(font);
    QCOMPARE(m_strip->nameFont, font);
    control<SquaredCtrl>("widget")->clickButton(2);
    QCOMPARE(m_strip->anchor, 2);
}

void TestThumbnailPanel::fieldsTakeOnlySensibleNumbers_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("cell width 0") << "mItemWidth" << "0" << false;
    QTest::newRow("cell width 1") << "mItemWidth" << "1" << true;
    QTest::newRow("cell height 501") << "mItemHeight" << "501" << false;
    QTest::newRow("width 5") << "pWidthLineEdit" << "5" << false;
    QTest::newRow("width 500") << "pWidthLineEdit" << "500" << true;
    QTest::newRow("x 1001") << "pXLineEdit" << "1001" << false;
    QTest::newRow("x letters") << "pXLineEdit" << "ab" << false;
}

void TestThumbnailPanel::fieldsTakeOnlySensibleNumbers()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    // No strip is bound: the limits belong to the fields. keyClicks goes through the validator,
    // which setText skips, and the check judges the text the field holds after that.
    auto *edit = control<QLineEdit>(field.toLatin1().constData());
    edit->clear();
    QTest::keyClicks(edit, text);
    QCOMPARE(edit->hasAcceptableInput(), accepted);
}

void TestThumbnailPanel::selectionWithoutStripShowsTheSame()
{
    m_panel->setItems({m_strip});
    QGraphicsRectItem other;
    // Neither a foreign item nor a null pointer may be taken for a strip. m_strip is unbound by
    // this, while its last values stay in the controls.
    m_panel->setItems({&other, nullptr});
    QCOMPARE(control<QLineEdit>("pNameLineEdit")->text(), QStringLiteral("Thumbnail"));
    // Unbound: the controls edit nothing.
    control<QColorPickerCtrl>("mOverBgColor")->setColor(QColor(9, 9, 9));
    QCOMPARE(m_strip->overColor, QColor(255, 255, 255));
}

void TestThumbnailPanel::deletedStripLeavesThePanel()
{
    m_panel->setItems({m_strip});
    // The strip has to leave the panel's list as it is destroyed. If the panel kept the pointer,
    // the edits that follow would write to freed memory.
    delete m_strip;
    QVERIFY(m_panel->boundItems().isEmpty());
    type("pWidthLineEdit", QStringLiteral("100")); // reaches no strip
    control<QComboBox>("mThumbnailStyle")->setCurrentIndex(1);

    // The panel going first leaves strips without a panel.
    auto *strip = new ThumbnailItem;
    m_scene->addItem(strip);
    m_panel->setItems({strip});
    m_panel.reset();
    // The strip outlives its panel here, so its link back must be cleared; the move that follows
    // has no panel to update.
    QVERIFY(!strip->panel);
    strip->setCenter(QPointF(5, 5));
}

QTEST_MAIN(TestThumbnailPanel)
#include "tst_thumbnailpanel.moc"
