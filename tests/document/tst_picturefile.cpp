#include "document/picturefile.h"
#include "document/userpreferences.h"
#include "items/stageresources.h"

#include "badpictures.h"
#include "testsupport.h"
#include "unopenablefiles.h"

#include <QDir>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

class TestPictureFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusesWhatCannotBeOpened_data();
    void refusesWhatCannotBeOpened();
    void takesPicturesWithinTheLimit();
    void readsTheFormatsTheDialogsOffer_data();
    void readsTheFormatsTheDialogsOffer();
};

void TestPictureFile::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestPictureFile::refusesWhatCannotBeOpened_data()
{
    BadPictures::addRows();
}

// Each kind is told apart and named, and a pipe is never opened (a reader
// of one would wait here for ever: the watch makes that a failure).
void TestPictureFile::refusesWhatCannotBeOpened()
{
    QFETCH(int, kind);
    const BadPictures::ProgramDecodeLimit limit;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pano/hall.jpg"));
    QVERIFY(BadPictures::make(kind, path));
    const TestSupport::PipeEnd watch(path);
    const TestSupport::PermissionsHonoured honoured(kind == BadPictures::Unreadable);

    const PictureFile picture(path);
    QVERIFY(!watch.wasOpened());
    const PictureFile::Problem expected[] = {PictureFile::Missing,     PictureFile::NotRegular,
                                             PictureFile::NotRegular,  PictureFile::Unreadable,
                                             PictureFile::NotAPicture, PictureFile::TooLarge,
                                             PictureFile::NotAPicture};
    QCOMPARE(picture.problem(), expected[kind]);
    QVERIFY(!picture.canOpen());
    for (const QString &words : BadPictures::expectedWords(kind, path))
        QVERIFY2(picture.message().contains(words), qPrintable(picture.message()));
    if (kind == BadPictures::Unreadable)
        QVERIFY2(picture.message().contains(QStringLiteral("Permission denied")), qPrintable(picture.message()));
    if (kind == BadPictures::TooLarge)
        QCOMPARE(picture.size(), BadPictures::tooLargeSize());
    // A link leads to what it names.
    const QString link = dir.filePath(QStringLiteral("link.jpg"));
    QVERIFY(QFile::link(path, link));
    QCOMPARE(PictureFile(link).problem(), expected[kind]);
}

// The limit is the reader's, at four bytes a pixel, to the byte; the
// program's own pictures are read from its resources.
void TestPictureFile::takesPicturesWithinTheLimit()
{
    const BadPictures::ProgramDecodeLimit limit;
    QTemporaryDir dir;
    const QString path = TestSupport::writePicture(dir.filePath(QStringLiteral("room.png")), QSize(40, 20), Qt::red);
    const PictureFile picture(path);
    QVERIFY(picture.canOpen());
    QCOMPARE(picture.size(), QSize(40, 20));
    QVERIFY(picture.message().isEmpty());

    const qint64 limitPixels = qint64(2048) * 1024 * 1024 / 4;
    QVERIFY(PictureFile::fitsDecodeLimit(QSize(32768, int(limitPixels / 32768))));
    QVERIFY(!PictureFile::fitsDecodeLimit(QSize(32768, int(limitPixels / 32768) + 1)));
    QVERIFY(!PictureFile::fitsDecodeLimit(QSize(33000, 16500)));
    QVERIFY(PictureFile::fitsDecodeLimit(QSize(16000, 8000)));

    initStageResources();
    QVERIFY(PictureFile(QStringLiteral(":/Widget/flvfile.png")).canOpen());
    QCOMPARE(PictureFile(QStringLiteral(":/Widget/none.png")).problem(), PictureFile::Missing);
    QCOMPARE(PictureFile(QString()).problem(), PictureFile::Missing);
}

void TestPictureFile::readsTheFormatsTheDialogsOffer_data()
{
    QTest::addColumn<QString>("filter"); // the file dialogs' image filter; empty: the default one
    QTest::addColumn<QByteArray>("made"); // the file's format, or "svg" for a drawing
    QTest::addColumn<bool>("taken");

    for (const char *format : {"png", "jpeg", "bmp", "gif", "tiff"})
        QTest::newRow(format) << QString() << QByteArray(format) << true;
    QTest::newRow("drawing") << QString() << QByteArray("svg") << false;
    QTest::newRow("drawing, though a filter offers it") << "Pictures (*.png *.svg)" << QByteArray("svg") << false;
    QTest::newRow("format the filter leaves out") << "Pictures (*.png)" << QByteArray("jpeg") << false;
    QTest::newRow("format a filter adds") << "Pictures (*.png *.webp)" << QByteArray("webp") << true;
}

// Every format the file dialogs offer is read, by its content whatever the
// file's name; nothing else is, and a drawing never: drawn, it would show
// the other files it names.
void TestPictureFile::readsTheFormatsTheDialogsOffer()
{
    QFETCH(QString, filter);
    QFETCH(QByteArray, made);
    QFETCH(bool, taken);
    QString &offered = UserPreferences::instance()->ImageFilter;
    const QString before = offered;
    const auto restore = qScopeGuard([&offered, before] { offered = before; });
    if (!filter.isEmpty())
        offered = filter;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.dat"));
    QSize size(12, 6);
    if (made == "svg") {
        QVERIFY(BadPictures::make(BadPictures::Drawing, path));
    } else if (made == "gif") {
        // Qt writes no GIF: one white pixel.
        size = QSize(1, 1);
        QVERIFY(TestSupport::writeFile(path, QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                                                        ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                                                        35)));
    } else {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        if (!QImageWriter::supportedImageFormats().contains(made))
            QSKIP("this system's Qt writes no such pictures");
        QVERIFY(image.save(path, made.constData()));
    }

    const PictureFile picture(path);
    QCOMPARE(picture.canOpen(), taken);
    const QImage read = picture.read();
    QCOMPARE(read.isNull(), !taken);
    if (taken)
        QCOMPARE(read.size(), size);
    else
        QCOMPARE(picture.problem(), PictureFile::NotAPicture);
}

QTEST_MAIN(TestPictureFile)
#include "tst_picturefile.moc"
