/*
 * Runs the update dialog and the main window's web links against a loopback HTTP server and a fake
 * for the UI services, so a test can inspect which paths were requested and what would have been
 * shown or opened. Before each test, init() empties the settings and points them at the new
 * server. A test then sets the replies and any settings of its own before it creates a dialog or
 * window, lets the event loop deliver the answers, and compares labels, buttons and recorded
 * calls. The download tests follow the whole chain from version text to installer, signature check
 * and hand-over to the system.
 */
#include "app/autoupdate.h"
#include "app/mainwindow.h"
#include "app/shellsettings.h"
#include "app/updatedlg.h"
#include "desktopfont.h"
#include "document/appsettings.h"
#include "fakeuiservices.h"
#include "loopbackhttpserver.h"
#include "testsupport.h"
#include "workwait.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString versionPath = QStringLiteral("/downloadExe/skyloom.ini");
// The tests name the installer in the settings, as "skyloom_%1_all.deb".
const QString installerSetting = QStringLiteral("skyloom_%1_all.deb");
// This is installerSetting with 20130305 in place of %1, so it has to change together with the
// version replies that offer that date.
const QString newerInstaller = QStringLiteral("skyloom_20130305_all.deb");
// The dialog shows this from its construction until it has judged an answer, so rows whose reply
// is not judged expect to find it still there.
const QString checking = QStringLiteral("Vervison Checking......");

