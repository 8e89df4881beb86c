#include "publish/html5publisher.h"

#include "actions/lxactpopupwnd.h"
#include "document/atomicwrite.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/popwindow.h"
#include "document/projectfolder.h"
#include "document/sanitizedfilename.h"
#include "document/userpreferences.h"
#include "items/itemkind.h"
#include "items/widgetitem.h"
#include "publish/html5json.h"
#include "publish/html5page.h"
#include "publish/html5panoramaexport.h"
#include "publish/outputfolder.h"
#include "publish/progresswait.h"
#include "publish/publishjobs.h"
#include "widgets/buttonitem.h"

#include <json/writer.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QScopeGuard>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using Html5Json::joinedPath;
using Html5Json::jsonInteger;
using Html5Json::jsonReal;
using Html5Json::jsonText;

// The player's files: the file, its folder in the resources folder (empty
// for the folder itself) and its folder in the tour.
struct SupportFile
{
    const char *name;
    const char *source;
    const char *destination;
};

const SupportFile playerFiles[] = {
    {"Lxload.js", "js", "js"},     {"json.js", "js", "js"},      {"panoview.js", "js", "js"},
    {"actionparam.js", "js", "js"}, {"skin.js", "js", "js"},      {"iphone.css", "css", "css"},
    {"ipad.css", "css", "css"},     {"ipad.png", "css", "css"},   {"loading.gif", "", "images"},
};

const char *const cubeFaceNames[] = {"right", "front", "left", "backend", "top", "bottom"};

// A side of the stage in pixels as the player reads a size: 1 to 99999.
Json::Value stageSideText(int pixels)
{
    return jsonInteger(qBound(1, pixels, 99999));
}

// The bytes a panorama's picture is expected to hold at once while its
// pictures are made: the decoded picture and a converted copy of it.
qint64 panoramaBytes(const QString &path)
{
    const QSize size = TourSource::pictureSize(path);
    if (size.isEmpty())
        return qint64(64) << 20;
    return qint64(size.width()) * size.height() * 5 + (qint64(48) << 20);
}

} // namespace

// One export a panorama: prepared on a worker thread, written in panorama
// order on the run's own thread.
struct Html5Publisher::PanoramaJobs
{
    struct Panorama
    {
        std::unique_ptr<Html5PanoramaExport> exporter;
        // The values the conversion gave the dialog, in order, for the run's
        // own thread to show.
        std::mutex mutex;
        std::vector<int> values;
    };

    // Stops what is running before the jobs are waited for.
    ~PanoramaJobs() { stop = true; }

    std::atomic<bool> stop{false};
    QHash<const LxPanoInfo *, int> index;
    std::vector<std::unique_ptr<Panorama>> panoramas;
    // Destroyed first: waits for the jobs running.
    PublishJobs jobs;
};

Html5Publisher::Html5Publisher(LxDocument *document)
    : document(document)
    , m_flatPoints(document)
{
}

Html5Publisher::~Html5Publisher() = default;

bool Html5Publisher::fail(const QString &text)
{
    m_errorText = text;
    return false;
}

QString Html5Publisher::copyFailure(const QString &source, const QString &target, const QString &reason)
{
    return QObject::tr("Cannot copy %1 to %2: %3")
        .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(target), reason);
}

bool Html5Publisher::publish(const QString &configPath, QProgressDialog *progressDialog)
{
    m_errorText.clear();
    m_missingSupportFiles.clear();
    m_sources.clear();
    m_sources.setFolders(document->projectFolder(), UserPreferences::instance()->Resources);
    m_pictureNames.clear();
    m_warnings.clear();
    m_leftOutScenes.clear();
    m_shownScenes.clear();
    m_notShownTypes.clear();
    // The tour's folder is the one above config.js's js folder: the caller
    // has already resolved a relative output folder against the project.
    html5Folder = QFileInfo(QFileInfo(configPath).absolutePath()).absolutePath();
    progress = progressDialog;
    if (progress)
        ProgressWait(progress).name(QObject::tr("HTML5 tour: its page and the player's files"));

    if (!makeFolders() || !writePage() || !copySupportFiles())
        return false;

    if (progress && !ProgressWait(progress).reach(51))
        return false;

    // Built whole before anything is written: a cancelled or failed export
    // leaves no configuration behind.
    const std::string config = writeConfig();
    // A picture that could not be copied has failed the run already.
    if (!m_errorText.isEmpty())
        return false;
    if (config == "ConfigNULL") {
        // The export clears the dialog when it stops; a cancel shows no error.
        if (m_errorText.isEmpty() && !(progressDialog && progressDialog->wasCanceled()))
            m_errorText = QObject::tr("The panorama images could not be made.");
        return false;
    }
    QString error;
    if (!writeFileAtomically(configPath, QByteArray::fromStdString(config), &error)) {
        qDebug() << error;
        return fail(error);
    }
    return true;
}

