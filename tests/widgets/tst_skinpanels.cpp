/*
 * Checks the property panels of four skin items: image, text area, combo box and loading bar. Most
 * tests hand one or more items to a panel with setItems, work the form's own widgets as a user
 * would, then compare the item's fields and the form. Data flows both ways: filling shows the item
 * without changing it, while an edit goes through the panel into the item and, for the loading
 * bar, on into its project's publish settings. Answers for the file and colour pickers are queued
 * in the fake services before the click that asks for them.
 */
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/publishsettings.h"
#include "fakeuiservices.h"
#include "panels/qcolorpickerctrl.h"
#include "panels/qfilepickerctrl.h"
#include "panels/sliderctrl.h"
#include "panels/squaredctrl.h"
#include "testsupport.h"
#include "widgets/comboxitem.h"
#include "widgets/comboxprowidget.h"
#include "widgets/imageitem.h"
#include "widgets/lximageprowidget.h"
#include "widgets/lxprogressbar.h"
#include "widgets/lxprogressbarprowidget.h"
#include "widgets/textareaitem.h"
#include "widgets/textareaprowidget.h"

#include "ui_comboxprowidget.h"
#include "ui_lximageprowidget.h"
#include "ui_lxprogressbarprowidget.h"
#include "ui_textareaprowidget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <cmath>
#include <memory>

// Qt Test runs the private slots in the order declared here. A slot ending in _data is not a test
// itself: it supplies the rows for the slot that has the same name without the ending.
class TestSkinPanels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formsStartAsDesigned();
    void fillingWritesNothingBack();
    void imageGeometryKeepsTheCorner();
    void imageModeFollowsTheCombo();
    void imagePicturePicked_data();
    void imagePicturePicked();
    void textAreaEdits();
    void textAreaTextReadsWhateverItsInk_data();
    void textAreaTextReadsWhateverItsInk();
    void alignmentButtonsShowWhatIsPainted_data();
    void alignmentButtonsShowWhatIsPainted();
    void comboStyleTakesTheProjectsNames();
    void comboStyleWithoutProject();
    void comboHeightStaysOneRow();
    void loadingBarWritesItsOwnProject();
    void panelsNeverReachDeletedItems();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeUiServices> m_ui;
    std::unique_ptr<LxDocument> m_document;
};

void TestSkinPanels::initTestCase()
{
    TestSupport::isolateConfiguration();
}

// Runs before each test and again before each data row, so no item, answer or copied file carries
// over. The folder has to exist first because the document's path is built from it.
void TestSkinPanels::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_ui = std::make_unique<FakeUiServices>();
    // Only the folder is made. The document gets a path inside it but no .lx file is written,
    // which is enough for tests that work on the document in memory.
    QDir().mkpath(m_dir->filePath(QStringLiteral("Museum")));
    m_document = std::make_unique<LxDocument>(m_dir->filePath(QStringLiteral("Museum/Museum.lx")));
}

// Takes things down in the reverse order of init, so the document is gone before the temporary
// folder under it is removed. A test may already have reset the document itself; resetting an
// empty pointer does nothing.
void TestSkinPanels::cleanup()
{
    m_document.reset();
    m_ui.reset();
    m_dir.reset();
}

