/*
 * These tests check how picked picture files are brought into a project: the outcome reported for
 * each file, the records handed over and the files left in the project's folder. Every test
 * function and data row starts from a new temporary folder with project/pano, picked and scratch
 * inside. A test that imports writes its pictures into picked, builds an ImageImport over the
 * listed records and a project folder, calls importFile for each file and then takes the new
 * records. With an empty project folder the picked files stay where they are and nothing is
 * copied. The tests own both the records they list and those they take, and delete them.
 */
#include "badpictures.h"
#include "document/imageimport.h"
#include "document/lxpanoinfo.h"
#include "document/projectfolder.h"
#include "testsupport.h"
#include "unopenablefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Turns the colour words in the data rows, such as green or red, into the colours QColor knows by
// those names.
QColor colourNamed(const QString &name)
{
    return QColor(name);
}

// "hall:green" -> a record named hall whose checksum is that of a green picture.
LxPanoInfo *listedRecord(const QString &entry, const QString &scratch)
{
    // An entry must hold a colon, as both parts are read unchecked.
    const QStringList parts = entry.split(QLatin1Char(':'));
    // The file is named after the colour, not the record: "hall:green" writes green.png into the
    // scratch folder, away from the picked files and the project.
    const QString picture = TestSupport::writePicture(
        QDir(scratch).filePath(parts.at(1) + QStringLiteral(".png")), QSize(64, 32), colourNamed(parts.at(1)));
    auto *record = new LxPanoInfo;
    record->name = parts.at(0);
    // Pictures of one size and colour have one checksum. That is how "lobby:red" comes to match
    // the red 64 by 32 picture that oneFile picks, so the size here has to stay the same as there.
    record->md5 = fileMd5(picture);
    record->path = picture;
    return record;
}

QStringList filesIn(const QString &folder)
{
    // Sorted by name, so that the result can be compared with a list written out in a data row. A
    // folder that does not exist gives an empty list.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

// Qt Test calls init before and cleanup after each test function and each data row, so no row
// finds files an earlier one left behind.
class TestImageImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void oneFile_data();
    void oneFile();
    void filesOfOneImportSeeEachOther();
    void narrowMapsShowTheirWidth_data();
    void narrowMapsShowTheirWidth();
    void imageSizeComesFromTheHeader();
    void picturesMustDecode();
    void refusesWhatCannotBeOpened_data();
    void refusesWhatCannotBeOpened();
    void pictureNotCopiedIsNamed();

private:
    // Owns the folder on disk; the three paths below lie inside it and are good only until
    // cleanup.
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_project;
    QString m_picked;
    QString m_scratch;
};

void TestImageImport::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestImageImport::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    const QDir root(m_root->path());
    // Making project/pano also makes project. There is no project/map here, though the map test
    // expects a record's path in it.
    for (const char *folder : {"project/pano", "picked", "scratch"})
        QVERIFY(root.mkpath(QLatin1String(folder)));
    m_project = root.filePath(QStringLiteral("project"));
    m_picked = root.filePath(QStringLiteral("picked"));
    m_scratch = root.filePath(QStringLiteral("scratch"));
}

void TestImageImport::cleanup()
{
    // Deletes the folder with all its files. This also runs after a check has failed and left the
    // test early.
    m_root.reset();
}