bool Html5Publisher::makeFolders()
{
    mapFolder = html5Folder + QDir::separator() + QStringLiteral("map");
    const QStringList folders = {
        html5Folder,
        mapFolder,
        html5Folder + QDir::separator() + QStringLiteral("js"),
        html5Folder + QDir::separator() + QStringLiteral("css"),
        html5Folder + QDir::separator() + QStringLiteral("images"),
    };
    QDir current;
    for (const QString &folder : folders) {
        current.mkdir(folder);
        if (!QFileInfo(folder).isDir())
            return fail(QObject::tr("Cannot create the folder %1").arg(QDir::toNativeSeparators(folder)));
    }
    return true;
}

bool Html5Publisher::writePage()
{
    const QString path = html5Folder + QDir::separator() + publishedPageName(document->publishSettings.ProjectName);
    QString error;
    if (!writeFileAtomically(path, html5PageTemplate, &error))
        return fail(error);
    return true;
}

QStringList Html5Publisher::supportFiles()
{
    QStringList files;
    for (const SupportFile &file : playerFiles) {
        const QString name = QString::fromLatin1(file.name);
        files << (*file.source ? QString::fromLatin1(file.source) + QLatin1Char('/') + name : name);
    }
    return files;
}

bool Html5Publisher::copySupportFiles()
{
    const QString resources = UserPreferences::instance()->Resources;
    for (const SupportFile &file : playerFiles) {
        const QString name = QString::fromLatin1(file.name);
        const QString sourceFolder = QString::fromLatin1(file.source);
        const QString source = sourceFolder.isEmpty() ? joinedPath({resources, name})
                                                      : joinedPath({resources, sourceFolder, name});
        const QString destination = joinedPath({html5Folder, QString::fromLatin1(file.destination), name});
        TourSource player(source, TourSource::PlayerFile);
        if (player.isMissing()) {
            m_missingSupportFiles << QDir::toNativeSeparators(source);
            continue;
        }
        QString error;
        if (player.isUsable() && !player.copyTo(destination, &error) && player.isUsable())
            return fail(copyFailure(source, destination, error));
        m_sources.note(player);
    }
    return true;
}

std::string Html5Publisher::writeConfig()
{
    Json::Value root;
    if (!buildConfig(root))
        return "ConfigNULL";
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "   ";
    builder["emitUTF8"] = false;
    builder["commentStyle"] = "None";
    return "var Lxconfig=" + Json::writeString(builder, root) + "\n";
}

