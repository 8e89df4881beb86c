#include "document/appsettings.h"
#include "document/defaultdatafolder.h"
#include "document/userpreferences.h"

#include "testsupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QPoint>
#include <QRegularExpression>
#include <QRect>
#include <QSettings>
#include <QSize>
#include <QTemporaryDir>
#include <QtTest>

#include <future>
#include <thread>

class TestUserPreferences : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void defaultsWithoutFile();
    void dataFolderNeverInsideABuildTree_data();
    void dataFolderNeverInsideABuildTree();
    void closingWritesEveryKey();
    void storeFileInTheStoresOwnForm();
    void editedValuesComeBack();
    void earlierDefaultFilterReadsAsTheDefault();
    void textsWithCommasTypedIntoTheFile();
    void savingKeepsWhatTheFileGotMeanwhile();
    void textsTheWayTheStoreReadsThem_data();
    void textsTheWayTheStoreReadsThem();
    void workerReadsWhatItTookWhenLetGo();
    void savedAfterALineTheStoreCannotRead();

private:
    QString iniPath() const;
};

void TestUserPreferences::initTestCase()
{
    TestSupport::isolateConfiguration();
}

QString TestUserPreferences::iniPath() const
{
    return QDir(configurationFolder()).filePath(QStringLiteral("Skyloom.ini"));
}

void TestUserPreferences::defaultsWithoutFile()
{
    QVERIFY(!QFile::exists(iniPath()));
    QCOMPARE(appSettings()->fileName(), iniPath());
    QCOMPARE(appSettings(), appSettings());

    const auto preferences = UserPreferences::instance();
    QCOMPARE(&*UserPreferences::instance(), &*preferences);

    const QString folder = QCoreApplication::applicationDirPath();
    QCOMPARE(preferences->applicationFolder, folder);
    QCOMPARE(preferences->language, QStringLiteral("zh_CN"));
    // The tests run inside the build tree: the author's folders go home.
    QCOMPARE(preferences->WorkSpace, QDir::homePath() + QStringLiteral("/Skyloom/Workspace"));
    QCOMPARE(preferences->Resources, folder + QStringLiteral("/Resources"));
    QCOMPARE(preferences->Output, QDir::homePath() + QStringLiteral("/Skyloom/Output"));
    QCOMPARE(preferences->ImportPano, QDir::homePath());
    QCOMPARE(preferences->ImportSound, QDir::homePath());
    QCOMPARE(preferences->ImageFilter,
             QStringLiteral("Image Files (*.jpeg *.jpg *.png *.tif *.tiff *.gif *.bmp)"));
    QCOMPARE(preferences->FlashFilter, QStringLiteral("Flash Files (*.swf)"));
    QCOMPARE(preferences->VideoFilter, QStringLiteral("Video Files (*.flv)"));
    QCOMPARE(preferences->SoundFilter, QStringLiteral("Sound Files (*.mp3)"));
}

void TestUserPreferences::dataFolderNeverInsideABuildTree_data()
{
    QTest::addColumn<QString>("program"); // below the temporary root
    QTest::addColumn<QString>("cache");   // where CMakeCache.txt lies, empty for nowhere
    QTest::addColumn<bool>("home");

    QTest::newRow("installed program folder") << "opt/skyloom" << "" << false;
    QTest::newRow("top of a build tree") << "build" << "build" << true;
    QTest::newRow("inside a build tree") << "build/src" << "build" << true;
    QTest::newRow("deep inside a build tree") << "tree/build/tests/app" << "tree/build" << true;
    QTest::newRow("a build tree beside it") << "opt/skyloom" << "build" << false;
    QTest::newRow("no such folder") << "gone/skyloom" << "" << true;
}