// Looks at the forms before setItems was ever called, so what is compared here comes from the
// forms and constructors alone.
void TestSkinPanels::formsStartAsDesigned()
{
    LxImageProWidget image;
    QCOMPARE(image.objectName(), QStringLiteral("LxImageProWidget"));
    QCOMPARE(image.form()->pButtonTyleComboBox->count(), 2);
    QCOMPARE(image.form()->pButtonTyleComboBox->itemText(0), QStringLiteral("Actual Size"));
    QCOMPARE(image.form()->pButtonTyleComboBox->itemText(1), QStringLiteral("Best Fit"));

    ComboxProWidget combo;
    QCOMPARE(combo.form()->pStyleValue->count(), 3);
    // The blank after the word is part of the entry's text. An exact search such as findText needs
    // it as well.
    QCOMPARE(combo.form()->pStyleValue->itemText(2), QStringLiteral("Tour "));

    TextAreaProWidget text;
    QVERIFY(text.form()->mTextEdit->toPlainText().isEmpty());
    // No item is bound yet, so no alignment may be shown as chosen.
    for (QPushButton *button : {text.form()->pMAlignLeft, text.form()->pMAlignCenter, text.form()->pMAlignRight}) {
        QVERIFY(button->isCheckable());
        QVERIFY(!button->isChecked());
        QVERIFY(!button->icon().isNull());
    }
    QCOMPARE(text.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    LxProgressBarProWidget bar;
    QVERIFY(!bar.form()->pNameLineEdit->isEnabled());
    QCOMPARE(bar.form()->m_isShowText->text(), QStringLiteral("Is show loading text"));
}

// Guards against the feedback loop in which filling a form fires its change signals and the panel
// takes them for edits, overwriting the item with rounded or rebuilt values.
void TestSkinPanels::fillingWritesNothingBack()
{
    // Values a panel could not show exactly: a colour whose alpha does not
    // match its percentage, a data style whose entries are not the project's.
    TextAreaProWidget textPanel;
    textPanel.setDocument(m_document.get());
    TextAreaItem area;
    // Alpha 4 of 255 is under 2 percent, while bgAlpha says 50. Had the slider's value been
    // written back, the alpha would have become 127, so the unchanged colour below shows that
    // nothing was.
    area.bgColor = QColor(1, 2, 3, 4);
    area.bgAlpha = 50;
    // None of the three buttons stands for 7; they stand for 1, 2 and 3. A button writing back its
    // state would replace the 7.
    area.alignStyle = 7;
    textPanel.setItems({&area});
    textPanel.setItems({&area});   // connected now
    QCOMPARE(area.bgColor, QColor(1, 2, 3, 4));
    QCOMPARE(area.alignStyle, 7);
    QCOMPARE(textPanel.form()->pBgAlphaSliderCtrl->slider()->value(), 50);

    ComboxProWidget comboPanel;
    comboPanel.setDocument(m_document.get());
    ComboxItem first;
    ComboxItem second;
    second.dataStyle = ComboxItem::Maps;
    // The document has no maps, so a list rebuilt from it would be empty. The entry survives only
    // if selecting the style during filling is not treated as a choice by the user.
    second.entries = QStringList{QStringLiteral("kept")};
    comboPanel.setItems({&first});
    comboPanel.setItems({&second});
    QCOMPARE(second.entries, QStringList{QStringLiteral("kept")});
    QCOMPARE(comboPanel.form()->pStyleValue->currentIndex(), 1);

    // A list without the kind leaves the form as it was.
    comboPanel.setItems({&area});
    QCOMPARE(comboPanel.form()->pStyleValue->currentIndex(), 1);
}

// Typed sizes grow the item from its top left corner, and typed positions move that corner. The
// centre is what follows from the two.
void TestSkinPanels::imageGeometryKeepsTheCorner()
{
    LxImageProWidget panel;
    panel.setDocument(m_document.get());
    ImageItem image;
    image.setPos(50, 20);
    panel.setItems({&image});
    // The item points back to its panel. That link lets a change made to the item refresh the
    // form.
    QCOMPARE(image.panel.data(), &panel);

    TestSupport::typeAndEnter(panel.form()->pWidthLineEdit, QStringLiteral("300"));
    // Only the width was typed, so the height stays at the 120 the item started with.
    QCOMPARE(image.rect().size(), QSizeF(300, 120));
    QCOMPARE(image.pos(), QPointF(50, 20));
    TestSupport::typeAndEnter(panel.form()->pXLineEdit, QStringLiteral("70"));
    QCOMPARE(image.pos(), QPointF(70, 20));
    // The corner plus half the size: 70 + 300 / 2 = 220 and 20 + 120 / 2 = 80.
    QCOMPARE(image.center, QPointF(220, 80));
    // The moved image refreshed its panel.
    QCOMPARE(panel.form()->pXLineEdit->text(), QStringLiteral("70"));
    // Text the validator refuses is not applied.
    TestSupport::typeAndEnter(panel.form()->pWidthLineEdit, QStringLiteral("5"));
    QCOMPARE(image.rect().width(), 300.0);

    // The anchor is stored; nothing on the stage moves.
    panel.form()->widget->m_pButtonGroup->button(8)->click();
    QCOMPARE(image.anchor, 8);
    QCOMPARE(image.pos(), QPointF(70, 20));
}

// Index 0 ties the item's size to its picture and index 1 frees it again. The test walks through
// both in that order, because the second half starts from the size the first half left.
void TestSkinPanels::imageModeFollowsTheCombo()
{
    const QString picture = TestSupport::writePicture(m_dir->filePath(QStringLiteral("Museum/p.png")),
                                                      QSize(40, 30), Qt::green);
    LxImageProWidget panel;
    ImageItem image;
    image.setFilePath(picture);
    image.setPos(10, 10);
    panel.setItems({&image});
    // QComboBox reports a change of index only when the index really changes, so this step needs
    // the new image to have been shown at an index other than 0.
    panel.form()->pButtonTyleComboBox->setCurrentIndex(0);
    QCOMPARE(image.displayMode, int(ImageItem::ActualSize));
    QCOMPARE(image.rect().size(), QSizeF(40, 30));
    QCOMPARE(image.pos(), QPointF(10, 10));
    QVERIFY(!image.resizable);
    // At Actual Size the picture gives the size: what is typed into the
    // size fields changes nothing; the corner still moves.
    TestSupport::typeAndEnter(panel.form()->pWidthLineEdit, QStringLiteral("137"));
    TestSupport::typeAndEnter(panel.form()->pHeightLineEdit, QStringLiteral("137"));
    TestSupport::typeAndEnter(panel.form()->pYLineEdit, QStringLiteral("25"));
    QCOMPARE(image.rect().size(), QSizeF(40, 30));
    QCOMPARE(image.pos(), QPointF(10, 25));
    // The refused 137 does not stay in the field; the form goes back to the width the item really
    // has.
    QCOMPARE(panel.form()->pWidthLineEdit->text(), QStringLiteral("40"));
    panel.form()->pButtonTyleComboBox->setCurrentIndex(1);
    QCOMPARE(image.displayMode, int(ImageItem::Stretched));
    QVERIFY(image.resizable);
    TestSupport::typeAndEnter(panel.form()->pWidthLineEdit, QStringLiteral("137"));
    // The width is free now, and the height stays at the picture's 30. The proportions are not
    // kept: 137 to 30 is far from 40 to 30.
    QCOMPARE(image.rect().size(), QSizeF(137, 30));
}

void TestSkinPanels::imagePicturePicked_data()
{
    QTest::addColumn<QString>("picked");      // relative to the test folder; empty cancels
    QTest::addColumn<bool>("taken");
    QTest::addColumn<bool>("warned");

    // The name carries quotes and a %1 to catch code that builds the path by quoting or by
    // QString::arg, where %1 would be replaced and the copy would end up under another name.
    QTest::newRow("picture") << "elsewhere/say \"cheese\" %1.png" << true << false;
    // The ending says picture but the content is plain text, so the row passes only if the file is
    // really read as an image.
    QTest::newRow("not a picture") << "elsewhere/notes.png" << false << true;
    QTest::newRow("missing file") << "elsewhere/gone.png" << false << true;
    QTest::newRow("cancelled") << "" << false << false;
}

// A picked picture is copied into the resource/image folder beside the project file, and the item
// then refers to the copy. A refused or cancelled pick leaves the item without a picture.
void TestSkinPanels::imagePicturePicked()
{
    QFETCH(QString, picked);
    QFETCH(bool, taken);
    QFETCH(bool, warned);
    TestSupport::writePicture(m_dir->filePath(QStringLiteral("elsewhere/say \"cheese\" %1.png")), QSize(30, 20),
                              Qt::red);
    QFile notes(m_dir->filePath(QStringLiteral("elsewhere/notes.png")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("text");
    notes.close();
    // The current folder belongs to some other project.
    const QString current = QDir::currentPath();
    QDir().mkpath(m_dir->filePath(QStringLiteral("Other")));
    // With this as the current folder, a copy made to a relative path would land under
    // Other/resource, which is checked for below.
    QDir::setCurrent(m_dir->filePath(QStringLiteral("Other")));

    LxImageProWidget panel;
    panel.setDocument(m_document.get());
    ImageItem image;
    panel.setItems({&image});
    // An empty answer stands for the cancelled dialog. It is queued before the click, because the
    // click runs the whole pick before it returns.
    m_ui->fileAnswers << (picked.isEmpty() ? QString() : m_dir->filePath(picked));
    panel.form()->pNormalFilePickerCtrl->findChild<QAbstractButton *>(QStringLiteral("pBrowseBtn"))->click();
    // Put back before the first comparison, since a failing QCOMPARE leaves the function at once
    // and would otherwise leave later tests running in a folder that is about to be removed.
    QDir::setCurrent(current);

    const QString copy = m_dir->filePath(QStringLiteral("Museum/resource/image/say \"cheese\" %1.png"));
    QCOMPARE(QFileInfo::exists(copy), taken);
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("Other/resource"))));
    QCOMPARE(m_ui->messages().size(), warned ? 1 : 0);
    if (taken) {
        QCOMPARE(image.normalImage, copy);
        QVERIFY(image.hasPicture());
        // The 30 by 20 picture is fitted to the item, not the item to the picture.
        QCOMPARE(image.rect().size(), QSizeF(160, 120));
    } else {
        QCOMPARE(image.normalImage, QString());
        QVERIFY(!image.hasPicture());
    }
    // The picker field must agree with the item in each row, so a refused path may not linger in
    // it.
    QCOMPARE(panel.form()->pNormalFilePickerCtrl->filePath(), image.normalImage);
}