// A file that can't be opened gives an empty array, the same result as an empty file.
QByteArray fixture(const QString &name)
{
    QFile file(TestSupport::dataPath(QStringLiteral("update/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The search goes through nested children too. The name must be that of an existing label, since
// the result is used without a check.
QString labelText(const UpdateDlg &dialog, const char *name)
{
    return dialog.findChild<QLabel *>(QLatin1String(name))->text();
}

QPushButton *button(const UpdateDlg &dialog, const char *name)
{
    return dialog.findChild<QPushButton *>(QLatin1String(name));
}

// Waits until the dialog's requests have all been answered.
bool waitForReplies(const UpdateDlg &dialog, int count)
{
    // The spy counts only replies that finish after it is connected. Call this right after
    // creating the dialog, before the event loop has run, or an early answer is missed and the
    // wait lasts until the timeout.
    auto *network = dialog.findChild<QNetworkAccessManager *>();
    QSignalSpy finished(network, &QNetworkAccessManager::finished);
    return finished.size() >= count || QTest::qWaitFor([&] { return finished.size() >= count; }, workWaitMs);
}

} // namespace

// QtTest runs the private slots as tests and takes the rows for each from the slot of the same
// name ending in _data. init() and cleanup() run around each row, not just around each function,
// so no row sees another's settings or recorded requests.
class TestUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void versionText_data();
    void versionText();
    void progressShowsKiB();
    void refusedDownloadLeavesNothing_data();
    void refusedDownloadLeavesNothing();
    void signedInstallerIsStartedFromTheHelpMenu();
    void installerNameFollowsTheSettings_data();
    void installerNameFollowsTheSettings();
    void unsetServerNamesItsSetting();
    void statusShowsWholeAtLargerFonts_data();
    void statusShowsWholeAtLargerFonts();
    void webAddresses_data();
    void webAddresses();

private:
    void pointAtServer();
    // A dialog that has found the newer version 20130305.
    std::unique_ptr<UpdateDlg> newerVersionDialog();

    // Made anew for each row, so its list of requests starts empty and can be compared as a whole.
    std::unique_ptr<LoopbackHttpServer> m_server;
    // The tests hand this to no window, yet it records what the windows show and open, so it has
    // to exist before they act.
    std::unique_ptr<FakeUiServices> m_ui;
};

void TestUpdate::initTestCase()
{
    // init() clears appSettings() before each row, so the configuration has to be isolated first.
    // QtTest runs this slot once, ahead of the first init().
    TestSupport::isolateConfiguration();
}

void TestUpdate::init()
{
    appSettings()->clear();
    // The server has to exist before pointAtServer(), which writes its port into the settings.
    m_server = std::make_unique<LoopbackHttpServer>();
    m_ui = std::make_unique<FakeUiServices>();
    pointAtServer();
}

void TestUpdate::cleanup()
{
    m_ui.reset();
    m_server.reset();
}

void TestUpdate::pointAtServer()
{
    QSettings &settings = *appSettings();
    settings.setValue(QLatin1String(ShellSettings::updateHostKey), QStringLiteral("127.0.0.1"));
    settings.setValue(QLatin1String(ShellSettings::updatePortKey), m_server->port());
    // Rows in refusedDownloadLeavesNothing() replace this keyring with an empty or missing one.
    settings.setValue(QLatin1String(ShellSettings::updateKeyringKey),
                      TestSupport::dataPath(QStringLiteral("update/test-keyring.gpg")));
    settings.setValue(QLatin1String(ShellSettings::updateInstallerKey), installerSetting);
}

// Gives null if the update button isn't enabled in time, so callers check the result before using
// it. The caller must have set any replies and settings for the later download already, or at
// least before clicking the button.
std::unique_ptr<UpdateDlg> TestUpdate::newerVersionDialog()
{
    m_server->setReply(versionPath, QByteArray("20130305\r\n"));
    auto dialog = std::make_unique<UpdateDlg>();
    // The unique_ptr owns the dialog. With this attribute set, closing the dialog would delete it
    // a second time.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!QTest::qWaitFor([&] { return button(*dialog, "updateButton")->isEnabled(); }, workWaitMs))
        return nullptr;
    return dialog;
}

void TestUpdate::versionText_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("newer");

    // The rows are built around 20130304, the version the dialog reports as its own. If that date
    // changes, the expected texts and the rows just before and after it have to change as well.
    const QString newest = QStringLiteral("Current version :20130304 is the newest!");
    QTest::newRow("later date, line break") << 200 << QByteArray("20130305\n")
                                            << QStringLiteral("New version found: 20130305") << true;
    QTest::newRow("same date") << 200 << QByteArray("20130304") << newest << false;
    QTest::newRow("earlier date") << 200 << QByteArray("20120101") << newest << false;
    // Versions are compared as text and not as numbers: "3" comes after "20130304" because the
    // character 3 comes after 2, although the number is far smaller.
    QTest::newRow("short text sorts after") << 200 << QByteArray("3") << QStringLiteral("New version found: 3") << true;
    QTest::newRow("letters sort after") << 200 << QByteArray("abc") << QStringLiteral("New version found: abc") << true;
    // A text that is only the beginning of the other sorts before it, so "2" counts as older than
    // "20130304".
    QTest::newRow("prefix of the date") << 200 << QByteArray("2") << newest << false;
    QTest::newRow("leading zero") << 200 << QByteArray("0...") << newest << false;
    QTest::newRow("empty") << 200 << QByteArray() << newest << false;
    QTest::newRow("blank only") << 200 << QByteArray(" \r\n") << newest << false;
    // The dot sorts before the digit 2, so the order alone already makes this text older.
    QTest::newRow("dots and slash") << 200 << QByteArray("../x") << newest << false;
    // Each of these sorts after the date but cannot name a file or a path.
    QTest::newRow("slash") << 200 << QByteArray("9/x") << newest << false;
    QTest::newRow("backslash") << 200 << QByteArray("9\\x") << newest << false;
    QTest::newRow("two dots") << 200 << QByteArray("9..x") << newest << false;
    QTest::newRow("blank inside") << 200 << QByteArray("a b") << newest << false;
    QTest::newRow("tab inside") << 200 << QByteArray("a\tb") << newest << false;
    // The literal is split in two because a hex escape takes in as many hex digits as follow:
    // "\x01b" would be one character, not a control character and a b.
    QTest::newRow("control character") << 200 << QByteArray("a\x01" "b") << newest << false;
    QTest::newRow("question mark") << 200 << QByteArray("a?b") << newest << false;
    QTest::newRow("hash") << 200 << QByteArray("a#b") << newest << false;
    // In a URL, %2e is the escaped form of a dot.
    QTest::newRow("percent") << 200 << QByteArray("a%2e") << newest << false;
    QTest::newRow("beyond ASCII") << 200 << QByteArray("a\xe9") << newest << false;
    // Not judged at all: the dialog keeps checking.
    QTest::newRow("error status") << 404 << QByteArray("Not Found") << checking << false;
    // The body would sort after 20130304, so only the status keeps it from being offered as a new
    // version.
    QTest::newRow("server error") << 500 << QByteArray("30000000") << checking << false;
    // The text begins with a newer date but is 27 bytes long, so it is left unjudged and not cut
    // down to its first part.
    QTest::newRow("longer than 20 bytes") << 200 << QByteArray("20130305 and much more text") << checking << false;
}

void TestUpdate::versionText()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, shown);
    QFETCH(bool, newer);

    // Set before the dialog is created, because the dialog asks for the version by itself, without
    // a click.
    m_server->setReply(versionPath, LoopbackHttpServer::Reply{status, body, true});
    UpdateDlg dialog;
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Skyloom Software Update"));
    // No event loop has run yet, so this is the state the constructor leaves: checking, with
    // nothing to click.
    QCOMPARE(labelText(dialog, "statusLabel"), checking);
    QVERIFY(!button(dialog, "updateButton")->isEnabled());
    QVERIFY(waitForReplies(dialog, 1));

    QCOMPARE(m_server->requests, QStringList{versionPath});
    QCOMPARE(labelText(dialog, "statusLabel"), shown);
    QCOMPARE(button(dialog, "updateButton")->isEnabled(), newer);
    // Blue text marks a newer version, and the other outcomes must not use it.
    const QColor textColour = dialog.findChild<QLabel *>(QStringLiteral("statusLabel"))->palette().color(QPalette::WindowText);
    QCOMPARE(textColour == QColor(Qt::blue), newer);
    // The expected name takes the trimmed body: "20130305\n" gives skyloom_20130305_all.deb and
    // "3" gives skyloom_3_all.deb. Without a newer version there is no name at all.
    QCOMPARE(dialog.installerFileName(),
             newer ? installerSetting.arg(QString::fromLatin1(body).trimmed()) : QString());
}

