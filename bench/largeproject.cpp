// How long the window's thread goes without turning its event loop while the
// main window opens, saves, saves as, publishes, closes and imports a large
// project.
//
//   largeproject [--panoramas N] [--large8k N] [--large16k N] [--hotspots N]
//                [--folder PATH] [--only open,save,saveas,publish,close,import,quit]
//                [--threshold MS] [--settle MS]
//                [--formats both|flash|html5] [--tiles 0|1] [--publishes N] [--cancel-at PERCENT]
//
// Makes a project of N small panoramas (2000 unless told; 256 x 128 JPEGs,
// each its own), with the given numbers of 8192 x 4096 and 16384 x 8192
// ones (hard links to one picture of each size, which the disk holds once),
// in a folder of the system's temporary folder or the one named. Each small
// panorama holds the given number of hotspots (none unless told), stored
// without pictures as an older or hand-made file has them: opening gives
// them the hotspot's defaults, which the run puts into a Resources folder
// of its own. Then it starts the main window (offscreen unless a platform
// is set) and runs each command as the author would, while a timer on the
// window's thread notes every stretch longer than the threshold (200 ms
// unless told) between two of its turns. Prints for each command its
// length, its longest stretch and every stretch over the threshold. After
// each command the event loop runs a while (3 s after the open, 1 s after
// the others, or as long as --settle says), as the author would wait
// before the next.
//
// The publish runs only when named: into <folder>/Published, in the formats
// asked (both unless told), with tiles and previews when --tiles is 1, the
// settings accepted as they are; --publishes runs it that many times, each
// over the tours of the one before, and the last is cancelled once its bar
// reaches --cancel-at percent. A picture that compresses as a photograph
// does (bench/publishtour makes some) placed as <folder>/large8k.jpg before
// the first run is the one --large8k links to.

#include "app/mainwindow.h"
#include "app/mdichild.h"
#include "app/programstyle.h"
#include "benchsupport.h"
#include "browser/lxpanowidget.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/projectfolder.h"
#include "document/uiservices.h"
#include "document/userpreferences.h"
#include "kinds/partsinplace.h"
#include "projectfile/projectserializer.h"
#include "publish/pubsetdlg.h"
#include "widgets/hotspotitem.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMdiArea>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

#include <unistd.h>

