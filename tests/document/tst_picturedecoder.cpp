// A large picture read away from the window's thread that nobody waits for
// any more ends within one piece of work of the step it is at, and the
// picture asked for next is read; a program that quits while a picture is
// read ends with the read stopped part way. Counted, not timed: each step
// of a read looks at its stop before each piece of its work and tells a
// test so (PictureFile::setStopObserver); the test holds the read at a
// chosen look until the stop is given, then counts what follows. The rows
// the JPEG library decodes are counted apart from the steps' looks, as the
// library hands them out, whichever reader asks for them.
#include "authoredpictures.h"
#include "testsupport.h"
#include "workwait.h"

#include "document/jpegrows.h"
#include "document/lxpanoinfo.h"
#include "document/picturedecoder.h"
#include "document/picturefile.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include <dlfcn.h>

extern "C" {
#include <jpeglib.h>
}

using Step = PictureFile::ReadStep;
Q_DECLARE_METATYPE(PictureFile::ReadStep)

namespace {

const Step everyStep[] = {Step::FileRead,         Step::JpegScan, Step::JpegRow,
                          Step::ColourConversion, Step::Turn,     Step::FormatConversion};

const char *stepName(Step step)
{
    switch (step) {
    case Step::FileRead:
        return "file read";
    case Step::JpegScan:
        return "JPEG scan";
    case Step::JpegRow:
        return "JPEG row";
    case Step::ColourConversion:
        return "colour conversion";
    case Step::Turn:
        return "turn";
    case Step::FormatConversion:
        return "format conversion";
    }
    return "?";
}

// What reads do, counted as they do it: the looks of their steps at their
// stop, and the rows the JPEG library decodes. With a hold, the read is held
// at the look of the step that finds it wanted for the at'th time (then is
// called there) until its stop is given; that piece of work then goes on.
class ReadWatch
{
public:
    struct Hold
    {
        Step step;
        int at;
        std::function<void()> then;
    };

    explicit ReadWatch(std::optional<Hold> hold = std::nullopt);
    ~ReadWatch();

    bool held() const { return m_held; }
    bool stopGiven() const;
    // The looks of step that found the read wanted, before its stop.
    int goOns(Step step) const;
    // The looks of step once the stop was given, until another read begins.
    int looksAfterStop(Step step) const;
    int rowsBeforeStop() const;
    int rowsAfterStop() const;

    static ReadWatch *current() { return s_current; }
    void decoded(int rows);

private:
    void look(Step step, const std::atomic<bool> &stop, bool stopping);

    const std::optional<Hold> m_hold;
    std::atomic<bool> m_held{false};
    mutable std::mutex m_mutex;
    bool m_stopGiven = false;
    bool m_otherReadBegun = false;
    std::map<Step, int> m_goOns;
    std::map<Step, int> m_looksAfterStop;
    int m_rowsBeforeStop = 0;
    int m_rowsAfterStop = 0;

    static std::atomic<ReadWatch *> s_current;
};

std::atomic<ReadWatch *> ReadWatch::s_current{nullptr};

ReadWatch::ReadWatch(std::optional<Hold> hold)
    : m_hold(std::move(hold))
{
    PictureFile::setStopObserver(
        [this](Step step, const std::atomic<bool> &stop, bool stopping) { look(step, stop, stopping); });
    s_current = this;
}

ReadWatch::~ReadWatch()
{
    // A read held here goes on once its stop is given (a record that goes
    // withdraws it), or after a minute.
    if (PictureDecoder *decoder = PictureDecoder::instance())
        decoder->waitUntilIdle(std::chrono::minutes(1));
    PictureFile::setStopObserver({});
    s_current = nullptr;
}

bool ReadWatch::stopGiven() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_stopGiven;
}

int ReadWatch::goOns(Step step) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_goOns.find(step);
    return found == m_goOns.end() ? 0 : found->second;
}

int ReadWatch::looksAfterStop(Step step) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_looksAfterStop.find(step);
    return found == m_looksAfterStop.end() ? 0 : found->second;
}

int ReadWatch::rowsBeforeStop() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_rowsBeforeStop;
}

int ReadWatch::rowsAfterStop() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_rowsAfterStop;
}

void ReadWatch::decoded(int rows)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_otherReadBegun)
        (m_stopGiven ? m_rowsAfterStop : m_rowsBeforeStop) += rows;
}