// One picked file against a list and a project folder as they stand. The
// record's file is given relative to the test's folder: "project/pano/..."
// for a copy, "picked/..." for the picked file itself.
void TestImageImport::oneFile_data()
{
    QTest::addColumn<bool>("attached");
    QTest::addColumn<QStringList>("listed");      // name:colour
    QTest::addColumn<QStringList>("inFolder");    // file:colour, already in pano/
    QTest::addColumn<QString>("picked");          // file name
    // Two values are special: QSize(0, 0) makes oneFile write text in place of a picture, and an
    // invalid QSize() makes it write no file at all.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("outcome");
    // The row of the record with the same content, or -1 where the file was not found in the list.
    QTest::addColumn<int>("listedRow");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("folderAfter");

    const QSize size(64, 32);
    const QStringList none;
    const QStringList hall{"hall:green"};
    QTest::newRow("new file")
        << true << none << none << "hall.png" << size << 0 << int(ImageImport::Added) << -1
        << "hall" << "project/pano/hall.png" << QStringList{"hall.png"};
    // The picked picture is red and the listed hall is green, so only the names clash. The record
    // becomes hall_1 and its copy takes the same name.
    QTest::newRow("name listed with other content")
        << true << hall << none << "hall.png" << size << 0 << int(ImageImport::Added) << -1
        << "hall_1" << "project/pano/hall_1.png" << QStringList{"hall_1.png"};
    // The list turns hall into hall_1, but a blue hall_1.png is in the way, so a further _1 is
    // added to that name. Record and file both end as hall_1_1.
    QTest::newRow("numbered name taken by another file")
        << true << hall << QStringList{"hall_1.png:blue"} << "hall.png" << size << 0
        << int(ImageImport::Added) << -1 << "hall_1_1" << "project/pano/hall_1_1.png"
        << QStringList{"hall_1.png", "hall_1_1.png"};
    // The hall_1.png in the folder is as red as the picked file, so it serves as the copy and no
    // second file appears.
    QTest::newRow("equal copy already in the folder")
        << true << hall << QStringList{"hall_1.png:red"} << "hall.png" << size << 0
        << int(ImageImport::Added) << -1 << "hall_1" << "project/pano/hall_1.png"
        << QStringList{"hall_1.png"};
    // With no copy to name, the clash with the listed hall is left alone and the path stays that
    // of the picked file.
    QTest::newRow("detached keeps the picked name and file")
        << false << hall << none << "hall.png" << size << 0 << int(ImageImport::Added) << -1
        << "hall" << "picked/hall.png" << none;
    // Row 0 has the picked name and row 1 the picked content. Content decides, so row 1 is
    // reported, with no new record and no copy.
    QTest::newRow("content listed below a row of its name")
        << true << QStringList{"hall:green", "lobby:red"} << none << "hall.png" << size << 0
        << int(ImageImport::AlreadyListed) << 1 << "" << "" << none;
    // The record's name ends at the first dot, giving pano, while the copy keeps everything after
    // it, giving pano.final.png.
    QTest::newRow("whole suffix kept")
        << true << none << none << "pano.final.png" << size << 1 << int(ImageImport::Added) << -1
        << "pano" << "project/pano/pano.final.png" << QStringList{"pano.final.png"};
    QTest::newRow("quotes in the name")
        << true << none << none << "say \"hi\".png" << size << 0 << int(ImageImport::Added) << -1
        << "say \"hi\"" << "project/pano/say \"hi\".png" << QStringList{"say \"hi\".png"};
    // %1 is a place marker to QString::arg, which would replace it if the name were ever used as
    // the pattern. The name has to come through unchanged.
    QTest::newRow("marker in the name")
        << false << none << none << "100%1.png" << size << 0 << int(ImageImport::Added) << -1
        << "100%1" << "picked/100%1.png" << none;
    // Six squares side by side: 6 times the height of 100 is exactly 600.
    QTest::newRow("cubic 6 to 1")
        << true << none << none << "strip.png" << QSize(600, 100) << 2 << int(ImageImport::Added)
        << -1 << "strip" << "project/pano/strip.png" << QStringList{"strip.png"};
    // Six squares and a bit: the publishers would leave the bit out.
    QTest::newRow("cubic a little wider leaves no copy")
        << true << none << none << "strip.png" << QSize(610, 100) << 2
        << int(ImageImport::NotACubicStrip) << -1 << "" << "" << none;
    QTest::newRow("cubic a pixel short leaves no copy")
        << true << none << none << "strip.png" << QSize(599, 100) << 2
        << int(ImageImport::NotACubicStrip) << -1 << "" << "" << none;
    QTest::newRow("not an image leaves no copy")
        << true << none << none << "notes.png" << QSize(0, 0) << 0 << int(ImageImport::NotAnImage) << -1
        << "" << "" << none;
    QTest::newRow("missing file")
        << true << none << none << "gone.png" << QSize() << 0 << int(ImageImport::NotAnImage)
        << -1 << "" << "" << none;
}