bool Html5Publisher::buildConfig(Json::Value &root)
{
    m_picturelessImage = false;
    m_leftOutActions.clear();
    m_playerToolBar = false;
    Json::Value lx;
    systemInfoEntry(lx);

    Json::Value panoramas;
    const QList<LxPanoInfo *> &records = document->panoModel.records;
    const int count = records.size();
    // The panoramas move the dialog from 51 to 100 by a share each, however
    // many there are.
    const double step = count > 0 ? 49.0 / double(count) : 0.0;
    m_usedPanoramaNames.clear();
    QStringList names;
    for (const LxPanoInfo *pano : records)
        names << panoramaFileName(*pano);

    // The pictures are read and converted several panoramas at a time, as
    // memory allows, while their files are written here in panorama order.
    PanoramaJobs jobs;
    // However the configuration ends, what still runs stops at its next
    // step, and is waited for with the windows answering.
    ProgressWait wait(progress);
    const auto stopJobs = qScopeGuard([&jobs, &wait] {
        jobs.stop = true;
        wait.through([&jobs](std::chrono::milliseconds slice) { return jobs.jobs.end(slice); });
    });
    startPanoramaJobs(names, step, &jobs);
    m_jobs = &jobs;
    const auto forgetJobs = qScopeGuard([this] { m_jobs = nullptr; });
    const QString stepName = m_prepared ? QObject::tr("HTML5 tour: writing the panoramas' pictures")
                                        : QObject::tr("HTML5 tour: the panoramas' pictures");
    for (int i = 0; i < count; ++i) {
        LxPanoInfo &pano = *records.at(i);
        const QString &name = names.at(i);
        wait.name(stepName + QLatin1Char('\n') + QObject::tr("Panorama %1 of %2").arg(i + 1).arg(count));
        Json::Value entry;
        panoramaAttributes(entry, pano, name);

        isCylinder = pano.type == 0 || pano.type == 2 ? 0 : 1;
        imagesEntry(entry, name, isCylinder == 0);

        Json::Value panoProperty;
        panoProperty["attributes"]["Lxtype"] = "custom";
        // A flat panorama's view is a place on its picture as the tour
        // shows it.
        const FlatPoints points = m_flatPoints.of(pano);
        const FlatPoints::View view = points.shown(pano.view());
        viewEntry(panoProperty, "Lxinit", view.yaw, view.pitch, view.fov);
        viewEntry(panoProperty, "Lxmin", view.minYaw, view.minPitch, view.minFov);
        viewEntry(panoProperty, "Lxmax", view.maxYaw, view.maxPitch, view.maxFov);
        entry["PanoPoperty"] = panoProperty;

        const double from = 51.0 + step * double(i);
        const double to = 51.0 + step * double(i + 1);
        bool leftOut = false;
        if (!exportPanoramaImages(pano, name, from, to, &leftOut))
            return false;
        // Without its picture the scene is not in the tour at all: nothing
        // switches to it, and its hotspots go with it.
        if (leftOut)
            continue;
        m_shownScenes << EarlierTour::WholeScene{pano.name, name};

        previewEntry(entry, name);

        Json::Value hotspots;
        m_walkingFlatPanorama = pano.type == 3;
        m_walkedPoints = points;
        widgetEntries(pano.name, &pano.items, hotspots);
        m_walkingFlatPanorama = false;
        m_walkedPoints = FlatPoints();
        entry["hotspots"] = hotspots;
        panoramas.append(entry);
    }
    lx["PanoramaSet"]["Panorama"] = panoramas;

    widgetEntries(QString(), &document->stageItems, lx);
    QVector<WidgetItem *> windows(document->popWndModel.records.cbegin(),
                                  document->popWndModel.records.cend());
    widgetEntries(QStringLiteral("popWindow"), &windows, lx);
    for (const LxPanoInfo *map : document->mapModel.records) {
        for (const WidgetItem *item : map->items)
            noteNotShown(*item, true);
    }
    for (const WidgetItem *item : document->webMapInfo.items)
        noteNotShown(*item, true);

    if (thumbnails.size() != 0)
        lx["thumbnailsNode"]["thumbnailchild"] = thumbnails;
    if (buttons.size() != 0)
        lx["buttons"]["button"] = buttons;
    if (images.size() != 0)
        lx["imgs"]["img"] = images;

    root["Lx"] = lx;
    return true;
}