void TestUpdate::progressShowsKiB()
{
    UpdateDlg dialog;
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    // The label shows whole KiB, rounded down: 1536 / 1024 is 1.5 and shows as 1, and 4096 / 1024
    // is 4. The bar keeps the plain byte counts.
    dialog.updateDataReadProgress(1536, 4096);
    QCOMPARE(labelText(dialog, "progressLabel"), QStringLiteral("1/4 KiB"));
    auto *bar = dialog.findChild<QProgressBar *>(QStringLiteral("progressBar"));
    QCOMPARE(bar->maximum(), 4096);
    QCOMPARE(bar->value(), 1536);
}

void TestUpdate::refusedDownloadLeavesNothing_data()
{
    QTest::addColumn<LoopbackHttpServer::Reply>("installer");
    QTest::addColumn<QString>("signature"); // fixture file, or empty for none on the server
    QTest::addColumn<QString>("keyring");   // "-" keeps the test keyring
    QTest::addColumn<bool>("withGpgv");

    const QByteArray installer = fixture(QStringLiteral("installer.sh"));
    // Rows that use this reply serve the genuine installer, so their refusal has to come from the
    // signature, the keyring or gpgv.
    const LoopbackHttpServer::Reply good{200, installer, true};
    const QString goodSignature = QStringLiteral("installer.sh.sig");
    QTest::newRow("page instead of installer")
        << LoopbackHttpServer::Reply{200, "<html>moved</html>", true} << goodSignature << "-" << true;
    QTest::newRow("error status") << LoopbackHttpServer::Reply{500, installer, true} << goodSignature << "-" << true;
    QTest::newRow("no signature") << good << QString() << "-" << true;
    QTest::newRow("signed by a stranger") << good << QStringLiteral("installer.sh.stranger.sig") << "-" << true;
    // The signature is genuine but was made for the shorter content, so the added line has to make
    // the check fail.
    QTest::newRow("changed after signing")
        << LoopbackHttpServer::Reply{200, installer + "rm -rf ~\n", true} << goodSignature << "-" << true;
    QTest::newRow("no keyring set") << good << goodSignature << QString() << true;
    QTest::newRow("keyring missing") << good << goodSignature << QStringLiteral("/no/such/keyring.gpg") << true;
    QTest::newRow("no gpgv") << good << goodSignature << "-" << false;
}