void ReadWatch::look(Step step, const std::atomic<bool> &stop, bool stopping)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_otherReadBegun)
            return;
        if (m_stopGiven || stopping) {
            // The decoder clears the stop for the read it begins next.
            if (!stopping) {
                m_otherReadBegun = true;
                return;
            }
            m_stopGiven = true;
            ++m_looksAfterStop[step];
            return;
        }
        const int count = ++m_goOns[step];
        if (!m_hold || m_hold->step != step || m_hold->at != count)
            return;
    }
    m_held = true;
    if (m_hold->then)
        m_hold->then();
    const QDeadlineTimer deadline(workWaitMs);
    while (!stop.load() && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_stopGiven = stop.load();
}

// A picture of that size whose rows and columns all differ, so that its
// coded data is long.
QImage patterned(const QSize &size, QImage::Format format = QImage::Format_RGB32)
{
    QImage picture(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgba((x * 7 + y * 3) & 255, (x ^ y) & 255, ((x / 16 + y / 16) % 2) ? 200 : 40, (x + y) & 255);
    }
    return picture.convertToFormat(format);
}

QByteArray encoded(const QImage &picture, const char *format, const std::function<void(QImageWriter &)> &setUp = {})
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (setUp)
        setUp(writer);
    return writer.write(picture) ? bytes : QByteArray();
}

// Writes the picture of the kind into folder once; its path, or empty
// text. Each is followed by data of the kind cameras append, so that its
// file is over a megabyte and it is read on the decoder's thread, however
// few its pixels: enough rows for several bands of every step.
QString pictureOfKind(const QString &kind, const QString &folder)
{
    const QString path = QDir(folder).filePath(QString(kind).replace(QLatin1Char(' '), QLatin1Char('_')));
    if (QFileInfo::exists(path))
        return path;
    const QSize size(2048, 1024);
    QByteArray bytes;
    if (kind == u"JPEG") {
        bytes = encoded(patterned(size), "jpeg");
    } else if (kind == u"progressive JPEG") {
        bytes = encoded(patterned(size), "jpeg", [](QImageWriter &writer) { writer.setProgressiveScanWrite(true); });
    } else if (kind.startsWith(u"JPEG turned ") || kind == u"Adobe RGB JPEG") {
        const QString written = path + QStringLiteral(".jpg");
        if (AuthoredPictures::write(kind, patterned(size), written)) {
            QFile file(written);
            if (file.open(QIODevice::ReadOnly))
                bytes = file.readAll();
        }
    } else if (kind == u"grey PNG") {
        bytes = encoded(patterned(size, QImage::Format_Grayscale8), "png");
    } else if (kind == u"transparent PNG") {
        bytes = encoded(patterned(size, QImage::Format_ARGB32), "png");
    } else if (kind == u"TIFF of 16 bits") {
        // As stitchers write panoramas: 16 bits a channel, compressed.
        bytes = encoded(patterned(size, QImage::Format_RGBX64), "tiff",
                        [](QImageWriter &writer) { writer.setCompression(1); });
    } else if (kind == u"next") {
        bytes = encoded(patterned(QSize(64, 32)), "jpeg");
    }
    if (bytes.isEmpty() || !TestSupport::writeFile(path, bytes + QByteArray(1 << 20, '\0')))
        return QString();
    return path;
}

// Reads the record's picture on the decoder's thread, waiting for it up to
// the tests' deadline; why it was not read so, or empty text.
QString readOnDecoder(LxPanoInfo &pano)
{
    bool told = false;
    if (pano.loadImageSoon([&told] { told = true; }) == 0)
        return QStringLiteral("the picture was not read on the decoder's thread: ") + pano.imageProblem();
    QDeadlineTimer deadline(workWaitMs);
    while (!told && !deadline.hasExpired())
        QTest::qWait(1);
    if (!told)
        return QStringLiteral("the picture was not read within the deadline");
    if (!pano.image || pano.image->isNull())
        return QStringLiteral("the picture was not read: ") + pano.imageProblem();
    return QString();
}

// Reads the picture at path whole on the decoder's thread, counting the
// looks of step that found it wanted and the JPEG rows decoded; why it was
// not read, or empty text.
QString readWholeCounting(const QString &path, Step step, int *pieces, int *rows)
{
    ReadWatch whole;
    LxPanoInfo pano;
    pano.path = path;
    const QString why = readOnDecoder(pano);
    *pieces = whole.goOns(step);
    *rows = whole.rowsBeforeStop();
    return why;
}

const char quitPictureVariable[] = "SKYLOOM_TEST_QUIT_PICTURE";
const char quitAtReadVariable[] = "SKYLOOM_TEST_QUIT_AT_READ";

} // namespace

