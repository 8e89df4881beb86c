#include "document/picturefile.h"
#include "items/stageresources.h"

#include "badpictures.h"
#include "testsupport.h"
#include "unopenablefiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestPictureFile : public QObject
{
    Q_OBJECT

private slots:
    void refusesWhatCannotBeOpened_data();
    void refusesWhatCannotBeOpened();
    void takesPicturesWithinTheLimit();
};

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
    const PictureFile::Problem expected[] = {PictureFile::Missing,    PictureFile::NotRegular,
                                             PictureFile::NotRegular, PictureFile::Unreadable,
                                             PictureFile::NotAPicture, PictureFile::TooLarge};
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

QTEST_MAIN(TestPictureFile)
#include "tst_picturefile.moc"