// One item goes through the text, opacity, colour, alignment, anchor and size edits in turn. Later
// checks build on earlier ones, such as the percentage that must outlast a new colour.
void TestSkinPanels::textAreaEdits()
{
    TextAreaProWidget panel;
    panel.setDocument(m_document.get());
    TextAreaItem area;
    area.setPos(30, 40);
    panel.setItems({&area});

    QTest::keyClicks(panel.form()->mTextEdit, QStringLiteral("Say \"hi\""));
    QTest::keyClick(panel.form()->mTextEdit, Qt::Key_Return);
    QTest::keyClicks(panel.form()->mTextEdit, QStringLiteral("100%1"));
    // The Return key arrives in the item as a single newline, and the quotes and the %1 come
    // through as typed.
    QCOMPARE(area.text, QStringLiteral("Say \"hi\"\n100%1"));

    TestSupport::typeAndEnter(panel.form()->pBgAlphaSliderCtrl->findChild<QLineEdit *>(QStringLiteral("pLineEdit")),
           QStringLiteral("50"));
    QCOMPARE(area.bgAlpha, 50);
    // 50 percent of 255 is 127.5, and the fraction is dropped.
    QCOMPARE(area.bgColor.alpha(), 127);
    // A picked colour keeps the percentage.
    m_ui->colorAnswers << QColor(9, 8, 7);
    panel.form()->pBgColorPickerCtrl->click();
    // rgb() reports the colour as opaque, so this compares red, green and blue and leaves the
    // alpha out.
    QCOMPARE(area.bgColor.rgb(), QColor(9, 8, 7).rgb());
    QCOMPARE(area.bgAlpha, 50);
    m_ui->colorAnswers << QColor(1, 200, 3);
    panel.form()->pScrollBarColorPickerCtrl->click();
    QCOMPARE(area.scrollBarColor, QColor(1, 200, 3));
    QVERIFY(!area.scrollBarThumbImage(Qt::Vertical).isNull());

    panel.form()->pMAlignRight->click();
    QCOMPARE(area.alignStyle, 3);
    QVERIFY(panel.form()->pMAlignRight->isChecked());
    QVERIFY(!panel.form()->pMAlignLeft->isChecked());

    // The anchor is settable.
    panel.form()->widget->m_pButtonGroup->button(4)->click();
    QCOMPARE(area.anchor, 4);

    TestSupport::typeAndEnter(panel.form()->pWidthLineEdit, QStringLiteral("300"));
    QCOMPARE(area.rect().size(), QSizeF(300, 400));
    QCOMPARE(area.pos(), QPointF(30, 40));
}