// The JPEG library's rows, counted as it hands them out to any reader: the
// program's own and Qt's, which finds this one since the test exports it.
extern "C" JDIMENSION jpeg_read_scanlines(j_decompress_ptr info, JSAMPARRAY rows, JDIMENSION count)
{
    using Decode = JDIMENSION (*)(j_decompress_ptr, JSAMPARRAY, JDIMENSION);
    static const auto library = reinterpret_cast<Decode>(dlsym(RTLD_NEXT, "jpeg_read_scanlines"));
    if (!library) {
        std::fputs("The JPEG library's jpeg_read_scanlines is not loaded.\n", stderr);
        std::abort();
    }
    const JDIMENSION decoded = library(info, rows, count);
    if (ReadWatch *watch = ReadWatch::current())
        watch->decoded(int(decoded));
    return decoded;
}

class TestPictureDecoder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void aWithdrawnReadEndsWithinAPieceOfWork_data();
    void aWithdrawnReadEndsWithinAPieceOfWork();
    void quittingStopsAReadPartWay();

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
    // The rows are counted whichever reader decodes them.
    QByteArray jpeg = encoded(patterned(QSize(40, 30)), "jpeg");
    ReadWatch watch;
    QCOMPARE(QImage::fromData(jpeg, "jpeg").height(), 30);
    QCOMPARE(watch.rowsBeforeStop(), 30);
    QBuffer device(&jpeg);
    QVERIFY(device.open(QIODevice::ReadOnly));
    QImage rows;
    QVERIFY(JpegRows::decode(&device, &rows, nullptr) == JpegRows::Outcome::Read);
    QCOMPARE(watch.rowsBeforeStop(), 60);
}

void TestPictureDecoder::aWithdrawnReadEndsWithinAPieceOfWork_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Step>("step"); // where the stop is given

    QTest::newRow("JPEG, while its file is read") << QStringLiteral("JPEG") << Step::FileRead;
    QTest::newRow("JPEG, its rows") << QStringLiteral("JPEG") << Step::JpegRow;
    QTest::newRow("progressive JPEG, its scans") << QStringLiteral("progressive JPEG") << Step::JpegScan;
    QTest::newRow("JPEG turned a quarter") << QStringLiteral("JPEG turned 6") << Step::Turn;
    QTest::newRow("JPEG upside down") << QStringLiteral("JPEG turned 3") << Step::Turn;
    QTest::newRow("mirrored JPEG") << QStringLiteral("JPEG turned 2") << Step::Turn;
    QTest::newRow("Adobe RGB JPEG, its colours") << QStringLiteral("Adobe RGB JPEG") << Step::ColourConversion;
    QTest::newRow("grey PNG, its rows") << QStringLiteral("grey PNG") << Step::FileRead;
    QTest::newRow("grey PNG, into 32 bits") << QStringLiteral("grey PNG") << Step::FormatConversion;
    QTest::newRow("transparent PNG, laid on white") << QStringLiteral("transparent PNG") << Step::FormatConversion;
    QTest::newRow("TIFF of 16 bits, its strips") << QStringLiteral("TIFF of 16 bits") << Step::FileRead;
}