void TestUpdate::refusedDownloadLeavesNothing()
{
    QFETCH(LoopbackHttpServer::Reply, installer);
    QFETCH(QString, signature);
    QFETCH(QString, keyring);
    QFETCH(bool, withGpgv);

    const QString installerPath = QStringLiteral("/downloadExe/") + newerInstaller;
    m_server->setReply(installerPath, installer);
    if (!signature.isEmpty())
        m_server->setReply(installerPath + QStringLiteral(".sig"), fixture(signature));
    if (keyring != QLatin1String("-"))
        appSettings()->setValue(QLatin1String(ShellSettings::updateKeyringKey), keyring);
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir emptyFolder;
    // With PATH naming only an empty folder, gpgv can't be found and the signature can't be
    // checked. That has to end in a refusal, not in an unchecked installer.
    if (!withGpgv)
        qputenv("PATH", QFile::encodeName(emptyFolder.path()));
    // The guard also runs when a failing check returns early, so later rows get their PATH back.
    // The dialog is declared after it and is therefore destroyed first, while the changed PATH
    // still applies.
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });

    std::unique_ptr<UpdateDlg> dialog = newerVersionDialog();
    QVERIFY(dialog);
    // Connected before the click, so that an acceptance at any point of the download would be
    // counted.
    QSignalSpy accepted(dialog.get(), &QDialog::accepted);
    QTest::mouseClick(button(*dialog, "updateButton"), Qt::LeftButton);
    // The Error text marks the end of the attempt. The checks below rely on it, as before that the
    // download may still be under way.
    QTRY_COMPARE_WITH_TIMEOUT(labelText(*dialog, "progressLabel"), QStringLiteral("Error"), workWaitMs);

    QCOMPARE(accepted.size(), 0);
    QVERIFY(dialog->downloadedPath().isEmpty());
    QVERIFY(!button(*dialog, "updateButton")->isEnabled());
    // The path can still be asked for after the failure, which lets the test check that both the
    // file and the folder made for it are gone.
    const QString downloaded = dialog->findChild<AutoUpdate *>()->downloadPath();
    QVERIFY(downloaded.endsWith(QLatin1Char('/') + newerInstaller));
    QVERIFY(!QFile::exists(downloaded));
    QVERIFY(!QFileInfo::exists(QFileInfo(downloaded).absolutePath()));
}

