// A large picture read away from the window's thread that nobody waits for
// any more costs little more than what was done by then: withdrawn part
// way, at whichever step its read is, it ends within a small part of the
// time it had left, and the next picture asked for is read without waiting
// for it; a program that ends while a picture is read ends without waiting
// for it either. Every time is measured against a whole read of the same
// picture on the same machine, in the same run.
#include "authoredpictures.h"
#include "testsupport.h"

#include "document/lxpanoinfo.h"
#include "document/picturedecoder.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <functional>

namespace {

const char quitPictureVariable[] = "SKYLOOM_TEST_QUIT_PICTURE";
const char quitAfterVariable[] = "SKYLOOM_TEST_QUIT_AFTER_MS";
const char quittingLine[] = "quitting now";

// A picture of that size whose rows and columns all differ, so that its
// coded data is long.
QImage patterned(const QSize &size, QImage::Format format = QImage::Format_RGB32)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb((x * 7 + y * 3) & 255, (x ^ y) & 255, ((x / 16 + y / 16) % 2) ? 200 : 40);
    }
    return format == QImage::Format_RGB32 ? picture : picture.convertToFormat(format);
}

bool writeWith(const QString &path, const QImage &picture, const char *format,
               const std::function<void(QImageWriter &)> &setUp = {})
{
    QImageWriter writer(path, format);
    if (setUp)
        setUp(writer);
    return writer.write(picture);
}

// Writes the picture of the kind into folder, once; its path, or empty text.
QString pictureOfKind(const QString &kind, const QString &folder)
{
    const QString path = QDir(folder).filePath(QString(kind).replace(QLatin1Char(' '), QLatin1Char('_'))
                                               + (kind.contains(u"PNG")    ? QStringLiteral(".png")
                                                  : kind.contains(u"TIFF") ? QStringLiteral(".tif")
                                                                           : QStringLiteral(".jpg")));
    if (QFileInfo::exists(path))
        return path;
    const QSize large(16384, 8192);
    const QSize half(8192, 4096);
    bool written = false;
    if (kind == u"JPEG of 16K") {
        written = writeWith(path, patterned(large), "jpeg");
    } else if (kind == u"progressive JPEG") {
        written = writeWith(path, patterned(half), "jpeg", [](QImageWriter &w) { w.setProgressiveScanWrite(true); });
    } else if (kind == u"JPEG turned a quarter") {
        written = AuthoredPictures::write(QStringLiteral("JPEG turned 6"), patterned(half), path);
    } else if (kind == u"grey PNG of 16K") {
        // Read quickly, and converted to the viewer's 32 bits a pixel.
        written = writeWith(path, patterned(large, QImage::Format_Grayscale8), "png");
    } else if (kind == u"TIFF of 16 bits") {
        // As stitchers write panoramas: 16 bits a channel, compressed.
        written = writeWith(path, patterned(half, QImage::Format_RGBX64), "tiff",
                            [](QImageWriter &w) { w.setCompression(1); });
    } else if (kind == u"next") {
        // A small picture, which a camera's data after it makes a file of
        // more than a megabyte: read on the decoder's thread too, at once.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        written = QImageWriter(&buffer, "jpeg").write(patterned(QSize(64, 32)))
                  && TestSupport::writeFile(path, bytes + QByteArray(2 << 20, '\0'));
    }
    return written ? path : QString();
}

// Runs the event loop until done() holds, for a minute at most (or for
// atMostMs); the milliseconds that took.
qint64 msUntil(const std::function<bool()> &done, qint64 atMostMs = 60000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < atMostMs) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return clock.elapsed();
}

// Reads the record's picture on the decoder's thread; the milliseconds until
// it was there.
qint64 readWhole(LxPanoInfo &pano)
{
    bool arrived = false;
    if (pano.loadImageSoon([&arrived] { arrived = true; }) == 0)
        return -1;
    const qint64 ms = msUntil([&arrived] { return arrived; });
    return pano.image && !pano.image->isNull() ? ms : -1;
}