void Html5Publisher::systemInfoEntry(Json::Value &lx)
{
    const bool fillsWindow = document->autoStageWH;
    bool toolBar = false;
    for (const WidgetItem *item : document->stageItems) {
        if (item->type() == ButtonItem::Type && static_cast<const ButtonItem *>(item)->group != 0) {
            toolBar = true;
            break;
        }
    }
    Json::Value attributes;
    attributes["Lxwidth"] = fillsWindow ? Json::Value("100%") : stageSideText(document->stageWidth);
    attributes["Lxheight"] = fillsWindow ? Json::Value("100%") : stageSideText(document->stageHeight);
    attributes["Lxmode"] = "fullscreen";
    attributes["ToolBar"] = toolBar ? "true" : "false";
    m_playerToolBar = toolBar;
    attributes["Lxtype"] = "";
    attributes["Lxbgcolor"] = "#FFFFFF";
    attributes["Lxtitle"] = "Created by Skyloom Software";
    attributes["Lxbgimage"] = "";

    Json::Value systemInfo;
    systemInfo["attributes"] = attributes;
    viewerPortEntry(systemInfo);
    lx["SystemInfo"] = systemInfo;
}

void Html5Publisher::viewerPortEntry(Json::Value &systemInfo)
{
    // The stage's own size, so that items placed right of or below 800 x
    // 600 stay in the tour; a tour that fills the window keeps the old
    // port, which our player does not read.
    const bool fillsWindow = document->autoStageWH;
    Json::Value attributes;
    attributes["Lxtype"] = "mainwindow";
    attributes["Lxwidth"] = fillsWindow ? Json::Value("800") : stageSideText(document->stageWidth);
    attributes["Lxheight"] = fillsWindow ? Json::Value("600") : stageSideText(document->stageHeight);
    attributes["Lxleft"] = "0";
    attributes["Lxtop"] = "0";
    attributes["Lxbgcolor"] = jsonText(document->stageColor.name());
    attributes["Lxbgimage"] = "";
    attributes["Lxzindex"] = "0";
    winInfoEntry(attributes);

    Json::Value viewerPort;
    viewerPort["attributes"] = attributes;
    systemInfo["ViewerPort"] = viewerPort;
}

void Html5Publisher::winInfoEntry(Json::Value &attributes)
{
    Json::Value winInfo;
    winInfo["WinId"] = "ShowWindow";
    winInfo["WinPos"] = "absolute";
    winInfo["zIndex"] = "9999";
    winInfo["WinDisplay"] = "none";
    winInfo["Lxloadimg"] = jsonText(joinedPath({QStringLiteral("images"), QStringLiteral("loading.gif")}));
    attributes["WinInfo"] = winInfo;
}

QString Html5Publisher::panoramaFileName(const LxPanoInfo &pano)
{
    // Room for what the files add ("pre_" and ".jpg") and for a number.
    constexpr int reservedBytes = 8 + 12;
    QString base = sanitizedFileName(QFileInfo(pano.path).completeBaseName(), reservedBytes);
    if (base.isEmpty())
        base = QStringLiteral("pano");
    QString name = base;
    for (int number = 1; m_usedPanoramaNames.contains(name.toLower()); ++number)
        name = numberedName(base, number);
    m_usedPanoramaNames.insert(name.toLower());
    return name;
}

void Html5Publisher::panoramaAttributes(Json::Value &entry, const LxPanoInfo &pano, const QString &name)
{
    Json::Value attributes;
    attributes["Lxid"] = jsonText(name);
    attributes["Lxmode"] = "standard";
    attributes["Lxspeed"] = "10";
    // The panorama's own name, by which actions and thumbnails name it, and
    // its projection, so that the player knows how much of a turn and of the
    // height a picture covers.
    attributes["Lxname"] = jsonText(pano.name);
    attributes["Lxprojection"] = jsonInteger(pano.type);
    attributes["Lxhfov"] = jsonReal(pano.hfov);
    attributes["Lxabovefov"] = jsonReal(pano.aboveFov);
    // A flat panorama's views are pixels of its picture, which the export
    // may scale down: the player needs the height they refer to.
    if (pano.type == 3) {
        const QSize size = TourSource::pictureSize(absoluteInProject(pano.path));
        if (size.height() > 0)
            attributes["Lxpictureheight"] = jsonInteger(size.height());
    }
    entry["attributes"] = attributes;
}

void Html5Publisher::imagesEntry(Json::Value &entry, const QString &name, bool cube)
{
    Json::Value images;
    mobileEntry(images, name);
    pcEntry(images, name);
    images["attributes"]["Lxtype"] = cube ? "cube" : "cylinder";
    entry["Lximages"] = images;
}