namespace {

// Contrast ratio as the WCAG defines it, from 1 for equal colours to 21 for black on white: (1 +
// 0.05) / (0 + 0.05). The order of the arguments does not matter, and alpha is ignored, so callers
// pass colours as they appear on screen.
double contrastBetween(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &colour) {
        // Turns an sRGB channel into linear light before weighting. For a grey of 118 the channel
        // is 0.463, which gives about 0.18, not 0.46.
        const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The text editor as it shows: the colour most of it shows (its ground) and
// the pixel that stands out most from it (a glyph's stem, in the ink).
QPair<QColor, QColor> shownInkAndGround(QWidget *editor)
{
    // Converting to RGB32 drops transparency, so pixels that look the same are counted under one
    // key.
    const QImage shot = editor->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x)
            ++counts[shot.pixel(x, y)];
    }
    // Zero is a safe start because pixels of an RGB32 image read back with alpha 255, so 0 is not
    // among the keys. Its count is 0 and the first colour met replaces it.
    QRgb ground = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > counts.value(ground))
            ground = it.key();
    }
    // Starts at the ground itself, with a contrast of 1. An editor that paints no visible text
    // therefore returns the same colour twice and fails the 4.5 limit. Smoothed glyph edges lie
    // between ink and ground, so they lose to a full stem.
    QColor ink = QColor::fromRgb(ground);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (contrastBetween(QColor::fromRgb(it.key()), QColor::fromRgb(ground))
            > contrastBetween(ink, QColor::fromRgb(ground)))
            ink = QColor::fromRgb(it.key());
    }
    return qMakePair(ink, QColor::fromRgb(ground));
}

} // namespace

