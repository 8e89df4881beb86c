/*
 * Feeds hand-written Button elements through LxDocument and ProjectSerializer and checks the items
 * that come out. A test wraps its markup in a minimal project, writes it as tour.lx into a
 * temporary folder and opens it there, so relative picture paths and copied default pictures
 * belong to that folder. Two of the tests also save, reopen and save again, and expect the second
 * save to match the first byte for byte. The tests share the class-wide ButtonItem::nameCounter,
 * the active project folder and the default pictures that initTestCase installs first.
 */
#include "actions/lxaction.h"
#include "document/lxdocument.h"
#include "document/projectfolder.h"
#include "document/userpreferences.h"
#include "projectfile/projectserializer.h"
#include "testsupport.h"
#include "widgets/buttonitem.h"
#include "items/lxfullscreenbar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using TestSupport::readAll;

// A short or failed write gives false, since the byte count must match. The file is closed on
// return, so a document can open it straight away.
bool writeAll(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The markup goes in verbatim, so a caller may pass several elements side by side.
QByteArray projectWithSkin(const QByteArray &widgets)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Skyloom Version=\"1.0\">\n<Global><WidgetSet>"
        + widgets + "</WidgetSet></Global>\n</Skyloom>\n";
}

// Null when the stage holds no item or more than one, and also when its one item is no ButtonItem,
// so callers check it before use.
ButtonItem *onlyButton(const LxDocument &document)
{
    return document.stageItems.size() == 1 ? dynamic_cast<ButtonItem *>(document.stageItems.first()) : nullptr;
}

} // namespace

// Qt Test runs the private slots in the order declared, initTestCase before the tests, and calls a
// test once for each row of the function with its name and the ending _data.
class TestButtonElement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void toggleButtonRoundTrips();
    void defaultsOnlyForButtonWithoutImages_data();
    void defaultsOnlyForButtonWithoutImages();
    void oddButtonsReadSafely_data();
    void oddButtonsReadSafely();

private:
    // A member, because the folder is deleted with this object: a local in initTestCase would take
    // the default pictures away before the tests that need them.
    QTemporaryDir m_resources;
};

void TestButtonElement::initTestCase()
{
    TestSupport::isolateConfiguration();
    // The pictures that ship beside the program, in a Resources folder of
    // the test's own.
    QVERIFY(TestSupport::installDefaultPictures(m_resources.path()));
}