namespace {

struct Options
{
    int panoramas = 2000;
    int large8k = 0;
    int large16k = 0;
    int hotspots = 0;
    int settle = -1;
    QString folder;
    QStringList only;
    int threshold = 200;
    // The publish: "both", "flash" or "html5", tiles or whole pictures, and
    // a Cancel once the bar reaches that share (none below 0).
    QString formats = QStringLiteral("both");
    bool tiles = false;
    int cancelAt = -1;
    // Publishes one after the other into the same folder, each over the
    // tours of the one before.
    int publishes = 1;
};

// Answers the questions as Enter would, and the file dialogs with what the
// run sets.
class Answers : public UiServices
{
public:
    QMessageBox::StandardButton showMessage(QWidget *, const Message &message) override
    {
        std::printf("    message: %s\n", qPrintable(message.text.left(120).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        // A publish over the tours of the one before replaces them.
        if (message.text.contains(QLatin1String("Do you want to cover it?")))
            return QMessageBox::Ok;
        return defaultAnswer(message);
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override { return saveAs; }
    QStringList openFileNames(QWidget *, const QString &, const QString &, const QString &) override
    {
        return picked;
    }

    QString saveAs;
    QStringList picked;
};

// The turns of the window's thread's event loop, timed.
class Watch : public QObject
{
public:
    explicit Watch(int threshold)
        : m_threshold(threshold)
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &Watch::turn);
        m_clock.start();
        m_timer.start();
    }

    void begin(const char *what)
    {
        m_what = what;
        m_longest = 0;
        m_stretches.clear();
        m_began = m_clock.elapsed();
        m_last = m_began;
    }

    void end()
    {
        turn();
        const qint64 length = m_clock.elapsed() - m_began;
        std::printf("%-8s %7lld ms, longest stretch %6lld ms (%lld%%)\n", m_what, length, m_longest,
                    length > 0 ? m_longest * 100 / length : 0);
        for (const QPair<qint64, qint64> &stretch : std::as_const(m_stretches))
            std::printf("    %6lld ms at %6lld ms\n", stretch.second, stretch.first - m_began);
        std::fflush(stdout);
    }

    // Notes a moment of the command.
    void note(const char *what)
    {
        std::printf("    %s at %lld ms\n", what, m_clock.elapsed() - m_began);
        std::fflush(stdout);
    }

    // Lets the event loop run for a while, as after a command.
    void idle(int ms)
    {
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

private:
    void turn()
    {
        const qint64 now = m_clock.elapsed();
        const qint64 gap = now - m_last;
        if (gap > m_longest)
            m_longest = gap;
        if (gap > m_threshold)
            m_stretches.append({m_last, gap});
        m_last = now;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    const char *m_what = "";
    int m_threshold;
    qint64 m_began = 0;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    QList<QPair<qint64, qint64>> m_stretches;
};

// Calls noted once the widget is hidden.
class WhenHidden : public QObject
{
public:
    WhenHidden(QWidget *widget, std::function<void()> noted)
        : m_noted(std::move(noted))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && m_noted)
            std::exchange(m_noted, {})();
        return false;
    }

private:
    std::function<void()> m_noted;
};

QString makePicture(const QString &path, int width, int height, int index)
{
    if (!QFileInfo::exists(path) && !testPanorama(width, height, index).save(path, "JPG", 85))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QString makeProject(const Options &options, const QString &root)
{
    const QString folder = QDir(root).filePath(QStringLiteral("Large"));
    const QString pano = QDir(folder).filePath(QStringLiteral("pano"));
    QDir().mkpath(pano);
    const QString path = QDir(folder).filePath(QStringLiteral("Large.lx"));
    LxDocument document(path);
    const auto add = [&](const QString &file, int width, int height) {
        auto *record = new LxPanoInfo;
        record->name = QFileInfo(file).baseName();
        record->path = file;
        record->md5 = fileMd5(file);
        record->width = width;
        record->height = height;
        record->computeDefaultView();
        document.panoModel.appendPano(record);
    };
    for (int i = 0; i < options.panoramas; ++i)
        add(makePicture(QDir(pano).filePath(QStringLiteral("room%1.jpg").arg(i)), 256, 128, i), 256, 128);
    for (LxPanoInfo *record : std::as_const(document.panoModel.records)) {
        for (int i = 0; i < options.hotspots; ++i) {
            auto *hotspot = new HotspotItem;
            hotspot->name = QStringLiteral("Hotspot%1").arg(i + 1);
            hotspot->panoAnchor = {double(20 + 60 * i), 64, 0, 0};
            record->items.append(hotspot);
        }
    }
    const auto addLarge = [&](int count, int width, int height, const char *name) {
        if (count <= 0)
            return;
        const QString first = makePicture(QDir(root).filePath(QLatin1String(name) + QStringLiteral(".jpg")), width,
                                          height, 1);
        for (int i = 0; i < count; ++i) {
            const QString link = QDir(pano).filePath(QStringLiteral("%1_%2.jpg").arg(QLatin1String(name)).arg(i));
            if (!QFileInfo::exists(link) && ::link(QFile::encodeName(first).constData(), QFile::encodeName(link).constData()) != 0)
                qFatal("cannot link %s", qPrintable(link));
            add(link, width, height);
        }
    };
    addLarge(options.large8k, 8192, 4096, "large8k");
    addLarge(options.large16k, 16384, 8192, "large16k");
    if (!ProjectSerializer(&document).save(path))
        qFatal("cannot save the project");
    if (options.hotspots > 0) {
        // Stored without pictures: the hotspots take the defaults on opening.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read the project");
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        text.remove(QRegularExpression(QStringLiteral("\\s*<image [^>]*/>")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
            qFatal("cannot write the project");
    }
    return path;
}

// The hotspot's three default pictures, in a Resources folder of the run's
// own that the preferences name.
void makeDefaultPictures(const QString &root)
{
    const QString resources = QDir(root).filePath(QStringLiteral("Resources"));
    const QDir hotspot(QDir(resources).filePath(QStringLiteral("hotspot")));
    hotspot.mkpath(QStringLiteral("."));
    int index = 0;
    for (const char *state : {"normal", "press", "over"}) {
        const QString name = QStringLiteral("hotspot_%1.png").arg(QLatin1String(state));
        if (!testPanorama(48, 48, ++index).save(hotspot.filePath(name), "PNG"))
            qFatal("cannot write %s", qPrintable(name));
    }
    UserPreferences::instance()->Resources = resources;
}

} // namespace

int main(int argc, char *argv[])
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--panoramas"))
            options.panoramas = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--large8k"))
            options.large8k = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--large16k"))
            options.large16k = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--hotspots"))
            options.hotspots = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--settle"))
            options.settle = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--folder"))
            options.folder = QString::fromLocal8Bit(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--only"))
            options.only = QString::fromLocal8Bit(argv[i + 1]).split(QLatin1Char(','));
        else if (!std::strcmp(argv[i], "--threshold"))
            options.threshold = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--formats"))
            options.formats = QString::fromLocal8Bit(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--tiles"))
            options.tiles = std::atoi(argv[i + 1]) != 0;
        else if (!std::strcmp(argv[i], "--cancel-at"))
            options.cancelAt = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--publishes"))
            options.publishes = std::atoi(argv[i + 1]);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("SKYLOOM_CONFIG_DIR", QFile::encodeName(config.path()));
    putPartsInPlace();
    QApplication app(argc, argv);
    ProgramStyle::install();
    QImageReader::setAllocationLimit(2048);

    QTemporaryDir temporary;
    const QString root = options.folder.isEmpty() ? temporary.path() : options.folder;
    QElapsedTimer making;
    making.start();
    makeDefaultPictures(root);
    const QString path = makeProject(options, root);
    std::printf("made %s in %lld ms\n", qPrintable(path), making.elapsed());

    Answers answers;
    UiServices::install(&answers);
    const auto runs = [&options](const char *what) {
        return options.only.isEmpty() || options.only.contains(QLatin1String(what));
    };

    Watch watch(options.threshold);
    auto window = std::make_unique<MainWindow>();
    window->showMaximized();
    watch.idle(500);

    if (runs("open")) {
        watch.begin("open");
        if (!window->openRecentFile(path))
            qFatal("the project did not open");
        watch.end();
        watch.begin("settle");
        watch.idle(options.settle >= 0 ? options.settle : 3000);
        watch.end();
    }
    if (runs("save") && window->currentMdiChild()) {
        watch.begin("save");
        window->currentMdiChild()->save();
        watch.end();
        watch.begin("settle");
        watch.idle(options.settle >= 0 ? options.settle : 1000);
        watch.end();
    }
    if (runs("saveas") && window->currentMdiChild()) {
        const QString copy = QDir(root).filePath(QStringLiteral("Copy"));
        QDir(copy).removeRecursively();
        QDir().mkpath(copy);
        answers.saveAs = QDir(copy).filePath(QStringLiteral("Large.lx"));
        watch.begin("saveas");
        window->currentMdiChild()->saveAs();
        watch.end();
        watch.begin("settle");
        watch.idle(options.settle >= 0 ? options.settle : 1000);
        watch.end();
    }
    if (runs("import") && window->currentMdiChild()) {
        const QString picked = QDir(root).filePath(QStringLiteral("picked"));
        QDir().mkpath(picked);
        answers.picked.clear();
        for (int i = 0; i < options.panoramas; ++i)
            answers.picked << makePicture(QDir(picked).filePath(QStringLiteral("hall%1.jpg").arg(i)), 256, 128,
                                          100000 + i);
        auto *list = window->findChild<LxPanoWidget *>();
        watch.begin("import");
        QMetaObject::invokeMethod(list, "on_pSphericalAction_triggered");
        watch.end();
        watch.begin("settle");
        watch.idle(options.settle >= 0 ? options.settle : 1000);
        watch.end();
    }
    // Only when asked: a publish of the default 2000 panoramas is long.
    if (options.only.contains(QLatin1String("publish")) && window->currentMdiChild()) {
        MdiChild *child = window->currentMdiChild();
        PublishSettings &settings = child->document()->publishSettings;
        const QString output = QDir(root).filePath(QStringLiteral("Published"));
        QDir(output).removeRecursively();
        settings.outputPath = output;
        settings.flashFormat = options.formats != QLatin1String("html5");
        settings.html5Format = options.formats != QLatin1String("flash");
        settings.isSliceDisplay = options.tiles;
        settings.isPrePanoSize = options.tiles;
        settings.autoOpenFolder = false;
        // The author accepts the settings as they are, and presses Cancel
        // once the bar reaches the share asked for.
        QTimer author;
        author.setInterval(20);
        int cancelAt = -1;
        QObject::connect(&author, &QTimer::timeout, [&cancelAt, &watch] {
            if (auto *dialog = qobject_cast<PubSetDlg *>(QApplication::activeModalWidget()))
                dialog->accept();
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *progress = qobject_cast<QProgressDialog *>(widget);
                if (!progress || cancelAt < 0 || progress->wasCanceled() || progress->maximum() <= 0)
                    continue;
                if (progress->value() * 100 >= cancelAt * progress->maximum()) {
                    watch.note("cancel");
                    progress->cancel();
                }
            }
        });
        author.start();
        for (int run = 0; run < options.publishes; ++run) {
            // Only the last one is cancelled.
            cancelAt = run + 1 == options.publishes ? options.cancelAt : -1;
            watch.begin("publish");
            child->publish();
            watch.end();
        }
    }
    if (runs("close") && window->currentMdiChild()) {
        watch.begin("close");
        window->findChild<QMdiArea *>()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        watch.end();
    }
    if (runs("quit")) {
        // Up to the moment the window goes, as the author sees it; then the
        // program lets go of what it holds and ends.
        watch.begin("quit");
        WhenHidden hidden(window.get(), [&watch] {
            watch.end();
            watch.begin("exit");
        });
        window->close();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        watch.end();
    }
    UiServices::install(nullptr);
    return 0;
}
