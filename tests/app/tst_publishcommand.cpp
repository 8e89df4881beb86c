#include "actions/lxactplaysoundbehavior.h"
#include "app/foldertree.h"
#include "authoredpictures.h"
#include "app/mainwindow.h"
#include "app/mdichild.h"
#include "buildpaths.h"
#include "filesizelimit.h"
#include "flashtourreader.h"
#include "html5config.h"
#include "killedrun.h"
#include "document/atomicwrite.h"
#include "document/lxdocument.h"
#include "document/picturefile.h"
#include "document/popwindow.h"
#include "document/userpreferences.h"
#include "mainwindowfixture.h"
#include "mountedfolder.h"
#include "panels/readableink.h"
#include "readonlyfolder.h"
#include "refusedsystemcalls.h"
#include "publish/outputfolder.h"
#include "publish/pubsetdlg.h"
#include "publish/scrambler.h"
#include "publish/tourspace.h"
#include "testsupport.h"
#include "unopenablefiles.h"
#include "widgets/videoitem.h"
#include "widgets/buttonitem.h"
#include "widgets/flashitem.h"
#include "widgets/hotspotitem.h"
#include "widgets/imageitem.h"
#include "widgets/polyhotspotitem.h"
#include "widgets/radaritem.h"
#include "widgets/statepictureitem.h"
#include "widgets/thumbnailitem.h"
#include "workwait.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QProgressBar>
#include <QProgressDialog>
#include <QToolBar>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtTest>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using TestSupport::readAll;

// What the museum holds that the HTML5 tour leaves out, as the run's closing
// notice says it.
const QString museumNotice = QStringLiteral("These kinds of items are not shown in the HTML5 tour: text areas, "
                                            "combo boxes, map viewers, web maps, radars, videos, Flash movies.\n\n"
                                            "These click actions are not carried by the HTML5 tour: ToGarden: Left "
                                            "Scene; Next: Next Scene, Play Sound.");

// How the closing warning lists the files a tour took from outside the
// project folder, where each really lies.
const QString outsideHeading = QStringLiteral("taken into the tour from outside the project folder, and go wherever "
                                              "the tour goes: look at them before you put the tour online.");

// The names of Root's children in the description.
QStringList rootChildren(const QString &path)
{
    QXmlStreamReader reader(Scrambler().unscrambled(readAll(path)));
    QStringList children;
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("Root"))
        return {QStringLiteral("<no Root>")};
    while (reader.readNextStartElement()) {
        children << reader.name().toString();
        reader.skipCurrentElement();
    }
    if (reader.hasError())
        children << reader.errorString();
    return children;
}

// The pictures the widgets of the list name, and their buttons' hints and
// play-sound files, the windows' children's too.
void collectWidgetPictures(const QVector<WidgetItem *> &items, QStringList &pictures)
{
    for (const WidgetItem *item : items) {
        if (const auto *hotspot = dynamic_cast<const HotspotItem *>(item))
            pictures << hotspot->hint.imagePath;
        else if (const auto *polygon = dynamic_cast<const PolyHotspotItem *>(item))
            pictures << polygon->hint.imagePath;
        else if (const auto *radar = dynamic_cast<const RadarItem *>(item))
            pictures << radar->hint.imagePath;
        for (const LxAction *action : item->actionModel.actions()) {
            if (action->type == LxAction::KindPlaySound)
                pictures << static_cast<const LxActPlaySoundBehavior *>(action)->path;
        }
        if (const auto *button = dynamic_cast<const ButtonItem *>(item)) {
            pictures << button->hint.imagePath << button->toggleNormalImage << button->togglePressImage << button->toggleOverImage
                     << button->toggleHint.imagePath;
        }
        if (const auto *stateItem = dynamic_cast<const StatePictureItem *>(item)) {
            pictures << stateItem->normalImage << stateItem->pressImage << stateItem->overImage;
        } else if (const auto *image = dynamic_cast<const ImageItem *>(item)) {
            pictures << image->normalImage;
        } else if (const auto *strip = dynamic_cast<const ThumbnailItem *>(item)) {
            for (QString file : strip->fileNames)
                pictures << file.replace(QLatin1Char('\\'), QLatin1Char('/'));
        } else if (const auto *window = dynamic_cast<const PopWindow *>(item)) {
            collectWidgetPictures(window->items, pictures);
        }
    }
}

// Watches the publish run's progress dialog, found by the first event it
// gets once its bar is made, and cancels the run once that bar reaches
// cancelAt; onValue, when set, is told each value. Values are in percent of
// the bar's range, from the first above its start.
class CancellingProgressWatcher : public QObject
{
public:
    double cancelAt = -1;
    QList<double> values;
    std::function<void(double)> onValue;

    CancellingProgressWatcher() { qApp->installEventFilter(this); }
    ~CancellingProgressWatcher() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *progress = qobject_cast<QProgressDialog *>(watched);
        if (progress && !progress->property("watched").toBool()) {
            if (auto *bar = progress->findChild<QProgressBar *>())
                watch(progress, bar);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void watch(QProgressDialog *progress, QProgressBar *bar)
    {
        progress->setProperty("watched", true);
        QObject::connect(bar, &QProgressBar::valueChanged, this, [this, progress, bar](int value) {
            if (value <= bar->minimum())
                return;
            const double percent = 100.0 * (value - bar->minimum()) / (bar->maximum() - bar->minimum());
            values << percent;
            if (onValue)
                onValue(percent);
            if (percent == cancelAt)
                progress->cancel();
        });
    }
};

// The progress dialogs on screen.
int visibleProgressDialogs()
{
    int visible = 0;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QProgressDialog *>(widget) && widget->isVisible())
            ++visible;
    }
    return visible;
}

// Longer than a progress dialog waits before it shows itself.
constexpr int authorsPause = 4500;

// The fake dialogs, with an author who reads the overwrite question for a
// while before answering; notes the progress dialogs shown meanwhile.
class SlowAuthorUiServices : public FakeUiServices
{
public:
    int progressShownOverQuestion = -1;
    bool waitCursorOverQuestion = true;

    QMessageBox::StandardButton showMessage(QWidget *parent, const Message &message) override
    {
        if (message.buttons == (QMessageBox::Ok | QMessageBox::Cancel)) {
            waitCursorOverQuestion = QApplication::overrideCursor() != nullptr;
            QEventLoop reading;
            QTimer::singleShot(authorsPause, &reading, &QEventLoop::quit);
            reading.exec();
            progressShownOverQuestion = visibleProgressDialogs();
        }
        return FakeUiServices::showMessage(parent, message);
    }
};

// An author who reads each message of the run for a while before pressing
// its button, as the run's own boxes show it; notes what was on screen as he
// read. The overwrite question is answered from the script at once, and
// where readOnly is set, so is every message with other buttons.
class ReadingAuthorUiServices : public FakeUiServices
{
public:
    struct Reading
    {
        int progressDialogs = -1;
        bool messageActive = false;
    };
    QList<Reading> readings;
    QMessageBox::StandardButtons readOnly;

    QMessageBox::StandardButton showMessage(QWidget *parent, const Message &message) override
    {
        if (message.buttons.testFlag(QMessageBox::Cancel) || (readOnly && message.buttons != readOnly))
            return FakeUiServices::showMessage(parent, message);
        Reading reading;
        QTimer::singleShot(authorsPause, qApp, [&reading, &message] {
            reading.progressDialogs = visibleProgressDialogs();
            QList<QMessageBox *> shown;
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(widget);
                if (box && box->isVisible())
                    shown << box;
            }
            // The box takes the activation as the window system gives it,
            // later on a busy machine: the author's keys go to it then.
            reading.messageActive = shown.size() == 1 && shown.first()->text() == message.text
                && QTest::qWaitFor([&shown] { return QApplication::activeWindow() == shown.first(); }, workWaitMs);
            for (QMessageBox *box : std::as_const(shown))
                box->done(QMessageBox::Ok);
        });
        UiServices::showMessage(parent, message);
        readings << reading;
        return FakeUiServices::showMessage(parent, message);
    }
};

constexpr int diskLimit = 256 * 1024;

// A picture of noise, which no compression shrinks: about 3 bytes a pixel.
bool writeNoisePicture(const QString &path, int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < side; ++x)
            line[x] = 0xff000000u | (QRandomGenerator::global()->generate() & 0xffffffu);
    }
    return QDir().mkpath(QFileInfo(path).absolutePath()) && image.save(path);
}

// Where the run says it put the tours, as its closing message begins.
QString toursWritten(const QString &output, bool flash, bool html5)
{
    QStringList written;
    if (flash)
        written << QStringLiteral("The Flash tour was published in %1.")
                       .arg(QDir::toNativeSeparators(output + QStringLiteral("/Flash")));
    if (html5)
        written << QStringLiteral("The HTML5 tour was published in %1.")
                       .arg(QDir::toNativeSeparators(output + QStringLiteral("/Html5")));
    return written.join(QLatin1Char('\n'));
}

// The files below the folder whose bytes hold the piece: a file copied as it
// is, or stored in a package (the packages are not compressed).
QStringList filesHolding(const QString &folder, const QByteArray &piece)
{
    QStringList holding;
    for (const QString &file : TestSupport::filesBelow(folder)) {
        if (readAll(folder + QLatin1Char('/') + file).contains(piece))
            holding << file;
    }
    return holding;
}

// The check a PNG chunk ends with.
quint32 pngCrc(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG whose header gives the size, with no pixels behind it.
QByteArray pngHeader(quint32 width, quint32 height)
{
    const auto chunk = [](const char *type, const QByteArray &data) {
        QByteArray body = QByteArray(type) + data;
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << quint32(data.size());
        out.writeRawData(body.constData(), int(body.size()));
        out << pngCrc(body);
        return bytes;
    };
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    out << width << height << quint8(8) << quint8(2) << quint8(0) << quint8(0) << quint8(0);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", QByteArray(16, '\0'))
           + chunk("IEND", QByteArray());
}

// The museum's stage button "Next", which carries a play-sound action, and
// its video "Welcome".
ButtonItem *nextButton(LxDocument &document)
{
    for (WidgetItem *item : document.stageItems) {
        if (auto *button = dynamic_cast<ButtonItem *>(item); button && button->name == QLatin1String("Next"))
            return button;
    }
    return nullptr;
}

LxActPlaySoundBehavior *playSound(WidgetItem &item)
{
    for (LxAction *action : item.actionModel.actions()) {
        if (action->type == LxAction::KindPlaySound)
            return dynamic_cast<LxActPlaySoundBehavior *>(action);
    }
    return nullptr;
}

VideoItem *welcomeVideo(LxDocument &document)
{
    for (WidgetItem *item : document.stageItems) {
        if (auto *video = dynamic_cast<VideoItem *>(item); video && video->name == QLatin1String("Welcome"))
            return video;
    }
    return nullptr;
}

// The video "Guide" in the museum's pop-up window "Info".
VideoItem *guideVideo(LxDocument &document)
{
    for (WidgetItem *record : document.popWndModel.records) {
        for (WidgetItem *item : static_cast<PopWindow *>(record)->items) {
            if (auto *video = dynamic_cast<VideoItem *>(item); video && video->name == QLatin1String("Guide"))
                return video;
        }
    }
    return nullptr;
}

// The Flash movie "Intro" on the museum's first panorama.
FlashItem *introMovie(LxDocument &document)
{
    for (WidgetItem *item : document.panoModel.panoAt(0)->items) {
        if (auto *movie = dynamic_cast<FlashItem *>(item))
            return movie;
    }
    return nullptr;
}

// The museum's thumbnail strip.
ThumbnailItem *strip(LxDocument &document)
{
    for (WidgetItem *item : document.stageItems) {
        if (auto *thumbnails = dynamic_cast<ThumbnailItem *>(item))
            return thumbnails;
    }
    return nullptr;
}

// Names path in one place of the museum: "button picture", "button hint"
// (its picture), "panorama picture", "map picture", "strip thumbnail" (its
// first), "page background", "background sound" (the publish settings'),
// "panorama sound", "play sound" (a button's action), "video", "video in a
// window" or "movie".
void nameIn(LxDocument &document, const QString &field, const QString &path)
{
    if (field == QLatin1String("button picture"))
        nextButton(document)->normalImage = path;
    else if (field == QLatin1String("button hint"))
        nextButton(document)->hint.imagePath = path;
    else if (field == QLatin1String("map picture"))
        document.mapModel.mapAt(0)->path = path;
    else if (field == QLatin1String("strip thumbnail"))
        // A strip names its pictures in the project's folder.
        strip(document)->fileNames.first() = QDir(document.projectFolder()).relativeFilePath(path);
    else if (field == QLatin1String("panorama picture"))
        document.panoModel.panoAt(0)->path = path;
    else if (field == QLatin1String("page background"))
        document.backgroundImage = path;
    else if (field == QLatin1String("background sound"))
        document.publishSettings.bgSound = path;
    else if (field == QLatin1String("panorama sound"))
        document.panoModel.panoAt(0)->soundPath = path;
    else if (field == QLatin1String("play sound"))
        playSound(*nextButton(document))->path = path;
    else if (field == QLatin1String("video"))
        welcomeVideo(document)->filePath = path;
    else if (field == QLatin1String("video in a window"))
        guideVideo(document)->filePath = path;
    else
        introMovie(document)->filePath = path;
}

// The pictures below the folder that show a colour near the one given
// somewhere (looked at every other pixel).
QStringList picturesShowing(const QString &folder, const QColor &colour)
{
    QStringList showing;
    for (const QString &file : TestSupport::filesBelow(folder)) {
        const QImage picture(folder + QLatin1Char('/') + file);
        bool shows = false;
        for (int y = 0; y < picture.height() && !shows; y += 2) {
            for (int x = 0; x < picture.width() && !shows; x += 2) {
                const QColor pixel = picture.pixelColor(x, y);
                shows = qAbs(pixel.red() - colour.red()) < 40 && qAbs(pixel.green() - colour.green()) < 40
                        && qAbs(pixel.blue() - colour.blue()) < 40;
            }
        }
        if (shows)
            showing << file;
    }
    return showing;
}

} // namespace

class TestPublishCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void entriesNeedAProject();
    void ctrlPPublishes_data();
    void ctrlPPublishes();
    void cancelledSettingsPublishNothing();
    void existingOutputFolder_data();
    void existingOutputFolder();
    void relativeOutputFolderLiesInTheProject();
    void cancelIsTold_data();
    void cancelIsTold();
    void cancelledFirstRunLeavesNoFolder();
    void keysTypedDuringTheRun_data();
    void keysTypedDuringTheRun();
    void progressNamesEachStep();
    void cancelAsTheLastFileIsWrittenIsTaken();
    void placingTheTourTakesNoCancel();
    void progressReadsOverTheProjectWindow();
    void unwritableOutputFolderIsShown_data();
    void unwritableOutputFolderIsShown();
    void missingSourcesAreNamedOnce();
    void leftOutScenesAreCounted();
    void html5AlonePublishes();
    void missingWidgetPicturesAreNamed();
    void missingPlayerFilesAreNamed();
    void dialogsMayTakeTheirTime();
    void typedOutputFolderIsMadeWithItsParents();
    void projectInsideWhatIsEmptiedIsRefused_data();
    void projectInsideWhatIsEmptiedIsRefused();
    void emptyingFollowsNoLink();
    void failedWriteFailsTheRun_data();
    void failedWriteFailsTheRun();
    void placeholderViewerIsAnInformation_data();
    void placeholderViewerIsAnInformation();
    void panoramaPictureThatCannotBeReadIsNamed_data();
    void panoramaPictureThatCannotBeReadIsNamed();
    void panoramaPictureCutShortIsNamed_data();
    void panoramaPictureCutShortIsNamed();
    void folderThatCannotBeOpenedIsNamed_data();
    void folderThatCannotBeOpenedIsNamed();
    void noFormatIsRefused_data();
    void noFormatIsRefused();
    void filesInsideWhatIsEmptiedAreRefused_data();
    void filesInsideWhatIsEmptiedAreRefused();
    void filesAreTakenForWhatTheyAreNamedAs_data();
    void filesAreTakenForWhatTheyAreNamedAs();
    void filesFromOutsideAreAWarning();
    void aFileNamedAsTwoKindsIsTakenForEach_data();
    void aFileNamedAsTwoKindsIsTakenForEach();
    void receivedProjectLosesNothing_data();
    void receivedProjectLosesNothing();
    void picturesReachTheToursAsTheEditorShowsThem_data();
    void picturesReachTheToursAsTheEditorShowsThem();
    void readOnlyFolder_data();
    void readOnlyFolder();
    void killedRunIsTidiedByTheNext();
    void earlierTourSetAsideByAKilledRunComesBack_data();
    void earlierTourSetAsideByAKilledRunComesBack();
    void toursNeedRoomBesideTheEarlierOnes_data();
    void toursNeedRoomBesideTheEarlierOnes();
    void tourPutInPlaceIsLookedAt_data();
    void tourPutInPlaceIsLookedAt();
    void earlierTourWithTheScenesStaysUntilAgreed_data();
    void earlierTourWithTheScenesStaysUntilAgreed();
    void lackingSceneIsKnownByItsPicture_data();
    void lackingSceneIsKnownByItsPicture();
    void questionOverTheEarlierTourStandsAlone();

