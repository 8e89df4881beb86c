/*
 * Works the button's property panel through its own controls, by typing, clicking and choosing,
 * and then checks both the bound button and what the panel shows. init builds the fake services,
 * the document and the panel in that order and binds a button that no document list holds, which
 * is why cleanup deletes it itself. A picture choice takes its path from an answer handed to the
 * fake services beforehand, and an accepted picture ends up copied into the project folder.
 */
#include "document/lxdocument.h"
#include "fakeuiservices.h"
#include "panels/qfilepickerctrl.h"
#include "testsupport.h"
#include "widgets/buttonitem.h"
#include "widgets/buttonprowidget.h"
#include "workwait.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestButtonPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void typedPlaceMovesButton();
    void chosenNormalPictureResizesAroundCentre();
    void refusedPictureChangesNothing_data();
    void refusedPictureChangesNothing();
    void toggleStyleShowsItsGroup();
    void deletedButtonLeavesPanel();

private:
    void choosePicture(QFilePickerCtrl *picker, const QString &answer);

    QTemporaryDir m_project;
    std::unique_ptr<LxDocument> m_document;
    std::unique_ptr<ButtonProWidget> m_panel;
    ButtonItem *m_button = nullptr;
    std::unique_ptr<FakeUiServices> m_ui;
};

void TestButtonPanel::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestButtonPanel::init()
{
    m_ui = std::make_unique<FakeUiServices>();
    m_document = std::make_unique<LxDocument>(m_project.filePath(QStringLiteral("tour.lx")));
    m_panel = std::make_unique<ButtonProWidget>();
    m_panel->setDocument(m_document.get());
    m_button = new ButtonItem;
    m_button->setPos(100, 100);
    m_panel->setItems({m_button});
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get(), workWaitMs));
}

void TestButtonPanel::cleanup()
{
    // The button goes first, while the panel bound to it still stands, and the panel goes before
    // the document it was given.
    delete m_button;
    m_button = nullptr;
    m_panel.reset();
    m_document.reset();
    m_ui.reset();
}

// The answer has to be in place before the click, because the click is what asks for a file.
void TestButtonPanel::choosePicture(QFilePickerCtrl *picker, const QString &answer)
{
    m_ui->fileAnswers = {answer};
    auto *browse = picker->findChild<QPushButton *>();
    QVERIFY(browse);
    QTest::mouseClick(browse, Qt::LeftButton);
}

void TestButtonPanel::typedPlaceMovesButton()
{
    QCOMPARE(m_panel->pWidthLineEdit->text(), QStringLiteral("32"));
    QCOMPARE(m_panel->pXLineEdit->text(), QStringLiteral("100"));
    m_panel->pXLineEdit->setFocus();
    m_panel->pXLineEdit->selectAll();
    QTest::keyClicks(m_panel->pXLineEdit, QStringLiteral("250"));
    QTest::keyClick(m_panel->pXLineEdit, Qt::Key_Return);
    QCOMPARE(m_button->pos(), QPointF(250, 100));
    QCOMPARE(m_panel->pXLineEdit->text(), QStringLiteral("250"));

    m_panel->pWidthLineEdit->setFocus();
    m_panel->pWidthLineEdit->selectAll();
    QTest::keyClicks(m_panel->pWidthLineEdit, QStringLiteral("64"));
    QTest::keyClick(m_panel->pWidthLineEdit, Qt::Key_Return);
    QCOMPARE(m_button->rect().size(), QSizeF(64, 32));
    // A typed width grows the button from its left edge; a chosen picture, tested below, keeps the
    // centre instead.
    QCOMPARE(m_button->pos(), QPointF(250, 100));
}

void TestButtonPanel::chosenNormalPictureResizesAroundCentre()
{
    QTemporaryDir elsewhere;
    const QString picture =
        TestSupport::writePicture(elsewhere.filePath(QStringLiteral("wide.png")), {48, 16}, Qt::yellow);
    choosePicture(m_panel->pNormalFilePickerCtrl, picture);
    // The 32 x 32 button at (100, 100) has its centre at (116, 116), so a 48 x 16 picture puts it
    // at 116 - 24 = 92 and 116 - 8 = 108.
    QCOMPARE(m_button->pos(), QPointF(92, 108));
    QCOMPARE(m_button->rect().size(), QSizeF(48, 16));
    // Copied into the project, and named from there.
    const QString stored = QDir::fromNativeSeparators(m_button->normalImage);
    QCOMPARE(stored, QStringLiteral("resource/image/wide.png"));
    QVERIFY(QFileInfo::exists(m_project.filePath(stored)));
    QCOMPARE(m_button->shownPicture().size(), QSize(48, 16));
    QCOMPARE(m_panel->pNormalFilePickerCtrl->filePath(), m_button->normalImage);

    // The other pictures are only stored.
    choosePicture(m_panel->pOverFilePickerCtrl, picture);
    QCOMPARE(m_button->overImage, m_button->normalImage);
    QCOMPARE(m_button->rect().size(), QSizeF(48, 16));
}