// The panel's editor shows the whole text in the item's ink, readable on
// its ground, for the ink the item comes with and for one picked later; the
// item keeps its ink as it is.
void TestSkinPanels::textAreaTextReadsWhateverItsInk_data()
{
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<QColor>("picked");
    QTest::newRow("black, then white") << QColor(0, 0, 0) << QColor(255, 255, 255);
    QTest::newRow("white, then black") << QColor(255, 255, 255) << QColor(0, 0, 0);
    // This grey is a narrow case: its contrast is about 4.54 on white and 4.62 on black, so there
    // is little room above the limit of 4.5 on either.
    QTest::newRow("mid grey, then navy") << QColor(118, 118, 118) << QColor(0, 0, 128);
    QTest::newRow("yellow, then dark red") << QColor(255, 230, 0) << QColor(120, 0, 0);
    // Alpha 40 would leave the letters almost invisible if painted as it is. The editor has to
    // show them opaque while the item keeps the 40.
    QTest::newRow("translucent white, then grey") << QColor(255, 255, 255, 40) << QColor(90, 90, 90);
}

void TestSkinPanels::textAreaTextReadsWhateverItsInk()
{
    QFETCH(QColor, ink);
    QFETCH(QColor, picked);
    TextAreaProWidget panel;
    panel.setDocument(m_document.get());
    TextAreaItem area;
    area.text = QStringLiteral("Opening hours\nMon-Fri 9-18");
    // Set before setItems, so the first ink reaches the editor through filling, while the second
    // one arrives through the colour picker.
    area.fontColor = ink;
    panel.setItems({&area});
    QTextEdit *editor = panel.form()->mTextEdit;

    // Grabs the viewport, which leaves out the frame and scroll bars, and compares what is painted
    // with the ink the item should hold.
    const auto check = [&](const QColor &shown) {
        const auto [seen, ground] = shownInkAndGround(editor->viewport());
        QVERIFY2(contrastBetween(seen, ground) >= 4.5,
                 qPrintable(QStringLiteral("%1 on %2").arg(seen.name(), ground.name())));
        // In the ink, made opaque.
        QVERIFY2(contrastBetween(seen, QColor(shown.rgb())) < 1.1,
                 qPrintable(QStringLiteral("%1 shown for %2").arg(seen.name(), shown.name())));
        QCOMPARE(area.fontColor, shown);
    };
    check(ink);
    // A failing check returns only from the lambda, so the test has to stop itself here before it
    // picks the next ink.
    if (QTest::currentTestFailed())
        return;
    // The text already there takes the picked ink too.
    m_ui->colorAnswers << picked;
    panel.form()->mFontColor->click();
    check(picked);
}