void TestImageImport::oneFile()
{
    QFETCH(bool, attached);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, inFolder);
    QFETCH(QString, picked);
    QFETCH(QSize, size);
    QFETCH(int, type);
    QFETCH(int, outcome);
    QFETCH(int, listedRow);
    QFETCH(QString, name);
    QFETCH(QString, file);
    QFETCH(QStringList, folderAfter);

    // The test keeps ownership of these records; the import only gets pointers to them.
    QList<LxPanoInfo *> records;
    for (const QString &entry : std::as_const(listed))
        records.append(listedRecord(entry, m_scratch));
    const QString panoFolder = QDir(m_project).filePath(QStringLiteral("pano"));
    for (const QString &entry : std::as_const(inFolder)) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        // Same size as the picked picture, so a red entry here is an equal copy and a blue one is
        // another file.
        QVERIFY(!TestSupport::writePicture(QDir(panoFolder).filePath(parts.at(0)), QSize(64, 32),
                                           colourNamed(parts.at(1))).isEmpty());
    }
    const QString source = QDir(m_picked).filePath(picked);
    // QSize(0, 0) counts as valid to isValid, which only refuses negative sides, so it has to be
    // tested first. The other way round, the text rows would try to write an empty picture.
    if (size == QSize(0, 0)) {
        QFile text(source);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture\n");
    } else if (size.isValid()) {
        QVERIFY(!TestSupport::writePicture(source, size, Qt::red).isEmpty());
    }

    {
        // The import lives in a block of its own, so it is gone before the listed records it was
        // given are deleted.
        ImageImport import(records, ImageImport::Panoramas, attached ? m_project : QString());
        QCOMPARE(int(import.importFile(source, type)), outcome);
        QCOMPARE(import.listedRow(), listedRow);
        const QList<LxPanoInfo *> added = import.takeRecords();
        QCOMPARE(added.size(), outcome == ImageImport::Added ? 1 : 0);
        // Refused and already listed files give no record; their rows leave name and file empty.
        if (!added.isEmpty()) {
            const LxPanoInfo *record = added.first();
            QCOMPARE(record->name, name);
            QCOMPARE(record->path, QDir(m_root->path()).filePath(file));
            QCOMPARE(record->type, type);
            QCOMPARE(record->md5, fileMd5(source));
            QCOMPARE(QSize(record->width, record->height), size);
            // The expected view is computed from a second record rather than written in the rows.
            // Type and size have to be set before computeDefaultView is called.
            LxPanoInfo expected;
            expected.type = type;
            expected.width = size.width();
            expected.height = size.height();
            expected.computeDefaultView();
            QCOMPARE(record->fov, expected.fov);
            QCOMPARE(record->maxPitch, expected.maxPitch);
        }
        qDeleteAll(added);
    }
    // For the refused rows this shows that no copy was left behind.
    QCOMPARE(filesIn(panoFolder), folderAfter);
    qDeleteAll(records);
}

// Within one import a file picked twice is listed once, and two pictures of
// one name are told apart by their copies.
void TestImageImport::filesOfOneImportSeeEachOther()
{
    const QString first = TestSupport::writePicture(QDir(m_picked).filePath(QStringLiteral("a/room.png")),
                                                    QSize(64, 32), Qt::red);
    const QString second = TestSupport::writePicture(QDir(m_picked).filePath(QStringLiteral("b/room.png")),
                                                     QSize(64, 32), Qt::blue);
    // An exact copy of the first picture under an unrelated name, so that only its content can
    // give it away.
    const QString again = QDir(m_picked).filePath(QStringLiteral("c.png"));
    QVERIFY(QFile::copy(first, again));
    std::unique_ptr<LxPanoInfo> listed(listedRecord(QStringLiteral("lobby:green"), m_scratch));

    ImageImport attached({listed.get()}, ImageImport::Panoramas, m_project);
    QCOMPARE(attached.importFile(first, 0), ImageImport::Added);
    QCOMPARE(attached.importFile(second, 0), ImageImport::Added);
    // One record was listed before the import and the first file is the first new one, so its row
    // is 1 + 0 = 1.
    QCOMPARE(attached.importFile(again, 0), ImageImport::AlreadyListed);
    // The row the first file takes once the new records follow the list.
    QCOMPARE(attached.listedRow(), 1);
    const QList<LxPanoInfo *> added = attached.takeRecords();
    QCOMPARE(added.size(), 2);
    QCOMPARE(added.at(0)->name, QStringLiteral("room"));
    QCOMPARE(added.at(1)->name, QStringLiteral("room_1"));
    // The records are handed over once. A second call gives none, so they cannot be deleted twice.
    QVERIFY(attached.takeRecords().isEmpty());
    QCOMPARE(filesIn(QDir(m_project).filePath(QStringLiteral("pano"))), (QStringList{"room.png", "room_1.png"}));
    qDeleteAll(added);

    // Without a project folder there are no copies to tell apart, so both records keep the name
    // room and differ by their paths.
    ImageImport detached({}, ImageImport::Panoramas, QString());
    QCOMPARE(detached.importFile(first, 0), ImageImport::Added);
    QCOMPARE(detached.importFile(second, 0), ImageImport::Added);
    QCOMPARE(detached.addedPaths(), (QStringList{first, second}));
    const QList<LxPanoInfo *> listedAsPicked = detached.takeRecords();
    // Names and path are copied out before the records are deleted, since a failing QCOMPARE
    // returns at once and would leave them behind.
    const QStringList names = {listedAsPicked.value(0)->name, listedAsPicked.value(1)->name};
    const QString lastPath = listedAsPicked.value(1)->path;
    qDeleteAll(listedAsPicked);
    QCOMPARE(names, (QStringList{"room", "room"}));
    QCOMPARE(lastPath, second);
}

