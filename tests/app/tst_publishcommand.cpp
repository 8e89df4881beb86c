#include "app/mainwindow.h"
#include "actions/lxactplaysoundbehavior.h"
#include "app/mdichild.h"
#include "document/lxdocument.h"
#include "document/userpreferences.h"
#include "mainwindowfixture.h"
#include "publish/html5publisher.h"
#include "publish/scrambler.h"
#include "testsupport.h"
#include "widgets/buttonitem.h"
#include "widgets/hotspotitem.h"
#include "widgets/imageitem.h"
#include "widgets/polyhotspotitem.h"
#include "widgets/popwindow.h"
#include "widgets/radaritem.h"
#include "widgets/statepictureitem.h"
#include "widgets/thumbnailitem.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QPushButton>
#include <QProgressBar>
#include <QProgressDialog>
#include <QToolBar>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

using TestSupport::readAll;

// What the museum holds that the HTML5 tour leaves out, as the run's closing
// notice says it.
const QString museumNotice = QStringLiteral("These kinds of items are not shown in the HTML5 tour: text areas, "
                                            "combo boxes, map viewers, web maps, radars, videos, Flash movies.");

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

// The fake dialogs, which also cancel the publish run once its progress
// dialog's bar reaches cancelAt. The progress dialog is found when the
// overwrite question comes, which the run asks before it publishes.
class CancellingUiServices : public FakeUiServices
{
public:
    int cancelAt = -1;
    QList<int> values;

    QMessageBox::StandardButton showMessage(QWidget *parent, const Message &message) override
    {
        // Collected first: giving a dialog a new bar deletes its old one.
        QList<QProgressDialog *> dialogs;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *progress = qobject_cast<QProgressDialog *>(widget))
                dialogs << progress;
        }
        for (QProgressDialog *progress : std::as_const(dialogs)) {
            if (progress->findChild<QProgressBar *>(QStringLiteral("watched")))
                continue;
            auto *bar = new QProgressBar;
            bar->setObjectName(QStringLiteral("watched"));
            progress->setBar(bar);
            QObject::connect(bar, &QProgressBar::valueChanged, [this, progress](int value) {
                if (value < 0)
                    return;
                values << value;
                if (value == cancelAt)
                    progress->cancel();
            });
        }
        return FakeUiServices::showMessage(parent, message);
    }
};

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
    void cancelIsSilent_data();
    void cancelIsSilent();
    void unwritableOutputFolderIsShown_data();
    void unwritableOutputFolderIsShown();
    void missingSourcesAreNamedOnce();
    void html5AlonePublishes();
    void missingWidgetPicturesAreNamed();
    void missingPlayerFilesAreNamed();

private:
    // Opens a copy of the fixture project and points its output at out/.
    MdiChild *openProject(const QString &fixture);
    // Presses Ctrl+P and answers the publish settings dialog with the
    // button; false when no dialog came.
    bool pressCtrlP(QDialogButtonBox::StandardButton answer = QDialogButtonBox::Ok);
    // Presses Ctrl+P and, in the settings dialog, leaves HTML5 alone
    // checked before pressing OK.
    bool pressCtrlPForHtml5Alone();
    QString output() const { return m_app->work.filePath(QStringLiteral("out")); }
    QString description() const { return output() + QStringLiteral("/Flash/resources/bindata.lx"); }

    std::unique_ptr<MainWindowFixture> m_app;
};

void TestPublishCommand::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestPublishCommand::init()
{
    m_app = std::make_unique<MainWindowFixture>();
    QVERIFY(m_app->isExposed());
    const QString viewer = m_app->work.filePath(QStringLiteral("viewer"));
    QVERIFY(TestSupport::writeFile(viewer + QStringLiteral("/LxViewer.swf"), "movie"));
    QVERIFY(TestSupport::writeFile(viewer + QStringLiteral("/swfobject.js"), "loader"));
    // The player's files of an HTML5 tour.
    for (const QString &name : Html5Publisher::supportFiles())
        QVERIFY(TestSupport::writeFile(viewer + QLatin1Char('/') + name, name.toUtf8()));
    UserPreferences::instance()->Resources = viewer;
    // The default pictures of the widgets and the strips' arrows.
    QVERIFY(TestSupport::installDefaultPictures(viewer));
    for (const char *arrow : {"left.png", "right.png"})
        QVERIFY(!TestSupport::writePicture(viewer + QLatin1Char('/') + QLatin1String(arrow), QSize(32, 80), Qt::gray).isEmpty());
    // Each case starts from the default publish settings: the command saves
    // what the dialog confirmed, and the next project would read it.
    QFile::remove(PublishSettings::filePath());
}

void TestPublishCommand::cleanup()
{
    m_app.reset();
}

MdiChild *TestPublishCommand::openProject(const QString &fixture)
{
    const QString path = m_app->work.filePath(QStringLiteral("project/") + fixture);
    if (!TestSupport::writeFile(path, readAll(TestSupport::dataPath(QStringLiteral("projectfile/") + fixture))))
        return nullptr;
    if (!m_app->window->openRecentFile(path))
        return nullptr;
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
            && !TestSupport::writeFile(projectFolder.absoluteFilePath(pano->soundPath), "sound"))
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
        const bool written = path.endsWith(QLatin1String(".mp3")) ? TestSupport::writeFile(path, "sound")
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
        [this] { QTest::keyClick(m_app->window.get(), Qt::Key_P, Qt::ControlModifier); });
}