void TestUpdate::signedInstallerIsStartedFromTheHelpMenu()
{
    const QString installerPath = QStringLiteral("/downloadExe/") + newerInstaller;
    m_server->setReply(versionPath, QByteArray("20130305\n"));
    m_server->setReply(installerPath, fixture(QStringLiteral("installer.sh")));
    m_server->setReply(installerPath + QStringLiteral(".sig"), fixture(QStringLiteral("installer.sh.sig")));

    MainWindow window;
    window.findChild<QAction *>(QStringLiteral("actionCheck_for_Update"))->trigger();
    // This dialog keeps its own lifetime, unlike those the other tests own. The QPointer turns
    // null when it is deleted, which the last check waits for.
    QPointer<UpdateDlg> dialog = window.findChild<UpdateDlg *>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(button(*dialog, "updateButton")->isEnabled(), workWaitMs);
    QTest::mouseClick(button(*dialog, "updateButton"), Qt::LeftButton);
    QVERIFY(dialog->findChild<QProgressBar *>()->isVisible());
    // The warning comes only after the download and the signature check, so this wait spans both
    // requests.
    QTRY_VERIFY_WITH_TIMEOUT(m_ui->messages().size() == 1, workWaitMs);

    const UiServices::Message warning = m_ui->messages().first();
    QCOMPARE(warning.title, QStringLiteral("Warning"));
    QCOMPARE(warning.text, QStringLiteral("You must close every Skyloom instance to continue installation"));
    // The order matters too: the version first, then the installer, then its signature, each asked
    // for once.
    QCOMPARE(m_server->requests, (QStringList{versionPath, installerPath, installerPath + ".sig"}));

    // The system opens the package with its installer; it is not run as a
    // program. It lies in a folder of its own that only we may enter.
    QTRY_COMPARE_WITH_TIMEOUT(m_ui->calls.last().kind, QStringLiteral("openUrl"), workWaitMs);
    // The fake records the opened address in the call's dir field.
    const QUrl opened(m_ui->calls.last().dir);
    QVERIFY(opened.isLocalFile());
    const QFileInfo package(opened.toLocalFile());
    QCOMPARE(package.fileName(), newerInstaller);
    QVERIFY(package.absolutePath().startsWith(QDir::temp().filePath(QStringLiteral("skyloom-update-"))));
    QCOMPARE(TestSupport::readAll(package.absoluteFilePath()), fixture(QStringLiteral("installer.sh")));
    // Masking leaves only the owner's execute bit, and comparing with empty permissions requires
    // it to be off.
    QCOMPARE(package.permissions() & QFile::ExeOwner, QFile::Permissions());
    const QFileInfo folder(package.absolutePath());
    QCOMPARE(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
    // The package outlives the hand-over because the system still has to read it, so the test
    // removes the folder itself.
    QDir(folder.absoluteFilePath()).removeRecursively();
    // The dialog went once it was accepted.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, workWaitMs);
}

void TestUpdate::installerNameFollowsTheSettings_data()
{
    QTest::addColumn<QVariant>("setting"); // an invalid one leaves the setting out
    QTest::addColumn<QString>("name");     // empty: refused

    // The star stands for the part of the name that depends on the machine the test runs on.
    QTest::newRow("unset: a package for this machine") << QVariant() << "Skyloom_Vanta_20130305_*.deb";
    QTest::newRow("with the version") << QVariant(QStringLiteral("skyloom-%1.deb")) << "skyloom-20130305.deb";
    // A setting without %1 is a fixed name, used unchanged whatever the version.
    QTest::newRow("one name for every version") << QVariant(QStringLiteral("skyloom-latest.deb"))
                                                << "skyloom-latest.deb";
    QTest::newRow("another folder") << QVariant(QStringLiteral("../%1.deb")) << "";
    QTest::newRow("a path") << QVariant(QStringLiteral("pkg/%1.deb")) << "";
    QTest::newRow("a blank") << QVariant(QStringLiteral("sky loom %1.deb")) << "";
    QTest::newRow("a query") << QVariant(QStringLiteral("%1.deb?x=1")) << "";
    QTest::newRow("hidden") << QVariant(QStringLiteral(".%1.deb")) << "";
    // Blank text counts as unset and gives the same default name as the first row.
    QTest::newRow("blank text") << QVariant(QStringLiteral("  ")) << "Skyloom_Vanta_20130305_*.deb";
}

void TestUpdate::installerNameFollowsTheSettings()
{
    QFETCH(QVariant, setting);
    QFETCH(QString, name);
    if (setting.isValid())
        appSettings()->setValue(QLatin1String(ShellSettings::updateInstallerKey), setting);
    else
        appSettings()->remove(QLatin1String(ShellSettings::updateInstallerKey));

    std::unique_ptr<UpdateDlg> dialog;
    m_server->setReply(versionPath, QByteArray("20130305\n"));
    dialog = std::make_unique<UpdateDlg>();
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(waitForReplies(*dialog, 1));
    // The version is newer in these rows as well, so it is the refused name that keeps the button
    // disabled. The status names the setting to correct.
    if (name.isEmpty()) {
        QVERIFY(dialog->installerFileName().isEmpty());
        QVERIFY(!button(*dialog, "updateButton")->isEnabled());
        QVERIFY2(labelText(*dialog, "statusLabel").contains(QStringLiteral("Update/Installer")),
                 qPrintable(labelText(*dialog, "statusLabel")));
        return;
    }
    QVERIFY(button(*dialog, "updateButton")->isEnabled());
    // The conversion anchors the pattern, so the whole name has to match, and its star doesn't
    // match a slash.
    const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(name));
    QVERIFY2(pattern.match(dialog->installerFileName()).hasMatch(), qPrintable(dialog->installerFileName()));
    // The star in the default name would also accept win32, so that is ruled out separately.
    QVERIFY(!dialog->installerFileName().contains(QStringLiteral("win32")));
}

