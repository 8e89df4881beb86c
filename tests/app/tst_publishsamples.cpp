// The first publish of a new user: the shipped sample projects published
// from the main window with the preferences a fresh configuration starts
// from, into an Output folder that does not exist yet.
#include "app/mainwindow.h"
#include "app/mdichild.h"
#include "app/sampleprojects.h"
#include "buildpaths.h"
#include "document/lxdocument.h"
#include "document/userpreferences.h"
#include "mainwindowfixture.h"
#include "publish/scrambler.h"
#include "testsupport.h"

#include <QDialogButtonBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

namespace {

using TestSupport::readAll;

// The number of Scene elements in the scrambled description.
int describedScenes(const QString &path)
{
    QXmlStreamReader reader(Scrambler().unscrambled(readAll(path)));
    int scenes = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("Scene"))
            ++scenes;
    }
    return reader.hasError() ? -1 : scenes;
}

bool isInside(const QString &path, const QString &folder)
{
    return path.startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
}

} // namespace

class TestPublishSamples : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void samplePublishesWithDefaults_data();
    void samplePublishesWithDefaults();

private:
    bool removeOutputFolder();

    std::unique_ptr<MainWindowFixture> m_app;
};

void TestPublishSamples::initTestCase()
{
    // The isolated configuration comes with a temporary home folder: whatever
    // the default output folder is, it lies there or beside the test.
    TestSupport::isolateConfiguration();
}

void TestPublishSamples::init()
{
    m_app = std::make_unique<MainWindowFixture>();
    QVERIFY(m_app->isExposed());
    // Every preference keeps its default, but the Resources folder is the
    // one beside the program, where a fresh install has it: the build puts
    // it there, not beside the tests.
    UserPreferences::instance()->Resources = QStringLiteral(SKYLOOM_BUILT_RESOURCES_DIR);
    QVERIFY(removeOutputFolder());
}

void TestPublishSamples::cleanup()
{
    m_app.reset();
    removeOutputFolder();
}

bool TestPublishSamples::removeOutputFolder()
{
    const QString output = QDir::cleanPath(UserPreferences::instance()->Output);
    // Never anything outside this test's own places.
    if (!isInside(output, QDir::homePath()) && !isInside(output, QCoreApplication::applicationDirPath()))
        return false;
    QDir(output).removeRecursively();
    return !QFileInfo::exists(output);
}

void TestPublishSamples::samplePublishesWithDefaults_data()
{
    QTest::addColumn<int>("sample");
    QTest::newRow("shop") << 0;
    QTest::newRow("shop for mobile") << 1;
}

void TestPublishSamples::samplePublishesWithDefaults()
{
    QFETCH(int, sample);
    // A copy: publishing writes pictures it draws into the project.
    const QString shipped = sampleProjectPath(sample, QCoreApplication::applicationDirPath());
    const QString folder = m_app->work.filePath(QStringLiteral("sample"));
    QVERIFY(TestSupport::copyFolder(QFileInfo(shipped).absolutePath(), folder));
    QVERIFY(m_app->window->openRecentFile(QDir(folder).filePath(QFileInfo(shipped).fileName())));
    const LxDocument &document = *m_app->window->currentMdiChild()->document();
    const QString output = QDir::cleanPath(document.publishSettings.outputPath);
    QVERIFY2(isInside(output, UserPreferences::instance()->Output), qPrintable(output));

    QVERIFY(TestSupport::whileModal(
        [](QWidget *dialog) {
            dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
        },
        [this] { TestSupport::pressInActiveWindow(m_app->window.get(), Qt::CTRL | Qt::Key_P); }));

    // No warning and no error; the one notice informs that the shipped
    // viewer movie is the placeholder.
    const QList<UiServices::Message> messages = m_app->ui.messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().icon == QMessageBox::Information, qPrintable(messages.first().text));
    QVERIFY2(messages.first().text.contains(QStringLiteral("LxViewer.swf")), qPrintable(messages.first().text));

    const int panoramas = document.panoModel.rowCount();
    QVERIFY(panoramas > 0);
    const QString name = document.publishSettings.ProjectName;
    const QString flash = output + QStringLiteral("/Flash/");
    QVERIFY(QFileInfo(flash + name + QStringLiteral(".html")).isFile());
    QCOMPARE(describedScenes(flash + QStringLiteral("resources/bindata.lx")), panoramas);

    const QString html5 = output + QStringLiteral("/Html5/");
    QVERIFY(QFileInfo(html5 + name + QStringLiteral(".html")).isFile());
    QVERIFY(QFileInfo(html5 + QStringLiteral("js/panoview.js")).isFile());
    const QByteArray config = readAll(html5 + QStringLiteral("js/config.js"));
    const QByteArray prefix = "var Lxconfig=";
    QVERIFY2(config.startsWith(prefix), config.left(40).constData());
    const QJsonObject lx = QJsonDocument::fromJson(config.mid(prefix.size())).object().value(QStringLiteral("Lx")).toObject();
    QCOMPARE(lx.value(QStringLiteral("PanoramaSet")).toObject().value(QStringLiteral("Panorama")).toArray().size(),
             panoramas);
    QCOMPARE(m_app->ui.calls.last().kind, QStringLiteral("openUrl"));
}

QTEST_MAIN(TestPublishSamples)
#include "tst_publishsamples.moc"