void TestImageImport::narrowMapsShowTheirWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("ownWidth");
    // The limit lies between 639 and 640: a narrower map gets its own width as its view, and from
    // 640 on the default view holds.
    QTest::newRow("500 wide") << 500 << true;
    QTest::newRow("639 wide") << 639 << true;
    QTest::newRow("640 wide") << 640 << false;
}

void TestImageImport::narrowMapsShowTheirWidth()
{
    QFETCH(int, width);
    QFETCH(bool, ownWidth);
    const QString plan = TestSupport::writePicture(QDir(m_picked).filePath(QStringLiteral("plan.png")),
                                                   QSize(width, 300), Qt::gray);
    ImageImport import({}, ImageImport::Maps, m_project);
    QCOMPARE(import.importFile(plan, 3), ImageImport::Added);
    const QList<LxPanoInfo *> records = import.takeRecords();
    QCOMPARE(records.size(), 1);
    // Takes over the record, so that it is deleted even when a check below fails.
    const std::unique_ptr<LxPanoInfo> map(records.first());
    QCOMPARE(QFileInfo(map->path).absolutePath(), QDir(m_project).filePath(QStringLiteral("map")));
    LxPanoInfo standard;
    standard.type = 3;
    standard.width = width;
    standard.height = 300;
    standard.computeDefaultView();
    // A map 500 wide must have a fov of 500. One 640 wide must have what computeDefaultView gives
    // a type 3 record of the same size.
    QCOMPARE(map->fov, ownWidth ? float(width) : standard.fov);
}

void TestImageImport::imageSizeComesFromTheHeader()
{
    const QString jpeg = TestSupport::writePicture(QDir(m_picked).filePath(QStringLiteral("wide.jpg")),
                                                   QSize(300, 150), Qt::darkCyan);
    QCOMPARE(ImageImport::imageSize(jpeg), QSize(300, 150));
    // A picture whose file name says otherwise is still read.
    const QString misnamed = QDir(m_picked).filePath(QStringLiteral("wide.bmp"));
    // The file now holds JPEG data under a .bmp name, so its format has to be found from the
    // content.
    QVERIFY(QFile::copy(jpeg, misnamed));
    QCOMPARE(ImageImport::imageSize(misnamed), QSize(300, 150));
    QVERIFY(!ImageImport::imageSize(QDir(m_picked).filePath(QStringLiteral("none.jpg"))).isValid());
}

// A header that reads is not enough: the pixels must decode. Large pictures
// are checked at a small scale, and pass.
void TestImageImport::picturesMustDecode()
{
    // The header of this file still gives 200 by 100, as checked below, but its pixels do not
    // decode.
    const QString cut = TestSupport::writeCutPicture(QDir(m_picked).filePath(QStringLiteral("cut.png")), QSize(200, 100));
    const QString text = QDir(m_picked).filePath(QStringLiteral("words.jpg"));
    QVERIFY(TestSupport::writeFile(text, "just words"));
    const QString good = TestSupport::writePicture(QDir(m_picked).filePath(QStringLiteral("good.png")), QSize(64, 32),
                                                   Qt::red);
    const QString large = TestSupport::writePicture(QDir(m_picked).filePath(QStringLiteral("large.jpg")),
                                                    QSize(4000, 2000), Qt::blue);
    QVERIFY(!cut.isEmpty() && !good.isEmpty() && !large.isEmpty());
    QCOMPARE(ImageImport::imageSize(cut), QSize(200, 100));
    QVERIFY(!ImageImport::decodes(cut));
    QVERIFY(!ImageImport::decodes(text));
    QVERIFY(ImageImport::decodes(good));
    QVERIFY(ImageImport::decodes(large));

    // Refused and accepted files alternate, to show that a refusal does not stop the files after
    // it.
    ImageImport import({}, ImageImport::Panoramas, m_project);
    QCOMPARE(int(import.importFile(cut, 0)), int(ImageImport::NotAnImage));
    QCOMPARE(int(import.importFile(good, 0)), int(ImageImport::Added));
    QCOMPARE(int(import.importFile(text, 0)), int(ImageImport::NotAnImage));
    QCOMPARE(int(import.importFile(large, 0)), int(ImageImport::Added));
    // The refused files are kept in the order they were tried, and refusals follows the same order
    // with one entry for each.
    QCOMPARE(import.notImported(), (QStringList{cut, text}));
    QCOMPARE(import.refusals().size(), 2);
    QVERIFY(import.refusals().at(0).contains(cut));
    QVERIFY(import.refusals().at(1).contains(text));
    // The text gives the number of refused files, and the details give one refusal on each line.
    const UiServices::Message warning = import.notImportedMessage();
    QVERIFY2(warning.text.contains(QLatin1String("2 file")), qPrintable(warning.text));
    QCOMPARE(warning.details, import.refusals().join(QLatin1Char('\n')));
    qDeleteAll(import.takeRecords());
    QCOMPARE(filesIn(QDir(m_project).filePath(QStringLiteral("pano"))),
             (QStringList{"good.png", "large.jpg"}));
}