void Html5Publisher::mobileEntry(Json::Value &images, const QString &name)
{
    Json::Value mobile;
    faceEntries(mobile, name, true);
    images["Lxmoblie"] = mobile;
}

void Html5Publisher::pcEntry(Json::Value &images, const QString &name)
{
    Json::Value pc;
    faceEntries(pc, name, false);
    images["Lxpc"] = pc;
}

void Html5Publisher::faceEntries(Json::Value &target, const QString &name, bool phone)
{
    const QString folder = phone ? QStringLiteral("Iphone") : QStringLiteral("Ipad");
    const int faceCount = isCylinder ? 1 : 6;
    Json::Value faces;
    for (int i = 0; i < faceCount; ++i) {
        const QString type = isCylinder ? QStringLiteral("cylinder") : QString::fromLatin1(cubeFaceNames[i]);
        const QString file = QStringLiteral("%1_%2.jpg").arg(name, QString::number(i));
        Json::Value face;
        faceAttributes(face, type, joinedPath({QStringLiteral("Lxscene"), name, folder, file}));
        faces.append(face);
    }
    target["Lximage"] = faces;
}

void Html5Publisher::faceAttributes(Json::Value &face, const QString &type, const QString &path)
{
    Json::Value attributes;
    attributes["Lxtype"] = jsonText(type);
    attributes["Lxpath"] = jsonText(path);
    face["attributes"] = attributes;
}

void Html5Publisher::viewEntry(Json::Value &panoProperty, const char *key, float pan, float tilt, float fov)
{
    // Truncated toward zero: -12.7 gives -12.
    Json::Value attributes;
    attributes["Lxpan"] = jsonInteger(int(pan));
    attributes["Lxtilt"] = jsonInteger(int(tilt));
    attributes["Lxfov"] = jsonInteger(int(fov));
    panoProperty[key]["attributes"] = attributes;
}

void Html5Publisher::previewEntry(Json::Value &entry, const QString &name)
{
    const QString file = QStringLiteral("pre_") + name + QStringLiteral(".jpg");
    entry["Lxpreview"]["attributes"]["Lxpath"] = jsonText(joinedPath({QStringLiteral("Lxscene"), file}));
}

bool Html5Publisher::exportPanoramaImages(const LxPanoInfo &pano, const QString &name, double progressFrom,
                                          double progressTo, bool *leftOut)
{
    if (leftOut)
        *leftOut = false;
    std::unique_ptr<Html5PanoramaExport> exporter;
    bool outOfMemory = false;
    if (!waitForPanorama(pano, &exporter, &outOfMemory)) {
        progress = nullptr;
        return false;
    }
    if (outOfMemory) {
        progress = nullptr;
        return fail(TourSource::tooLargeForMemory(pano.name, absoluteInProject(pano.path)));
    }
    if (!exporter) {
        exporter = std::make_unique<Html5PanoramaExport>(pano, html5Folder, name);
        const QString imagePath = absoluteInProject(pano.path);
        exporter->setImagePath(imagePath);
        Html5PanoramaExport::Pictures pictures;
        if (m_prepared && m_prepared->take(&pano, QDir::cleanPath(imagePath), &pictures))
            exporter->setPictures(std::move(pictures));
    }
    bool written = false;
    if (exporter->isPrepared()) {
        // Only the files are left to write: away from this thread, which
        // answers meanwhile. The dialog then shows the panorama done, and a
        // cancel seen there takes its files back.
        ProgressWait wait(progress);
        if (!wait.answer()) {
            progress = nullptr;
            return false;
        }
        wait.run([&written, &exporter] { written = exporter->run(); });
        if (written && progress && !wait.reach(progressTo)) {
            exporter->cancelWritten();
            written = false;
        }
    } else {
        exporter->setProgress(progress, ProgressWait::valueAt(progress, progressFrom),
                              ProgressWait::valueAt(progress, progressTo));
        written = exporter->run();
    }
    if (written) {
        m_sources.noteTaken(exporter->pictureTakenFrom());
        if (exporter->pictureCutShort())
            m_sources.noteCutShort(absoluteInProject(pano.path));
        return true;
    }
    if (leftOut && exporter->pictureUnreadable() && !exporter->wasCancelled()) {
        leaveOutScene(pano, name, exporter->pictureProblem());
        *leftOut = true;
        if (!progress || ProgressWait(progress).reach(progressTo))
            return true;
        progress = nullptr;
        return false;
    }
    progress = nullptr;
    return fail(exporter->errorString());
}