void TestButtonElement::toggleButtonRoundTrips()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tour.lx"));
    // The paths cover three cases: relative, empty and absolute. The four parts of the hint's
    // colour differ, so that swapped channels would show.
    QVERIFY(writeAll(
        path,
        projectWithSkin(
            "<Button Name=\"Sound\" Group=\"0\" Index=\"12\" Loc=\"2\" ZOrder=\"\" isInitShow=\"false\" Style=\"1\">"
            "<bounds X=\"40\" Y=\"8.5\" W=\"48\" H=\"16\"/>"
            "<image normal=\"resource/image/on.png\" press=\"resource/image/on_p.png\" over=\"\" "
            "toggle_normal=\"resource/image/off.png\" toggle_press=\"\" toggle_over=\"/abs/off_o.png\"/>"
            "<Hint DisplayTime=\"3\" TriggerTime=\"0.25\" Str=\"Mute\" FontColor=\"1,2,3,4\" "
            "FontStyle=\"Arial,0,9,0,0,50\" HintFilePath=\"resource/image/Sound_hint.png\"/>"
            "<ToggleHint DisplayTime=\"2\" TriggerTime=\"0.5\" Str=\"Sound on\" FontColor=\"255,255,255,255\" "
            "FontStyle=\"Arial,1,12,0,0,75\" ToggleHintFilePath=\"\"/>"
            "<ActionSet><MuteSound/></ActionSet><ActionSet><NextScene/></ActionSet>"
            "</Button>")));

    LxDocument document(path);
    QString error;
    QVERIFY2(document.open(&error), qPrintable(error));
    ButtonItem *button = onlyButton(document);
    QVERIFY(button);
    // Index ends up in a counter of the class, so it is checked before another document is read.
    QCOMPARE(ButtonItem::nameCounter, 12);
    QCOMPARE(button->style, int(ButtonItem::Toggle));
    QCOMPARE(button->anchor, 2);
    // X and Y become the item's position, while W and H become a rectangle that starts at 0,0.
    QCOMPARE(button->pos(), QPointF(40, 8.5));
    QCOMPARE(button->rect(), QRectF(0, 0, 48, 16));
    // A relative path is resolved against the project's folder, an empty one stays empty instead
    // of naming that folder, and an absolute one is kept.
    QCOMPARE(button->normalImage, dir.filePath(QStringLiteral("resource/image/on.png")));
    QCOMPARE(button->overImage, QString());
    QCOMPARE(button->toggleNormalImage, dir.filePath(QStringLiteral("resource/image/off.png")));
    QCOMPARE(button->togglePressImage, QString());
    QCOMPARE(button->toggleOverImage, QStringLiteral("/abs/off_o.png"));
    QCOMPARE(button->hint.displayTime, 3.0f);
    QCOMPARE(button->hint.color, QColor(1, 2, 3, 4));
    QCOMPARE(button->toggleHint.text, QStringLiteral("Sound on"));
    QCOMPARE(button->toggleHint.font.bold(), true);
    QCOMPARE(button->toggleHint.imagePath, QString());
    QCOMPARE(button->actionModel.actions().size(), 2);
    // Stored pictures are taken as they are: no defaults come in.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("resource/image/button_normal.png"))));

    const QString saved = dir.filePath(QStringLiteral("saved.lx"));
    ProjectSerializer writer(&document);
    QVERIFY2(writer.save(saved), qPrintable(writer.errorString()));
    const QByteArray text = readAll(saved);
    // Compared as text, so the order of the attributes and the empty ZOrder count as well.
    QVERIFY(text.contains("<Button Name=\"Sound\" Group=\"0\" Index=\"12\" Loc=\"2\" ZOrder=\"\" "
                          "isInitShow=\"false\" Style=\"1\">"));
    // A path outside the project is stored relative to it, as every path is.
    const QByteArray outside = QDir(dir.path()).relativeFilePath(QStringLiteral("/abs/off_o.png")).toUtf8();
    QVERIFY(text.contains("<image normal=\"resource/image/on.png\" press=\"resource/image/on_p.png\" over=\"\" "
                          "toggle_normal=\"resource/image/off.png\" toggle_press=\"\" "
                          "toggle_over=\"" + outside + "\"/>"));

    // The copy lies in the same folder as tour.lx, so its relative paths resolve to the same
    // files.
    LxDocument reopened(saved);
    QVERIFY(reopened.open());
    ButtonItem *again = onlyButton(reopened);
    QVERIFY(again);
    QCOMPARE(again->normalImage, button->normalImage);
    QCOMPARE(again->hint.imagePath, button->hint.imagePath);
    QCOMPARE(again->toggleHint.font, button->toggleHint.font);
    const QString savedAgain = dir.filePath(QStringLiteral("again.lx"));
    QVERIFY(ProjectSerializer(&reopened).save(savedAgain));
    // Measured against the first save, not tour.lx, because that save has already turned the
    // absolute path into a relative one.
    QCOMPARE(readAll(savedAgain), text);
}

// The presence of an image child decides, not whether its paths are filled: empty paths mean a
// button without pictures.
void TestButtonElement::defaultsOnlyForButtonWithoutImages_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<bool>("defaults");
    QTest::newRow("no image child") << QByteArray("<Button Name=\"Plain\"><bounds X=\"1\" Y=\"2\" W=\"32\" H=\"32\"/></Button>")
                                    << true;
    QTest::newRow("image child with empty paths")
        << QByteArray("<Button Name=\"Plain\"><image normal=\"\" press=\"\" over=\"\"/></Button>") << false;
}