private:
    // Opens a copy of the fixture project in the folder (under the work
    // folder), its text changed by edit when given, and points its output
    // at out/.
    MdiChild *openProject(const QString &fixture, const QString &folder = QStringLiteral("project"),
                          const std::function<QByteArray(QByteArray)> &edit = {});
    // Presses Ctrl+P and answers the publish settings dialog with the
    // button; false when no dialog came.
    bool pressCtrlP(QDialogButtonBox::StandardButton answer = QDialogButtonBox::Ok);
    // Presses Ctrl+P and, in the settings dialog, leaves HTML5 alone
    // checked before pressing OK.
    bool pressCtrlPForHtml5Alone();
    // The same, with Flash alone.
    bool pressCtrlPForFlashAlone();
    // Presses Ctrl+P and leaves the format chosen alone checked.
    bool pressCtrlPForOneFormat(const char *chosen, const char *left);
    // In a run in a private mount namespace, mounts the work folder's site/
    // at bound/ too, as a share reached two ways; elsewhere runs the test
    // function (its current row) again in such a run. False when the
    // function should end here.
    bool mountSiteAtBound(const char *testFunction);
    QString output() const { return m_app->work.filePath(QStringLiteral("out")); }
    QString description() const { return output() + QStringLiteral("/Flash/resources/bindata.lx"); }

    std::unique_ptr<MainWindowFixture> m_app;
    std::unique_ptr<TestSupport::MountedFolder> m_bound;
};

void TestPublishCommand::initTestCase()
{
    if (!TestSupport::KilledRun::isThisRun())
        TestSupport::isolateConfiguration();
}

void TestPublishCommand::init()
{
    // A run to be killed works on the folder it is given alone.
    if (TestSupport::KilledRun::isThisRun())
        return;
    m_app = std::make_unique<MainWindowFixture>();
    QVERIFY(m_app->isExposed());
    // The viewer's and the player's files, the default pictures of the
    // widgets and the strips' arrows.
    const QString viewer = m_app->work.filePath(QStringLiteral("viewer"));
    QVERIFY(TestSupport::installTourPlayers(viewer));
    for (const char *arrow : {"left.png", "right.png"})
        QVERIFY(!TestSupport::writePicture(viewer + QLatin1Char('/') + QLatin1String(arrow), QSize(32, 80), Qt::gray).isEmpty());
    // Each case starts from the default publish settings: the command saves
    // what the dialog confirmed, and the next project would read it.
    QFile::remove(PublishSettings::filePath());
}

void TestPublishCommand::cleanup()
{
    m_bound.reset();
    m_app.reset();
}

MdiChild *TestPublishCommand::openProject(const QString &fixture, const QString &folder,
                                          const std::function<QByteArray(QByteArray)> &edit)
{
    const QString path = m_app->work.filePath(folder + QLatin1Char('/') + fixture);
    const QByteArray text = readAll(TestSupport::dataPath(QStringLiteral("projectfile/") + fixture));
    if (!TestSupport::writeFile(path, edit ? edit(text) : text))
        return nullptr;
    if (!m_app->window->openRecentFile(path))
        return nullptr;
    // Opening named the pictures the fixture lacks, which are made below.
    m_app->ui.calls.clear();
    MdiChild *window = m_app->window->currentMdiChild();
    window->document()->publishSettings.outputPath = output();
    // The fixture's images are made here, in the shapes their projections
    // need, and the scenes' sounds, so the runs find every file the project
    // names.
    LxDocument &document = *window->document();
    const QDir projectFolder = QFileInfo(document.filePath).absoluteDir();
    const auto writePicture = [&](const LxPanoInfo &record, const QSize &size) {
        return record.path.isEmpty()
            || !TestSupport::writePicture(projectFolder.absoluteFilePath(record.path), size, Qt::gray).isEmpty();
    };
    for (int row = 0; LxPanoInfo *pano = document.panoModel.panoAt(row); ++row) {
        const QSize size = pano->type == 2 ? QSize(192, 32) : pano->type == 1 ? QSize(96, 32) : QSize(64, 32);
        if (!writePicture(*pano, size))
            return nullptr;
        if (!pano->soundPath.isEmpty()
            && !TestSupport::writeMedia(projectFolder.absoluteFilePath(pano->soundPath), "sound"))
            return nullptr;
    }
    for (int row = 0; LxPanoInfo *map = document.mapModel.mapAt(row); ++row) {
        if (!writePicture(*map, QSize(40, 30)))
            return nullptr;
    }
    // And the widgets' pictures.
    QStringList pictures;
    collectWidgetPictures(document.stageItems, pictures);
    for (int row = 0; LxPanoInfo *pano = document.panoModel.panoAt(row); ++row)
        collectWidgetPictures(pano->items, pictures);
    for (int row = 0; LxPanoInfo *map = document.mapModel.mapAt(row); ++row)
        collectWidgetPictures(map->items, pictures);
    collectWidgetPictures(document.webMapInfo.items, pictures);
    collectWidgetPictures(QVector<WidgetItem *>(document.popWndModel.records.cbegin(), document.popWndModel.records.cend()),
                          pictures);
    for (const QString &picture : std::as_const(pictures)) {
        const QString path = projectFolder.absoluteFilePath(picture);
        if (picture.isEmpty() || QFileInfo::exists(path))
            continue;
        const bool written = path.endsWith(QLatin1String(".mp3")) ? TestSupport::writeMedia(path, "sound")
                                                                   : !TestSupport::writePicture(path, QSize(8, 8), Qt::red).isEmpty();
        if (!written)
            return nullptr;
    }
    // And the files its widgets name.
    if (!TestSupport::writeItemMedia(document))
        return nullptr;
    return window;
}

bool TestPublishCommand::pressCtrlP(QDialogButtonBox::StandardButton answer)
{
    return TestSupport::whileModal(
        [answer](QWidget *dialog) {
            auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            QTest::mouseClick(buttons->button(answer), Qt::LeftButton);
        },
        [this] { TestSupport::pressInActiveWindow(m_app->window.get(), Qt::CTRL | Qt::Key_P); });
}

bool TestPublishCommand::pressCtrlPForHtml5Alone()
{
    return pressCtrlPForOneFormat("mPublishTypeAsHtml5", "mPublishTypeAsFlash");
}

bool TestPublishCommand::pressCtrlPForFlashAlone()
{
    return pressCtrlPForOneFormat("mPublishTypeAsFlash", "mPublishTypeAsHtml5");
}

bool TestPublishCommand::pressCtrlPForOneFormat(const char *chosen, const char *left)
{
    return TestSupport::whileModal(
        [chosen, left](QWidget *dialog) {
            auto *on = dialog->findChild<QCheckBox *>(QLatin1String(chosen));
            auto *off = dialog->findChild<QCheckBox *>(QLatin1String(left));
            if (!on->isChecked())
                QTest::mouseClick(on, Qt::LeftButton, {}, QPoint(4, on->height() / 2));
            if (off->isChecked())
                QTest::mouseClick(off, Qt::LeftButton, {}, QPoint(4, off->height() / 2));
            auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        },
        [this] { TestSupport::pressInActiveWindow(m_app->window.get(), Qt::CTRL | Qt::Key_P); });
}

void TestPublishCommand::entriesNeedAProject()
{
    MainWindow &window = *m_app->window;
    auto *publish = window.findChild<QAction *>(QStringLiteral("actionPublish"));
    QVERIFY(publish);
    QCOMPARE(publish->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    QVERIFY(!publish->icon().isNull());
    QVERIFY(window.findChild<QMenu *>(QStringLiteral("menuFile"))->actions().contains(publish));
    QVERIFY(window.findChild<QToolBar *>(QStringLiteral("mainToolBar"))->actions().contains(publish));

    QVERIFY(!publish->isEnabled());
    QVERIFY(!pressCtrlP());
    QVERIFY(!QFileInfo::exists(output()));

    QVERIFY(openProject(QStringLiteral("empty.lx")));
    QVERIFY(publish->isEnabled());
}

void TestPublishCommand::ctrlPPublishes_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("openFolder");
    // The closing notice; none for a project of which nothing is left out.
    QTest::addColumn<QString>("notice");
    QTest::newRow("empty project") << QStringLiteral("empty.lx") << true << QString();
    QTest::newRow("museum, folder left closed") << QStringLiteral("museum.lx") << false << museumNotice;
}

void TestPublishCommand::ctrlPPublishes()
{
    QFETCH(QString, fixture);
    QFETCH(bool, openFolder);
    QFETCH(QString, notice);

    MdiChild *project = openProject(fixture);
    QVERIFY(project);
    PublishSettings &settings = project->document()->publishSettings;
    settings.autoOpenFolder = openFolder;
    settings.bgSound.clear();
    project->document()->backgroundImage.clear();

    QVERIFY(pressCtrlP());

    // One closing message, which says where the tours went.
    QStringList shown;
    for (const UiServices::Message &message : m_app->ui.messages())
        shown << message.text;
    const QString written = toursWritten(output(), true, true);
    QCOMPARE(shown, QStringList{notice.isEmpty() ? written : written + QStringLiteral("\n\n") + notice});
    // The tour is named after the project file.
    QVERIFY(QFileInfo(output() + QStringLiteral("/Flash/") + QFileInfo(fixture).completeBaseName() + ".html").isFile());
    QCOMPARE(rootChildren(description()),
             (QStringList{"System", "LxMainWindow", "SceneSet", "MapSet", "GoogleMap", "TourSet"}));
    QList<QUrl> opened;
    for (const FakeUiServices::Call &call : std::as_const(m_app->ui.calls)) {
        if (call.kind == QLatin1String("openUrl"))
            opened << QUrl(call.dir);
    }
    QCOMPARE(opened, openFolder ? QList<QUrl>{QUrl::fromLocalFile(output())} : QList<QUrl>{});
}

void TestPublishCommand::cancelledSettingsPublishNothing()
{
    MdiChild *project = openProject(QStringLiteral("empty.lx"));
    QVERIFY(project);
    const QByteArray settingsFile = readAll(PublishSettings::filePath());

    QVERIFY(pressCtrlP(QDialogButtonBox::Cancel));

    QVERIFY(!QFileInfo::exists(output()));
    QCOMPARE(project->document()->publishSettings.outputPath, output());
    QCOMPARE(readAll(PublishSettings::filePath()), settingsFile);
    QVERIFY(m_app->ui.calls.isEmpty());
}

void TestPublishCommand::existingOutputFolder_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("html5Alone");
    QTest::newRow("cover it") << QMessageBox::Ok << false;
    QTest::newRow("keep it") << QMessageBox::Cancel << false;
    // The Flash tour is not written: it is neither named nor touched.
    QTest::newRow("cover it, HTML5 alone") << QMessageBox::Ok << true;
}

void TestPublishCommand::existingOutputFolder()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, html5Alone);

    QVERIFY(openProject(QStringLiteral("empty.lx")));
    QVERIFY(TestSupport::writeFile(output() + QStringLiteral("/Flash/old.txt"), "old"));
    QVERIFY(TestSupport::writeFile(output() + QStringLiteral("/Html5/js/config.js"), "old"));
    QVERIFY(TestSupport::writeFile(output() + QStringLiteral("/notes.txt"), "mine"));
    m_app->ui.messageAnswers = {answer};

    QVERIFY(html5Alone ? pressCtrlPForHtml5Alone() : pressCtrlP());

    // The question names what covering deletes; covering ends with the
    // closing message.
    const QList<UiServices::Message> messages = m_app->ui.messages();
    QCOMPARE(messages.size(), answer == QMessageBox::Ok ? 2 : 1);
    QCOMPARE(messages.first().title, QStringLiteral("Warning"));
    QCOMPARE(messages.first().text,
             html5Alone ? QStringLiteral("'%1' has been exist.\nDo you want to cover it?\n\n"
                                         "Covering it deletes %1/Html5 with everything in it.")
                              .arg(output())
                        : QStringLiteral("'%1' has been exist.\nDo you want to cover it?\n\n"
                                         "Covering it deletes %1/Flash and %1/Html5 with everything in them.")
                              .arg(output()));
    QCOMPARE(messages.first().buttons, QMessageBox::Ok | QMessageBox::Cancel);

    const bool covered = answer == QMessageBox::Ok;
    QCOMPARE(QFileInfo::exists(output() + QStringLiteral("/Flash/old.txt")), !covered || html5Alone);
    // Covering replaces the old HTML5 tour with the new one.
    QCOMPARE(readAll(output() + QStringLiteral("/Html5/js/config.js")) == "old", !covered);
    QCOMPARE(QFileInfo(description()).isFile(), covered && !html5Alone);
    QCOMPARE(readAll(output() + QStringLiteral("/notes.txt")), QByteArray("mine"));
    // Nothing of the run is left beside the tours.
    QCOMPARE(QDir(output()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"Flash", "Html5", "notes.txt"}));
    QCOMPARE(m_app->ui.calls.last().kind == QLatin1String("openUrl"), covered);
}

void TestPublishCommand::relativeOutputFolderLiesInTheProject()
{
    MdiChild *project = openProject(QStringLiteral("empty.lx"));
    QVERIFY(project);
    project->document()->publishSettings.outputPath = QStringLiteral("published");
    const QString published = m_app->work.filePath(QStringLiteral("project/published"));
    QVERIFY(QDir().mkpath(published));
    const QString elsewhere = m_app->work.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(QDir::setCurrent(elsewhere));
    m_app->ui.messageAnswers = {QMessageBox::Ok};

    QVERIFY(pressCtrlP());

    // The question names the folder it empties, not the path as stored.
    QCOMPARE(m_app->ui.messages().value(0).text,
             QStringLiteral("'%1' has been exist.\nDo you want to cover it?").arg(QDir::toNativeSeparators(published)));
    QVERIFY(QFileInfo(published + QStringLiteral("/Flash/resources/bindata.lx")).isFile());
    QVERIFY(QDir(elsewhere).isEmpty());
}

void TestPublishCommand::cancelIsTold_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("cancelAt");
    QTest::addColumn<bool>("flashDone"); // the Flash tour was finished before the cancel
    for (int value : {10, 20, 40, 50})
        QTest::addRow("at %d", value) << QStringLiteral("empty.lx") << value << false;
    // Pressed as the bar fills: the last panorama of the HTML5 step.
    QTest::newRow("at 100") << QStringLiteral("museum.lx") << 100 << true;
}

void TestPublishCommand::cancelIsTold()
{
    QFETCH(QString, fixture);
    QFETCH(int, cancelAt);
    QFETCH(bool, flashDone);

    MdiChild *project = openProject(fixture);
    QVERIFY(project);
    project->document()->publishSettings.bgSound.clear();
    project->document()->backgroundImage.clear();
    // The tours of an earlier run.
    QVERIFY(TestSupport::writeFile(description(), "earlier tour"));
    QVERIFY(TestSupport::writeFile(output() + QStringLiteral("/Html5/js/config.js"), "earlier tour"));
    CancellingProgressWatcher progress;
    progress.cancelAt = cancelAt;
    m_app->ui.messageAnswers = {QMessageBox::Ok};

    QVERIFY(pressCtrlP());

    QVERIFY(!progress.values.isEmpty());
    QCOMPARE(progress.values.last(), double(cancelAt));
    if (!flashDone)
        QCOMPARE(progress.values, (QList<double>{10, 20, 40, 50}).mid(0, progress.values.size()));
    // The overwrite question, then what the cancel left; nothing opened.
    const QList<UiServices::Message> messages = m_app->ui.messages();
    QCOMPARE(m_app->ui.calls.size(), 2);
    QCOMPARE(messages.size(), 2);
    const UiServices::Message &told = messages.last();
    QCOMPARE(told.icon, QMessageBox::Warning);
    QCOMPARE(told.text.section(QLatin1Char('\n'), 0, 0), QStringLiteral("Publishing was cancelled."));
    const QString kept = output() + (flashDone ? QStringLiteral("/Html5") : QStringLiteral("/Flash"));
    QVERIFY2(told.text.contains(QStringLiteral("The earlier tour in %1 was left as it was.")
                                    .arg(QDir::toNativeSeparators(kept))),
             qPrintable(told.text));
    QCOMPARE(told.text.contains(QStringLiteral("The Flash tour was published in %1")
                                    .arg(QDir::toNativeSeparators(output() + QStringLiteral("/Flash")))),
             flashDone);
    // Said for each format: the HTML5 tour is not begun after a cancel of
    // the Flash one.
    if (!flashDone) {
        const QString html5 = QDir::toNativeSeparators(output() + QStringLiteral("/Html5"));
        QVERIFY2(told.text.contains(
                     QStringLiteral("The HTML5 tour was not published; the earlier one in %1 was left as it was.")
                         .arg(html5)),
                 qPrintable(told.text));
    }
    // The tour being written when the author cancelled is the earlier one,
    // whole; one finished before is the new one.
    QCOMPARE(readAll(description()) == "earlier tour", !flashDone);
    QCOMPARE(rootChildren(description()).size() == 6, flashDone);
    QCOMPARE(readAll(output() + QStringLiteral("/Html5/js/config.js")), QByteArray("earlier tour"));
    QCOMPARE(QDir(output()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"Flash", "Html5"}));
}

// A first run, which made the output folder and the folders above it, leaves
// none of them behind when it is cancelled before any tour was published.
void TestPublishCommand::cancelledFirstRunLeavesNoFolder()
{
    MdiChild *project = openProject(QStringLiteral("empty.lx"));
    QVERIFY(project);
    project->document()->publishSettings.outputPath = output() + QStringLiteral("/site/tour");
    QVERIFY(!QFileInfo::exists(output()));
    CancellingProgressWatcher progress;
    progress.cancelAt = 10;

    QVERIFY(pressCtrlP());

    QCOMPARE(progress.values.last(), 10.0);
    QCOMPARE(m_app->ui.messages().size(), 1);
    QCOMPARE(m_app->ui.messages().first().text.section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("Publishing was cancelled."));
    QVERIFY(!QFileInfo::exists(output()));
}