void Html5Publisher::leaveOutScene(const LxPanoInfo &pano, const QString &name, const QString &problem)
{
    const QString picture = QDir::toNativeSeparators(absoluteInProject(pano.path));
    m_leftOutScenes << EarlierTour::LackingScene{pano.name, name};
    if (pano.path.isEmpty())
        m_warnings << QObject::tr("The HTML5 tour leaves out the scene \"%1\": it has no picture.").arg(pano.name);
    else if (problem.isEmpty())
        m_warnings << QObject::tr("The HTML5 tour leaves out the scene \"%1\": its picture %2 was not found.")
                          .arg(pano.name, picture);
    else
        m_warnings << QObject::tr("The HTML5 tour leaves out the scene \"%1\": its picture %2 could not be read (%3).")
                          .arg(pano.name, picture, problem);
}

void Html5Publisher::startPanoramaJobs(const QStringList &names, double progressStep, PanoramaJobs *jobs)
{
    const QList<LxPanoInfo *> &records = document->panoModel.records;
    // Each picture's header is read here: the windows answer meanwhile, and a
    // cancel is seen by the first wait.
    ProgressWait wait(progress);
    std::vector<qint64> bytes;
    qint64 largest = 0;
    for (int i = 0; i < records.size(); ++i) {
        const LxPanoInfo &pano = *records.at(i);
        auto panorama = std::make_unique<PanoramaJobs::Panorama>();
        panorama->exporter = std::make_unique<Html5PanoramaExport>(pano, html5Folder, names.at(i));
        const QString imagePath = absoluteInProject(pano.path);
        panorama->exporter->setImagePath(imagePath);
        // What an earlier step of the run prepared is written as it is.
        Html5PanoramaExport::Pictures pictures;
        if (m_prepared && m_prepared->take(&pano, QDir::cleanPath(imagePath), &pictures)) {
            panorama->exporter->setPictures(std::move(pictures));
            bytes.push_back(-1);
        } else {
            bytes.push_back(panoramaBytes(imagePath));
            largest = std::max(largest, bytes.back());
        }
        wait.answer();
        jobs->index.insert(&pano, i);
        jobs->panoramas.push_back(std::move(panorama));
    }

    // The cores a panorama does not take are its own conversion's; the
    // pictures are the same for any count.
    const int threads = std::max(1, jobs->jobs.threadCount() / jobs->jobs.jobsAtOnce(largest));
    for (int i = 0; i < records.size(); ++i) {
        PanoramaJobs::Panorama *panorama = jobs->panoramas[size_t(i)].get();
        if (bytes[size_t(i)] < 0) {
            // Nothing to wait for: a job that does nothing keeps the numbers.
            jobs->jobs.add(0, [] {});
            continue;
        }
        const int from = ProgressWait::valueAt(progress, 51.0 + progressStep * double(i));
        const int to = ProgressWait::valueAt(progress, 51.0 + progressStep * double(i + 1));
        Html5PanoramaExport *exporter = panorama->exporter.get();
        std::atomic<bool> *stop = &jobs->stop;
        exporter->setThreadCount(threads);
        exporter->setProgressReport(
            [panorama, stop](int value) {
                const std::lock_guard<std::mutex> lock(panorama->mutex);
                if (panorama->values.empty() || value > panorama->values.back())
                    panorama->values.push_back(value);
                return !*stop;
            },
            from, to);
        jobs->jobs.add(bytes[size_t(i)], [exporter] { exporter->prepare(); });
    }
}