void TestButtonPanel::refusedPictureChangesNothing_data()
{
    QTest::addColumn<QString>("answer");
    // A file that is there but cannot be read as a picture is reported once; a missing file and a
    // cancelled choice pass in silence.
    QTest::addColumn<int>("messages");
    QTest::newRow("missing file") << QStringLiteral("/no/such/picture.png") << 0;
    QTest::newRow("unreadable file") << QStringLiteral("notapicture.png") << 1;
    QTest::newRow("picture cut short") << QStringLiteral("cut.png") << 1;
    QTest::newRow("cancelled") << QString() << 0;
}

void TestButtonPanel::refusedPictureChangesNothing()
{
    QFETCH(QString, answer);
    QFETCH(int, messages);
    if (answer == QLatin1String("notapicture.png")) {
        answer = m_project.filePath(answer);
        QFile file(answer);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file closes when this block ends, so its content is on disk before the picker is
        // asked for it.
        file.write("not a picture");
    } else if (answer == QLatin1String("cut.png")) {
        answer = TestSupport::writeCutPicture(m_project.filePath(answer), {40, 30});
    }
    const QString red = TestSupport::writePicture(m_project.filePath(QStringLiteral("red.png")), {20, 20}, Qt::red);
    // Set straight on the item, the 20 x 20 picture leaves the button's size alone, so 32 x 32 is
    // what a refusal has to keep.
    m_button->setNormalImage(red);
    m_panel->setItems({m_button});

    choosePicture(m_panel->pNormalFilePickerCtrl, answer);
    QCOMPARE(m_button->normalImage, red);
    QCOMPARE(m_button->shownPicture().size(), QSize(20, 20));
    QCOMPARE(m_button->rect().size(), QSizeF(32, 32));
    QCOMPARE(m_panel->pNormalFilePickerCtrl->filePath(), red);
    QCOMPARE(m_ui->messages().size(), messages);
    // A refused picture must leave no copy behind, or the project would collect files that no
    // button uses.
    QVERIFY(!QFileInfo::exists(m_project.filePath(QStringLiteral("resource/image/notapicture.png"))));
    QVERIFY(!QFileInfo::exists(m_project.filePath(QStringLiteral("resource/image/cut.png"))));

    // Without a picture to take, the button keeps its size.
    m_button->chooseNormalPicture(m_project.filePath(QStringLiteral("gone.png")), true);
    QCOMPARE(m_button->rect().size(), QSizeF(32, 32));
}

void TestButtonPanel::toggleStyleShowsItsGroup()
{
    QVERIFY(m_panel->pToggleImageGroupBox->isHidden());
    m_panel->pButtonTyleComboBox->setCurrentIndex(1);
    QCOMPARE(m_button->style, int(ButtonItem::Toggle));
    QVERIFY(m_panel->pToggleImageGroupBox->isVisible());
    QVERIFY(m_panel->mHintSelectSet->isEnabled());
    // Set on the item, not through the panel, to show that going back to the plain style hides the
    // group but keeps its paths.
    m_button->togglePressImage = QStringLiteral("kept.png");
    m_panel->pButtonTyleComboBox->setCurrentIndex(0);
    QVERIFY(m_panel->pToggleImageGroupBox->isHidden());
    QCOMPARE(m_button->togglePressImage, QStringLiteral("kept.png"));

    // Binding a toggle button shows the group without writing back.
    ButtonItem toggle;
    toggle.style = ButtonItem::Toggle;
    toggle.anchor = 5;
    m_panel->setItems({&toggle});
    QVERIFY(m_panel->pToggleImageGroupBox->isVisible());
    QCOMPARE(toggle.anchor, 5);
    // Bound back before the local toggle goes out of scope, so the panel does not stay on it.
    m_panel->setItems({m_button});
}

void TestButtonPanel::deletedButtonLeavesPanel()
{
    delete m_button;
    // Cleared so that the delete in cleanup does nothing.
    m_button = nullptr;
    QCOMPARE(m_panel->boundButton(), nullptr);
    // Edits now reach nothing.
    m_panel->pXLineEdit->setFocus();
    // No check follows: the test passes if these edits run without touching the deleted button.
    QTest::keyClicks(m_panel->pXLineEdit, QStringLiteral("5"));
    QTest::keyClick(m_panel->pXLineEdit, Qt::Key_Return);
    m_panel->pButtonTyleComboBox->setCurrentIndex(1);
}

QTEST_MAIN(TestButtonPanel)
#include "tst_buttonpanel.moc"