// Reads the picture at path whole, then again, withdrawn after that part of
// the time the whole read took, and at once asks for the picture at
// nextPath: why the withdrawn read held the next one up for more than a
// third of the time it had left, or empty text.
QString heldUpTooLong(const QString &path, const QString &nextPath, double part)
{
    LxPanoInfo whole;
    whole.path = path;
    const qint64 wholeMs = readWhole(whole);
    if (wholeMs <= 0)
        return QStringLiteral("the picture was not read: ") + whole.imageProblem();
    whole.releaseImage();
    LxPanoInfo next;
    next.path = nextPath;
    const qint64 nextMs = readWhole(next);
    if (nextMs < 0)
        return QStringLiteral("the next picture was not read: ") + next.imageProblem();
    next.releaseImage();

    LxPanoInfo withdrawn;
    withdrawn.path = path;
    bool withdrawnArrived = false;
    const int wait = withdrawn.loadImageSoon([&withdrawnArrived] { withdrawnArrived = true; });
    if (wait == 0)
        return QStringLiteral("the picture was read at once");
    const qint64 withdrawAt = qint64(part * double(wholeMs));
    msUntil([] { return false; }, withdrawAt);
    withdrawn.cancelImageWait(wait);
    bool nextArrived = false;
    if (next.loadImageSoon([&nextArrived] { nextArrived = true; }) == 0)
        return QStringLiteral("the next picture was read at once");
    const qint64 servedMs = msUntil([&nextArrived] { return nextArrived; });
    if (!next.image || next.image->isNull())
        return QStringLiteral("the next picture was not read");
    if (withdrawnArrived || withdrawn.image)
        return QStringLiteral("the withdrawn picture arrived");

    // What the withdrawn read held the next one up for, against what it
    // had left to do.
    const qint64 heldUp = servedMs - nextMs;
    const qint64 left = wholeMs - withdrawAt;
    if (heldUp * 3 < left)
        return QString();
    return QStringLiteral("a whole read takes %1 ms, the next picture alone %2 ms; withdrawn after %3 ms, the read "
                          "held the next one up for %4 ms of the %5 ms it had left")
        .arg(wholeMs)
        .arg(nextMs)
        .arg(withdrawAt)
        .arg(heldUp)
        .arg(left);
}

// Reads the picture at path whole, then runs this test program again to
// read it, and to quit a quarter of the way through: why it took more than
// a third of the time the read had left to end, or empty text.
QString endedTooLate(const QString &path)
{
    LxPanoInfo whole;
    whole.path = path;
    const qint64 wholeMs = readWhole(whole);
    if (wholeMs <= 0)
        return QStringLiteral("the picture was not read: ") + whole.imageProblem();
    whole.releaseImage();

    const qint64 quitAt = wholeMs / 4;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(quitPictureVariable), path);
    environment.insert(QString::fromLatin1(quitAfterVariable), QString::number(quitAt));
    program.setProcessEnvironment(environment);
    program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("endingTheProgramDoesNotWaitForAPicture")});
    if (!program.waitForStarted(60000))
        return program.errorString();
    QByteArray output;
    QElapsedTimer sinceQuit;
    while (!sinceQuit.isValid() && program.state() != QProcess::NotRunning) {
        program.waitForReadyRead(100);
        output += program.readAllStandardOutput();
        if (output.contains(quittingLine))
            sinceQuit.start();
    }
    if (!sinceQuit.isValid() || !program.waitForFinished(60000))
        return QStringLiteral("the program did not quit:\n") + QString::fromLocal8Bit(output);
    const qint64 endedMs = sinceQuit.elapsed();
    output += program.readAllStandardOutput() + program.readAllStandardError();
    if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0 || output.contains("read whole"))
        return QStringLiteral("the program failed:\n") + QString::fromLocal8Bit(output);
    const qint64 left = wholeMs - quitAt;
    if (endedMs * 3 < left)
        return QString();
    return QStringLiteral("a whole read takes %1 ms; quitting after %2 ms, the program took %3 ms to end of the %4 ms "
                          "the read had left")
        .arg(wholeMs)
        .arg(quitAt)
        .arg(endedMs)
        .arg(left);
}

} // namespace