bool Html5Publisher::waitForPanorama(const LxPanoInfo &pano, std::unique_ptr<Html5PanoramaExport> *exporter,
                                     bool *outOfMemory)
{
    if (!m_jobs || !m_jobs->index.contains(&pano))
        return true;
    const int i = m_jobs->index.value(&pano);
    PanoramaJobs::Panorama &panorama = *m_jobs->panoramas[size_t(i)];
    // The dialog takes the values the conversion gave it, in order, and a
    // cancel stops the run there, as it did the conversion on this thread.
    ProgressWait wait(progress);
    size_t shown = 0;
    const bool ready = wait.until([&](std::chrono::milliseconds slice) {
        const bool ran = m_jobs->jobs.waitFor(i, slice);
        std::vector<int> values;
        {
            const std::lock_guard<std::mutex> lock(panorama.mutex);
            values.assign(panorama.values.cbegin() + std::ptrdiff_t(shown), panorama.values.cend());
        }
        shown += values.size();
        for (const int value : values) {
            if (!wait.show(value))
                break;
        }
        return ran;
    });
    if (!ready || wait.cancelled()) {
        m_jobs->stop = true;
        m_jobs->jobs.stop();
        return false;
    }
    *outOfMemory = m_jobs->jobs.ranOutOfMemory(i);
    *exporter = std::move(panorama.exporter);
    return true;
}

void Html5Publisher::popWindowEntry(QGraphicsItem *popWindow, Json::Value &array)
{
    auto *window = static_cast<PopWindow *>(popWindow);
    Json::Value entry;
    entry["id"] = jsonText(window->name);
    entry["type"] = "popWindow";
    entry["name"] = "lx";
    entry["isinit"] = "true";
    entry["position"] = "0";
    entry["fxeffect"] = "1";
    entry["container"] = Json::Value();
    entry["duration"] = "2000";
    entry["opacity"] = "100";

    // An anchor out of range (a hand-edited file) places the window by its
    // position on the stage, as the top-left anchor does.
    const int anchor = window->anchor >= 0 && window->anchor <= 8 ? window->anchor : 0;
    entry["relativeposition"] = jsonInteger(anchor + 1);

    const int x = int(window->pos().x());
    const int y = int(window->pos().y());
    int left = x;
    int top = y;
    anchorPosition(x, y, anchor, document->stageWidth, document->stageHeight, &left, &top);
    const QRectF rect = window->rect();
    Json::Value properties;
    properties["top"]["end"] = jsonInteger(top);
    properties["left"]["end"] = jsonInteger(left);
    properties["width"]["end"] = jsonReal(rect.width());
    properties["height"]["end"] = jsonReal(rect.height());
    entry["properties"] = properties;

    Json::Value content;
    for (const WidgetItem *child : window->items) {
        const ItemKind *kind = ItemKind::forItemType(child->type());
        const char *type = nullptr;
        switch (kind ? kind->html5.form : ItemKind::Html5NotShown) {
        case ItemKind::Html5Button: type = "button"; break;
        case ItemKind::Html5Thumbnail: type = "thumbnail"; break;
        case ItemKind::Html5Image: type = "image"; break;
        default: continue;
        }
        // An image without a picture has no entry to show.
        if (!Html5Publisher::showsImage(*child))
            continue;
        const QRectF childRect = child->rect();
        Json::Value childEntry;
        childEntry["type"] = type;
        childEntry["id"] = jsonText(child->name);
        childEntry["height"] = jsonReal(childRect.height());
        childEntry["width"] = jsonReal(childRect.width());
        childEntry["top"] = jsonReal(child->pos().y());
        childEntry["left"] = jsonReal(child->pos().x());
        content.append(childEntry);
    }
    entry["contents"]["content"] = content;
    array.append(entry);
}

void Html5Publisher::anchorPosition(int x, int y, int anchor, int width, int height, int *outX, int *outY)
{
    LxActPopupWnd::anchorOffset(x, y, anchor, width, height, outX, outY);
}

QString Html5Publisher::absoluteInProject(const QString &path) const
{
    return QFileInfo(document->filePath).absoluteDir().absoluteFilePath(path);
}