// Values outside 1 to 3 count as left, which the rows 0 and 4 cover on both sides of the range.
void TestSkinPanels::alignmentButtonsShowWhatIsPainted_data()
{
    QTest::addColumn<int>("alignStyle");
    QTest::addColumn<int>("checked");   // 0 left, 1 centre, 2 right
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("left") << 1 << 0;
    QTest::newRow("centre") << 2 << 1;
    QTest::newRow("right") << 3 << 2;
    QTest::newRow("4") << 4 << 0;
}

void TestSkinPanels::alignmentButtonsShowWhatIsPainted()
{
    QFETCH(int, alignStyle);
    QFETCH(int, checked);
    TextAreaProWidget panel;
    TextAreaItem area;
    area.alignStyle = alignStyle;
    panel.setItems({&area});
    const QList<QPushButton *> buttons{panel.form()->pMAlignLeft, panel.form()->pMAlignCenter,
                                       panel.form()->pMAlignRight};
    for (int i = 0; i < buttons.size(); ++i)
        QCOMPARE(buttons.at(i)->isChecked(), i == checked);
    // Showing 0 or 4 as left must not turn the stored value into 1.
    QCOMPARE(area.alignStyle, alignStyle);
}

void TestSkinPanels::comboStyleTakesTheProjectsNames()
{
    // The order of appending matters: the entries are expected in the same order, and the first
    // one becomes the text shown.
    for (const char *name : {"Hall", "Garden"}) {
        auto *pano = new LxPanoInfo;
        pano->name = QLatin1String(name);
        m_document->panoModel.appendPano(pano);
    }
    ComboxProWidget panel;
    panel.setDocument(m_document.get());
    ComboxItem box;
    box.name = QStringLiteral("Rooms");
    // Starting from Maps puts the combo at index 1, so choosing index 0 below is a real change and
    // fires its signal.
    box.dataStyle = ComboxItem::Maps;
    panel.setItems({&box});
    panel.form()->pStyleValue->setCurrentIndex(0);
    QCOMPARE(box.dataStyle, int(ComboxItem::Panoramas));
    QCOMPARE(box.entries, (QStringList{"Hall", "Garden"}));
    QCOMPARE(box.shownText(), QStringLiteral("Hall"));
    // No maps: no entries, and the box shows its name again.
    panel.form()->pStyleValue->setCurrentIndex(1);
    QVERIFY(box.entries.isEmpty());
    QCOMPARE(box.shownText(), QStringLiteral("Rooms"));
}

// With no document set there are no names to fetch. The style is still stored, but the entries
// stay as they were and are not emptied.
void TestSkinPanels::comboStyleWithoutProject()
{
    ComboxProWidget panel;
    ComboxItem box;
    box.entries = QStringList{QStringLiteral("Hall")};
    panel.setItems({&box});
    panel.form()->pStyleValue->setCurrentIndex(2);
    QCOMPARE(box.dataStyle, int(ComboxItem::Tours));
    QCOMPARE(box.entries, QStringList{QStringLiteral("Hall")});
}

void TestSkinPanels::comboHeightStaysOneRow()
{
    ComboxProWidget panel;
    ComboxItem box;
    panel.setItems({&box});
    // The typed height is ignored, as the box stays 20 high. The 15 typed next is refused as a
    // width, which leaves 120.
    TestSupport::typeAndEnter(panel.form()->pHeightLineEdit, QStringLiteral("30"));
    TestSupport::typeAndEnter(panel.form()->pWidthLineEdit, QStringLiteral("15"));
    QCOMPARE(box.rect().size(), QSizeF(120, 20));
    TestSupport::typeAndEnter(panel.form()->pWidthLineEdit, QStringLiteral("200"));
    QCOMPARE(box.rect().size(), QSizeF(200, 20));
}