// Another panorama chosen while one's large picture is read: the read
// withdrawn a third of the way through a step does at most the piece of
// work it was at (each step ends at its first look at the stop after it,
// a file's reader at its second, and the JPEG library decodes at most the
// row it was at), its picture never arrives, and the picture chosen next
// is read.
void TestPictureDecoder::aWithdrawnReadEndsWithinAPieceOfWork()
{
    QFETCH(QString, kind);
    QFETCH(Step, step);
    const QString path = pictureOfKind(kind, folder.path());
    const QString nextPath = pictureOfKind(QStringLiteral("next"), folder.path());
    QVERIFY(!path.isEmpty() && !nextPath.isEmpty());

    int pieces = 0;
    int rows = 0;
    const QString why = readWholeCounting(path, step, &pieces, &rows);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QVERIFY2(pieces >= 4, qPrintable(QStringLiteral("a whole read's %1 comes in %2 pieces")
                                         .arg(QString::fromLatin1(stepName(step)))
                                         .arg(pieces)));

    ReadWatch watch(ReadWatch::Hold{step, pieces / 3 + 1, {}});
    LxPanoInfo withdrawn;
    withdrawn.path = path;
    bool withdrawnTold = false;
    const int wait = withdrawn.loadImageSoon([&withdrawnTold] { withdrawnTold = true; });
    QVERIFY(wait != 0);
    QTRY_VERIFY_WITH_TIMEOUT(watch.held() || !withdrawn.isLoadingImage(), workWaitMs);
    QVERIFY(watch.held());
    withdrawn.cancelImageWait(wait);
    LxPanoInfo next;
    next.path = nextPath;
    const QString nextProblem = readOnDecoder(next);
    QVERIFY2(nextProblem.isEmpty(), qPrintable(nextProblem));
    QVERIFY(!withdrawnTold);
    QVERIFY(!withdrawn.image);

    QVERIFY(watch.stopGiven());
    for (const Step each : everyStep) {
        // A reader that got part of what it asked the file for asks once
        // more for the rest.
        const int looks = each == Step::FileRead ? 2 : 1;
        QVERIFY2(watch.looksAfterStop(each) <= looks,
                 qPrintable(QStringLiteral("after its stop, the %1 looked at it %2 times")
                                .arg(QString::fromLatin1(stepName(each)))
                                .arg(watch.looksAfterStop(each))));
    }
    QVERIFY2(watch.rowsAfterStop() <= 1, qPrintable(QStringLiteral("after its stop, the JPEG library decoded %1 of "
                                                                   "the picture's %2 rows, %3 before it")
                                                        .arg(watch.rowsAfterStop())
                                                        .arg(rows)
                                                        .arg(watch.rowsBeforeStop())));
}

// The author quits while a large picture is read, and nothing else lets go
// of it: once the program's event loop has ended, no picture is read any
// more, and the read stopped part way, within a row of where it was. Run
// here as a program of its own, held at a read of the file half way
// through the picture's until it quits.
void TestPictureDecoder::quittingStopsAReadPartWay()
{
    if (qEnvironmentVariableIsSet(quitPictureVariable)) {
        static ReadWatch *const watch = new ReadWatch(ReadWatch::Hold{
            Step::FileRead, qEnvironmentVariableIntValue(quitAtReadVariable),
            [] { QMetaObject::invokeMethod(qApp, [] { QCoreApplication::quit(); }, Qt::QueuedConnection); }});
        // Counted when the process ends, whatever it waited for.
        std::atexit([] {
            std::printf("stop given %d, rows decoded before it %d, after it %d\n", int(watch->stopGiven()),
                        watch->rowsBeforeStop(), watch->rowsAfterStop());
            std::fflush(stdout);
        });
        static LxPanoInfo *const pano = new LxPanoInfo;
        pano->path = qEnvironmentVariable(quitPictureVariable);
        QVERIFY(pano->loadImageSoon([] { std::puts("read whole"); }) != 0);
        QCoreApplication::exec();
        std::printf("reading when the event loop ended %d\n", int(PictureDecoder::instance()->isBusy()));
        return;
    }

    const QString path = pictureOfKind(QStringLiteral("JPEG"), folder.path());
    QVERIFY(!path.isEmpty());
    int fileReads = 0;
    int rows = 0;
    const QString why = readWholeCounting(path, Step::FileRead, &fileReads, &rows);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QVERIFY2(fileReads >= 4, qPrintable(QStringLiteral("the picture is read in %1 reads").arg(fileReads)));

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(quitPictureVariable), path);
    environment.insert(QString::fromLatin1(quitAtReadVariable), QString::number(fileReads / 2));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("quittingStopsAReadPartWay")});
    QVERIFY2(program.waitForFinished(workWaitMs), "the program did not end");
    const QString output = QString::fromLocal8Bit(program.readAll());
    QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, qPrintable(output));
    QVERIFY2(!output.contains(u"read whole"), qPrintable(output));
    const QRegularExpression countedLine(
        QStringLiteral("stop given (\\d), rows decoded before it (\\d+), after it (\\d+)"));
    const QRegularExpressionMatch counted = countedLine.match(output);
    QVERIFY2(counted.hasMatch(), qPrintable(output));
    QCOMPARE(counted.captured(1).toInt(), 1);
    const int before = counted.captured(2).toInt();
    const int after = counted.captured(3).toInt();
    QVERIFY2(before > 0 && after <= 1 && before + after < rows,
             qPrintable(QStringLiteral("of the picture's %1 rows, %2 were decoded before the quit, %3 after it")
                            .arg(rows)
                            .arg(before)
                            .arg(after)));
    QVERIFY2(output.contains(u"reading when the event loop ended 0"), qPrintable(output));
}

QTEST_MAIN(TestPictureDecoder)
#include "tst_picturedecoder.moc"