bool TestPublishCommand::pressCtrlPForHtml5Alone()
{
    return TestSupport::whileModal(
        [](QWidget *dialog) {
            auto *flash = dialog->findChild<QCheckBox *>(QStringLiteral("mPublishTypeAsFlash"));
            auto *html5 = dialog->findChild<QCheckBox *>(QStringLiteral("mPublishTypeAsHtml5"));
            if (!html5->isChecked())
                QTest::mouseClick(html5, Qt::LeftButton, {}, QPoint(4, html5->height() / 2));
            if (flash->isChecked())
                QTest::mouseClick(flash, Qt::LeftButton, {}, QPoint(4, flash->height() / 2));
            auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        },
        [this] { QTest::keyClick(m_app->window.get(), Qt::Key_P, Qt::ControlModifier); });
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

    QStringList shown;
    for (const UiServices::Message &message : m_app->ui.messages())
        shown << message.text;
    QCOMPARE(shown, notice.isEmpty() ? QStringList() : QStringList{notice});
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
    QTest::newRow("cover it") << QMessageBox::Ok;
    QTest::newRow("keep it") << QMessageBox::Cancel;
}

void TestPublishCommand::existingOutputFolder()
{
    QFETCH(QMessageBox::StandardButton, answer);

    QVERIFY(openProject(QStringLiteral("empty.lx")));
    QVERIFY(TestSupport::writeFile(output() + QStringLiteral("/Flash/old.txt"), "old"));
    QVERIFY(TestSupport::writeFile(output() + QStringLiteral("/Html5/js/config.js"), "old"));
    QVERIFY(TestSupport::writeFile(output() + QStringLiteral("/notes.txt"), "mine"));
    m_app->ui.messageAnswers = {answer};

    QVERIFY(pressCtrlP());

    const QList<UiServices::Message> messages = m_app->ui.messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().title, QStringLiteral("Warning"));
    QCOMPARE(messages.first().text, QStringLiteral("'%1' has been exist.\nDo you want to cover it?").arg(output()));
    QCOMPARE(messages.first().buttons, QMessageBox::Ok | QMessageBox::Cancel);

    const bool covered = answer == QMessageBox::Ok;
    QCOMPARE(QFileInfo::exists(output() + QStringLiteral("/Flash/old.txt")), !covered);
    // Covering replaces the old HTML5 tour with the new one.
    QCOMPARE(readAll(output() + QStringLiteral("/Html5/js/config.js")) == "old", !covered);
    QCOMPARE(QFileInfo(description()).isFile(), covered);
    QCOMPARE(readAll(output() + QStringLiteral("/notes.txt")), QByteArray("mine"));
    QCOMPARE(m_app->ui.calls.last().kind == QLatin1String("openUrl"), covered);
}

void TestPublishCommand::relativeOutputFolderLiesInTheProject()
{
    MdiChild *project = openProject(QStringLiteral("empty.lx"));
    QVERIFY(project);
    project->document()->publishSettings.outputPath = QStringLiteral("published");
    const QString elsewhere = m_app->work.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(QDir::setCurrent(elsewhere));

    QVERIFY(pressCtrlP());

    QVERIFY(QFileInfo(m_app->work.filePath(QStringLiteral("project/published/Flash/resources/bindata.lx"))).isFile());
    QVERIFY(QDir(elsewhere).isEmpty());
}

void TestPublishCommand::cancelIsSilent_data()
{
    QTest::addColumn<int>("cancelAt");
    for (int value : {10, 20, 40, 50})
        QTest::addRow("at %d", value) << value;
}

void TestPublishCommand::cancelIsSilent()
{
    QFETCH(int, cancelAt);

    QVERIFY(openProject(QStringLiteral("empty.lx")));
    QVERIFY(QDir().mkpath(output()));
    CancellingUiServices ui;
    ui.cancelAt = cancelAt;
    ui.messageAnswers = {QMessageBox::Ok};

    QVERIFY(pressCtrlP());

    QCOMPARE(ui.values.last(), cancelAt);
    QCOMPARE(ui.values, (QList<int>{10, 20, 40, 50}).mid(0, ui.values.size()));
    // The overwrite question alone: no message, nothing opened.
    QCOMPARE(ui.calls.size(), 1);
    QCOMPARE(ui.calls.first().kind, QStringLiteral("message"));
    QVERIFY(!QFileInfo::exists(description()));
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
    QVERIFY2(messages.first().text.contains(QStringLiteral("gone.mp3")), qPrintable(messages.first().text));
    QVERIFY2(messages.first().text.contains(QStringLiteral("stage.png")), qPrintable(messages.first().text));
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
    QCOMPARE(m_app->ui.messages().first().text, museumNotice);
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
    QVERIFY2(messages.first().text.contains(QStringLiteral("next.png")), qPrintable(messages.first().text));
    QVERIFY2(!messages.first().text.contains(QStringLiteral("portrait.png")), qPrintable(messages.first().text));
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
    QVERIFY2(messages.first().text.contains(QStringLiteral("Lxload.js")), qPrintable(messages.first().text));
    QVERIFY(!messages.first().text.contains(QStringLiteral("json.js")));
    // The tour is still made, and the folder opened.
    QVERIFY(QFileInfo(output() + QStringLiteral("/Html5/js/config.js")).isFile());
    QCOMPARE(m_app->ui.calls.last().kind, QStringLiteral("openUrl"));
}

QTEST_MAIN(TestPublishCommand)
#include "tst_publishcommand.moc"