class TestPictureDecoder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void aWithdrawnReadEndsSoon_data();
    void aWithdrawnReadEndsSoon();
    void endingTheProgramDoesNotWaitForAPicture();

private:
    QTemporaryDir folder;
};

void TestPictureDecoder::initTestCase()
{
    // The program's own limit: panoramas of 16000 pixels across load.
    QImageReader::setAllocationLimit(2048);
    if (qEnvironmentVariableIsSet(quitPictureVariable))
        return;
    TestSupport::isolateConfiguration();
    QVERIFY(folder.isValid());
}

void TestPictureDecoder::aWithdrawnReadEndsSoon_data()
{
    QTest::addColumn<QString>("kind");
    // The part of a whole read after which it is withdrawn: in the step
    // that takes longest after the file's reading, where there is one.
    QTest::addColumn<double>("part");
    QTest::newRow("JPEG, its rows") << QStringLiteral("JPEG of 16K") << 0.3;
    QTest::newRow("progressive JPEG, its scans") << QStringLiteral("progressive JPEG") << 0.3;
    QTest::newRow("JPEG with an orientation tag, its turn") << QStringLiteral("JPEG turned a quarter") << 0.45;
    QTest::newRow("grey PNG, its conversion") << QStringLiteral("grey PNG of 16K") << 0.6;
    QTest::newRow("stitcher's TIFF, its strips") << QStringLiteral("TIFF of 16 bits") << 0.4;
}

// Another panorama chosen while one's large picture is read (six clicked in
// a row): the read withdrawn ends soon after, at whichever step it is, and
// the picture chosen next is read at once.
void TestPictureDecoder::aWithdrawnReadEndsSoon()
{
    QFETCH(QString, kind);
    QFETCH(double, part);
    const QString path = pictureOfKind(kind, folder.path());
    const QString nextPath = pictureOfKind(QStringLiteral("next"), folder.path());
    QVERIFY(!path.isEmpty() && !nextPath.isEmpty());
    // The machine's load may change between the reads and hold one try up;
    // a read that does not stop holds every one up.
    QString why;
    for (int attempt = 0; attempt < 3 && (attempt == 0 || !why.isEmpty()); ++attempt)
        why = heldUpTooLong(path, nextPath, part);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(!PictureDecoder::instance()->isBusy(), 60000);
}

// The author quits while a large picture is read: the process ends within
// a small part of the time the read had left, run here as a program of its
// own that quits as the program does, when its event loop ends.
void TestPictureDecoder::endingTheProgramDoesNotWaitForAPicture()
{
    if (qEnvironmentVariableIsSet(quitPictureVariable)) {
        LxPanoInfo pano;
        pano.path = qEnvironmentVariable(quitPictureVariable);
        QVERIFY(pano.loadImageSoon([] { std::puts("read whole"); }) != 0);
        QTimer::singleShot(qEnvironmentVariableIntValue(quitAfterVariable), qApp, [] {
            std::puts(quittingLine);
            std::fflush(stdout);
            QCoreApplication::quit();
        });
        QCoreApplication::exec();
        return;
    }
    const QString path = pictureOfKind(QStringLiteral("JPEG of 16K"), folder.path());
    QVERIFY(!path.isEmpty());
    QString why;
    for (int attempt = 0; attempt < 3 && (attempt == 0 || !why.isEmpty()); ++attempt)
        why = endedTooLate(path);
    QVERIFY2(why.isEmpty(), qPrintable(why));
}

QTEST_MAIN(TestPictureDecoder)
#include "tst_picturedecoder.moc"