void TestUpdate::unsetServerNamesItsSetting()
{
    // Takes back what init() stored, including the host. The status has to name the missing
    // setting at once, and no request may reach the server.
    appSettings()->clear();
    UpdateDlg dialog;
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(labelText(dialog, "statusLabel").contains(QStringLiteral("Update/Host")));
    QVERIFY(!button(dialog, "updateButton")->isEnabled());
    QVERIFY(m_server->requests.isEmpty());
}

void TestUpdate::statusShowsWholeAtLargerFonts_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    // Gives two rows for each font family, one at 9 and one at 16 points.
    for (const QString &family : DesktopFont::families()) {
        for (const int points : {9, 16})
            QTest::addRow("%s, %d points", qPrintable(family), points) << family << points;
    }
}

// The status wraps onto as many lines as the desktop's font needs, and the
// dialog is as tall as they are.
void TestUpdate::statusShowsWholeAtLargerFonts()
{
    QFETCH(QString, family);
    QFETCH(int, points);
    // Created before the dialog and destroyed after it, so the font is in place for the dialog's
    // whole life.
    const DesktopFont desktop(family, points);
    QVERIFY(desktop.isInstalled());
    // Without a host the status is the message naming Update/Host, which needs no answer from the
    // server.
    appSettings()->clear();
    UpdateDlg dialog;
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, workWaitMs));
    // Layout changes are delivered as posted events, so they are handled before the label is
    // measured.
    QCoreApplication::processEvents();
    auto *status = dialog.findChild<QLabel *>(QStringLiteral("statusLabel"));
    QVERIFY(status);
    // heightForWidth() gives the height the wrapped text needs at the label's present width. A
    // smaller label would cut off lines.
    QVERIFY2(status->height() >= status->heightForWidth(status->width()),
             qPrintable(QStringLiteral("%1 px high, its lines need %2")
                            .arg(status->height())
                            .arg(status->heightForWidth(status->width()))));
}

void TestUpdate::webAddresses_data()
{
    QTest::addColumn<QString>("actionName");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("opened"); // empty: refused with a message naming the key

    const QString website = QStringLiteral("actionWebsite");
    const QString feedback = QStringLiteral("actionFeed_back");
    QTest::newRow("website unset") << website << "Web/Website" << QString() << QString();
    QTest::newRow("feedback unset") << feedback << "Web/Feedback" << QString() << QString();
    QTest::newRow("website") << website << "Web/Website" << "https://www.skyloom.example/"
                             << "https://www.skyloom.example/";
    QTest::newRow("feedback") << feedback << "Web/Feedback" << "https://www.skyloom.example/support.php"
                              << "https://www.skyloom.example/support.php";
    // An address without a scheme is opened as http.
    QTest::newRow("host only") << website << "Web/Website" << "www.skyloom.example" << "http://www.skyloom.example";
    // This row and the next give something that isn't a web address. It must be refused with a
    // message and not passed to the system to open.
    QTest::newRow("local file") << website << "Web/Website" << "file:///etc/passwd" << QString();
    QTest::newRow("program") << feedback << "Web/Feedback" << "/usr/bin/xterm" << QString();
}

void TestUpdate::webAddresses()
{
    QFETCH(QString, actionName);
    QFETCH(QString, key);
    QFETCH(QString, address);
    QFETCH(QString, opened);

    // Stored before the window is created, because the menu text is compared straight after
    // construction.
    appSettings()->setValue(key, address);
    MainWindow window;
    QAction *action = window.findChild<QAction *>(actionName);
    if (key == QLatin1String("Web/Website")) {
        QCOMPARE(action->text(), opened.isEmpty() ? QStringLiteral("Website")
                                                  : QStringLiteral("Website (www.skyloom.example)"));
    }
    action->trigger();

    // Exactly one call means that a refused address leads to the message alone, and an accepted
    // one is opened without a message.
    QCOMPARE(m_ui->calls.size(), 1);
    const FakeUiServices::Call call = m_ui->calls.first();
    if (opened.isEmpty()) {
        QCOMPARE(call.kind, QStringLiteral("message"));
        QVERIFY2(call.text.contains(key), qPrintable(call.text));
    } else {
        QCOMPARE(call.kind, QStringLiteral("openUrl"));
        QCOMPARE(call.dir, opened);
    }
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestUpdate)
#include "tst_update.moc"
