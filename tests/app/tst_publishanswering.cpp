// A publish of many panoramas through the window's command: the window keeps
// answering all through the run, its progress moves at every panorama, and
// a Cancel pressed while the run waits for a picture stops it there.
#include "app/mainwindow.h"
#include "app/mdichild.h"
#include "document/lxdocument.h"
#include "document/userpreferences.h"
#include "gatedimageformat.h"
#include "mainwindowfixture.h"
#include "testsupport.h"
#include "workwait.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QImage>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace {

using TestSupport::readAll;

// Notes every turn of the event loop (a timer of no interval fires at each),
// the values the run's progress dialog takes, from when the dialog is made,
// and when the run's closing message comes.
class RunWatch : public QObject
{
public:
    RunWatch()
    {
        clock.start();
        qApp->installEventFilter(this);
        QObject::connect(&turn, &QTimer::timeout, this, [this] { turns << clock.elapsed(); });
        turn.start(0);
    }
    ~RunWatch() override { qApp->removeEventFilter(this); }

    QElapsedTimer clock;
    QTimer turn;
    QList<qint64> turns;
    qint64 runStart = -1;
    // The values in percent of the dialog's range, and the steps its label
    // named as they came.
    QList<double> values;
    QStringList labels;
    QPointer<QProgressDialog> dialog;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *progress = qobject_cast<QProgressDialog *>(watched);
        if (progress && !dialog && progress->windowTitle() == QLatin1String("Publish Skyloom")) {
            if (auto *bar = progress->findChild<QProgressBar *>()) {
                dialog = progress;
                runStart = clock.elapsed();
                QObject::connect(bar, &QProgressBar::valueChanged, this, [this, bar](int value) {
                    // The dialog starts its clock at its lowest value.
                    if (value <= bar->minimum())
                        return;
                    values << 100.0 * (value - bar->minimum()) / (bar->maximum() - bar->minimum());
                    if (dialog && !labels.contains(dialog->labelText()))
                        labels << dialog->labelText();
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

    // The longest time between runStart and end in which the event loop did
    // not turn.
    qint64 longestStretch(qint64 end) const
    {
        qint64 last = runStart;
        qint64 longest = 0;
        for (const qint64 at : turns) {
            if (at <= runStart)
                continue;
            if (at > end)
                break;
            longest = std::max(longest, at - last);
            last = at;
        }
        return std::max(longest, end - last);
    }
};

// The fake dialogs, noting when the run's closing message came.
class TimedUiServices : public FakeUiServices
{
public:
    explicit TimedUiServices(const QElapsedTimer &clock)
        : m_clock(clock)
    {
    }
    qint64 lastMessage = -1;

    QMessageBox::StandardButton showMessage(QWidget *parent, const Message &message) override
    {
        lastMessage = m_clock.elapsed();
        return FakeUiServices::showMessage(parent, message);
    }

private:
    const QElapsedTimer &m_clock;
};

// A panorama element of the project file.
QByteArray panoramaElement(int index, const QString &path)
{
    return QStringLiteral("        <Panorama Name=\"Room %1\" Path=\"%2\" Type=\"0\" Md5=\"\" SoundPath=\"\"\n"
                          "                  IsLoop=\"0\">\n"
                          "            <Yaw InitYaw=\"0\" Min=\"-180\" Max=\"180\"/>\n"
                          "            <Pitch InitPitch=\"0\" Min=\"-90\" Max=\"90\"/>\n"
                          "            <Fov InitFov=\"90\" Min=\"20\" Max=\"120\" AboveFov=\"90\" HFOV=\"360\"/>\n"
                          "            <WidgetSet/>\n"
                          "        </Panorama>\n")
        .arg(QString::number(index), path)
        .toUtf8();
}

// Releases the held picture reads once the test no longer waits for them,
// or after a minute, should the run have held the window's thread.
class ReadsReleased
{
public:
    ReadsReleased()
        : m_thread([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait_for(lock, std::chrono::minutes(1), [this] { return m_done; });
            GatedImageFormat::releaseReads();
        })
    {
    }
    ~ReadsReleased()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_done = false;
    std::thread m_thread;
};

} // namespace

class TestPublishAnswering : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowAnswersAllThroughTheRun_data();
    void windowAnswersAllThroughTheRun();
    void cancelWhileAPictureIsReadStopsThere();
    void windowAnswersWhileTheViewerLetsGoOfItsPicture();

private:
    // Opens a project of that many spherical panoramas, their pictures PNGs
    // of the size, or gated pictures when gated is set, with its output in
    // out/.
    MdiChild *openTour(int panoramas, const QSize &size, bool gated = false);
    // Presses Ctrl+P and OK in the publish settings dialog.
    bool pressCtrlP();
    QString output() const { return m_app->work.filePath(QStringLiteral("out")); }

    std::unique_ptr<MainWindowFixture> m_app;
    QString m_imageFilter;
};

void TestPublishAnswering::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestPublishAnswering::init()
{
    m_app = std::make_unique<MainWindowFixture>();
    QVERIFY(m_app->isExposed());
    QVERIFY(TestSupport::installTourPlayers(m_app->work.filePath(QStringLiteral("viewer"))));
    // Each case starts from the default publish settings.
    QFile::remove(PublishSettings::filePath());
    m_imageFilter = UserPreferences::instance()->ImageFilter;
}

void TestPublishAnswering::cleanup()
{
    GatedImageFormat::releaseReads();
    m_app.reset();
    UserPreferences::instance()->ImageFilter = m_imageFilter;
}

MdiChild *TestPublishAnswering::openTour(int panoramas, const QSize &size, bool gated)
{
    const QString folder = m_app->work.filePath(QStringLiteral("project"));
    // The watching format is one the program takes pictures in here.
    if (gated)
        UserPreferences::instance()->ImageFilter = QStringLiteral("Image Files (*.png *.gate)");
    QByteArray elements;
    for (int i = 0; i < panoramas; ++i) {
        const QString path = QStringLiteral("pano/room%1.%2").arg(i).arg(gated ? "gate" : "png");
        const QString file = folder + QLatin1Char('/') + path;
        // Each of its own colour, so that no two pictures are alike.
        const QColor colour = QColor::fromHsv((i * 37) % 360, 200, 200);
        if (gated) {
            if (!GatedImageFormat::writePicture(file, size, colour, path))
                return nullptr;
        } else if (TestSupport::writePicture(file, size, colour).isEmpty()) {
            return nullptr;
        }
        elements += panoramaElement(i, path);
    }
    QByteArray project = readAll(TestSupport::dataPath(QStringLiteral("projectfile/empty.lx")));
    project.replace("<PanoramaSet/>", "<PanoramaSet>\n" + elements + "    </PanoramaSet>");
    const QString path = folder + QStringLiteral("/tour.lx");
    if (!TestSupport::writeFile(path, project) || !m_app->window->openRecentFile(path))
        return nullptr;
    MdiChild *window = m_app->window->currentMdiChild();
    if (window->document()->panoModel.records.size() != panoramas)
        return nullptr;
    window->document()->publishSettings.outputPath = output();
    return window;
}

bool TestPublishAnswering::pressCtrlP()
{
    return TestSupport::whileModal(
        [](QWidget *dialog) {
            auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        },
        [this] { TestSupport::pressInActiveWindow(m_app->window.get(), Qt::CTRL | Qt::Key_P); });
}

void TestPublishAnswering::windowAnswersAllThroughTheRun_data()
{
    QTest::addColumn<bool>("flash");
    QTest::addColumn<bool>("html5");
    QTest::addColumn<bool>("tiles");
    QTest::newRow("HTML5") << false << true << false;
    // The Flash step makes the HTML5 pictures too; the HTML5 step writes
    // them.
    QTest::newRow("both formats, whole pictures") << true << true << false;
    QTest::newRow("both formats, tiles and previews") << true << true << true;
}

void TestPublishAnswering::windowAnswersAllThroughTheRun()
{
    QFETCH(bool, flash);
    QFETCH(bool, html5);
    QFETCH(bool, tiles);

    // More panoramas than either format's share of a bar of a hundred steps.
    const int panoramas = 60;
    MdiChild *project = openTour(panoramas, QSize(512, 256));
    QVERIFY(project);
    PublishSettings &settings = project->document()->publishSettings;
    settings.flashFormat = flash;
    settings.html5Format = html5;
    settings.isSliceDisplay = tiles;
    settings.isPrePanoSize = tiles;
    RunWatch watch;
    TimedUiServices ui(watch.clock);

    QVERIFY(pressCtrlP());

    QCOMPARE(ui.messages().size(), 1);
    QVERIFY2(ui.messages().first().text.contains(QStringLiteral(" tour was published")),
             qPrintable(ui.messages().first().text));
    QVERIFY(watch.runStart >= 0);
    const qint64 run = ui.lastMessage - watch.runStart;
    const qint64 stretch = watch.longestStretch(ui.lastMessage);
    QVERIFY2(stretch * 5 < run, qPrintable(QStringLiteral("the window did not answer for %1 ms of a run of %2 ms")
                                               .arg(stretch)
                                               .arg(run)));
    // The bar moves at each panorama of each format, and never back.
    QVERIFY(std::is_sorted(watch.values.cbegin(), watch.values.cend()));
    const std::set<double> distinct(watch.values.cbegin(), watch.values.cend());
    QVERIFY2(int(distinct.size()) >= (int(flash) + int(html5)) * panoramas,
             qPrintable(QString::number(distinct.size())));
    // And names the panorama it is at in each format's step.
    QCOMPARE(watch.labels.filter(QRegularExpression(QStringLiteral("^Flash tour: .*\nScene \\d+ of %1")
                                                        .arg(panoramas)))
                 .size(),
             flash ? panoramas : 0);
    QCOMPARE(watch.labels.filter(QRegularExpression(QStringLiteral("^HTML5 tour: .*\nPanorama \\d+ of %1")
                                                        .arg(panoramas)))
                 .size(),
             html5 ? panoramas : 0);
}

// The author presses Cancel while the run waits for a picture that takes
// long to read: the run stops there, reads no picture more, and leaves the
// earlier tour as it was; meanwhile the window answers, and does not close
// under the run when the desktop asks it to before the dialog shows.
void TestPublishAnswering::cancelWhileAPictureIsReadStopsThere()
{
    // More than the workers read at once.
    const int panoramas = std::max(40, 2 * QThread::idealThreadCount());
    MdiChild *project = openTour(panoramas, QSize(64, 32), true);
    QVERIFY(project);
    const QString description = output() + QStringLiteral("/Flash/resources/bindata.lx");
    QVERIFY(TestSupport::writeFile(description, "earlier tour"));
    RunWatch watch;
    TimedUiServices ui(watch.clock);
    ui.messageAnswers = {QMessageBox::Ok};

    GatedImageFormat::reset();
    GatedImageFormat::holdReads();
    const ReadsReleased released;
    int readsAtCancel = -1;
    qint64 cancelledAt = -1;
    int turnsWhileHeld = 0;
    int heldBefore = 0;
    bool closeAsked = false;
    QTimer author;
    connect(&author, &QTimer::timeout, this, [&] {
        if (!closeAsked && GatedImageFormat::heldReads() > 0 && watch.dialog && !watch.dialog->isVisible()) {
            closeAsked = true;
            m_app->window->close();
            return;
        }
        if (cancelledAt < 0) {
            // The dialog shows itself once the run outlasts its minimum
            // duration; the author presses its Cancel once every worker
            // waits for its picture.
            const int held = GatedImageFormat::heldReads();
            const bool settled = held > 0 && held == heldBefore && held == GatedImageFormat::reads().files.size();
            heldBefore = held;
            if (!watch.dialog || !watch.dialog->isVisible() || !settled)
                return;
            auto *cancel = watch.dialog->findChild<QPushButton *>();
            QVERIFY(cancel);
            readsAtCancel = int(GatedImageFormat::reads().files.size());
            cancelledAt = watch.clock.elapsed();
            QTest::mouseClick(cancel, Qt::LeftButton);
            return;
        }
        // The pictures are still being read: the window goes on answering,
        // ten turns, the last of which lets the reads go (a worker counts
        // its read held until it wakes, a turn or more later).
        if (turnsWhileHeld < 10 && GatedImageFormat::heldReads() > 0 && ++turnsWhileHeld == 10)
            GatedImageFormat::releaseReads();
    });
    author.start(20);

    QVERIFY(pressCtrlP());

    QVERIFY(closeAsked);
    QVERIFY(m_app->window->isVisible());
    QCOMPARE(m_app->window->currentMdiChild(), project);
    QVERIFY2(cancelledAt >= 0, "the progress dialog never stood on the screen while a picture was read");
    QCOMPARE(turnsWhileHeld, 10);
    // No picture was begun after the Cancel but by a worker that had taken
    // its picture before the run saw the Cancel (on a busy machine, a
    // worker may be put off between taking a picture and reading it): one
    // more at most for each worker, far from every picture.
    const int readsAfter = int(GatedImageFormat::reads().files.size());
    QVERIFY2(readsAfter >= readsAtCancel && readsAfter <= readsAtCancel + QThread::idealThreadCount(),
             qPrintable(QStringLiteral("%1 pictures read at the Cancel, %2 in all").arg(readsAtCancel).arg(readsAfter)));
    QVERIFY(readsAtCancel + QThread::idealThreadCount() < panoramas);
    const QList<UiServices::Message> messages = ui.messages();
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages.last().text.section(QLatin1Char('\n'), 0, 0), QStringLiteral("Publishing was cancelled."));
    QCOMPARE(readAll(description), QByteArray("earlier tour"));
    QCOMPARE(QDir(output()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Flash")});
}

// The author publishes while the stage's viewer still reads its picture
// from a slow disk: the run waits for the viewer to let go of it (its
// memory is the run's), and the window answers meanwhile.
void TestPublishAnswering::windowAnswersWhileTheViewerLetsGoOfItsPicture()
{
    MdiChild *project = openTour(3, QSize(64, 32), true);
    QVERIFY(project);
    LxDocument *document = project->document();
    document->enterEditStatus(LxDocument::PanoramaItems);
    GatedImageFormat::reset();
    GatedImageFormat::holdReads();
    const ReadsReleased released;
    document->setCurrentPano(document->panoModel.records.at(1));
    QTRY_COMPARE_WITH_TIMEOUT(GatedImageFormat::heldReads(), 1, workWaitMs);
    const int viewerReads = int(GatedImageFormat::reads().files.size());
    RunWatch watch;
    TimedUiServices ui(watch.clock);

    // The turns of the window's loop while the run waits for the viewer's
    // read alone; after ten of them the disk gives the picture.
    int turnsWhileTheViewerReads = 0;
    QTimer author;
    connect(&author, &QTimer::timeout, this, [&] {
        if (!watch.dialog || GatedImageFormat::heldReads() == 0)
            return;
        if (int(GatedImageFormat::reads().files.size()) > viewerReads) {
            // The run reads its own pictures: the viewer's read is over.
            GatedImageFormat::releaseReads();
            return;
        }
        if (++turnsWhileTheViewerReads == 10)
            GatedImageFormat::releaseReads();
    });
    author.start(20);

    QVERIFY(pressCtrlP());

    QCOMPARE(turnsWhileTheViewerReads, 10);
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY2(ui.messages().first().text.contains(QStringLiteral(" tour was published")),
             qPrintable(ui.messages().first().text));
}

QTEST_MAIN(TestPublishAnswering)
#include "tst_publishanswering.moc"