void TestButtonElement::defaultsOnlyForButtonWithoutImages()
{
    QFETCH(QByteArray, element);
    QFETCH(bool, defaults);
    // Another project is the active one while this one is read.
    QTemporaryDir other;
    // If the defaults were copied to the active project instead of the one being read, a resource
    // folder would turn up in here.
    setActiveProjectFolder(other.path());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tour.lx"));
    QVERIFY(writeAll(path, projectWithSkin(element)));

    LxDocument document(path);
    QVERIFY(document.open());
    ButtonItem *button = onlyButton(document);
    QVERIFY(button);
    QCOMPARE(QFileInfo::exists(dir.filePath(QStringLiteral("resource/image/button_normal.png"))), defaults);
    QVERIFY(!QFileInfo::exists(other.filePath(QStringLiteral("resource"))));
    QCOMPARE(button->shownPicture().isNull(), !defaults);
    QCOMPARE(button->normalImage.isEmpty(), !defaults);
    // The setting outlives this test, whereas the folder it names is deleted on return.
    setActiveProjectFolder(QString());
}

void TestButtonElement::oddButtonsReadSafely_data()
{
    QTest::addColumn<QByteArray>("widgets");
    QTest::addColumn<QStringList>("inBar"); // the bar's buttons, by slot

    const QByteArray left = "<Button Name=\"SceneLeft\" Group=\"1\" Loc=\"3\"><image normal=\"\"/></Button>";
    // The same button twice must leave a single name in the bar.
    QTest::newRow("two buttons for one slot") << left + left << QStringList{"SceneLeft"};
    QTest::newRow("grouped, of no slot's name")
        << QByteArray("<Button Name=\"Other\" Group=\"1\"><image normal=\"\"/></Button>") << QStringList();
    QTest::newRow("grouped in a pop-up window")
        << "<PopWindow WindowName=\"W\"><WidgetSet>" + left + "</WidgetSet></PopWindow>" << QStringList();
    // 1e40 is beyond the range of both int and float, and a Group of x must not count as grouped,
    // so the bar stays empty.
    QTest::newRow("numbers that are none")
        << QByteArray("<Button Name=\"SceneUp\" Group=\"x\" Loc=\"-5\" Index=\"1e40\" Style=\"7\">"
                      "<bounds X=\"nan\" Y=\"1e40\" W=\"-3\" H=\"\"/><image normal=\"\"/></Button>")
        << QStringList();
    // The outer button must still reach its slot, and the one nested in it must not appear in the
    // bar.
    QTest::newRow("children out of place")
        << QByteArray("<Button Name=\"SceneDown\" Group=\"1\"><image normal=\"\"><Hint Str=\"deep\"/></image>"
                      "<ActionSet><ActionSet/></ActionSet><Button Name=\"Inner\"/></Button>")
        << QStringList{"SceneDown"};
}

// Whatever the file holds, the bar takes one button a slot, and what was read
// is written back the same after reopening.
void TestButtonElement::oddButtonsReadSafely()
{
    QFETCH(QByteArray, widgets);
    QFETCH(QStringList, inBar);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tour.lx"));
    QVERIFY(writeAll(path, projectWithSkin(widgets)));
    auto document = std::make_unique<LxDocument>(path);
    QVERIFY(document->open());
    // Names are gathered in slot order and free slots are skipped; without a bar the list stays
    // empty, which the rows expecting no names accept.
    QStringList held;
    if (const LxFullScreenBar *bar = document->fullScreenBar) {
        for (int slot = 0; slot < LxFullScreenBar::SlotCount; ++slot) {
            if (bar->member(slot))
                held << bar->member(slot)->name;
        }
    }
    QCOMPARE(held, inBar);

    const QString saved = dir.filePath(QStringLiteral("saved.lx"));
    QVERIFY(ProjectSerializer(document.get()).save(saved));
    // The first document is destroyed before the saved file is read, so the second is built from
    // the file alone.
    document.reset();
    LxDocument reopened(saved);
    QVERIFY(reopened.open());
    const QString again = dir.filePath(QStringLiteral("again.lx"));
    QVERIFY(ProjectSerializer(&reopened).save(again));
    // The odd input itself is not compared: values may change on the first save, but must then
    // stay as they are.
    QCOMPARE(readAll(again), readAll(saved));
}

// The buttons hold QPixmap pictures, which need a GUI application, so the guiless main would not
// do.
QTEST_MAIN(TestButtonElement)
#include "tst_buttonelement.moc"