namespace {

// The run's progress dialog, once it is made.
QProgressDialog *publishProgress()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *progress = qobject_cast<QProgressDialog *>(widget);
        if (progress && progress->windowTitle() == QLatin1String("Publish Skyloom"))
            return progress;
    }
    return nullptr;
}

} // namespace

void TestPublishCommand::keysTypedDuringTheRun_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("cancels");
    // Meant for a field of a panel, typed as the run's dialog came up.
    QTest::newRow("Return") << int(Qt::Key_Return) << false;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << false;
    QTest::newRow("Space") << int(Qt::Key_Space) << false;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << true;
}

// The run's dialog holds the author's keys while it stands: a key typed for
// something else (Return after a field) goes on with the run; only Escape,
// as a click on the dialog's Cancel, cancels it.
void TestPublishCommand::keysTypedDuringTheRun()
{
    QFETCH(int, key);
    QFETCH(bool, cancels);

    QVERIFY(openProject(QStringLiteral("museum.lx")));
    bool typed = false;
    CancellingProgressWatcher progress;
    progress.onValue = [&](double) {
        QProgressDialog *dialog = publishProgress();
        if (typed || !dialog)
            return;
        typed = true;
        // As it comes up once the run outlasts a moment.
        dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog, workWaitMs));
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : dialog, Qt::Key(key));
    };

    QVERIFY(pressCtrlP());

    QVERIFY(typed);
    const UiServices::Message told = m_app->ui.messages().last();
    if (cancels) {
        QCOMPARE(told.text.section(QLatin1Char('\n'), 0, 0), QStringLiteral("Publishing was cancelled."));
        QVERIFY(!QFileInfo::exists(description()));
    } else {
        QVERIFY2(told.text.startsWith(toursWritten(output(), true, true)), qPrintable(told.text));
    }
}

// The dialog names the step that runs, and where the run is within it.
void TestPublishCommand::progressNamesEachStep()
{
    MdiChild *project = openProject(QStringLiteral("museum.lx"));
    QVERIFY(project);
    project->document()->publishSettings.isSliceDisplay = true;
    const int panoramas = int(project->document()->panoModel.records.size());
    QStringList steps;
    CancellingProgressWatcher progress;
    progress.onValue = [&steps](double) {
        if (QProgressDialog *dialog = publishProgress(); dialog && !steps.contains(dialog->labelText()))
            steps << dialog->labelText();
    };

    QVERIFY(pressCtrlP());

    QStringList expected{QStringLiteral("Flash tour: its page and the viewer's files")};
    for (int i = 1; i <= panoramas; ++i)
        expected << QStringLiteral("Flash tour: cutting the scenes into tiles\nScene %1 of %2, and its HTML5 pictures")
                        .arg(i)
                        .arg(panoramas);
    expected << QStringLiteral("Flash tour: maps, web map and tours")
             << QStringLiteral("HTML5 tour: its page and the player's files");
    for (int i = 1; i <= panoramas; ++i)
        expected << QStringLiteral("HTML5 tour: writing the panoramas' pictures\nPanorama %1 of %2").arg(i).arg(panoramas);
    QCOMPARE(steps, expected);
}

// A Cancel pressed as the last file of the HTML5 tour is written, its
// pictures all made, is taken: the earlier tour stays, and the Flash tour
// finished before is named.
void TestPublishCommand::cancelAsTheLastFileIsWrittenIsTaken()
{
    QVERIFY(openProject(QStringLiteral("museum.lx")));
    QVERIFY(TestSupport::writeFile(description(), "earlier tour"));
    QVERIFY(TestSupport::writeFile(output() + QStringLiteral("/Html5/js/config.js"), "earlier tour"));
    m_app->ui.messageAnswers = {QMessageBox::Ok};
    bool pressed = false;
    setReplacementObserver([&pressed](const QString &path, ReplacementMoment moment) {
        QProgressDialog *dialog = publishProgress();
        if (moment != ReplacementMoment::Written || pressed || !dialog || !path.endsWith(QLatin1String("/js/config.js")))
            return;
        pressed = true;
        dialog->cancel();
    });
    const bool ran = pressCtrlP();
    setReplacementObserver(nullptr);
    QVERIFY(ran);

    QVERIFY(pressed);
    const UiServices::Message told = m_app->ui.messages().last();
    QCOMPARE(told.text.section(QLatin1Char('\n'), 0, 0), QStringLiteral("Publishing was cancelled."));
    QVERIFY2(told.text.contains(QStringLiteral("The earlier tour in %1 was left as it was.")
                                    .arg(QDir::toNativeSeparators(output() + QStringLiteral("/Html5"))))
                 && told.text.contains(QStringLiteral("The Flash tour was published in %1.")
                                           .arg(QDir::toNativeSeparators(output() + QStringLiteral("/Flash")))),
             qPrintable(told.text));
    QCOMPARE(readAll(output() + QStringLiteral("/Html5/js/config.js")), QByteArray("earlier tour"));
    QCOMPARE(rootChildren(description()).size(), 6);
}

// Once a finished tour goes into its place, the dialog says it can no
// longer be cancelled, and neither its Cancel, Escape nor closing it stops
// the run.
void TestPublishCommand::placingTheTourTakesNoCancel()
{
    QVERIFY(openProject(QStringLiteral("museum.lx")));
    QVERIFY(TestSupport::writeFile(output() + QStringLiteral("/Html5/js/config.js"), "earlier tour"));
    m_app->ui.messageAnswers = {QMessageBox::Ok};
    QString step;
    bool cancelShown = true;
    bool cancelledThen = true;
    TestSupport::RefusedSystemCalls calls(0);
    calls.watchFoldersRenamedTo("Html5", [&] {
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                QProgressDialog *dialog = publishProgress();
                if (!dialog || !step.isEmpty())
                    return;
                dialog->show();
                step = dialog->labelText();
                auto *cancel = dialog->findChild<QPushButton *>();
                cancelShown = cancel->isEnabled();
                QTest::mouseClick(cancel, Qt::LeftButton);
                QTest::keyClick(dialog, Qt::Key_Escape);
                dialog->close();
                cancelledThen = dialog->wasCanceled();
            },
            Qt::BlockingQueuedConnection);
    });

    QVERIFY(pressCtrlP());

    QCOMPARE(step, QStringLiteral("HTML5 tour: putting it in place\nIt is finished: this step can no longer be "
                                  "cancelled."));
    QVERIFY(!cancelShown);
    QVERIFY(!cancelledThen);
    const UiServices::Message told = m_app->ui.messages().last();
    QVERIFY2(told.text.startsWith(toursWritten(output(), true, true)), qPrintable(told.text));
    QVERIFY(readAll(output() + QStringLiteral("/Html5/js/config.js")).startsWith("var Lxconfig="));
}

// The progress dialog stands over the dark project window in the
// application's own colours: its text reads.
void TestPublishCommand::progressReadsOverTheProjectWindow()
{
    QVERIFY(openProject(QStringLiteral("empty.lx")));
    CancellingProgressWatcher progress;
    double textContrast = 0;
    progress.onValue = [&textContrast](double) {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QProgressDialog *>(window);
            QLabel *text = dialog ? dialog->findChild<QLabel *>() : nullptr;
            if (!text || textContrast > 0)
                continue;
            text->ensurePolished();
            const QPalette colours = text->palette();
            textContrast = contrastOf(colours.color(text->foregroundRole()), colours.color(QPalette::Window));
        }
    };
    QVERIFY(pressCtrlP());
    QVERIFY(textContrast >= 4.5);
}

void TestPublishCommand::unwritableOutputFolderIsShown_data()
{
    QTest::addColumn<bool>("html5Alone");
    QTest::newRow("both formats") << false;
    QTest::newRow("HTML5 alone") << true;
}

void TestPublishCommand::unwritableOutputFolderIsShown()
{
    QFETCH(bool, html5Alone);

    MdiChild *project = openProject(QStringLiteral("empty.lx"));
    QVERIFY(project);
    // A plain file where a folder must be: no one can write below it.
    const QString plain = m_app->work.filePath(QStringLiteral("plain"));
    QVERIFY(TestSupport::writeFile(plain, "x"));
    project->document()->publishSettings.outputPath = plain + QStringLiteral("/out");

    QVERIFY(html5Alone ? pressCtrlPForHtml5Alone() : pressCtrlP());

    const QList<UiServices::Message> messages = m_app->ui.messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().title, QStringLiteral("Error"));
    QVERIFY2(messages.first().text.contains(QDir::toNativeSeparators(plain + QStringLiteral("/out"))),
             qPrintable(messages.first().text));
    QVERIFY(std::none_of(m_app->ui.calls.cbegin(), m_app->ui.calls.cend(),
                         [](const FakeUiServices::Call &call) { return call.kind == QLatin1String("openUrl"); }));
}

// Scenes the HTML5 tour leaves out are counted in the text and named, with
// why, in the details, however many there are.
void TestPublishCommand::leftOutScenesAreCounted()
{
    MdiChild *project = openProject(QStringLiteral("museum.lx"));
    QVERIFY(project);
    const QList<LxPanoInfo *> &panoramas = project->document()->panoModel.records;
    QVERIFY(panoramas.size() >= 3);
    for (int i = 1; i < panoramas.size(); ++i)
        panoramas.at(i)->path = QStringLiteral("pano/gone-%1.jpg").arg(i);

    QVERIFY(pressCtrlP());

    const QList<UiServices::Message> messages = m_app->ui.messages();
    QCOMPARE(messages.size(), 1);
    const UiServices::Message &told = messages.first();
    QCOMPARE(told.icon, QMessageBox::Warning);
    const int leftOut = int(panoramas.size()) - 1;
    QVERIFY2(told.text.contains(QStringLiteral("leaves out %1 scene(s)").arg(leftOut)), qPrintable(told.text));
    QVERIFY2(!told.text.contains(QStringLiteral("the scene \"")), qPrintable(told.text));
    for (int i = 1; i < panoramas.size(); ++i)
        QVERIFY2(told.details.contains(QStringLiteral("the scene \"%1\"").arg(panoramas.at(i)->name)),
                 qPrintable(told.details));
}

void TestPublishCommand::missingSourcesAreNamedOnce()
{
    MdiChild *project = openProject(QStringLiteral("museum.lx"));
    QVERIFY(project);
    project->document()->publishSettings.bgSound = QStringLiteral("resource/audio/gone.mp3");
    // A preview size no dialog offers, from a hand-edited settings file: said
    // in the same warning.
    project->document()->publishSettings.isSliceDisplay = true;
    project->document()->publishSettings.PrePanoSizeRatio = 0;

    QVERIFY(pressCtrlP());

    const QList<UiServices::Message> messages = m_app->ui.messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().title, QStringLiteral("Warning"));
    QVERIFY2(messages.first().text.contains(QStringLiteral("published with 50%")), qPrintable(messages.first().text));
    // The files it lacks are counted in the text and named under it.
    QVERIFY2(messages.first().text.contains(QStringLiteral("2 file")), qPrintable(messages.first().text));
    QVERIFY2(messages.first().details.contains(QStringLiteral("gone.mp3")), qPrintable(messages.first().details));
    QVERIFY2(messages.first().details.contains(QStringLiteral("stage.png")), qPrintable(messages.first().details));
    QVERIFY(QFileInfo(description()).isFile());
    QCOMPARE(m_app->ui.calls.last().kind, QStringLiteral("openUrl"));
}

void TestPublishCommand::html5AlonePublishes()
{
    MdiChild *project = openProject(QStringLiteral("museum.lx"));
    QVERIFY(project);
    project->document()->publishSettings.bgSound.clear();
    project->document()->backgroundImage.clear();

    QVERIFY(pressCtrlPForHtml5Alone());

    const PublishSettings &settings = project->document()->publishSettings;
    QVERIFY(settings.html5Format);
    QVERIFY(!settings.flashFormat);
    QCOMPARE(m_app->ui.messages().size(), 1);
    QCOMPARE(m_app->ui.messages().first().text,
             toursWritten(output(), false, true) + QStringLiteral("\n\n") + museumNotice);
    QVERIFY(!QFileInfo::exists(output() + QStringLiteral("/Flash")));
    const QString html5 = output() + QStringLiteral("/Html5/");
    const QString page = settings.ProjectName.isEmpty() ? QStringLiteral("index") : settings.ProjectName;
    QVERIFY(QFileInfo(html5 + page + QStringLiteral(".html")).isFile());
    QCOMPARE(readAll(html5 + QStringLiteral("js/Lxload.js")), QByteArray("js/Lxload.js"));

    const QByteArray config = readAll(html5 + QStringLiteral("js/config.js"));
    const QByteArray prefix = "var Lxconfig=";
    QVERIFY2(config.startsWith(prefix), config.left(40).constData());
    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(config.mid(prefix.size()), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QVERIFY(parsed.object().contains(QStringLiteral("Lx")));
    QCOMPARE(m_app->ui.calls.last().kind, QStringLiteral("openUrl"));
}

void TestPublishCommand::missingWidgetPicturesAreNamed()
{
    MdiChild *project = openProject(QStringLiteral("museum.lx"));
    QVERIFY(project);
    project->document()->publishSettings.bgSound.clear();
    project->document()->backgroundImage.clear();
    const QDir projectFolder = QFileInfo(project->document()->filePath).absoluteDir();
    QVERIFY(QFile::remove(projectFolder.absoluteFilePath(QStringLiteral("resource/image/next.png"))));

    QVERIFY(pressCtrlPForHtml5Alone());

    const QList<UiServices::Message> messages = m_app->ui.messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().title, QStringLiteral("Warning"));
    QVERIFY2(messages.first().details.contains(QStringLiteral("next.png")), qPrintable(messages.first().details));
    QVERIFY2(!messages.first().details.contains(QStringLiteral("portrait.png")), qPrintable(messages.first().details));
    QVERIFY(QFileInfo(output() + QStringLiteral("/Html5/js/config.js")).isFile());
    QVERIFY(QFileInfo(output() + QStringLiteral("/Html5/images/portrait.png")).isFile());
    QCOMPARE(m_app->ui.calls.last().kind, QStringLiteral("openUrl"));
}

void TestPublishCommand::missingPlayerFilesAreNamed()
{
    MdiChild *project = openProject(QStringLiteral("empty.lx"));
    QVERIFY(project);
    QVERIFY(QFile::remove(UserPreferences::instance()->Resources + QStringLiteral("/js/Lxload.js")));

    QVERIFY(pressCtrlPForHtml5Alone());

    const QList<UiServices::Message> messages = m_app->ui.messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().title, QStringLiteral("Warning"));
    QVERIFY2(messages.first().details.contains(QStringLiteral("Lxload.js")), qPrintable(messages.first().details));
    QVERIFY(!messages.first().details.contains(QStringLiteral("json.js")));
    // The tour is still made, and the folder opened.
    QVERIFY(QFileInfo(output() + QStringLiteral("/Html5/js/config.js")).isFile());
    QCOMPARE(m_app->ui.calls.last().kind, QStringLiteral("openUrl"));
}

void TestPublishCommand::dialogsMayTakeTheirTime()
{
    MdiChild *project = openProject(QStringLiteral("museum.lx"));
    QVERIFY(project);
    project->document()->publishSettings.bgSound.clear();
    project->document()->backgroundImage.clear();
    QVERIFY(TestSupport::writeFile(output() + QStringLiteral("/Flash/old.txt"), "old"));
    SlowAuthorUiServices ui;
    ui.messageAnswers = {QMessageBox::Ok};

    // The author reads the settings for a while, then presses OK.
    int progressShownOverSettings = -1;
    QVERIFY(TestSupport::whileModal(
        [&progressShownOverSettings](QWidget *dialog) {
            QTimer::singleShot(authorsPause, dialog, [dialog, &progressShownOverSettings] {
                progressShownOverSettings = visibleProgressDialogs();
                dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
            });
        },
        [this] { TestSupport::pressInActiveWindow(m_app->window.get(), Qt::CTRL | Qt::Key_P); }));

    // No progress dialog stood over either dialog, waiting for the run.
    QCOMPARE(progressShownOverSettings, 0);
    QCOMPARE(ui.progressShownOverQuestion, 0);
    // The wait cursor, shown while the settings are written and the folder
    // looked at, is gone once there is something to answer, and after.
    QVERIFY(!ui.waitCursorOverQuestion);
    QVERIFY(!QApplication::overrideCursor());
    const QList<UiServices::Message> messages = ui.messages();
    // The question, then the information naming where the tours went and
    // what the HTML5 tour leaves out.
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages.last().icon, QMessageBox::Information);
    QCOMPARE(messages.last().text, toursWritten(output(), true, true) + QStringLiteral("\n\n") + museumNotice);
    QVERIFY(!QFileInfo::exists(output() + QStringLiteral("/Flash/old.txt")));
    QCOMPARE(rootChildren(description()),
             (QStringList{"System", "LxMainWindow", "SceneSet", "MapSet", "GoogleMap", "TourSet"}));
    QVERIFY(QFileInfo(output() + QStringLiteral("/Flash/resources/res_museum.zip")).isFile());
    QVERIFY(readAll(output() + QStringLiteral("/Html5/js/config.js")).startsWith("var Lxconfig="));
    QCOMPARE(ui.calls.last().kind, QStringLiteral("openUrl"));
}

