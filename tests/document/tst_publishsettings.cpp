/*
 * Checks how PublishSettings is written to LxPREF.conf and read back, with and without an explicit
 * path. Whole records are compared by saving them to a temporary file and comparing the bytes, so
 * a row of test data needs just a PublishSettings holding the wanted values. Tests without a path
 * share the one default file, and Qt Test runs slots in the order they are declared, so the test
 * that expects no file has to stay ahead of those that save one. The others write hand-made XML
 * into a scratch folder and load it from there.
 */
#include "document/appsettings.h"
#include "document/publishsettings.h"
#include "document/userpreferences.h"

#include "testsupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Lets a PublishSettings be a column of test data, which addColumn and QFETCH need.
Q_DECLARE_METATYPE(PublishSettings)

namespace {

using TestSupport::readAll;

// The stored form of a record, which compares every field that reaches the file.
QByteArray storedForm(const PublishSettings &settings, bool autoStageWH)
{
    // The folder goes away on return, so the bytes are read before that; a failed save gives an
    // empty array.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LxPREF.conf"));
    return settings.save(autoStageWH, path) ? readAll(path) : QByteArray();
}

// QVERIFY returns from this helper alone: after a failed open the test is marked as failed, but
// its caller still goes on. The file is closed on return, so the content is on disk before load
// looks at it.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The root's name and version must stay as they are here, since load refuses another root or
// version "2.0".
QByteArray publishFile(const QByteArray &publishContent)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Skyloom Version=\"1.0\"><Publish>"
        + publishContent + "</Publish></Skyloom>\n";
}

} // namespace

class TestPublishSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void defaultsWithoutFile();
    void firstSaveWritesEveryElementInOrder();
    void savedSettingsReachTheNextDocument();
    void tolerantReading_data();
    void tolerantReading();
    void showProgressTextKeepsItsNumber();
    void unreadableFileKeepsWhatWasRead_data();
    void unreadableFileKeepsWhatWasRead();
    void failedWriteIsReported();
    void charactersXmlCannotCarryAreLeftOut();

private:
    // Shared by the tests that pass a path; they use different file names, and a row that reuses a
    // name truncates the file first.
    QTemporaryDir m_scratch;
};

void TestPublishSettings::initTestCase()
{
    // Has to run before the other tests, because several of them save to or load from the default
    // path.
    TestSupport::isolateConfiguration();
    QVERIFY(m_scratch.isValid());
}

void TestPublishSettings::defaultsWithoutFile()
{
    // Holds as long as no earlier test has saved to the default path.
    QVERIFY(!QFile::exists(PublishSettings::filePath()));
    PublishSettings settings;
    bool autoStageWH = true;
    // A missing file is no error: load returns true and the flag passed in is still true.
    QVERIFY(settings.load(autoStageWH));
    QVERIFY(autoStageWH);

    QCOMPARE(settings.outputPath, UserPreferences::instance()->Output);
    // The tests run inside the build tree: the default output goes home.
    QCOMPARE(settings.outputPath, QDir::homePath() + QStringLiteral("/Skyloom/Output"));
    QVERIFY(settings.ProjectName.isEmpty());
    QCOMPARE(settings.bgColor, QColor(255, 228, 251, 245));
    // The flag is part of the stored form, so the one passed here must match the one in the
    // reference file.
    QCOMPARE(storedForm(settings, true),
             readAll(TestSupport::dataPath(QStringLiteral("document/lxpref-defaults.conf"))));
}

void TestPublishSettings::firstSaveWritesEveryElementInOrder()
{
    const QString path = PublishSettings::filePath();
    // The result is not looked at, as there may be no file to remove.
    QFile::remove(path);
    QCOMPARE(QFileInfo(path).absolutePath(), QDir(configurationFolder()).absolutePath());

    QVERIFY(PublishSettings().save(true));
    // Comparing bytes also fixes the order of the elements and the layout of the file, so a new
    // element needs a change in the reference file too.
    QCOMPARE(readAll(path),
             readAll(TestSupport::dataPath(QStringLiteral("document/lxpref-defaults.conf"))));
}

