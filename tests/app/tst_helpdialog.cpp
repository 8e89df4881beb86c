/*
 * Checks the help dialog against a live web engine, both opened directly and through the start
 * page's help button. The direct tests build a dialog, attach a spy to its view's loadFinished
 * signal, show it and wait for the start page before asking anything of it. Page content is then
 * read by running scripts in the page, and the answers come back through the event loop. The start
 * page test instead lets the dialog run modally and inspects it from a handler while it is open.
 */
#include "app/helpdialog.h"
#include "app/mainwindow.h"
#include "app/startpagedlg.h"
#include "document/appsettings.h"
#include "fakeuiservices.h"
#include "testsupport.h"
#include "workwait.h"

#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

namespace {

// The dialog's web view; null when the web engine could not be loaded.
QWebEngineView *viewOf(const HelpDialog &dialog)
{
    return qobject_cast<QWebEngineView *>(dialog.webView());
}

// Runs the script in the page and waits for its value.
QVariant evaluate(QWebEngineView *view, const QString &script)
{
    // runJavaScript returns at once and delivers the value later, so the wait below has to keep
    // the event loop turning for the callback to run. After a timeout the caller gets an invalid
    // QVariant, which doesn't equal QVariant(true) and converts to an empty string list.
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, workWaitMs))
        return QVariant();
    return result;
}

// Waits until the view has loaded the page at that address.
bool waitForPage(QWebEngineView *view, const QSignalSpy &loads, const QString &address)
{
    // The last recorded signal must carry true, meaning the load succeeded. Earlier loads stay in
    // the spy, so after a link is followed it is the address that tells the new page from the old
    // one.
    return QTest::qWaitFor(
        [&] { return !loads.isEmpty() && loads.last().first().toBool() && view->url() == QUrl(address); }, workWaitMs);
}

} // namespace

class TestHelpDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fixedSizeOverTheWholePage();
    void everyLinkAndPictureIsOurs();
    void contentsLinkOpensTheContents();
    void startPageRunsItAndStays();
};

void TestHelpDialog::initTestCase()
{
    // Qt Test runs this once before the other slots, so the configuration is isolated before
    // startPageRunsItAndStays clears the settings.
    TestSupport::isolateConfiguration();
}

void TestHelpDialog::fixedSizeOverTheWholePage()
{
    HelpDialog dialog;
    // A failed check leaves the test here, before the spy would be given a null view.
    QVERIFY(viewOf(dialog));
    QSignalSpy loads(viewOf(dialog), &QWebEngineView::loadFinished);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, workWaitMs));
    QVERIFY(waitForPage(viewOf(dialog), loads, QStringLiteral("qrc:///Html/start.html")));
    QCOMPARE(dialog.objectName(), QStringLiteral("HelpDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Help Reference Document"));
    QCOMPARE(dialog.size(), QSize(750, 650));
    // Equal minimum and maximum sizes are what stop the user from resizing the dialog.
    QCOMPARE(dialog.minimumSize(), QSize(750, 650));
    QCOMPARE(dialog.maximumSize(), QSize(750, 650));
    QCOMPARE(viewOf(dialog)->geometry(), dialog.rect());
    // The title reaches the view separately from loadFinished, so it is polled instead of compared
    // once.
    QTRY_COMPARE_WITH_TIMEOUT(viewOf(dialog)->title(), QStringLiteral("Getting started"), workWaitMs);
    // Its own script folds a section when its heading is clicked.
    QCOMPARE(evaluate(viewOf(dialog),
                      QStringLiteral("document.querySelector('.section > h2').click();"
                                     "document.querySelector('.section').classList.contains('folded')")),
             QVariant(true));
}

// No address leaves the program's resources, and each one names a file there.
void TestHelpDialog::everyLinkAndPictureIsOurs()
{
    HelpDialog dialog;
    QSignalSpy loads(viewOf(dialog), &QWebEngineView::loadFinished);
    dialog.show();
    QVERIFY(waitForPage(viewOf(dialog), loads, QStringLiteral("qrc:///Html/start.html")));
    const QStringList addresses =
        evaluate(viewOf(dialog),
                 QStringLiteral("Array.from(document.querySelectorAll('a[href], img, script, link'))"
                                ".map(e => e.href || e.src)"))
            .toStringList();
    // Without a lower bound, an empty list from a failed script would pass through the loop
    // unchecked.
    QVERIFY(addresses.size() >= 8);
    int contentsLinks = 0;
    for (const QString &address : addresses) {
        const QUrl url(address);
        QCOMPARE(url.scheme(), QStringLiteral("qrc"));
        QVERIFY2(QFile::exists(QLatin1Char(':') + url.path()), qPrintable(address));
        // The comparison adds 1 or 0. The path excludes any fragment, so links to a section of the
        // contents page count too.
        contentsLinks += url.path() == QLatin1String("/Html/index.html");
    }
    QCOMPARE(contentsLinks, 4);
    // A broken image also reports complete, so its natural width must be above zero as well.
    QCOMPARE(evaluate(viewOf(dialog),
                      QStringLiteral("Array.from(document.images).every(i => i.complete && i.naturalWidth > 0)")),
             QVariant(true));
}

void TestHelpDialog::contentsLinkOpensTheContents()
{
    HelpDialog dialog;
    QSignalSpy loads(viewOf(dialog), &QWebEngineView::loadFinished);
    dialog.show();
    QVERIFY(waitForPage(viewOf(dialog), loads, QStringLiteral("qrc:///Html/start.html")));
    // The selector matches the attribute as written in the page, not the resolved address.
    evaluate(viewOf(dialog), QStringLiteral("document.querySelector('a[href=\"index.html\"]').click(); true"));
    QVERIFY(waitForPage(viewOf(dialog), loads, QStringLiteral("qrc:///Html/index.html")));
    QTRY_COMPARE_WITH_TIMEOUT(viewOf(dialog)->title(), QStringLiteral("Skyloom Help"), workWaitMs);
}

void TestHelpDialog::startPageRunsItAndStays()
{
    appSettings()->clear();
    FakeUiServices ui;
    MainWindow window;
    window.show();
    StartPageDlg page(&window);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page, workWaitMs));
    // Filled in by the handler while the dialog is open, and compared once handleModals has
    // returned.
    QSize shown;
    QWidget *shownParent = nullptr;
    const int dialogs = TestSupport::handleModals({[&](QWidget *dialog) {
                                                      shown = dialog->size();
                                                      shownParent = dialog->parentWidget();
                                                      QVERIFY(qobject_cast<HelpDialog *>(dialog));
                                                      dialog->close();
                                                  }},
                                                  [&] {
                                                      QTest::mouseClick(page.findChild<QPushButton *>(
                                                                            QStringLiteral("HelpButton")),
                                                                        Qt::LeftButton);
                                                  });
    QCOMPARE(dialogs, 1);
    QCOMPARE(shown, QSize(750, 650));
    QCOMPARE(shownParent, &page);
    // A rejected QDialog also has the result 0, so visibility is what shows that the start page
    // stayed open.
    QVERIFY(page.isVisible());
    QCOMPARE(page.result(), 0);
}

QTEST_MAIN(TestHelpDialog)
#include "tst_helpdialog.moc"