void TestPublishCommand::typedOutputFolderIsMadeWithItsParents()
{
    QVERIFY(openProject(QStringLiteral("empty.lx")));
    const QString typed = m_app->work.filePath(QStringLiteral("new/deeper/out"));

    const QString firstMissing = m_app->work.filePath(QStringLiteral("new"));
    QVERIFY(TestSupport::whileModal(
        [&typed, &firstMissing](QWidget *dialog) {
            auto *picker = dialog->findChild<QWidget *>(QStringLiteral("pOutPathFilePickerCtrl"));
            TestSupport::typeAndEnter(picker->findChild<QLineEdit *>(), typed);
            // Nothing is made before the author confirms.
            QVERIFY(!QFileInfo::exists(firstMissing));
            dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
        },
        [this] { TestSupport::pressInActiveWindow(m_app->window.get(), Qt::CTRL | Qt::Key_P); }));

    QCOMPARE(m_app->ui.messages().size(), 1);
    QCOMPARE(m_app->ui.messages().first().text, toursWritten(typed, true, true));
    QVERIFY(QFileInfo(typed + QStringLiteral("/Flash/resources/bindata.lx")).isFile());
    QVERIFY(QFileInfo(typed + QStringLiteral("/Html5/js/config.js")).isFile());
    QVERIFY(!QFileInfo::exists(output()));
}

bool TestPublishCommand::mountSiteAtBound(const char *testFunction)
{
    if (!TestSupport::ReadOnlyFolder::inPrivateMounts()) {
        TestSupport::ReadOnlyFolder::runAgainInPrivateMounts(testFunction);
        return false;
    }
    m_bound = std::make_unique<TestSupport::MountedFolder>(TestSupport::MountedFolder::Bind,
                                                           m_app->work.filePath(QStringLiteral("bound")),
                                                           m_app->work.filePath(QStringLiteral("site")));
    if (!m_bound->isSet()) {
        QTest::qFail(qPrintable(m_bound->error()), __FILE__, __LINE__);
        return false;
    }
    return true;
}

void TestPublishCommand::projectInsideWhatIsEmptiedIsRefused_data()
{
    QTest::addColumn<QString>("projectFolder"); // under the work folder
    QTest::addColumn<QString>("outputPath");    // "@" marks a path under the work folder
    QTest::addColumn<QString>("named");         // the folder the refusal names, under the work folder

    QTest::newRow("project is the Html5 folder, output relative")
        << "site/Html5" << ".." << "site/Html5";
    QTest::newRow("project below the Flash folder")
        << "site/Flash/tours/museum" << "@site" << "site/Flash";
    QTest::newRow("output reached through a link")
        << "site/Flash" << "@linked" << "linked/Flash";
    // One folder under two names, as a share reached two ways gives.
    QTest::newRow("project opened through a bind mount of the output")
        << "bound/Html5" << "@site" << "site/Html5";
}

void TestPublishCommand::projectInsideWhatIsEmptiedIsRefused()
{
    QFETCH(QString, projectFolder);
    QFETCH(QString, outputPath);
    QFETCH(QString, named);

    if (projectFolder.startsWith(QLatin1String("bound/")) && !mountSiteAtBound("projectInsideWhatIsEmptiedIsRefused"))
        return;
    MdiChild *project = openProject(QStringLiteral("museum.lx"), projectFolder);
    QVERIFY(project);
    QVERIFY(QFile::link(m_app->work.filePath(QStringLiteral("site")), m_app->work.filePath(QStringLiteral("linked"))));
    project->document()->publishSettings.outputPath =
        outputPath.startsWith(QLatin1Char('@')) ? m_app->work.filePath(outputPath.mid(1)) : outputPath;
    const QString folder = m_app->work.filePath(projectFolder);
    const QStringList before = TestSupport::entriesBelow(folder);
    m_app->ui.messageAnswers = {QMessageBox::Ok};

    QVERIFY(pressCtrlP());

    // Refused before the question: nothing of the project is gone.
    const QList<UiServices::Message> messages = m_app->ui.messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().icon, QMessageBox::Critical);
    QVERIFY2(messages.first().text.contains(QDir::toNativeSeparators(m_app->work.filePath(named))),
             qPrintable(messages.first().text));
    QCOMPARE(TestSupport::entriesBelow(folder), before);
    QVERIFY(!before.isEmpty());
    QCOMPARE(m_app->ui.calls.last().kind, QStringLiteral("message"));
}

void TestPublishCommand::emptyingFollowsNoLink()
{
    QVERIFY(openProject(QStringLiteral("empty.lx")));
    const QString outside = m_app->work.filePath(QStringLiteral("outside"));
    QVERIFY(TestSupport::writeFile(outside + QStringLiteral("/keep.txt"), "mine"));
    QVERIFY(TestSupport::writeFile(outside + QStringLiteral("/Html5/keep.txt"), "mine too"));
    // A link inside the Flash folder, and the Html5 folder itself a link.
    QVERIFY(QDir().mkpath(output() + QStringLiteral("/Flash")));
    QVERIFY(QFile::link(outside, output() + QStringLiteral("/Flash/linked")));
    QVERIFY(QFile::link(outside + QStringLiteral("/keep.txt"), output() + QStringLiteral("/Flash/file.txt")));
    QVERIFY(QFile::link(outside + QStringLiteral("/Html5"), output() + QStringLiteral("/Html5")));
    m_app->ui.messageAnswers = {QMessageBox::Ok};

    QVERIFY(pressCtrlP());

    QCOMPARE(TestSupport::entriesBelow(outside), (QStringList{"Html5", "Html5/keep.txt", "keep.txt"}));
    QCOMPARE(readAll(outside + QStringLiteral("/keep.txt")), QByteArray("mine"));
    QVERIFY(!QFileInfo(output() + QStringLiteral("/Flash/linked")).isSymLink());
    QVERIFY(!QFileInfo(output() + QStringLiteral("/Html5")).isSymLink());
    QVERIFY(QFileInfo(output() + QStringLiteral("/Html5/js/config.js")).isFile());
    QVERIFY(QFileInfo(description()).isFile());
}

void TestPublishCommand::failedWriteFailsTheRun_data()
{
    QTest::addColumn<QStringList>("tooLarge"); // "viewer/..." or "project/...": grown past the limit
    QTest::addColumn<QStringList>("large");    // grown to most of the limit
    QTest::addColumn<bool>("html5Alone");
    QTest::addColumn<QString>("failure"); // the message's first line
    QTest::addColumn<QString>("named");   // a file the message names
    QTest::addColumn<bool>("flashKept");  // the Flash tour was finished before the failure

    const QString flash = QStringLiteral("The Flash tour could not be published.");
    const QString html5 = QStringLiteral("The HTML5 tour could not be published.");
    QTest::newRow("viewer movie") << QStringList{"viewer/LxViewer.swf"} << QStringList() << false << flash
                                  << "LxViewer.swf" << false;
    QTest::newRow("map image") << QStringList{"project/map/ground.png"} << QStringList() << false << flash
                               << "ground.png" << false;
    QTest::newRow("player script") << QStringList{"viewer/js/panoview.js"} << QStringList() << true << html5
                                   << "panoview.js" << false;
    QTest::newRow("skin script") << QStringList{"viewer/js/skin.js"} << QStringList() << true << html5
                                 << "skin.js" << false;
    QTest::newRow("widget picture") << QStringList{"project/resource/image/portrait.png"} << QStringList() << true
                                    << html5 << "portrait.png" << false;
    // Each file fits, the package holding both does not: it fails half-way.
    QTest::newRow("package, half-way")
        << QStringList() << QStringList{"project/resource/image/next.png", "project/resource/image/Next_hint.png"}
        << false << QStringLiteral("The Flash packages could not be made.") << "res_museum.zip" << false;
    QTest::newRow("player script after the Flash tour")
        << QStringList{"viewer/js/panoview.js"} << QStringList() << false << html5 << "panoview.js" << true;
}

void TestPublishCommand::failedWriteFailsTheRun()
{
    QFETCH(QStringList, tooLarge);
    QFETCH(QStringList, large);
    QFETCH(bool, html5Alone);
    QFETCH(QString, failure);
    QFETCH(QString, named);
    QFETCH(bool, flashKept);

    MdiChild *project = openProject(QStringLiteral("museum.lx"));
    QVERIFY(project);
    project->document()->publishSettings.bgSound.clear();
    project->document()->backgroundImage.clear();
    const auto pathOf = [this](const QString &file) {
        return file.startsWith(QLatin1String("viewer/")) ? UserPreferences::instance()->Resources + file.mid(6)
                                                         : m_app->work.filePath(file);
    };
    for (const QString &file : std::as_const(tooLarge)) {
        const QString path = pathOf(file);
        QVERIFY(path.endsWith(QLatin1String(".png")) ? writeNoisePicture(path, 320)
                                                      : TestSupport::writeFile(path, QByteArray(300 * 1024, 'x')));
        QVERIFY(QFileInfo(path).size() > diskLimit);
    }
    for (const QString &file : std::as_const(large)) {
        QVERIFY(writeNoisePicture(pathOf(file), 240));
        QVERIFY(QFileInfo(pathOf(file)).size() > diskLimit / 2 && QFileInfo(pathOf(file)).size() < diskLimit);
    }
    // The tours of an earlier run.
    QVERIFY(TestSupport::writeFile(description(), "earlier tour"));
    QVERIFY(TestSupport::writeFile(output() + QStringLiteral("/Html5/js/config.js"), "earlier tour"));
    // The author reads the message as long as he likes.
    ReadingAuthorUiServices ui;
    ui.messageAnswers = {QMessageBox::Ok};

    {
        const FileSizeLimit fullDisk(diskLimit);
        QVERIFY(fullDisk.isSet());
        QVERIFY(html5Alone ? pressCtrlPForHtml5Alone() : pressCtrlP());
    }

    // The overwrite question, then the failure.
    const QList<UiServices::Message> messages = ui.messages();
    QCOMPARE(messages.size(), 2);
    const UiServices::Message &told = messages.last();
    QCOMPARE(told.icon, QMessageBox::Critical);
    QCOMPARE(told.text.section(QLatin1Char('\n'), 0, 0), failure);
    QVERIFY2(told.text.contains(named), qPrintable(told.text));
    // Read on top, with no progress dialog left over it or coming back.
    QCOMPARE(ui.readings.size(), 1);
    QCOMPARE(ui.readings.first().progressDialogs, 0);
    QVERIFY(ui.readings.first().messageActive);
    // A Flash tour finished before the failure stays, whole, and is named;
    // the tour that failed is the earlier one, whole, and said to be.
    QCOMPARE(readAll(description()) == "earlier tour", !flashKept);
    QCOMPARE(rootChildren(description()).size() == 6, flashKept);
    if (flashKept)
        QVERIFY(QFileInfo(output() + QStringLiteral("/Flash/resources/res_museum.zip")).isFile());
    QCOMPARE(told.text.contains(QStringLiteral("The Flash tour was published in %1")
                                    .arg(QDir::toNativeSeparators(output() + QStringLiteral("/Flash")))),
             flashKept);
    const QString failed = output() + (failure.contains(QLatin1String("HTML5")) ? QStringLiteral("/Html5")
                                                                                : QStringLiteral("/Flash"));
    QVERIFY2(told.text.contains(QStringLiteral("The earlier tour in %1 was left as it was.")
                                    .arg(QDir::toNativeSeparators(failed))),
             qPrintable(told.text));
    QCOMPARE(readAll(output() + QStringLiteral("/Html5/js/config.js")), QByteArray("earlier tour"));
    QCOMPARE(QDir(output()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"Flash", "Html5"}));
    QCOMPARE(ui.calls.last().kind, QStringLiteral("message"));
}

void TestPublishCommand::placeholderViewerIsAnInformation_data()
{
    QTest::addColumn<bool>("fileMissing");
    QTest::newRow("alone") << false;
    QTest::newRow("with a missing file") << true;
}

void TestPublishCommand::placeholderViewerIsAnInformation()
{
    QFETCH(bool, fileMissing);

    MdiChild *project = openProject(QStringLiteral("empty.lx"));
    QVERIFY(project);
    // The movie that ships beside the program.
    const QString viewer = UserPreferences::instance()->Resources;
    const QByteArray shipped = readAll(QStringLiteral(SKYLOOM_BUILT_RESOURCES_DIR "/LxViewer.swf"));
    QVERIFY(shipped.startsWith("PLACEHOLDER"));
    QVERIFY(TestSupport::writeFile(viewer + QStringLiteral("/LxViewer.swf"), shipped));
    if (fileMissing)
        QVERIFY(QFile::remove(viewer + QStringLiteral("/js/json.js")));

    QVERIFY(pressCtrlP());

    const QList<UiServices::Message> messages = m_app->ui.messages();
    QCOMPARE(messages.size(), 1);
    const UiServices::Message &notice = messages.first();
    QCOMPARE(notice.icon, fileMissing ? QMessageBox::Warning : QMessageBox::Information);
    QCOMPARE(notice.title, fileMissing ? QStringLiteral("Warning") : QStringLiteral("Information"));
    // Says that the tour cannot play and where the real movie goes.
    QVERIFY2(notice.text.contains(QStringLiteral("cannot play")), qPrintable(notice.text));
    QVERIFY2(notice.text.contains(QStringLiteral("LxViewer.swf in the Resources folder %1 ").arg(QDir::toNativeSeparators(viewer))),
             qPrintable(notice.text));
    QCOMPARE(notice.details.contains(QStringLiteral("json.js")), fileMissing);
    QVERIFY(QFileInfo(description()).isFile());
    QCOMPARE(m_app->ui.calls.last().kind, QStringLiteral("openUrl"));
}

void TestPublishCommand::panoramaPictureThatCannotBeReadIsNamed_data()
{
    QTest::addColumn<QString>("broken"); // what becomes of the picture
    QTest::addColumn<bool>("sliced");
    QTest::addColumn<QString>("said"); // what the message says of it

    QTest::newRow("deleted") << "deleted" << false << "";
    QTest::newRow("deleted, scenes sliced") << "deleted" << true << "";
    QTest::newRow("no picture") << "junk" << false << "not a picture";
    QTest::newRow("unreadable") << "unreadable" << false << "Permission denied";
    QTest::newRow("unreadable, scenes sliced") << "unreadable" << true << "Permission denied";
    QTest::newRow("a pipe") << "pipe" << false << "not a regular file";
    QTest::newRow("too large") << "too large" << false << "too large: 65500 x 32750 pixels";
    // Read by the Flash step, then deleted before its scene was written.
    QTest::newRow("gone during the run") << "gone" << false << "";
}

// The author moved a panorama's picture away after opening the project, or
// it cannot be read: both tours are written, every other scene in each, and
// what the tours lack is named.
void TestPublishCommand::panoramaPictureThatCannotBeReadIsNamed()
{
    QFETCH(QString, broken);
    QFETCH(bool, sliced);
    QFETCH(QString, said);

    MdiChild *project = openProject(QStringLiteral("museum.lx"));
    QVERIFY(project);
    LxDocument &document = *project->document();
    document.publishSettings.bgSound.clear();
    document.backgroundImage.clear();
    document.publishSettings.isSliceDisplay = sliced;
    // The first panorama's; the second's for the one gone during the run,
    // deleted once the first scene is written.
    const LxPanoInfo &pano = *document.panoModel.panoAt(broken == QLatin1String("gone") ? 1 : 0);
    const QString picture = QFileInfo(document.filePath).absoluteDir().absoluteFilePath(pano.path);
    CancellingProgressWatcher progress;
    if (broken == QLatin1String("deleted"))
        QVERIFY(QFile::remove(picture));
    else if (broken == QLatin1String("junk"))
        QVERIFY(TestSupport::writeFile(picture, "not a picture"));
    else if (broken == QLatin1String("unreadable"))
        QVERIFY(QFile::setPermissions(picture, QFileDevice::WriteOwner));
    else if (broken == QLatin1String("pipe"))
        QVERIFY(QFile::remove(picture) && ::mkfifo(QFile::encodeName(picture).constData(), 0644) == 0);
    else if (broken == QLatin1String("too large"))
        QVERIFY(TestSupport::writeFile(picture, pngHeader(65500, 32750)));
    else
        progress.onValue = [&picture](double value) {
            if (value == 25)
                QFile::remove(picture);
        };
    const TestSupport::PermissionsHonoured permissions;
    if (broken == QLatin1String("unreadable") && !permissions.isSet())
        QSKIP("this system lets the tests read what permissions forbid");
    const TestSupport::PipeEnd pipe(picture);

    QVERIFY(pressCtrlP());

    QVERIFY(!pipe.wasOpened());
    const QList<UiServices::Message> messages = m_app->ui.messages();
    QCOMPARE(messages.size(), 1);
    const QString &text = messages.first().text;
    QVERIFY2(text.startsWith(toursWritten(output(), true, true)), qPrintable(text));
    // Counted in the text, named with why in the list under it.
    const QString told = text + QLatin1Char('\n') + messages.first().details;
    const bool named = told.contains(QDir::toNativeSeparators(picture));
    if (broken != QLatin1String("gone")) {
        QCOMPARE(messages.first().icon, QMessageBox::Warning);
        QVERIFY2(named && told.contains(said), qPrintable(told));
    }
    // Both tours are written, every other scene in each; every scene
    // picture the Flash tour names is there, or named.
    FlashTourReader flash;
    QVERIFY(flash.read(output() + QStringLiteral("/Flash"), FlashTourReader::descrambler()));
    const QList<const FlashNode *> scenes = flash.root.descendants(QStringLiteral("Scene"));
    QCOMPARE(scenes.size(), 4);
    if (!sliced) {
        for (const FlashNode *scene : scenes) {
            const bool there = QFileInfo(output() + QStringLiteral("/Flash/") + scene->value("path")).isFile();
            QVERIFY2(there || (scene->value("name") == pano.name && named), qPrintable(scene->value("path")));
        }
    }
    QVERIFY(QFileInfo(output() + QStringLiteral("/Flash/resources/res_museum.zip")).isFile());
    const Json::Value config =
        TestSupport::parsedConfig(readAll(output() + QStringLiteral("/Html5/js/config.js")).toStdString());
    const Json::Value &panoramas = config["Lx"]["PanoramaSet"]["Panorama"];
    QStringList published;
    for (const Json::Value &panorama : panoramas)
        published << TestSupport::fromJson(panorama["attributes"]["Lxname"]);
    QCOMPARE(published.size(), named ? 3 : 4);
    QCOMPARE(published.contains(pano.name), !named);
    QCOMPARE(m_app->ui.calls.last().kind, QStringLiteral("openUrl"));
}