void TestPublishSettings::savedSettingsReachTheNextDocument()
{
    PublishSettings saved;
    // Markup characters and quotes have to be escaped on saving and come back unchanged.
    saved.ProjectName = QStringLiteral("Castle <&> \"tour\"");
    saved.outputPath = QStringLiteral("/somewhere/else");
    saved.isInitFullScreen = true;
    saved.bgSound = QStringLiteral("resource/audio/wind.mp3");
    saved.IsBGSoundLoop = true;
    saved.DoubleClickFullScreen = false;
    saved.isWholeMapShow = false;
    saved.isMainWindowFullScreen = false;
    saved.isAddSceneNameToMenu = false;
    saved.IsLoadFirstScene = false;
    saved.defaultMovie = QStringLiteral("intro.flv");
    saved.isInitMoviePlaying = false;
    saved.flashFormat = false;
    saved.html5Format = false;
    saved.isSliceDisplay = true;
    saved.SliceBlur = true;
    saved.SliceGray = true;
    saved.isPrePanoSize = true;
    saved.PrePanoSizeRatio = 25;
    saved.isShowFullMap = false;
    saved.autoOpenFolder = false;
    saved.Anchor = 8;
    saved.bgColor = QColor(1, 2, 3, 4);
    saved.barColor = QColor(5, 6, 7, 8);
    saved.progressbarColor = QColor(9, 10, 11, 12);
    // Saved as 1, so next reads 1; the stored forms still agree at the end, since 2 and 1 are both
    // written as 1.
    saved.ShowProgressText = 2;
    saved.Width = -300;
    saved.Height = 20;
    saved.PosX = 0;
    saved.PosY = 7;
    QVERIFY(saved.save(false));

    PublishSettings next;
    // Starts as the opposite of what was saved, so a false afterwards must come from the file.
    bool autoStageWH = true;
    QVERIFY(next.load(autoStageWH));
    QVERIFY(!autoStageWH);
    QCOMPARE(next.ProjectName, saved.ProjectName);
    QCOMPARE(next.bgColor, saved.bgColor);
    QCOMPARE(next.Width, -300);
    // The output folder is the document's own, never shared through the file.
    QCOMPARE(next.outputPath, UserPreferences::instance()->Output);
    // next has an output folder of its own; giving it the saved one leaves the other fields to
    // decide the comparison.
    next.outputPath = saved.outputPath;
    QCOMPARE(storedForm(next, false), storedForm(saved, false));
}

void TestPublishSettings::tolerantReading_data()
{
    QTest::addColumn<QByteArray>("publishContent");
    QTest::addColumn<PublishSettings>("expected");

    PublishSettings expected;
    expected.ProjectName = QStringLiteral("A");
    expected.PosY = 7;
    QTest::newRow("unknown element skipped")
        << QByteArray("<ProjectName>A</ProjectName><Extra><Inner>9</Inner></Extra><PosY>7</PosY>")
        << expected;

    // Back to the defaults, so that nothing set for one row reaches the next.
    expected = PublishSettings();
    QTest::newRow("names are case-sensitive") << QByteArray("<projectname>A</projectname>") << expected;

    // "yes" reads as false, and a number other than zero, here 2, as true.
    expected.DoubleClickFullScreen = false;
    expected.isInitFullScreen = true;
    QTest::newRow("word and number as flags")
        << QByteArray("<DoubleClickFullScreen>yes</DoubleClickFullScreen><isInitFullScreen>2</isInitFullScreen>")
        << expected;

    expected = PublishSettings();
    // Text that is no number gives 0, not the default of 400, while a negative number is kept.
    expected.Width = 0;
    expected.Height = -5;
    QTest::newRow("bad and negative numbers")
        << QByteArray("<Width>wide</Width><Height>-5</Height>") << expected;

    expected = PublishSettings();
    // A missing part reads as 0, so 10,20,30 gets alpha 0. In 300,-4,x,7 the parts become 255, 0,
    // 0 and 7.
    expected.bgColor = QColor(10, 20, 30, 0);
    expected.barColor = QColor(255, 0, 0, 7);
    QTest::newRow("short and out-of-range colours")
        << QByteArray("<bgColor>10,20,30</bgColor><barColor>300,-4,x,7</barColor>") << expected;

    expected = PublishSettings();
    expected.Anchor = 4;
    QTest::newRow("last of twice wins") << QByteArray("<Anchor>2</Anchor><Anchor>4</Anchor>") << expected;

    expected = PublishSettings();
    expected.PosX = 3;
    expected.bgSound = QStringLiteral("a&b.mp3");
    QTest::newRow("any order, escaped text")
        << QByteArray("<PosX>3</PosX><bgSound>a&amp;b.mp3</bgSound>") << expected;
}

