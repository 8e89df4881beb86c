// Every file the program writes for the author, written when the system
// refuses part of it: the file before stays whole, the author is told why in
// the system's words, and nothing counts as saved.
#include "app/mainwindow.h"
#include "app/mdichild.h"
#include "document/appsettings.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/publishsettings.h"
#include "document/userpreferences.h"
#include "filesizelimit.h"
#include "mainwindowfixture.h"
#include "projectfile/projectserializer.h"
#include "testsupport.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

namespace {

// Smaller than any of the files below.
constexpr rlim_t sizeLimit = 512;
const QString systemReason = QStringLiteral("File too large");
// The author looks at the dialog before pressing OK.
constexpr int authorsPause = 300;

enum class Written { Save, SaveAs, SaveAsElsewhere, PublishSettings, Preferences };

} // namespace

Q_DECLARE_METATYPE(Written)

namespace {

QString writeProject(const QString &folder)
{
    QDir().mkpath(folder + QStringLiteral("/pano"));
    const QString path = folder + QStringLiteral("/Shop.lx");
    LxDocument document(path);
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    picture.save(folder + QStringLiteral("/pano/hall.jpg"));
    auto *record = new LxPanoInfo;
    record->name = QStringLiteral("hall");
    record->path = folder + QStringLiteral("/pano/hall.jpg");
    document.panoModel.appendPano(record);
    ProjectSerializer serializer(&document);
    return serializer.save(path) ? path : QString();
}

QAction *action(const MainWindow &window, const char *name)
{
    return window.findChild<QAction *>(QLatin1String(name));
}

} // namespace

class TestWriteLimits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusedWriteKeepsTheFile_data();
    void refusedWriteKeepsTheFile();
};

void TestWriteLimits::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestWriteLimits::refusedWriteKeepsTheFile_data()
{
    QTest::addColumn<Written>("written");
    QTest::addColumn<QString>("failure");

    QTest::newRow("project file, Save") << Written::Save << QStringLiteral("The project could not be saved.");
    QTest::newRow("project file, Save as") << Written::SaveAs << QStringLiteral("The project could not be saved.");
    QTest::newRow("project copied along, Save as") << Written::SaveAsElsewhere
                                                   << QStringLiteral("The project could not be saved");
    QTest::newRow("publish settings") << Written::PublishSettings
                                      << QStringLiteral("The publish settings could not be saved.");
    QTest::newRow("preferences") << Written::Preferences << QStringLiteral("The preferences could not be saved.");
}

void TestWriteLimits::refusedWriteKeepsTheFile()
{
    QFETCH(Written, written);
    QFETCH(QString, failure);

    MainWindowFixture app;
    QVERIFY(app.isExposed());
    MainWindow &window = *app.window;
    const QString project = writeProject(app.work.filePath(QStringLiteral("Shop")));
    QVERIFY(window.openRecentFile(project));
    MdiChild *child = window.currentMdiChild();
    LxDocument *document = child->document();
    // Saved once as it is, so that every file below stands on disk.
    QVERIFY(child->save());
    QVERIFY(UserPreferences::instance()->save());
    // An edit that every one of them would write.
    document->stageWidth = 1024;
    document->publishSettings.ProjectName = QStringLiteral("Shop window");
    UserPreferences::instance()->ImportPano = app.work.filePath(QStringLiteral("elsewhere"));

    // Beside the project, which then has nothing to copy along.
    const QString saveAsTarget = app.work.filePath(QStringLiteral("Shop/Copy.lx"));
    QVERIFY(TestSupport::writeFile(saveAsTarget, "an older copy"));
    // In another folder, which the project's picture is copied into first.
    const QString elsewhere = app.work.filePath(QStringLiteral("Copy.lx"));
    QVERIFY(TestSupport::writeFile(elsewhere, "an older copy"));
    const QMap<Written, QString> files = {
        {Written::Save, project},
        {Written::SaveAs, saveAsTarget},
        {Written::SaveAsElsewhere, elsewhere},
        {Written::PublishSettings, PublishSettings::filePath()},
        {Written::Preferences, appSettings()->fileName()},
    };
    const QString file = files.value(written);
    if (written == Written::Preferences) {
        // The project saved, so that closing asks nothing.
        QVERIFY(child->save());
    }
    const QByteArray before = TestSupport::readAll(file);
    QVERIFY(!before.isEmpty());
    const QStringList entriesBefore = QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files);
    const int messagesBefore = app.ui.messages().size();

    {
        FileSizeLimit limit(sizeLimit);
        QVERIFY(limit.isSet());
        switch (written) {
        case Written::Save:
            action(window, "actionSave")->trigger();
            break;
        case Written::SaveAs:
        case Written::SaveAsElsewhere:
            app.ui.fileAnswers << file;
            action(window, "actionSaveAs")->trigger();
            break;
        case Written::PublishSettings:
            QVERIFY(TestSupport::whileModal(
                [](QWidget *dialog) {
                    QTimer::singleShot(authorsPause, dialog, [dialog] {
                        dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
                            ->button(QDialogButtonBox::Ok)
                            ->click();
                    });
                },
                [&window] { action(window, "actionPublishSetting")->trigger(); }));
            break;
        case Written::Preferences:
            // The program closes all the same, and says what it could not keep.
            QVERIFY(window.close());
            break;
        }
    }

    // Told, with the system's reason and the file.
    const QList<UiServices::Message> messages = app.ui.messages().mid(messagesBefore);
    QVERIFY(!messages.isEmpty());
    QCOMPARE(messages.first().title, QStringLiteral("Error"));
    QVERIFY2(messages.first().text.startsWith(failure), qPrintable(messages.first().text));
    QVERIFY2(messages.first().text.contains(systemReason), qPrintable(messages.first().text));
    QVERIFY2(messages.first().text.contains(QFileInfo(file).fileName()), qPrintable(messages.first().text));
    // The file is as it was, and nothing half-written lies beside it.
    QCOMPARE(TestSupport::readAll(file), before);
    QCOMPARE(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files), entriesBefore);
    // Nor a folder made for the copies.
    if (written == Written::SaveAsElsewhere)
        QVERIFY(!QFileInfo::exists(app.work.filePath(QStringLiteral("pano"))));

    // Nothing counts as saved.
    if (written == Written::Save || written == Written::SaveAs || written == Written::SaveAsElsewhere) {
        QVERIFY(window.statusBar()->currentMessage().isEmpty());
        QCOMPARE(document->filePath, project);
        QCOMPARE(child->windowFilePath(), project);
        child->updateModifiedMark();
        QVERIFY(child->isWindowModified());
        app.ui.messageAnswers << QMessageBox::Cancel;
        action(window, "actionClose")->trigger();
        MainWindowFixture::settle();
        QVERIFY(app.ui.messages().last().text.contains(QStringLiteral("has been modified")));
        QCOMPARE(window.projectWindows().size(), 1);
    }
}

QTEST_MAIN(TestWriteLimits)
#include "tst_writelimits.moc"