void TestPublishCommand::panoramaPictureCutShortIsNamed_data()
{
    QTest::addColumn<bool>("flash");
    QTest::newRow("both tours") << true;
    // The HTML5 step reads the picture itself.
    QTest::newRow("HTML5 alone") << false;
}

// A panorama's picture cut short by an interrupted copy decodes, its lower
// part made up: the tours show it as far as its data goes, and the closing
// warning names it with why.
void TestPublishCommand::panoramaPictureCutShortIsNamed()
{
    QFETCH(bool, flash);

    MdiChild *project = openProject(QStringLiteral("museum.lx"));
    QVERIFY(project);
    LxDocument &document = *project->document();
    document.publishSettings.bgSound.clear();
    document.backgroundImage.clear();
    const LxPanoInfo &pano = *document.panoModel.panoAt(0);
    const QString picture = QFileInfo(document.filePath).absoluteDir().absoluteFilePath(pano.path);
    QVERIFY(!TestSupport::writeCutJpeg(picture).isEmpty());

    QVERIFY(flash ? pressCtrlP() : pressCtrlPForHtml5Alone());

    const QList<UiServices::Message> messages = m_app->ui.messages();
    QCOMPARE(messages.size(), 1);
    const UiServices::Message &closing = messages.first();
    QCOMPARE(closing.icon, QMessageBox::Warning);
    QVERIFY2(closing.text.startsWith(toursWritten(output(), flash, true)), qPrintable(closing.text));
    QVERIFY2(closing.text.contains(QStringLiteral("1 picture(s) end early")), qPrintable(closing.text));
    QVERIFY2(closing.details.contains(QDir::toNativeSeparators(picture) + QStringLiteral(": its data ends early")),
             qPrintable(closing.details));
    // Named once, and the scene stays in the tour.
    QCOMPARE(closing.details.count(QDir::toNativeSeparators(picture)), 1);
    const Json::Value config =
        TestSupport::parsedConfig(readAll(output() + QStringLiteral("/Html5/js/config.js")).toStdString());
    QCOMPARE(int(config["Lx"]["PanoramaSet"]["Panorama"].size()), document.panoModel.records.size());
}

void TestPublishCommand::folderThatCannotBeOpenedIsNamed_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("messages"); // the closing message and the folder's
    QTest::newRow("nothing else to say") << QStringLiteral("empty.lx") << 2;
    QTest::newRow("after the closing notice") << QStringLiteral("museum.lx") << 2;
}

// No desktop file browser: the author is told where the tour is.
void TestPublishCommand::folderThatCannotBeOpenedIsNamed()
{
    QFETCH(QString, fixture);
    QFETCH(int, messages);

    MdiChild *project = openProject(fixture);
    QVERIFY(project);
    project->document()->publishSettings.bgSound.clear();
    project->document()->backgroundImage.clear();
    project->document()->publishSettings.autoOpenFolder = true;
    m_app->ui.openUrlResult = false;

    QVERIFY(pressCtrlP());

    const QList<UiServices::Message> shown = m_app->ui.messages();
    QCOMPARE(shown.size(), messages);
    QCOMPARE(m_app->ui.calls.last().kind, QStringLiteral("message"));
    QVERIFY2(shown.last().text.contains(QDir::toNativeSeparators(output())), qPrintable(shown.last().text));
    // The closing message names each tour's folder, for when the desktop's
    // opener starts but shows nothing.
    QVERIFY2(shown.first().text.startsWith(toursWritten(output(), true, true)), qPrintable(shown.first().text));
    QVERIFY(QFileInfo(description()).isFile());
}

void TestPublishCommand::noFormatIsRefused_data()
{
    QTest::addColumn<QString>("command"); // the menu action
    QTest::newRow("Publish") << "actionPublish";
    QTest::newRow("Publish Setting...") << "actionPublishSetting";
}

// Settings with neither format publish nothing: OK is refused with a word,
// in the settings dialog of either command, and nothing is emptied.
void TestPublishCommand::noFormatIsRefused()
{
    QFETCH(QString, command);

    MdiChild *project = openProject(QStringLiteral("empty.lx"));
    QVERIFY(project);
    QVERIFY(TestSupport::writeFile(output() + QStringLiteral("/Flash/resources/bindata.lx"), "old tour"));
    QVERIFY(TestSupport::writeFile(output() + QStringLiteral("/Html5/js/config.js"), "old tour"));
    const PublishSettings before = project->document()->publishSettings;
    const QByteArray settingsFile = readAll(PublishSettings::filePath());
    m_app->ui.messageAnswers = {QMessageBox::Ok};

    bool stayedOpen = false;
    QVERIFY(TestSupport::whileModal(
        [&stayedOpen](QWidget *dialog) {
            for (const char *format : {"mPublishTypeAsFlash", "mPublishTypeAsHtml5"}) {
                auto *box = dialog->findChild<QCheckBox *>(QLatin1String(format));
                if (box->isChecked())
                    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
            }
            auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            // The author reads the word, then gives up.
            QTest::qWait(200);
            stayedOpen = dialog->isVisible();
            QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        },
        [&] { m_app->window->findChild<QAction *>(command)->trigger(); }));

    QVERIFY(stayedOpen);
    const QList<UiServices::Message> messages = m_app->ui.messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().icon, QMessageBox::Warning);
    QCOMPARE(messages.first().text, PubSetDlg::noFormatText());
    QVERIFY(project->document()->publishSettings.flashFormat == before.flashFormat
            && project->document()->publishSettings.html5Format == before.html5Format);
    QCOMPARE(readAll(PublishSettings::filePath()), settingsFile);
    QCOMPARE(readAll(description()), QByteArray("old tour"));
    QCOMPARE(readAll(output() + QStringLiteral("/Html5/js/config.js")), QByteArray("old tour"));
}

void TestPublishCommand::filesInsideWhatIsEmptiedAreRefused_data()
{
    QTest::addColumn<QString>("named");  // what the project names, under the work folder
    QTest::addColumn<QString>("output"); // the output folder, under the work folder
    QTest::addColumn<QString>("folder"); // the emptied folder the refusal names

    QTest::newRow("panorama picture in Html5") << "site/Html5/pics/hall.png" << "site" << "site/Html5";
    QTest::newRow("button picture in Flash") << "site/Flash/btn.png" << "site" << "site/Flash";
    QTest::newRow("sound in Flash, output through a link") << "site/Flash/door.mp3" << "linked" << "linked/Flash";
    QTest::newRow("panorama picture in Html5, named through a bind mount of the output")
        << "bound/Html5/pics/hall.png" << "site" << "site/Html5";
}

// A file the project names would be deleted with the folder that holds it:
// the run is refused before the question, and nothing is deleted.
void TestPublishCommand::filesInsideWhatIsEmptiedAreRefused()
{
    QFETCH(QString, named);
    QFETCH(QString, output);
    QFETCH(QString, folder);

    if (named.startsWith(QLatin1String("bound/")) && !mountSiteAtBound("filesInsideWhatIsEmptiedAreRefused"))
        return;
    MdiChild *project = openProject(QStringLiteral("museum.lx"));
    QVERIFY(project);
    LxDocument &document = *project->document();
    const QString file = m_app->work.filePath(named);
    if (named.endsWith(QLatin1String(".mp3"))) {
        QVERIFY(TestSupport::writeMedia(file, "sound"));
        playSound(*nextButton(document))->path = file;
    } else {
        QVERIFY(!TestSupport::writePicture(file, QSize(64, 32), Qt::gray).isEmpty());
        if (named.contains(QLatin1String("hall")))
            document.panoModel.panoAt(0)->path = file;
        else
            nextButton(document)->normalImage = file;
    }
    QVERIFY(QFile::link(m_app->work.filePath(QStringLiteral("site")), m_app->work.filePath(QStringLiteral("linked"))));
    QVERIFY(TestSupport::writeFile(m_app->work.filePath(QStringLiteral("site/Html5/js/config.js")), "old tour"));
    document.publishSettings.outputPath = m_app->work.filePath(output);
    const QStringList before = TestSupport::entriesBelow(m_app->work.filePath(QStringLiteral("site")));
    m_app->ui.messageAnswers = {QMessageBox::Ok};

    QVERIFY(pressCtrlP());

    const QList<UiServices::Message> messages = m_app->ui.messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().icon, QMessageBox::Critical);
    QVERIFY2(messages.first().details.contains(QDir::toNativeSeparators(file)), qPrintable(messages.first().details));
    QVERIFY2(messages.first().text.contains(QDir::toNativeSeparators(m_app->work.filePath(folder))),
             qPrintable(messages.first().text));
    QCOMPARE(TestSupport::entriesBelow(m_app->work.filePath(QStringLiteral("site"))), before);
}

void TestPublishCommand::filesAreTakenForWhatTheyAreNamedAs_data()
{
    // Where the project names the file (see nameIn).
    QTest::addColumn<QString>("field");
    // What it names: under the work folder (the project is in "project"),
    // absolute, or, beginning "../", as the project names it.
    QTest::addColumn<QString>("file");
    // What stands there: "notes" (the author's private text, readable by
    // the owner alone), "link to notes" or "hard link to notes" (those notes
    // in private/notes.txt, outside the project), "link to the
    // environment" (what the system shows of the running program),
    // "picture", "sound", "video", "movie", "link to a sound" or "link to a
    // picture" (one in elsewhere/), "drawing" (an SVG showing the author's
    // private/passport.png), or nothing made.
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("said"); // why it is left out; empty: taken

    const QString notSound = QStringLiteral("not a sound file (*.mp3), by its content: ");
    const QString notVideo = QStringLiteral("not a video file (*.flv), by its content: ");
    const QString notMovie = QStringLiteral("not a Flash movie (*.swf), by its content: ");
    QTest::newRow("button picture naming notes") << "button picture" << "private/notes.txt" << "notes"
                                                 << "not a picture";
    QTest::newRow("button picture naming the password file") << "button picture" << "/etc/passwd" << ""
                                                             << "not a picture";
    QTest::newRow("button picture that is a drawing") << "button picture" << "project/resource/image/door.png"
                                                      << "drawing" << "not a picture";
    QTest::newRow("panorama picture that is a drawing") << "panorama picture" << "project/pano/hall.png" << "drawing"
                                                        << "not a picture";
    QTest::newRow("play sound linked to private notes") << "play sound" << "project/resource/audio/click.mp3"
                                                        << "link to notes" << notSound;
    QTest::newRow("play sound hard-linked to private notes") << "play sound" << "project/resource/audio/click.mp3"
                                                             << "hard link to notes" << notSound;
    QTest::newRow("play sound linked to the environment") << "play sound" << "project/resource/audio/click.mp3"
                                                          << "link to the environment" << notSound;
    QTest::newRow("play sound naming notes") << "play sound" << "private/notes.txt" << "notes" << notSound;
    QTest::newRow("background sound that is a picture") << "background sound" << "project/resource/audio/theme.mp3"
                                                         << "picture" << notSound;
    QTest::newRow("panorama sound that is text") << "panorama sound" << "project/resource/audio/hall.mp3" << "notes"
                                                 << notSound;
    QTest::newRow("video linked to private notes") << "video" << "project/resource/video/guide.flv"
                                                   << "link to notes" << notVideo;
    QTest::newRow("video that is a picture") << "video" << "project/resource/video/guide.flv" << "picture"
                                             << notVideo;
    QTest::newRow("video in a window that is text") << "video in a window" << "project/resource/video/guide.flv"
                                                    << "notes" << notVideo;
    QTest::newRow("movie linked to private notes") << "movie" << "project/resource/video/banner.swf"
                                                   << "link to notes" << notMovie;
    QTest::newRow("button picture from elsewhere") << "button picture" << "elsewhere/door.png" << "picture" << "";
    // A received project's names that lead out of it: a link, or a "../"
    // that climbs out.
    QTest::newRow("page background linked from elsewhere") << "page background" << "project/resource/image/stage.png"
                                                           << "link to a picture" << "";
    QTest::newRow("map picture climbing out") << "map picture" << "../elsewhere/plan.png" << "picture" << "";
    QTest::newRow("button hint linked from elsewhere") << "button hint" << "project/resource/image/Next_hint.png"
                                                       << "link to a picture" << "";
    QTest::newRow("strip thumbnail linked from elsewhere") << "strip thumbnail"
                                                           << "project/resource/image/Thumbnail_sphere.png"
                                                           << "link to a picture" << "";
    QTest::newRow("play sound climbing out") << "play sound" << "../elsewhere/door.mp3" << "sound" << "";
    QTest::newRow("play sound from elsewhere") << "play sound" << "elsewhere/door.mp3" << "sound" << "";
    QTest::newRow("play sound linked from elsewhere") << "play sound" << "project/resource/audio/door.mp3"
                                                      << "link to a sound" << "";
    QTest::newRow("video under another name") << "video in a window" << "project/resource/video/guide.dat" << "video"
                                              << "";
    QTest::newRow("movie") << "movie" << "project/resource/video/banner.swf" << "movie" << "";
}

// A project someone else made is outside input: a file it names is taken
// for what its content is, wherever a link leads, and never for its name. A
// file named as a picture is taken only when it is a picture of a format
// the program reads, a sound, a video or a movie only when it begins as one;
// one that is not is left out of both tours, named nowhere in them, named
// with why in the closing warning, and left as it was. What the tour takes
// from outside the project folder is named, so that nothing private goes
// along unsaid.
void TestPublishCommand::filesAreTakenForWhatTheyAreNamedAs()
{
    QFETCH(QString, field);
    QFETCH(QString, file);
    QFETCH(QString, content);
    QFETCH(QString, said);

    MdiChild *project = openProject(QStringLiteral("museum.lx"));
    QVERIFY(project);
    LxDocument &document = *project->document();
    document.publishSettings.bgSound.clear();
    document.backgroundImage.clear();
    // A name that climbs out of the project is named as it is written.
    const bool climbing = file.startsWith(QLatin1String("../"));
    const QString path = QDir::isAbsolutePath(file) ? file
                         : climbing ? QDir::cleanPath(m_app->work.filePath(QStringLiteral("project/") + file))
                                    : m_app->work.filePath(file);
    const QString notes = m_app->work.filePath(QStringLiteral("private/notes.txt"));
    const QString passport = m_app->work.filePath(QStringLiteral("private/passport.png"));
    const QString elsewhereSound = m_app->work.filePath(QStringLiteral("elsewhere/sound.mp3"));
    const QString elsewherePicture = m_app->work.filePath(QStringLiteral("elsewhere/picture.png"));
    QVERIFY(TestSupport::writeFile(notes, "Private notes: the alarm code is 4711."));
    QVERIFY(QFile::setPermissions(notes, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY(!TestSupport::writePicture(passport, QSize(16, 16), Qt::magenta).isEmpty());
    QVERIFY(TestSupport::writeMedia(elsewhereSound, "a door's sound"));
    if (!content.isEmpty()) {
        QFile::remove(path);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    }
    if (content == QLatin1String("notes"))
        QVERIFY(TestSupport::writeFile(path, "Private notes: the safe opens with 1234."));
    else if (content == QLatin1String("link to notes"))
        QVERIFY(QFile::link(notes, path));
    else if (content == QLatin1String("hard link to notes"))
        QCOMPARE(::link(QFile::encodeName(notes).constData(), QFile::encodeName(path).constData()), 0);
    else if (content == QLatin1String("link to the environment"))
        QVERIFY(QFile::link(QStringLiteral("/proc/self/environ"), path));
    else if (content == QLatin1String("picture"))
        QVERIFY(!TestSupport::writePicture(path + QStringLiteral(".png"), QSize(24, 16), Qt::darkCyan).isEmpty()
                && QFile::rename(path + QStringLiteral(".png"), path));
    else if (content == QLatin1String("sound"))
        QVERIFY(TestSupport::writeFile(path, TestSupport::mediaContent(QStringLiteral("mp3"), "a door's sound")));
    else if (content == QLatin1String("video"))
        QVERIFY(TestSupport::writeFile(path, TestSupport::mediaContent(QStringLiteral("flv"), "the guide")));
    else if (content == QLatin1String("movie"))
        QVERIFY(TestSupport::writeFile(path, TestSupport::mediaContent(QStringLiteral("swf"), "a banner")));
    else if (content == QLatin1String("link to a sound"))
        QVERIFY(QFile::link(elsewhereSound, path));
    else if (content == QLatin1String("link to a picture"))
        QVERIFY(!TestSupport::writePicture(elsewherePicture, QSize(24, 16), Qt::darkCyan).isEmpty()
                && QFile::link(elsewherePicture, path));
    else if (content == QLatin1String("drawing"))
        QVERIFY(TestSupport::writeFile(
            path, QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                                 "width=\"128\" height=\"64\"><image width=\"128\" height=\"64\" xlink:href=\"%1\"/></svg>")
                      .arg(passport)
                      .toUtf8()));
    // What the project names, read through any link; and what the links
    // lead to, as it was.
    const QByteArray bytes = readAll(path);
    QVERIFY(!bytes.isEmpty());
    const QByteArray notesBefore = readAll(notes);
    const QFileDevice::Permissions notesPermissions = QFileInfo(notes).permissions();
    const QByteArray passportBefore = readAll(passport);

    const bool media = field.contains(QLatin1String("sound")) || field.contains(QLatin1String("video"))
                       || field == QLatin1String("movie");
    nameIn(document, field, climbing ? file : path);
    QVERIFY(pressCtrlP());

    const QList<UiServices::Message> messages = m_app->ui.messages();
    QCOMPARE(messages.size(), 1);
    const QString &text = messages.first().text;
    const QString &listed = messages.first().details;
    QVERIFY2(text.startsWith(toursWritten(output(), true, true)), qPrintable(text));
    const QString projectFolder = QFileInfo(document.filePath).canonicalPath();
    const QString real = QFileInfo(path).canonicalFilePath();
    const bool outside = !real.startsWith(projectFolder + QLatin1Char('/'));
    const QString tour = QString::fromUtf8(Scrambler().unscrambled(readAll(description())));
    const QString config = QString::fromUtf8(readAll(output() + QStringLiteral("/Html5/js/config.js")));
    if (said.isEmpty()) {
        // Taken; named as from outside the project when it lies there.
        QVERIFY2(!filesHolding(output(), bytes).isEmpty(), qPrintable(path));
        QCOMPARE(listed.contains(outsideHeading + QStringLiteral("\n%1").arg(QDir::toNativeSeparators(real))),
                 outside);
        if (media)
            QVERIFY2(tour.contains(QFileInfo(path).fileName()), qPrintable(tour));
    } else {
        QCOMPARE(messages.first().icon, QMessageBox::Warning);
        QCOMPARE(filesHolding(output(), bytes), QStringList());
        QVERIFY2((text + listed).contains(QDir::toNativeSeparators(path)) && (text + listed).contains(said),
                 qPrintable(text + listed));
        QVERIFY2(!(text + listed).contains(QStringLiteral("outside the project folder")), qPrintable(text + listed));
        if (media) {
            QVERIFY2(listed.contains(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), said)),
                     qPrintable(listed));
            // Named nowhere in either tour.
            const QString name = QFileInfo(path).fileName();
            QVERIFY2(!tour.contains(name), qPrintable(tour));
            QVERIFY(!config.contains(name));
            QVERIFY(TestSupport::filesBelow(output()).filter(name).isEmpty());
        }
    }
    // No picture of the tour shows what a drawing would have shown of the
    // author's.
    QCOMPARE(picturesShowing(output(), Qt::magenta), QStringList());
    QCOMPARE(filesHolding(output(), passportBefore), QStringList());
    QCOMPARE(readAll(notes), notesBefore);
    QCOMPARE(QFileInfo(notes).permissions(), notesPermissions);
    QCOMPARE(readAll(passport), passportBefore);
    QVERIFY(QFileInfo(description()).isFile());
    QVERIFY(QFileInfo(output() + QStringLiteral("/Html5/js/config.js")).isFile());
}