// The panel has to follow the bar's own document, not the one given to setDocument. Two documents
// are used so that an edit that goes astray shows up in the other one.
void TestSkinPanels::loadingBarWritesItsOwnProject()
{
    LxDocument other(m_dir->filePath(QStringLiteral("Park/Park.lx")));
    LxProgressBarProWidget panel;
    panel.setDocument(&other);   // the project shown in the dock is another one
    LxProgressBar bar;
    bar.document = m_document.get();
    bar.setPos(450, 400);
    panel.setItems({&bar});
    // A copy, not a reference, so it still holds the old values when the other project is compared
    // with it below.
    const PublishSettings untouched = other.publishSettings;

    panel.form()->m_isShowText->click();
    // The check box is stored as 2 when on and 0 when off, not as 1 and 0.
    QCOMPARE(bar.showText, 2);
    QCOMPARE(m_document->publishSettings.ShowProgressText, 2);
    // The text colour can be chosen only while the text is shown; switching the text off below
    // disables it again.
    QVERIFY(panel.form()->mTextColor->isEnabled());
    TestSupport::typeAndEnter(panel.form()->pWidthLineEdit, QStringLiteral("300"));
    QCOMPARE(bar.rect().size(), QSizeF(300, 10));
    QCOMPARE(bar.pos(), QPointF(450, 400));
    QCOMPARE(m_document->publishSettings.Width, 300);
    TestSupport::typeAndEnter(panel.form()->pXLineEdit, QStringLiteral("100"));
    QCOMPARE(m_document->publishSettings.PosX, 100);
    QCOMPARE(panel.form()->pXLineEdit->text(), QStringLiteral("100"));
    panel.form()->widget->m_pButtonGroup->button(7)->click();
    QCOMPARE(m_document->publishSettings.Anchor, 7);
    m_ui->colorAnswers << QColor(5, 6, 7);
    panel.form()->mBarColor->click();
    QCOMPARE(m_document->publishSettings.barColor, QColor(5, 6, 7));

    QCOMPARE(other.publishSettings.ShowProgressText, untouched.ShowProgressText);
    QCOMPARE(other.publishSettings.Width, untouched.Width);
    QCOMPARE(other.publishSettings.Anchor, untouched.Anchor);
    QCOMPARE(other.publishSettings.barColor, untouched.barColor);

    panel.form()->m_isShowText->click();
    QCOMPARE(m_document->publishSettings.ShowProgressText, 0);
    QVERIFY(!panel.form()->mTextColor->isEnabled());

    // A closed project takes no more edits; the bar still does.
    m_document.reset();
    panel.form()->m_isShowText->click();
    // From 0 back to 2: the click still changes the bar after its document is gone, so the panel
    // must notice that before it writes any settings.
    QCOMPARE(bar.showText, 2);
}

// Covers both orders of destruction: items that go while their panels live, and a panel that goes
// while its item lives.
void TestSkinPanels::panelsNeverReachDeletedItems()
{
    LxImageProWidget imagePanel;
    TextAreaProWidget textPanel;
    ComboxProWidget comboPanel;
    LxProgressBarProWidget barPanel;
    auto image = std::make_unique<ImageItem>();
    auto area = std::make_unique<TextAreaItem>();
    auto box = std::make_unique<ComboxItem>();
    auto bar = std::make_unique<LxProgressBar>();
    imagePanel.setItems({image.get()});
    textPanel.setItems({area.get()});
    comboPanel.setItems({box.get()});
    barPanel.setItems({bar.get()});
    image.reset();
    area.reset();
    box.reset();
    bar.reset();
    // Nobody told the panels about the deletion; the items have to drop out of the bound lists by
    // themselves.
    QVERIFY(imagePanel.boundItems().isEmpty());
    QVERIFY(textPanel.boundItems().isEmpty());
    QVERIFY(comboPanel.boundItems().isEmpty());
    QVERIFY(barPanel.boundItems().isEmpty());
    // Edits reach nothing.
    TestSupport::typeAndEnter(imagePanel.form()->pWidthLineEdit, QStringLiteral("200"));
    QTest::keyClicks(textPanel.form()->mTextEdit, QStringLiteral("x"));
    comboPanel.form()->pStyleValue->setCurrentIndex(2);
    barPanel.form()->m_isShowText->click();

    // A panel that goes first leaves its item without a panel.
    ImageItem survivor;
    {
        LxImageProWidget shortLived;
        shortLived.setItems({&survivor});
    }
    QVERIFY(!survivor.panel);
    // Moving an item refreshes its panel, so this would run into the destroyed one if the link had
    // not been cleared.
    survivor.setCenter(QPointF(10, 10));
}

// Supplies main() with an application object for the widgets. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestSkinPanels)
#include "tst_skinpanels.moc"
