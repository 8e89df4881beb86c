#include "document/sharedpictures.h"

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void savePicture(const QString &path, int side, QColor colour)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path));
    // A time of its own, as a file written a while later has.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(side), QFileDevice::FileModificationTime));
}

} // namespace

class TestSharedPictures : public QObject
{
    Q_OBJECT

private slots:
    void eachPathAskedForOnceWhileShared();
};

// While shared, a path is looked up once: a file that changes or appears
// afterwards is not asked for again. Once the sharing ends, the file is
// read as it now is.
void TestSharedPictures::eachPathAskedForOnceWhileShared()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("button.png"));
    const QString missing = dir.filePath(QStringLiteral("later.png"));
    savePicture(path, 4, Qt::red);
    {
        const SharedPictures shared;
        const QPixmap first = SharedPictures::load(path);
        QCOMPARE(first.size(), QSize(4, 4));
        QVERIFY(SharedPictures::load(missing).isNull());

        savePicture(path, 8, Qt::blue);
        savePicture(missing, 2, Qt::green);
        QCOMPARE(SharedPictures::load(path).cacheKey(), first.cacheKey());
        QVERIFY(SharedPictures::load(missing).isNull());
    }
    QCOMPARE(SharedPictures::load(path).size(), QSize(8, 8));
    QCOMPARE(SharedPictures::load(missing).size(), QSize(2, 2));
}

QTEST_MAIN(TestSharedPictures)
#include "tst_sharedpictures.moc"