// A received project's files that lie outside it, through a link or a
// "../", go wherever the tour goes: the closing message warns of them, each
// named where it really lies, though nothing else went wrong.
void TestPublishCommand::filesFromOutsideAreAWarning()
{
    MdiChild *project = openProject(QStringLiteral("empty.lx"));
    QVERIFY(project);
    LxDocument &document = *project->document();
    const QString picture = m_app->work.filePath(QStringLiteral("elsewhere/stage.png"));
    const QString sound = m_app->work.filePath(QStringLiteral("elsewhere/theme.mp3"));
    QVERIFY(!TestSupport::writePicture(picture, QSize(24, 16), Qt::darkCyan).isEmpty());
    QVERIFY(TestSupport::writeMedia(sound, "theme"));
    QVERIFY(QDir().mkpath(m_app->work.filePath(QStringLiteral("project/resource/image"))));
    QVERIFY(QFile::link(picture, m_app->work.filePath(QStringLiteral("project/resource/image/stage.png"))));
    document.backgroundImage = QStringLiteral("resource/image/stage.png");
    document.publishSettings.bgSound = QStringLiteral("../elsewhere/theme.mp3");

    QVERIFY(pressCtrlP());

    const QList<UiServices::Message> messages = m_app->ui.messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().icon, QMessageBox::Warning);
    QCOMPARE(messages.first().title, QStringLiteral("Warning"));
    QVERIFY2(messages.first().text.contains(QStringLiteral("2 file(s) were ") + outsideHeading),
             qPrintable(messages.first().text));
    const QStringList real{QDir::toNativeSeparators(QFileInfo(picture).canonicalFilePath()),
                           QDir::toNativeSeparators(QFileInfo(sound).canonicalFilePath())};
    QVERIFY2(messages.first().details.contains(outsideHeading + QLatin1Char('\n') + real.join(QLatin1Char('\n'))),
             qPrintable(messages.first().details));
}

void TestPublishCommand::aFileNamedAsTwoKindsIsTakenForEach_data()
{
    // Two places that name the same file (see nameIn).
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("content"); // "sound" or "picture"
    QTest::addColumn<QString>("said");
    QTest::newRow("sound shown as a video") << "play sound" << "video" << "sound"
                                            << "not a video file (*.flv), by its content: ";
    QTest::newRow("sound shown as a movie") << "play sound" << "movie" << "sound"
                                            << "not a Flash movie (*.swf), by its content: ";
    QTest::newRow("page background played as the tour's sound") << "page background" << "background sound"
                                                                << "picture"
                                                                << "not a sound file (*.mp3), by its content: ";
}

// A file the project names in two places is taken for each only when it is
// of that kind: being in the tour as one kind does not make it another.
void TestPublishCommand::aFileNamedAsTwoKindsIsTakenForEach()
{
    QFETCH(QString, taken);
    QFETCH(QString, refused);
    QFETCH(QString, content);
    QFETCH(QString, said);

    MdiChild *project = openProject(QStringLiteral("museum.lx"));
    QVERIFY(project);
    LxDocument &document = *project->document();
    document.publishSettings.bgSound.clear();
    document.backgroundImage.clear();
    const QString path = m_app->work.filePath(QStringLiteral("project/resource/shared.dat"));
    if (content == QLatin1String("picture"))
        QVERIFY(!TestSupport::writePicture(path + QStringLiteral(".png"), QSize(24, 16), Qt::darkCyan).isEmpty()
                && QFile::rename(path + QStringLiteral(".png"), path));
    else
        QVERIFY(TestSupport::writeFile(path, TestSupport::mediaContent(QStringLiteral("mp3"), "shared")));
    for (const QString &field : {taken, refused})
        nameIn(document, field, path);
    QVERIFY(pressCtrlP());

    const QList<UiServices::Message> messages = m_app->ui.messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().icon, QMessageBox::Warning);
    const QString &listed = messages.first().details;
    QVERIFY2(listed.contains(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), said)), qPrintable(listed));
    QVERIFY(!filesHolding(output() + QStringLiteral("/Flash"), readAll(path)).isEmpty());
    // Named in the tour for what it is, and not for what it is not: the
    // page names its background, the description its video or sound.
    const QString tour = QString::fromUtf8(Scrambler().unscrambled(readAll(description())));
    QCOMPARE(tour.count(QStringLiteral("shared.dat")), taken == QLatin1String("page background") ? 0 : 1);
}

void TestPublishCommand::picturesReachTheToursAsTheEditorShowsThem_data()
{
    QTest::addColumn<QString>("form");   // every picture's, see AuthoredPictures::write
    QTest::addColumn<QString>("suffix"); // of every picture's name
    QTest::addColumn<bool>("sliced");    // the Flash scenes cut into tiles

    QTest::newRow("TIFF named .tif") << "TIFF" << "tif" << false;
    QTest::newRow("TIFF named .tif, scenes cut") << "TIFF" << "tif" << true;
    QTest::newRow("TIFF named .png") << "TIFF" << "png" << false;
    QTest::newRow("JPEG turned by its tag") << "JPEG turned 3" << "jpg" << false;
    QTest::newRow("JPEG in Adobe RGB") << "Adobe RGB JPEG" << "jpg" << false;
    QTest::newRow("JPEG turned by its tag, in Adobe RGB") << "Adobe RGB JPEG turned 6" << "jpg" << false;
}

// Stitchers and scanners write TIFF, cameras JPEG turned by a tag and with
// a colour profile. Every picture of both tours, and every entry of the
// Flash packages, is one their viewers load and show as the editor does
// (no TIFF, no tag that turns it, no colours but sRGB), under a name the
// tour gives it wherever it names it; the run has nothing to warn of.
void TestPublishCommand::picturesReachTheToursAsTheEditorShowsThem()
{
    QFETCH(QString, form);
    QFETCH(QString, suffix);
    QFETCH(bool, sliced);

    MdiChild *project = openProject(QStringLiteral("museum.lx"), QStringLiteral("project"), [&suffix](QByteArray text) {
        return text.replace(".png\"", "." + suffix.toLatin1() + '"');
    });
    QVERIFY(project);
    LxDocument &document = *project->document();
    document.publishSettings.bgSound.clear();
    document.publishSettings.isSliceDisplay = sliced;
    // The page's background too.
    QVERIFY(!TestSupport::writePicture(QDir(document.projectFolder()).absoluteFilePath(document.backgroundImage),
                                       QSize(40, 30), Qt::blue)
                 .isEmpty());
    // Every picture in one colour that a profile changes much.
    int pictures = 0;
    for (const QString &file : document.namedFiles()) {
        const PictureFile picture(file);
        if (!picture.canOpen())
            continue;
        QImage filled(picture.size(), QImage::Format_RGB32);
        filled.fill(QColor(48, 192, 80));
        QVERIFY(AuthoredPictures::write(form, filled, file));
        ++pictures;
    }
    QVERIFY(pictures > 10);
    // What the author's viewers show of it.
    const QString panorama = QDir(document.projectFolder()).absoluteFilePath(document.panoModel.panoAt(0)->path);
    const QColor shown = AuthoredPictures::inSRgb(AuthoredPictures::stored(panorama)).pixelColor(0, 0);

    QVERIFY(pressCtrlP());

    const QList<UiServices::Message> messages = m_app->ui.messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().icon == QMessageBox::Information,
             qPrintable(messages.first().text + QLatin1Char('\n') + messages.first().details));
    QCOMPARE(messages.first().text, toursWritten(output(), true, true) + QStringLiteral("\n\n") + museumNotice);
    QStringList shownOtherwise;
    const auto look = [&shownOtherwise](const QString &name, const QByteArray &bytes) {
        if (name.endsWith(QLatin1String(".tif")) || name.endsWith(QLatin1String(".tiff")))
            shownOtherwise << name;
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        if (QImageReader(&buffer).canRead()) {
            const QString why = AuthoredPictures::whyNotShownAsStored(bytes);
            if (!why.isEmpty())
                shownOtherwise << name + QStringLiteral(": ") + why;
        }
    };
    int looked = 0;
    for (const QString &file : TestSupport::filesBelow(output())) {
        const QString path = output() + QLatin1Char('/') + file;
        look(file, readAll(path));
        for (const auto &[entry, bytes] : FlashTourReader::packageContents(path)) {
            look(file + QLatin1Char(':') + entry, bytes);
            ++looked;
        }
    }
    QVERIFY(looked > 5);
    // The panoramas' pictures in both tours show those colours (the Flash
    // previews aside, which are blurred or grey).
    QStringList otherColours;
    for (const QString &folder : {QStringLiteral("Html5/Lxscene"), QStringLiteral("Flash/scene")}) {
        for (const QString &file : TestSupport::filesBelow(output() + QLatin1Char('/') + folder)) {
            const QImage picture(output() + QLatin1Char('/') + folder + QLatin1Char('/') + file);
            if (picture.isNull() || (folder.startsWith(u'F') && QFileInfo(file).fileName().startsWith(u"pre_")))
                continue;
            const QColor seen = picture.pixelColor(picture.width() / 2, picture.height() / 2);
            if (qAbs(seen.red() - shown.red()) > 8 || qAbs(seen.green() - shown.green()) > 8
                || qAbs(seen.blue() - shown.blue()) > 8)
                otherColours << QStringLiteral("%1/%2: %3, not %4").arg(folder, file, seen.name(), shown.name());
        }
    }
    QVERIFY2(otherColours.isEmpty(), qPrintable(otherColours.join(QLatin1Char('\n'))));
    QVERIFY2(shownOtherwise.isEmpty(), qPrintable(shownOtherwise.join(QLatin1Char('\n'))));

    // Every picture is there under the name each tour gives it.
    FlashTourReader flash;
    QVERIFY(flash.read(output() + QStringLiteral("/Flash"), FlashTourReader::descrambler()));
    // (Packages that would hold nothing are not made, an item without a
    // file names none.)
    QStringList missing = flash.missingFiles();
    missing.removeIf([](const QString &file) { return file.endsWith(QLatin1String(".zip")) || file.endsWith(u'/'); });
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    const QString html5 = output() + QStringLiteral("/Html5/");
    QStringList named;
    const std::function<void(const Json::Value &)> collect = [&](const Json::Value &value) {
        if (value.isString()) {
            const QString text = TestSupport::fromJson(value).replace(QLatin1Char('\\'), QLatin1Char('/'));
            if (text.startsWith(QLatin1String("images/")) || text.startsWith(QLatin1String("Thumbnail/"))
                || text.startsWith(QLatin1String("Lxscene/")))
                named << text;
        }
        for (const Json::Value &member : value)
            collect(member);
    };
    collect(TestSupport::parsedConfig(readAll(html5 + QStringLiteral("js/config.js")).toStdString()));
    QVERIFY(named.size() > 10);
    for (const QString &file : std::as_const(named))
        QVERIFY2(QFileInfo(html5 + file).isFile(), qPrintable(file));
}

void TestPublishCommand::receivedProjectLosesNothing_data()
{
    QTest::addColumn<QString>("received"); // what the project holds
    QTest::addColumn<QString>("formats");  // "both", "Flash" or "HTML5"
    QTest::addColumn<QString>("refused");  // the tour folder the refusal names; empty: published

    QTest::newRow("a picture, a link into the Flash tour") << "picture link" << "both" << "Flash";
    QTest::newRow("a picture, a link into the Flash tour, HTML5 alone") << "picture link" << "HTML5" << "";
    // "hop/../door.png", hop leading into the tour: the ".." climbs out of
    // where hop leads, not back into the project.
    QTest::newRow("a picture, a relative link through a folder link into the Flash tour")
        << "picture link through a link" << "both" << "Flash";
    QTest::newRow("the project file, a link into the Html5 tour") << "project file link" << "both" << "Html5";
    QTest::newRow("the project file, a link into the Html5 tour, Flash alone") << "project file link" << "Flash"
                                                                                << "";
    QTest::newRow("a drawn picture's name, a link to a private file") << "drawn picture link" << "both" << "";
    QTest::newRow("the drawn pictures' folder, a link out of the project") << "drawn folder link" << "both" << "";
}