void TestPublishSettings::tolerantReading()
{
    QFETCH(QByteArray, publishContent);
    QFETCH(PublishSettings, expected);

    const QString path = m_scratch.filePath(QStringLiteral("tolerant.conf"));
    writeFile(path, publishFile(publishContent));
    PublishSettings settings;
    bool autoStageWH = true;
    QVERIFY(settings.load(autoStageWH, path));
    // The rows hold no element for the flag, so it must still be true; a change to it would show
    // in the stored form.
    QCOMPARE(storedForm(settings, autoStageWH), storedForm(expected, true));
}

void TestPublishSettings::showProgressTextKeepsItsNumber()
{
    const QString path = m_scratch.filePath(QStringLiteral("progress.conf"));
    writeFile(path, publishFile("<ShowProgressText>2</ShowProgressText>"));
    PublishSettings settings;
    bool autoStageWH = false;
    QVERIFY(settings.load(autoStageWH, path));
    QCOMPARE(settings.ShowProgressText, 2);
    // The object keeps the 2 it read, but saving writes 1 for it.
    QVERIFY(storedForm(settings, false).contains("<ShowProgressText>1</ShowProgressText>"));
}

void TestPublishSettings::unreadableFileKeepsWhatWasRead_data()
{
    QTest::addColumn<QByteArray>("content");
    // 400 is the default width and shows that nothing was taken from the file.
    QTest::addColumn<int>("expectedWidth");

    QTest::newRow("other version")
        << QByteArray("<Skyloom Version=\"2.0\"><Publish><Width>5</Width></Publish></Skyloom>") << 400;
    QTest::newRow("other root")
        << QByteArray("<Tour Version=\"1.0\"><Publish><Width>5</Width></Publish></Tour>") << 400;
    QTest::newRow("not XML") << QByteArray("Width=5") << 400;
    // The Width element is complete before the text ends, so its 5 stays although load fails;
    // Height has no value yet and keeps its default of 10.
    QTest::newRow("cut short after a value")
        << QByteArray("<Skyloom Version=\"1.0\"><Publish><Width>5</Width><Height>") << 5;
}

void TestPublishSettings::unreadableFileKeepsWhatWasRead()
{
    QFETCH(QByteArray, content);
    QFETCH(int, expectedWidth);

    const QString path = m_scratch.filePath(QStringLiteral("broken.conf"));
    writeFile(path, content);
    PublishSettings settings;
    bool autoStageWH = true;
    QVERIFY(!settings.load(autoStageWH, path));
    QCOMPARE(settings.Width, expectedWidth);
    QCOMPARE(settings.Height, 10);
    QVERIFY(autoStageWH);
}

void TestPublishSettings::failedWriteIsReported()
{
    // A plain file where the folder should be makes the save fail whoever runs the test.
    const QString blocker = m_scratch.filePath(QStringLiteral("plain-file"));
    writeFile(blocker, "not a folder");

    QString error;
    // Must come before the save: the test fails if no debug message naming the file follows.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("plain-file")));
    QVERIFY(!PublishSettings().save(true, blocker + QStringLiteral("/LxPREF.conf"), &error));
    QVERIFY(!error.isEmpty());
}

void TestPublishSettings::charactersXmlCannotCarryAreLeftOut()
{
    // The project name comes from a file name and the sound from a picked
    // path; either may hold a control character.
    PublishSettings saved;
    // The escape ends before the T because T is no hex digit; a letter from A to F there would be
    // taken into it.
    saved.ProjectName = QStringLiteral("Castle\x01Tour");
    // XML 1.0 cannot hold U+000B or U+FFFF, but it allows U+007F, which therefore has to survive
    // the round trip.
    saved.bgSound = QStringLiteral("resource/audio/wind\x0B\x7F.mp3") + QChar(0xFFFF);
    const QString path = m_scratch.filePath(QStringLiteral("control.conf"));
    QString error;
    QVERIFY2(saved.save(false, path, &error), qPrintable(error));

    PublishSettings read;
    bool autoStageWH = true;
    QVERIFY(read.load(autoStageWH, path));
    QCOMPARE(read.ProjectName, QStringLiteral("CastleTour"));
    QCOMPARE(read.bgSound, QStringLiteral("resource/audio/wind\x7F.mp3"));
}

QTEST_GUILESS_MAIN(TestPublishSettings)
#include "tst_publishsettings.moc"