void TestUserPreferences::dataFolderNeverInsideABuildTree()
{
    QFETCH(QString, program);
    QFETCH(QString, cache);
    QFETCH(bool, home);
    QTemporaryDir root;
    const QDir top(root.path());
    if (!program.startsWith(QLatin1String("gone/")))
        QVERIFY(top.mkpath(program));
    if (!cache.isEmpty()) {
        QVERIFY(top.mkpath(cache));
        QFile file(top.filePath(cache + QStringLiteral("/CMakeCache.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString folder = top.filePath(program);
    const QString user = top.filePath(QStringLiteral("home/author"));
    QCOMPARE(defaultDataFolder(folder, user),
             home ? user + QStringLiteral("/Skyloom") : folder);
}

void TestUserPreferences::closingWritesEveryKey()
{
    UserPreferences::instance();
    QVERIFY(UserPreferences::destroyInstance());

    // Read the file itself, not the store's cache.
    QSettings file(iniPath(), QSettings::IniFormat);
    QStringList keys = file.allKeys();
    keys.sort();
    const QStringList expected = {
        QStringLiteral("FlashFilter"),          QStringLiteral("ImageFilter"),
        QStringLiteral("SoundFilter"),          QStringLiteral("UserPathSet/ImportPano"),
        QStringLiteral("UserPathSet/ImportSound"), QStringLiteral("UserPathSet/Output"),
        QStringLiteral("UserPathSet/Resources"), QStringLiteral("UserPathSet/WorkSpace"),
        QStringLiteral("VideoFilter"),          QStringLiteral("i18n/language"),
    };
    QCOMPARE(keys, expected);
    QCOMPARE(file.value(QStringLiteral("UserPathSet/WorkSpace")).toString(),
             QDir::homePath() + QStringLiteral("/Skyloom/Workspace"));
}

// The program writes the store's file itself (whole or not at all); the
// file is the one the store would write, so that it reads back the same.
void TestUserPreferences::storeFileInTheStoresOwnForm()
{
    const QList<QPair<QString, QVariant>> values = {
        {QStringLiteral("plain"), QStringLiteral("Image Files (*.jpg)")},
        {QStringLiteral("commas"), QStringLiteral("/srv/tours, 2024; and = more")},
        {QStringLiteral("spaces around"), QStringLiteral(" padded ")},
        {QStringLiteral("quotes and escapes"), QStringLiteral("say \"hi\" C:\\dir\ttab\nline")},
        {QStringLiteral("at sign"), QStringLiteral("@not a type")},
        {QStringLiteral("control and digit"), QStringLiteral("a\x01" "5b") + QChar(0) + QStringLiteral("1")},
        {QStringLiteral("non-latin"), QString::fromUtf8("\xe5\xa4\xa7\xe5\x8e\x85 \xf0\x9f\x98\x80 caf\xc3\xa9")},
        {QStringLiteral("empty"), QString()},
        {QStringLiteral("number"), 42},
        {QStringLiteral("flag"), true},
        {QStringLiteral("fraction"), 2.5},
        {QStringLiteral("point"), QPoint(-3, 7)},
        {QStringLiteral("size"), QSize(800, 600)},
        {QStringLiteral("rect"), QRect(1, 2, 3, 4)},
        {QStringLiteral("bytes"), QByteArray("\x00\xff plain", 9)},
        {QStringLiteral("list"), QStringList{QStringLiteral("a, b"), QStringLiteral("@c"), QString()}},
        {QStringLiteral("list of one"), QStringList{QStringLiteral("only")}},
        {QStringLiteral("no list"), QStringList()},
        {QStringLiteral("time"), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC)},
        {QStringLiteral("Layout/Default/mainwindow/Position"), QPoint(10, 20)},
        {QStringLiteral("general/key"), 1},
        {QString::fromUtf8("gr\xc3\xbcn/k\xc3\xa9y %"), QStringLiteral("v")},
    };
    appSettings()->clear();
    QTemporaryDir folder;
    const QString ownPath = folder.filePath(QStringLiteral("own.ini"));
    {
        QSettings own(ownPath, QSettings::IniFormat);
        for (const auto &[key, value] : values) {
            appSettings()->setValue(key, value);
            own.setValue(key, value);
        }
    }
    QString error;
    QVERIFY2(syncAppSettings(&error), qPrintable(error));
    QCOMPARE(QString::fromUtf8(TestSupport::readAll(iniPath())), QString::fromUtf8(TestSupport::readAll(ownPath)));

    appSettings()->clear();
    QVERIFY(syncAppSettings());
}

void TestUserPreferences::editedValuesComeBack()
{
    auto preferences = UserPreferences::instance();
    preferences->language = QStringLiteral("de_DE");
    preferences->ImportPano = QStringLiteral("/photos/2024");
    QVERIFY(UserPreferences::destroyInstance());

    // An edit made in the file by hand is used from the next start on.
    QSettings file(iniPath(), QSettings::IniFormat);
    file.setValue(QStringLiteral("ImageFilter"), QStringLiteral("Image Files (*.jpg *.webp)"));
    file.sync();
    refreshAppSettings();

    preferences = UserPreferences::instance();
    QCOMPARE(preferences->language, QStringLiteral("de_DE"));
    QCOMPARE(preferences->ImportPano, QStringLiteral("/photos/2024"));
    QCOMPARE(preferences->ImageFilter, QStringLiteral("Image Files (*.jpg *.webp)"));
}

// The picture filter earlier versions wrote as their default lacks the
// ".tif" spelling that scanners and stitchers write: it reads as today's
// default, which the store keeps from the next save on. One the author
// edited is his.
void TestUserPreferences::earlierDefaultFilterReadsAsTheDefault()
{
    const QString earlier = QStringLiteral("Image Files (*.jpeg *.jpg *.png *.tiff *.gif *.bmp)");
    const QString today = QStringLiteral("Image Files (*.jpeg *.jpg *.png *.tif *.tiff *.gif *.bmp)");
    for (const QString &stored : {earlier, QStringLiteral("Image Files (*.jpg *.tiff)")}) {
        QVERIFY(UserPreferences::destroyInstance());
        QSettings file(iniPath(), QSettings::IniFormat);
        file.setValue(QStringLiteral("ImageFilter"), stored);
        file.sync();
        refreshAppSettings();
        const QString expected = stored == earlier ? today : stored;
        QCOMPARE(UserPreferences::instance()->ImageFilter, expected);
        QVERIFY(UserPreferences::destroyInstance());
        QCOMPARE(QSettings(iniPath(), QSettings::IniFormat).value(QStringLiteral("ImageFilter")).toString(), expected);
    }
}

void TestUserPreferences::textsWithCommasTypedIntoTheFile()
{
    QVERIFY(UserPreferences::destroyInstance());
    refreshAppSettings();
    // Typed by hand: the store's own format would have quoted them.
    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[General]\n"
               "ImageFilter=Images (*.jpg, *.png)\n"
               "SoundFilter = Sounds (*.mp3,*.ogg) \n"
               "VideoFilter=Videos \\xd800 (*.mp4)\n"
               "[UserPathSet]\n"
               "Output=/srv/tours, 2024\n"
               "WorkSpace=/srv/a ,b,,c\n");
    file.close();
    refreshAppSettings();

    auto preferences = UserPreferences::instance();
    QCOMPARE(preferences->ImageFilter, QStringLiteral("Images (*.jpg, *.png)"));
    QCOMPARE(preferences->SoundFilter, QStringLiteral("Sounds (*.mp3,*.ogg)"));
    QCOMPARE(preferences->Output, QStringLiteral("/srv/tours, 2024"));
    QCOMPARE(preferences->WorkSpace, QStringLiteral("/srv/a ,b,,c"));
    // Half of a character pair cannot be written: it reads as it will be.
    QCOMPARE(preferences->VideoFilter, QStringLiteral("Videos ? (*.mp4)"));

    // Written back in the store's own form, they read the same.
    QVERIFY(UserPreferences::destroyInstance());
    preferences = UserPreferences::instance();
    QCOMPARE(preferences->Output, QStringLiteral("/srv/tours, 2024"));
    QCOMPARE(preferences->WorkSpace, QStringLiteral("/srv/a ,b,,c"));
    QCOMPARE(preferences->VideoFilter, QStringLiteral("Videos ? (*.mp4)"));
}

// While the program runs, the author types a folder and the feedback address
// into the file, as the Help menu's warning asks, and changes the import
// folder in the program: saving writes that change alone, over the file as
// it is by then.
void TestUserPreferences::savingKeepsWhatTheFileGotMeanwhile()
{
    UserPreferences::instance()->ImportPano = QStringLiteral("/photos/2024");
    QVERIFY(UserPreferences::destroyInstance());
    UserPreferences::instance()->ImportPano = QStringLiteral("/photos/2026");

    QString typed = QString::fromUtf8(TestSupport::readAll(iniPath()));
    QVERIFY(typed.contains(QStringLiteral("\nWorkSpace=")));
    typed.replace(QRegularExpression(QStringLiteral("\nWorkSpace=[^\n]*")), QStringLiteral("\nWorkSpace=/srv/typed"));
    typed += QStringLiteral("\n[Web]\nFeedback=https://www.skyloom.example/support.php\n");
    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(typed.toUtf8());
    file.close();

    QVERIFY(UserPreferences::destroyInstance());

    const QByteArray written = TestSupport::readAll(iniPath());
    QVERIFY2(written.contains("Feedback=https://www.skyloom.example/support.php"), written.constData());
    QVERIFY2(written.contains("ImportPano=/photos/2026"), written.constData());
    QVERIFY2(written.contains("WorkSpace=/srv/typed"), written.constData());
}

void TestUserPreferences::textsTheWayTheStoreReadsThem_data()
{
    QTest::addColumn<QString>("fixture"); // under preferences/
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("imageFilter");

    const QString defaultFilter = QStringLiteral("Image Files (*.jpeg *.jpg *.png *.tif *.tiff *.gif *.bmp)");
    // A line that opens a section without closing it, or goes on after the
    // bracket, starts a section for the store.
    QTest::newRow("unclosed sections") << "unclosed-sections.ini" << "/srv/tours, 2024" << "Images (*.jpg, *.png)";
    // A value in quotes goes on over the line's end.
    QTest::newRow("quotes across lines") << "quotes-across-lines.ini" << "/srv/tours,2024" << "Images (*.jpg,*.png)";
    // One never closed goes on to the file's end.
    QTest::newRow("a quote never closed") << "unclosed-quote.ini" << "/srv/tours,2024" << defaultFilter;
    QTest::newRow("comment after a value") << "comment-after-value.ini" << "/srv/tours,2024" << defaultFilter;
    // The later line wins, also where a section is spelt otherwise.
    QTest::newRow("section spelt twice") << "section-spelt-twice.ini" << "/srv/later, 2025" << defaultFilter;
}

// Texts typed by hand read as the store reads the file's lines, and read the
// same after the program saved the file.
void TestUserPreferences::textsTheWayTheStoreReadsThem()
{
    QFETCH(QString, fixture);
    QFETCH(QString, output);
    QFETCH(QString, imageFilter);

    QVERIFY(UserPreferences::destroyInstance());
    QFile::remove(iniPath());
    QVERIFY(QFile::copy(TestSupport::dataPath(QStringLiteral("preferences/") + fixture), iniPath()));
    refreshAppSettings();
    auto preferences = UserPreferences::instance();
    QCOMPARE(preferences->Output, output);
    QCOMPARE(preferences->ImageFilter, imageFilter);
    const auto fields = [](const UserPreferences &read) {
        return QStringList{read.language, read.WorkSpace, read.Resources, read.Output, read.ImportSound,
                           read.ImageFilter, read.FlashFilter, read.VideoFilter, read.SoundFilter};
    };
    const QStringList read = fields(*preferences);

    preferences->ImportPano = QStringLiteral("/photos/2027");
    QVERIFY(UserPreferences::destroyInstance());
    refreshAppSettings();
    preferences = UserPreferences::instance();
    QCOMPARE(fields(*preferences), read);
    QCOMPARE(preferences->ImportPano, QStringLiteral("/photos/2027"));
}

// A run's worker (an open looking at pictures) goes on while the main window
// closes beside it and lets go of the preferences: the worker reads those it
// took, whole, and asking again gets those too, never the store, which the
// window's thread writes and reads meanwhile.
void TestUserPreferences::workerReadsWhatItTookWhenLetGo()
{
    const QString filter = QStringLiteral("Image Files (*.png)");
    UserPreferences::instance()->ImageFilter = filter;
    std::promise<void> taken;
    std::promise<void> letGo;
    QString read;
    QString readAgain;
    std::thread worker([&] {
        const auto preferences = UserPreferences::instance();
        taken.set_value();
        letGo.get_future().wait();
        read = preferences->ImageFilter;
        readAgain = UserPreferences::instance()->ImageFilter;
    });
    taken.get_future().wait();
    const bool saved = UserPreferences::destroyInstance();
    // Another instance of the program wrote its filter meanwhile.
    QSettings file(iniPath(), QSettings::IniFormat);
    file.setValue(QStringLiteral("ImageFilter"), QStringLiteral("Image Files (*.jpg)"));
    file.sync();
    refreshAppSettings();
    letGo.set_value();
    worker.join();

    QVERIFY(saved);
    QCOMPARE(read, filter);
    QCOMPARE(readAgain, filter);
    // The program's own thread reads the store afresh.
    QCOMPARE(UserPreferences::instance()->ImageFilter, QStringLiteral("Image Files (*.jpg)"));
}

// Left for last: the store keeps its format error to the end of the process.
void TestUserPreferences::savedAfterALineTheStoreCannotRead()
{
    QVERIFY(UserPreferences::destroyInstance());
    QFile::remove(iniPath());
    QVERIFY(QFile::copy(TestSupport::dataPath(QStringLiteral("preferences/unreadable-section.ini")), iniPath()));
    refreshAppSettings();

    auto preferences = UserPreferences::instance();
    QCOMPARE(preferences->Output, QStringLiteral("/srv/tours, 2024"));
    preferences->ImportPano = QStringLiteral("/photos/2025");
    QVERIFY(UserPreferences::destroyInstance());
    QString error;
    QVERIFY(syncAppSettings(&error));
    QVERIFY(error.isEmpty());

    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QVERIFY(written.contains("ImportPano=/photos/2025"));
    QVERIFY(!written.contains("[Gener)"));
}

QTEST_GUILESS_MAIN(TestUserPreferences)
#include "tst_userpreferences.moc"