// A project received from someone else, with links where the author's files
// or the run's writes go. A run that would delete a file the project uses
// (the project file too), followed to where it really lies, is refused
// before anything is deleted; a run that publishes writes through no link
// and replaces only the tours it writes. Either way the author's files
// outside the tour stay as they were, byte for byte.
void TestPublishCommand::receivedProjectLosesNothing()
{
    QFETCH(QString, received);
    QFETCH(QString, formats);
    QFETCH(QString, refused);

    MdiChild *project = openProject(QStringLiteral("museum.lx"));
    QVERIFY(project);
    LxDocument &document = *project->document();
    document.publishSettings.bgSound.clear();
    document.backgroundImage.clear();
    const QString projectFolder = m_app->work.filePath(QStringLiteral("project"));
    const QString privateFolder = m_app->work.filePath(QStringLiteral("private"));
    QVERIFY(TestSupport::writeFile(privateFolder + QStringLiteral("/key.txt"), "the author's key"));
    // The tours of an earlier run.
    QVERIFY(TestSupport::writeFile(description(), "earlier tour"));
    QVERIFY(TestSupport::writeFile(output() + QStringLiteral("/Html5/js/config.js"), "earlier tour"));
    QString linked; // the project's path that leads into a tour
    if (received.startsWith(QLatin1String("picture link"))) {
        const QString real = output() + QStringLiteral("/Flash/door.png");
        QVERIFY(!TestSupport::writePicture(real, QSize(24, 16), Qt::magenta).isEmpty());
        linked = projectFolder + QStringLiteral("/resource/image/door.png");
        if (received == QLatin1String("picture link")) {
            QVERIFY(QFile::link(real, linked));
        } else {
            QVERIFY(QDir().mkpath(output() + QStringLiteral("/Flash/doors")));
            QVERIFY(QFile::link(output() + QStringLiteral("/Flash/doors"),
                                projectFolder + QStringLiteral("/resource/image/hop")));
            QVERIFY(::symlink("hop/../door.png", QFile::encodeName(linked).constData()) == 0);
            QCOMPARE(readAll(linked), readAll(real));
        }
        nextButton(document)->normalImage = QStringLiteral("resource/image/door.png");
    } else if (received == QLatin1String("project file link")) {
        // The project was opened through the link.
        linked = document.filePath;
        const QString real = output() + QStringLiteral("/Html5/museum.lx");
        QVERIFY(QFile::rename(linked, real));
        QVERIFY(QFile::link(real, linked));
    } else if (received == QLatin1String("drawn picture link")) {
        QVERIFY(QDir().mkpath(projectFolder + QStringLiteral("/resource/image/generated")));
        QVERIFY(QFile::link(privateFolder + QStringLiteral("/key.txt"),
                            projectFolder + QStringLiteral("/resource/image/generated/Welcome.png")));
    } else {
        QVERIFY(QFile::link(privateFolder, projectFolder + QStringLiteral("/resource/image/generated")));
    }
    const auto contents = [](const QString &folder) {
        QMap<QString, QByteArray> files;
        for (const QString &file : TestSupport::filesBelow(folder))
            files.insert(file, readAll(folder + QLatin1Char('/') + file));
        return files;
    };
    const QMap<QString, QByteArray> privateBefore = contents(privateFolder);
    const QMap<QString, QByteArray> outputBefore = contents(output());
    const QMap<QString, QByteArray> projectBefore = contents(projectFolder);
    const bool flash = formats != QLatin1String("HTML5");
    const bool html5 = formats != QLatin1String("Flash");
    m_app->ui.messageAnswers = {QMessageBox::Ok};

    QVERIFY(flash && html5 ? pressCtrlP() : !flash ? pressCtrlPForHtml5Alone() : pressCtrlPForFlashAlone());

    QCOMPARE(contents(privateFolder), privateBefore);
    const QList<UiServices::Message> messages = m_app->ui.messages();
    QVERIFY(!messages.isEmpty());
    const UiServices::Message &told = messages.last();
    if (!refused.isEmpty()) {
        // Refused before the question: nothing anywhere has changed.
        QCOMPARE(messages.size(), 1);
        QCOMPARE(told.icon, QMessageBox::Critical);
        QVERIFY2(told.details.contains(QDir::toNativeSeparators(linked)), qPrintable(told.details));
        QVERIFY2(told.text.contains(QDir::toNativeSeparators(output() + QLatin1Char('/') + refused)),
                 qPrintable(told.text));
        QCOMPARE(contents(output()), outputBefore);
        QCOMPARE(contents(projectFolder), projectBefore);
        return;
    }
    QCOMPARE(messages.size(), 2);
    QVERIFY2(told.text.startsWith(toursWritten(output(), flash, html5)), qPrintable(told.text));
    QVERIFY2(!told.text.contains(privateFolder), qPrintable(told.text));
    QCOMPARE(filesHolding(output(), "the author's key"), QStringList());
    // The tour not written is the earlier one, byte for byte.
    if (!flash || !html5) {
        const QString kept = flash ? QStringLiteral("Html5/") : QStringLiteral("Flash/");
        const auto keptOf = [&kept](const QMap<QString, QByteArray> &files) {
            QMap<QString, QByteArray> tour;
            for (auto file = files.cbegin(); file != files.cend(); ++file) {
                if (file.key().startsWith(kept))
                    tour.insert(file.key(), file.value());
            }
            return tour;
        };
        QCOMPARE(keptOf(contents(output())), keptOf(outputBefore));
    }
    if (flash) {
        // The text area's picture was drawn, and packed.
        QVERIFY(FlashTourReader::packageEntries(output() + QStringLiteral("/Flash/resources/res_museum.zip"))
                    .contains(QStringLiteral("Welcome.png")));
    }
}

void TestPublishCommand::readOnlyFolder_data()
{
    QTest::addColumn<QString>("folder"); // the folder no one may write
    QTest::newRow("the project's") << "project";
    QTest::newRow("the output folder") << "out";
}

// A project on a read-only medium, or in another user's folder: the pictures
// the Flash tour draws cannot be kept in it, and both tours are published
// all the same, over the earlier ones. An output folder no one may write is
// refused before the question, and the earlier tours stay.
void TestPublishCommand::readOnlyFolder()
{
    QFETCH(QString, folder);

    if (!TestSupport::ReadOnlyFolder::inPrivateMounts()) {
        TestSupport::ReadOnlyFolder::runAgainInPrivateMounts("readOnlyFolder");
        return;
    }
    MdiChild *project = openProject(QStringLiteral("museum.lx"));
    QVERIFY(project);
    project->document()->publishSettings.bgSound.clear();
    project->document()->backgroundImage.clear();
    QVERIFY(TestSupport::writeFile(description(), "earlier tour"));
    QVERIFY(TestSupport::writeFile(output() + QStringLiteral("/Html5/js/config.js"), "earlier tour"));
    const QString projectFolder = m_app->work.filePath(QStringLiteral("project"));
    const QStringList projectBefore = TestSupport::entriesBelow(projectFolder);
    const QString readOnlyPath = m_app->work.filePath(folder);
    const TestSupport::ReadOnlyFolder readOnly(readOnlyPath);
    QVERIFY2(readOnly.isSet(), qPrintable(readOnly.error()));
    QVERIFY(!QFile(readOnlyPath + QStringLiteral("/probe")).open(QIODevice::WriteOnly));
    m_app->ui.messageAnswers = {QMessageBox::Ok};

    QVERIFY(pressCtrlP());

    const QList<UiServices::Message> messages = m_app->ui.messages();
    QCOMPARE(TestSupport::entriesBelow(projectFolder), projectBefore);
    if (folder == QLatin1String("out")) {
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().icon, QMessageBox::Critical);
        QVERIFY2(messages.first().text.contains(QDir::toNativeSeparators(output())), qPrintable(messages.first().text));
        QCOMPARE(readAll(description()), QByteArray("earlier tour"));
        QCOMPARE(readAll(output() + QStringLiteral("/Html5/js/config.js")), QByteArray("earlier tour"));
        return;
    }
    QCOMPARE(messages.size(), 2);
    QVERIFY2(messages.last().text.startsWith(toursWritten(output(), true, true)), qPrintable(messages.last().text));
    QCOMPARE(rootChildren(description()),
             (QStringList{"System", "LxMainWindow", "SceneSet", "MapSet", "GoogleMap", "TourSet"}));
    // The text area's picture, drawn elsewhere, is in the tour.
    QVERIFY(FlashTourReader::packageEntries(output() + QStringLiteral("/Flash/resources/res_museum.zip"))
                .contains(QStringLiteral("Welcome.png")));
    QVERIFY(readAll(output() + QStringLiteral("/Html5/js/config.js")).startsWith("var Lxconfig="));
    QCOMPARE(m_app->ui.calls.last().kind, QStringLiteral("openUrl"));
}

// A run killed between the two renames of its swap, where the file system
// cannot exchange two names at once, left the earlier Flash tour aside and
// no Flash folder: the next run, HTML5 alone, puts it back and removes the
// rest, and names in its closing message what it cannot tell for a killed
// run's (an earlier version's folder, which carries no mark).
void TestPublishCommand::killedRunIsTidiedByTheNext()
{
    if (TestSupport::KilledRun::isThisRun()) {
        const QString flash = TestSupport::KilledRun::folder() + QStringLiteral("/Flash");
        const QString made = madeFolderBeside(flash);
        TestSupport::writeFile(made + QStringLiteral("/resources/bindata.lx"), "new tour");
        const TestSupport::RefusedSystemCalls system(TestSupport::RefusedSystemCalls::ExchangeNames);
        // The first rename tells whether folders keep what they hold.
        TestSupport::RefusedSystemCalls::killAtRename(3);
        putFolderInPlace(made, flash);
        return;
    }
    QVERIFY(openProject(QStringLiteral("empty.lx")));
    QVERIFY(TestSupport::writeFile(description(), "earlier tour"));
    const QString unmarked = output() + QStringLiteral("/.Html5.new-0badc0de");
    QVERIFY(TestSupport::writeFile(unmarked + QStringLiteral("/js/config.js"), "half a tour"));
    TestSupport::KilledRun::run("killedRunIsTidiedByTheNext", output());
    QVERIFY(!QFileInfo::exists(description()));
    m_app->ui.messageAnswers = {QMessageBox::Ok};

    QVERIFY(pressCtrlPForHtml5Alone());

    QCOMPARE(readAll(description()), QByteArray("earlier tour"));
    QCOMPARE(QDir(output()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{".Html5.new-0badc0de", "Flash", "Html5"}));
    const QList<UiServices::Message> messages = m_app->ui.messages();
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages.last().icon, QMessageBox::Warning);
    QVERIFY2(messages.last().text.contains(QStringLiteral("1 hidden folder")), qPrintable(messages.last().text));
    QVERIFY2(messages.last().details.contains(unmarked), qPrintable(messages.last().details));
}

void TestPublishCommand::earlierTourSetAsideByAKilledRunComesBack_data()
{
    QTest::addColumn<QString>("fault");   // of the file system the tours lie on
    QTest::addColumn<int>("renames");     // the renames the run makes before it is killed
    QTest::addColumn<bool>("filesSince"); // a file was written since over one the earlier tour set aside held

    // Folders renamed lose what they hold: the tours move file by file, each
    // file a rename, after a folder renamed to find that out. The earlier
    // tour's fifty files go aside, then the new one's twenty move in.
    QTest::newRow("a FAT image, killed while the earlier tour was set aside") << "FAT" << 1 + 13 << false;
    QTest::newRow("a FAT image, killed while the new tour was moved in") << "FAT" << 1 + 50 + 1 << false;
    QTest::newRow("killed while the earlier tour was set aside") << "every folder" << 1 + 13 << false;
    QTest::newRow("killed while the new tour was moved in") << "every folder" << 1 + 50 + 1 << false;
    QTest::newRow("killed before the new tour moved in was found whole") << "every folder" << 1 + 50 + 20 + 1
                                                                         << false;
    QTest::newRow("killed while the earlier tour was set aside, a file written over it since")
        << "every folder" << 1 + 13 << true;
}

