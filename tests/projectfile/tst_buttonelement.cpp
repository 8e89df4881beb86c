#include "actions/lxaction.h"
#include "document/lxdocument.h"
#include "document/projectfolder.h"
#include "document/userpreferences.h"
#include "projectfile/projectserializer.h"
#include "testsupport.h"
#include "widgets/buttonitem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray projectWithSkin(const QByteArray &widgets)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Skyloom Version=\"1.0\">\n<Global><WidgetSet>"
        + widgets + "</WidgetSet></Global>\n</Skyloom>\n";
}

ButtonItem *onlyButton(const LxDocument &document)
{
    return document.stageItems.size() == 1 ? dynamic_cast<ButtonItem *>(document.stageItems.first()) : nullptr;
}

} // namespace

class TestButtonElement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void toggleButtonRoundTrips();
    void defaultsOnlyForButtonWithoutImages_data();
    void defaultsOnlyForButtonWithoutImages();

private:
    QTemporaryDir m_resources;
};

void TestButtonElement::initTestCase()
{
    TestSupport::isolateConfiguration();
    const QDir source(QStringLiteral(SKYLOOM_RESOURCES_SOURCE_DIR "/button"));
    QDir().mkpath(m_resources.filePath(QStringLiteral("button")));
    for (const QString &name : {QStringLiteral("button_normal.png"), QStringLiteral("button_press.png"),
                                QStringLiteral("button_over.png")})
        QVERIFY(QFile::copy(source.filePath(name), m_resources.filePath(QStringLiteral("button/") + name)));
    UserPreferences::instance()->Resources = m_resources.path();
}

void TestButtonElement::toggleButtonRoundTrips()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tour.lx"));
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
    QCOMPARE(ButtonItem::nameCounter, 12);
    QCOMPARE(button->style, int(ButtonItem::Toggle));
    QCOMPARE(button->anchor, 2);
    QCOMPARE(button->pos(), QPointF(40, 8.5));
    QCOMPARE(button->rect(), QRectF(0, 0, 48, 16));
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
    QVERIFY(text.contains("<Button Name=\"Sound\" Group=\"0\" Index=\"12\" Loc=\"2\" ZOrder=\"\" "
                          "isInitShow=\"false\" Style=\"1\">"));
    QVERIFY(text.contains("<image normal=\"resource/image/on.png\" press=\"resource/image/on_p.png\" over=\"\" "
                          "toggle_normal=\"resource/image/off.png\" toggle_press=\"\" "
                          "toggle_over=\"/abs/off_o.png\"/>"));

    LxDocument reopened(saved);
    QVERIFY(reopened.open());
    ButtonItem *again = onlyButton(reopened);
    QVERIFY(again);
    QCOMPARE(again->normalImage, button->normalImage);
    QCOMPARE(again->hint.imagePath, button->hint.imagePath);
    QCOMPARE(again->toggleHint.font, button->toggleHint.font);
    const QString savedAgain = dir.filePath(QStringLiteral("again.lx"));
    QVERIFY(ProjectSerializer(&reopened).save(savedAgain));
    QCOMPARE(readAll(savedAgain), text);
}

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
    setActiveProjectFolder(QString());
}

QTEST_MAIN(TestButtonElement)
#include "tst_buttonelement.moc"