void TestImageImport::refusesWhatCannotBeOpened_data()
{
    BadPictures::addRows();
}

// Each is named with why, nothing is copied, and a pipe is never opened,
// neither for its header, its checksum nor a copy (the watch turns a reader
// waiting on it into a failure).
void TestImageImport::refusesWhatCannotBeOpened()
{
    QFETCH(int, kind);
    const BadPictures::ProgramDecodeLimit limit;
    const QString path = QDir(m_picked).filePath(QStringLiteral("hall.jpg"));
    QVERIFY(BadPictures::make(kind, path));
    // Set up before the import, so that an opening by any call below would be noticed.
    const TestSupport::PipeEnd watch(path);
    const TestSupport::PermissionsHonoured honoured(kind == BadPictures::Unreadable);

    ImageImport import({}, ImageImport::Panoramas, m_project);
    QCOMPARE(int(import.importFile(path, 0)), int(ImageImport::NotAnImage));
    QCOMPARE(import.notImported(), QStringList{path});
    for (const QString &words : BadPictures::expectedWords(kind, path))
        QVERIFY2(import.notImportedMessage().details.contains(words), qPrintable(import.notImportedMessage().details));
    // This has to come before the direct copy further down, which does leave a file in pano for
    // some kinds.
    QVERIFY(filesIn(QDir(m_project).filePath(QStringLiteral("pano"))).isEmpty());
    QVERIFY(!ImageImport::decodes(path));
    // These kinds are refused as pictures but are still files that can be read, so they can be
    // copied. The other kinds cannot.
    const bool regularFile =
        kind == BadPictures::NotAPicture || kind == BadPictures::TooLarge || kind == BadPictures::Drawing;
    // Only the kinds that are not regular files are held to an empty checksum here; for the rest
    // either result passes.
    QVERIFY(fileMd5(path).isEmpty() || regularFile);
    QString target = QDir(m_project).filePath(QStringLiteral("pano/hall.jpg"));
    QCOMPARE(copyProjectFile(path, target, true, false), regularFile);
    // Asked last, so that it covers the import, the decoding, the checksum and the copy alike.
    QVERIFY(!watch.wasOpened());
}

// A picture the project's folder cannot take (its "pano" is no folder, as
// nothing can be written on a read-only medium) is named with why.
void TestImageImport::pictureNotCopiedIsNamed()
{
    const QString pano = QDir(m_project).filePath(QStringLiteral("pano"));
    // init made pano as a folder, which has to go before a file can take its name.
    QVERIFY(QDir(pano).removeRecursively());
    QVERIFY(TestSupport::writeFile(pano, "not a folder"));
    const QString hall = TestSupport::writePicture(QDir(m_picked).filePath(QStringLiteral("hall.png")), QSize(64, 32),
                                                   Qt::red);

    ImageImport import({}, ImageImport::Panoramas, m_project);
    // The picture itself is good, so the outcome is NotCopied and not NotAnImage.
    QCOMPARE(int(import.importFile(hall, 0)), int(ImageImport::NotCopied));
    QCOMPARE(import.notImported(), QStringList{hall});
    const UiServices::Message warning = import.notImportedMessage();
    QVERIFY2(warning.details.contains(hall) && warning.details.contains(QStringLiteral("is no folder")),
             qPrintable(warning.details));
}

QTEST_MAIN(TestImageImport)
#include "tst_imageimport.moc"