// A run killed while it moves the tours file by file leaves the earlier
// tour split between its place and the hidden folder it was set aside in,
// or whole aside with part of the new one in its place. The next publish,
// even one the author cancels at its first question, puts it back whole.
// Where a file was written in its place since under a name it held, it
// stays aside, whole, and the question says where it lies.
void TestPublishCommand::earlierTourSetAsideByAKilledRunComesBack()
{
    QFETCH(QString, fault);
    QFETCH(int, renames);
    QFETCH(bool, filesSince);

    if (TestSupport::KilledRun::isThisRun()) {
        const QString html5 = TestSupport::KilledRun::folder() + QStringLiteral("/Html5");
        const QString made = madeFolderBeside(html5);
        for (int i = 0; i < 20; ++i)
            TestSupport::writeFile(made + QStringLiteral("/Lxscene/new/face_%1.jpg").arg(i), "new");
        int refused = TestSupport::RefusedSystemCalls::ExchangeNames;
        if (fault == QLatin1String("every folder"))
            refused |= TestSupport::RefusedSystemCalls::FolderContent;
        const TestSupport::RefusedSystemCalls system(refused);
        TestSupport::RefusedSystemCalls::killAtRename(renames);
        putFolderInPlace(made, html5);
        return;
    }
    std::unique_ptr<TestSupport::MountedFolder> stick;
    if (fault == QLatin1String("FAT")) {
        if (!TestSupport::ReadOnlyFolder::inPrivateMounts()) {
            TestSupport::ReadOnlyFolder::runAgainInPrivateMounts("earlierTourSetAsideByAKilledRunComesBack");
            return;
        }
        stick = std::make_unique<TestSupport::MountedFolder>(TestSupport::MountedFolder::FatImage, output());
        if (stick->unavailable())
            QSKIP(qPrintable(stick->error()));
        QVERIFY2(stick->isSet(), qPrintable(stick->error()));
    }
    QVERIFY(openProject(QStringLiteral("museum.lx")));
    const QString html5 = output() + QStringLiteral("/Html5");
    QStringList earlier;
    for (int i = 0; i < 50; ++i) {
        earlier << QStringLiteral("Lxscene/earlier/face_%1.jpg").arg(i);
        QVERIFY(TestSupport::writeFile(html5 + QLatin1Char('/') + earlier.last(), QByteArray(100 + i, 'e')));
    }
    earlier.sort();
    TestSupport::KilledRun::run("earlierTourSetAsideByAKilledRunComesBack", output());
    const QStringList aside =
        QDir(output()).entryList({QStringLiteral(".Html5.old-*")}, QDir::Dirs | QDir::Hidden);
    QCOMPARE(aside.size(), 1);
    const QString asideFolder = output() + QLatin1Char('/') + aside.first();
    const QStringList setAside = TestSupport::filesBelow(asideFolder);
    QVERIFY(!setAside.isEmpty());
    if (filesSince)
        QVERIFY(TestSupport::writeFile(html5 + QLatin1Char('/') + setAside.first(), "written since"));
    const QStringList standing = TestSupport::filesBelow(html5);
    m_app->ui.messageAnswers = {QMessageBox::Cancel};

    QVERIFY(pressCtrlPForHtml5Alone());

    const QList<UiServices::Message> messages = m_app->ui.messages();
    QCOMPARE(messages.size(), 1);
    const QString asideText = QStringLiteral("The earlier tour in %1 was set aside by a run that did not finish, and "
                                             "other files have stood in its place since: it lies in %2, and "
                                             "publishing leaves it there.")
                                  .arg(QDir::toNativeSeparators(html5), QDir::toNativeSeparators(asideFolder));
    QCOMPARE(messages.first().text.contains(asideText), filesSince);
    if (filesSince) {
        QCOMPARE(TestSupport::filesBelow(asideFolder), setAside);
        QCOMPARE(TestSupport::filesBelow(html5), standing);
        return;
    }
    // Every file of the earlier tour in its place, as it was, and nothing
    // left beside it.
    QCOMPARE(TestSupport::filesBelow(html5), earlier);
    for (int i = 0; i < 50; ++i)
        QCOMPARE(readAll(html5 + QStringLiteral("/Lxscene/earlier/face_%1.jpg").arg(i)), QByteArray(100 + i, 'e'));
    QCOMPARE(QDir(output()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Html5"});
}

void TestPublishCommand::toursNeedRoomBesideTheEarlierOnes_data()
{
    QTest::addColumn<int>("answer"); // to the question of room
    QTest::newRow("the earlier tour removed first") << int(QMessageBox::Yes);
    QTest::newRow("built beside it all the same") << int(QMessageBox::No);
    QTest::newRow("cancelled") << int(QMessageBox::Cancel);
}

// Each tour is built beside the one it replaces: on a disk that cannot hold
// both, the author hears so before the run and chooses. Nothing is removed
// unless he chooses so; built beside it all the same, the run stops for
// want of room and the earlier tour stays.
void TestPublishCommand::toursNeedRoomBesideTheEarlierOnes()
{
    QFETCH(int, answer);

    if (!TestSupport::ReadOnlyFolder::inPrivateMounts()) {
        TestSupport::ReadOnlyFolder::runAgainInPrivateMounts("toursNeedRoomBesideTheEarlierOnes");
        return;
    }
    const TestSupport::MountedFolder disk(TestSupport::MountedFolder::SmallDisk, output(), QString(), 3072);
    QVERIFY2(disk.isSet(), qPrintable(disk.error()));
    MdiChild *project = openProject(QStringLiteral("museum.lx"));
    QVERIFY(project);
    LxDocument &document = *project->document();
    document.publishSettings.bgSound.clear();
    document.backgroundImage.clear();
    // A panorama the Flash tour copies whole, larger than the room beside
    // the earlier tours.
    const QString picture = QFileInfo(document.filePath).absoluteDir().absoluteFilePath(document.panoModel.panoAt(0)->path);
    QVERIFY(writeNoisePicture(picture, 560));
    const QByteArray earlier(2200 * 1024, 'e');
    QVERIFY(TestSupport::writeFile(output() + QStringLiteral("/Flash/earlier.swf"), earlier));
    QVERIFY(TestSupport::writeFile(output() + QStringLiteral("/Html5/js/config.js"), "earlier tour"));
    QVERIFY(QStorageInfo(output()).bytesAvailable() < QFileInfo(picture).size());
    m_app->ui.messageAnswers = {QMessageBox::Ok, QMessageBox::StandardButton(answer)};

    QVERIFY(pressCtrlP());

    const QList<UiServices::Message> messages = m_app->ui.messages();
    QCOMPARE(messages.size(), answer == QMessageBox::Cancel ? 2 : 3);
    // Asked after the question of covering, naming the tour that lacks
    // room and what it needs.
    const UiServices::Message &question = messages.at(1);
    QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    const QString flash = QDir::toNativeSeparators(output() + QStringLiteral("/Flash"));
    QVERIFY2(question.text.startsWith(QStringLiteral("The new Flash tour needs about ")) && question.text.contains(flash)
                 && !question.text.contains(QStringLiteral("HTML5")),
             qPrintable(question.text));
    const bool earlierKept = answer != QMessageBox::Yes;
    QCOMPARE(readAll(output() + QStringLiteral("/Flash/earlier.swf")) == earlier, earlierKept);
    if (answer == QMessageBox::Cancel) {
        QCOMPARE(TestSupport::entriesBelow(output()), (QStringList{"Flash", "Flash/earlier.swf", "Html5", "Html5/js",
                                                                   "Html5/js/config.js"}));
        return;
    }
    const UiServices::Message &told = messages.last();
    if (earlierKept) {
        QCOMPARE(told.icon, QMessageBox::Critical);
        QVERIFY2(told.text.contains(QStringLiteral("No space left on device"))
                     && told.text.contains(QStringLiteral("The earlier tour in %1 was left as it was.").arg(flash)),
                 qPrintable(told.text));
        QCOMPARE(readAll(output() + QStringLiteral("/Html5/js/config.js")), QByteArray("earlier tour"));
        return;
    }
    QVERIFY2(told.text.startsWith(toursWritten(output(), true, true)), qPrintable(told.text));
    QCOMPARE(rootChildren(description()).size(), 6);
    QVERIFY(readAll(output() + QStringLiteral("/Html5/js/config.js")).startsWith("var Lxconfig="));
    // What was reckoned is what the runs wrote, and never less.
    for (const auto &[tour, folder] : {std::pair{TourSpace::Flash, QStringLiteral("/Flash")},
                                        std::pair{TourSpace::Html5, QStringLiteral("/Html5")}}) {
        const qint64 reckoned = TourSpace::newTourBytes(document, tour);
        const qint64 written = TourSpace::bytesBelow(output() + folder);
        QVERIFY2(reckoned >= written && reckoned < 2 * written + 512 * 1024,
                 qPrintable(QStringLiteral("%1: %2 reckoned, %3 written").arg(folder).arg(reckoned).arg(written)));
    }
}

void TestPublishCommand::tourPutInPlaceIsLookedAt_data()
{
    QTest::addColumn<QString>("fault"); // of the file system the tours lie on
    QTest::addColumn<bool>("published");

    // Its folders lose what they hold as they are renamed.
    QTest::newRow("a FAT image through FUSE") << "FAT" << true;
    // The same in this process, wherever FUSE is missing; and a disk of no
    // size at all, as that driver gives a small image.
    QTest::newRow("every folder renamed loses its content") << "every folder" << true;
    QTest::newRow("a disk that gives no size") << "no size" << true;
    // Where a folder renamed aside keeps it, the tour's own may still lose it.
    QTest::newRow("the tour renamed into its place loses its content") << "the tour" << false;
    QTest::newRow("the tour exchanged with the earlier loses its content") << "the tour exchanged" << false;
    // Another program takes it away as it arrives.
    QTest::newRow("the tour taken away as it is put in its place") << "taken away" << false;
}

// A file system may rename a folder and lose what it holds (the FAT driver
// through FUSE does, and says nothing): the tour put in place is looked at
// where it lies. Where folders lose what they hold, it is moved file by
// file and published whole (on the stick, the Flash tour with its packages
// too). Where the tour at its name does not hold what was built, the run
// fails and says so, and the earlier tour is in its place again, whole.
void TestPublishCommand::tourPutInPlaceIsLookedAt()
{
    QFETCH(QString, fault);
    QFETCH(bool, published);

    std::unique_ptr<TestSupport::MountedFolder> stick;
    if (fault == QLatin1String("FAT")) {
        if (!TestSupport::ReadOnlyFolder::inPrivateMounts()) {
            TestSupport::ReadOnlyFolder::runAgainInPrivateMounts("tourPutInPlaceIsLookedAt");
            return;
        }
        stick = std::make_unique<TestSupport::MountedFolder>(TestSupport::MountedFolder::FatImage, output());
        if (stick->unavailable())
            QSKIP(qPrintable(stick->error()));
        QVERIFY2(stick->isSet(), qPrintable(stick->error()));
    }
    MdiChild *project = openProject(QStringLiteral("museum.lx"));
    QVERIFY(project);
    project->document()->publishSettings.bgSound.clear();
    project->document()->backgroundImage.clear();
    // An earlier tour of fifty files.
    const QString html5 = output() + QStringLiteral("/Html5");
    for (int i = 0; i < 50; ++i)
        QVERIFY(TestSupport::writeFile(html5 + QStringLiteral("/Lxscene/earlier/face_%1.jpg").arg(i), QByteArray(100 + i, 'e')));
    const QStringList earlier = TestSupport::entriesBelow(html5);
    m_app->ui.messageAnswers = {QMessageBox::Ok};

    {
        int refused = 0;
        if (fault == QLatin1String("every folder"))
            refused = TestSupport::RefusedSystemCalls::ExchangeNames | TestSupport::RefusedSystemCalls::FolderContent;
        else if (fault == QLatin1String("the tour") || fault == QLatin1String("taken away"))
            refused = TestSupport::RefusedSystemCalls::ExchangeNames;
        else if (fault == QLatin1String("no size"))
            refused = TestSupport::RefusedSystemCalls::FileSystemSize;
        TestSupport::RefusedSystemCalls system(refused);
        if (fault.startsWith(QLatin1String("the tour")))
            system.emptyFoldersRenamedTo("Html5");
        else if (fault == QLatin1String("taken away"))
            system.moveAwayFoldersRenamedTo("Html5");
        // On the stick, both tours, packages and all.
        QVERIFY(fault == QLatin1String("FAT") ? pressCtrlP() : pressCtrlPForHtml5Alone());
    }
    if (fault == QLatin1String("taken away")) {
        QVERIFY(QFileInfo::exists(html5 + QStringLiteral(".away/js/config.js")));
        QVERIFY(QDir(html5 + QStringLiteral(".away")).removeRecursively());
    }

    const QList<UiServices::Message> messages = m_app->ui.messages();
    // The question of covering, and what became of the run: a disk that
    // does not say how much room it has is not asked about.
    QCOMPARE(messages.size(), 2);
    const UiServices::Message &told = messages.last();
    const bool flash = fault == QLatin1String("FAT");
    QCOMPARE(QDir(output()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             flash ? (QStringList{"Flash", "Html5"}) : QStringList{"Html5"});
    if (published) {
        QVERIFY2(told.text.startsWith(toursWritten(output(), flash, true)), qPrintable(told.text));
        if (flash)
            QCOMPARE(rootChildren(description()).size(), 6);
        QVERIFY(readAll(html5 + QStringLiteral("/js/config.js")).startsWith("var Lxconfig="));
        QVERIFY(QFileInfo(html5 + QLatin1Char('/') + publishedPageName(project->document()->publishSettings.ProjectName))
                    .isFile());
        QVERIFY(!QFileInfo::exists(html5 + QStringLiteral("/Lxscene/earlier")));
        return;
    }
    QCOMPARE(told.icon, QMessageBox::Critical);
    const QString lost = QStringLiteral(": after the folder was renamed into its place, ")
                         + (fault == QLatin1String("taken away") ? QStringLiteral("nothing stood at that name.")
                                                                 : QString());
    QVERIFY2(told.text.startsWith(QStringLiteral("The HTML5 tour could not be published.\n%1 does not hold what was "
                                                 "built%2")
                                      .arg(QDir::toNativeSeparators(html5), lost))
                 && told.text.contains(QStringLiteral("The earlier tour in %1 was left as it was.")
                                           .arg(QDir::toNativeSeparators(html5))),
             qPrintable(told.text));
    QCOMPARE(TestSupport::entriesBelow(html5), earlier);
    for (int i = 0; i < 50; ++i)
        QCOMPARE(readAll(html5 + QStringLiteral("/Lxscene/earlier/face_%1.jpg").arg(i)), QByteArray(100 + i, 'e'));
}

void TestPublishCommand::earlierTourWithTheScenesStaysUntilAgreed_data()
{
    QTest::addColumn<bool>("earlierShows"); // the earlier tours show the scenes the new ones lack
    QTest::addColumn<bool>("picturesGone"); // the earlier tours' folders lost the scenes' pictures since
    QTest::addColumn<int>("answer");        // to each question
    // What became of the earlier tours' configuration and description since:
    // the HTML5 one edited "by hand" (still a script a browser plays), or
    // both made "unreadable".
    QTest::addColumn<QString>("edited");

    QTest::newRow("replaced, as agreed") << true << false << int(QMessageBox::Yes) << "";
    QTest::newRow("kept, as chosen") << true << false << int(QMessageBox::No) << "";
    QTest::newRow("the earlier tours lacked them too") << false << false << int(QMessageBox::NoButton) << "";
    QTest::newRow("the earlier tours name them, their pictures gone")
        << true << true << int(QMessageBox::NoButton) << "";
    QTest::newRow("kept, the configuration edited by hand") << true << false << int(QMessageBox::No) << "by hand";
    // Their scene pictures still tell which scenes they show.
    QTest::newRow("kept, neither text readable") << true << false << int(QMessageBox::No) << "unreadable";
    QTest::newRow("neither text readable, the pictures gone")
        << true << true << int(QMessageBox::NoButton) << "unreadable";
}

// A run whose panoramas' pictures are gone makes tours without their
// scenes (the HTML5 tour leaves them out, the Flash tour shows them without
// pictures): where the earlier tour shows those scenes, as its folder holds
// it, the author is asked before it is replaced, and it stays as it was
// unless he agrees.
void TestPublishCommand::earlierTourWithTheScenesStaysUntilAgreed()
{
    QFETCH(bool, earlierShows);
    QFETCH(bool, picturesGone);
    QFETCH(int, answer);
    QFETCH(QString, edited);

    MdiChild *project = openProject(QStringLiteral("museum.lx"));
    QVERIFY(project);
    LxDocument &document = *project->document();
    document.publishSettings.bgSound.clear();
    document.backgroundImage.clear();
    const QList<LxPanoInfo *> &panoramas = document.panoModel.records;
    QVERIFY(panoramas.size() >= 3);
    QStringList lacking;
    const auto removePictures = [&] {
        for (int i = 1; i < panoramas.size(); ++i) {
            lacking << panoramas.at(i)->name;
            QFile::remove(projectFilePath(document, panoramas.at(i)->path));
        }
    };
    if (!earlierShows)
        removePictures();
    QVERIFY(pressCtrlP());
    QVERIFY(QFileInfo(output() + QStringLiteral("/Html5/js/config.js")).isFile());
    if (earlierShows)
        removePictures();
    if (picturesGone) {
        QVERIFY(QDir(output() + QStringLiteral("/Flash/scene")).removeRecursively());
        QVERIFY(QDir(output() + QStringLiteral("/Html5/Lxscene")).removeRecursively());
        earlierShows = false;
    }
    const QString configPath = output() + QStringLiteral("/Html5/js/config.js");
    if (edited == QLatin1String("by hand")) {
        // A byte-order mark, comments, spaces, "let", a trailing comma and
        // a second statement: a browser plays it all the same.
        const QByteArray prefix = "var Lxconfig=";
        const QByteArray written = readAll(configPath);
        QVERIFY(written.startsWith(prefix));
        const QByteArray json = written.mid(prefix.size()).trimmed();
        QVERIFY(json.endsWith("\n}"));
        QVERIFY(TestSupport::writeFile(configPath, "\xef\xbb\xbf/* edited by hand */\nlet Lxconfig = "
                                                       + json.left(json.size() - 2) + ",\n};\n// the end\n"
                                                       + "console.log('tour');\n"));
    } else if (edited == QLatin1String("unreadable")) {
        QVERIFY(TestSupport::writeFile(configPath, "var Lxconfig = load('config.json');\n"));
        QVERIFY(TestSupport::writeFile(description(), "damaged"));
    }
    const QStringList earlier = TestSupport::entriesBelow(output());
    const QByteArray earlierConfig = readAll(output() + QStringLiteral("/Html5/js/config.js"));
    const QByteArray earlierDescription = readAll(description());
    m_app->ui.calls.clear();
    m_app->ui.messageAnswers = {QMessageBox::Ok, QMessageBox::StandardButton(answer),
                                QMessageBox::StandardButton(answer)};

    QVERIFY(pressCtrlP());

    const QList<UiServices::Message> messages = m_app->ui.messages();
    QCOMPARE(messages.size(), earlierShows ? 4 : 2);
    const UiServices::Message &told = messages.last();
    const bool kept = answer == QMessageBox::No;
    if (kept)
        QCOMPARE(TestSupport::entriesBelow(output()), earlier);
    if (earlierShows) {
        QCOMPARE(readAll(output() + QStringLiteral("/Html5/js/config.js")) == earlierConfig, kept);
        QCOMPARE(readAll(description()) == earlierDescription, kept);
    }
    if (!earlierShows) {
        QVERIFY2(told.text.startsWith(toursWritten(output(), true, true)), qPrintable(told.text));
        return;
    }
    // Asked of each tour as it is built, naming the scenes it lacks.
    const QString flash = QDir::toNativeSeparators(output() + QStringLiteral("/Flash"));
    const QString html5 = QDir::toNativeSeparators(output() + QStringLiteral("/Html5"));
    const QStringList asked{
        QStringLiteral("The new Flash tour shows %1 scene(s) without their pictures, which could not be taken; the "
                       "earlier tour in %2 shows them with their pictures.")
            .arg(lacking.size())
            .arg(flash),
        QStringLiteral("The new HTML5 tour leaves out %1 scene(s) whose pictures could not be taken; the earlier "
                       "tour in %2 shows them.")
            .arg(lacking.size())
            .arg(html5)};
    for (int i = 0; i < 2; ++i) {
        const UiServices::Message &question = messages.at(1 + i);
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(question.defaultButton, QMessageBox::No);
        QVERIFY2(question.text.startsWith(asked.at(i)), qPrintable(question.text));
        for (const QString &scene : std::as_const(lacking))
            QVERIFY2(question.details.contains(QLatin1Char('"') + scene + QLatin1Char('"')), qPrintable(question.details));
    }
    if (kept) {
        QCOMPARE(told.icon, QMessageBox::Information);
        QCOMPARE(told.text,
                 QStringLiteral("The earlier Flash tour in %1 was kept, as you chose; the new one was not published.\n"
                                "The earlier HTML5 tour in %2 was kept, as you chose; the new one was not published.")
                     .arg(flash, html5));
        return;
    }
    QVERIFY2(told.text.startsWith(toursWritten(output(), true, true)), qPrintable(told.text));
    QVERIFY2(told.text.contains(QStringLiteral("leaves out %1 scene(s)").arg(lacking.size())), qPrintable(told.text));
}

void TestPublishCommand::lackingSceneIsKnownByItsPicture_data()
{
    QTest::addColumn<bool>("pictureShownByAnother");

    QTest::newRow("the scene renamed since, its picture gone") << false;
    QTest::newRow("its name another scene's now, its picture shown as another") << true;
}

// The earlier tours name a scene as the project did when they were
// published. Renamed since, a scene whose picture is gone is still found
// in them by its picture, and the author is asked; where a scene of the new
// tours shows that picture, nothing of the earlier tours is lost, whatever
// scene bears the name now.
void TestPublishCommand::lackingSceneIsKnownByItsPicture()
{
    QFETCH(bool, pictureShownByAnother);

    MdiChild *project = openProject(QStringLiteral("museum.lx"));
    QVERIFY(project);
    LxDocument &document = *project->document();
    document.publishSettings.bgSound.clear();
    document.backgroundImage.clear();
    QVERIFY(pressCtrlP());
    LxPanoInfo *garden = document.panoModel.panoAt(1);
    LxPanoInfo *tower = document.panoModel.panoAt(2);
    QVERIFY(garden && tower);
    QCOMPARE(garden->name, QStringLiteral("Garden"));
    garden->name = QStringLiteral("Courtyard");
    if (pictureShownByAnother) {
        // Garden now names a scene whose picture is not there.
        tower->name = QStringLiteral("Garden");
        tower->path = QStringLiteral("pano/annex.png");
    } else {
        QVERIFY(QFile::remove(projectFilePath(document, garden->path)));
    }
    const QStringList earlier = TestSupport::entriesBelow(output());
    m_app->ui.calls.clear();
    m_app->ui.messageAnswers = {QMessageBox::Ok, QMessageBox::No, QMessageBox::No};

    QVERIFY(pressCtrlP());

    const QList<UiServices::Message> messages = m_app->ui.messages();
    if (pictureShownByAnother) {
        QCOMPARE(messages.size(), 2);
        QVERIFY2(messages.last().text.startsWith(toursWritten(output(), true, true)), qPrintable(messages.last().text));
        return;
    }
    QCOMPARE(messages.size(), 4);
    for (int i = 1; i <= 2; ++i) {
        QCOMPARE(messages.at(i).buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(messages.at(i).details.split(QLatin1Char('\n')).size(), 1);
        QVERIFY2(messages.at(i).details.startsWith(QStringLiteral("\"Courtyard\"")), qPrintable(messages.at(i).details));
    }
    QCOMPARE(TestSupport::entriesBelow(output()), earlier);
}

// The question before a tour that lacks scenes replaces the earlier one
// comes while the run is under way, before its progress dialog has shown
// itself: an author who reads it for longer than that dialog waits finds no
// progress dialog over it (the dialog's modality would leave him no button
// but the run's Cancel), and his answer counts.
void TestPublishCommand::questionOverTheEarlierTourStandsAlone()
{
    MdiChild *project = openProject(QStringLiteral("museum.lx"));
    QVERIFY(project);
    LxDocument &document = *project->document();
    document.publishSettings.bgSound.clear();
    document.backgroundImage.clear();
    QVERIFY(pressCtrlPForFlashAlone());
    const QByteArray earlierDescription = readAll(description());
    QVERIFY(!earlierDescription.isEmpty());
    const LxPanoInfo *lacking = document.panoModel.panoAt(1);
    QVERIFY(lacking);
    QVERIFY(QFile::remove(projectFilePath(document, lacking->path)));
    ReadingAuthorUiServices ui;
    ui.readOnly = QMessageBox::Yes | QMessageBox::No;
    ui.messageAnswers = {QMessageBox::Ok, QMessageBox::Yes};

    QVERIFY(pressCtrlPForFlashAlone());

    const QList<UiServices::Message> messages = ui.messages();
    QCOMPARE(messages.size(), 3);
    const QString asked = QStringLiteral("The new Flash tour shows 1 scene(s) without their pictures");
    QVERIFY2(messages.at(1).text.startsWith(asked), qPrintable(messages.at(1).text));
    QCOMPARE(ui.readings.size(), 1);
    QCOMPARE(ui.readings.first().progressDialogs, 0);
    QVERIFY(ui.readings.first().messageActive);
    QVERIFY2(messages.last().text.startsWith(toursWritten(output(), true, false)), qPrintable(messages.last().text));
    QVERIFY(readAll(description()) != earlierDescription);
}

QTEST_MAIN(TestPublishCommand)
#include "tst_publishcommand.moc"
