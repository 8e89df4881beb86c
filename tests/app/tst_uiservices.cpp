#include "document/uiservices.h"
#include "fakeuiservices.h"
#include "testsupport.h"

#include <QScreen>
#include <QTextEdit>
#include <QtTest>

class TestUiServices : public QObject
{
    Q_OBJECT

private slots:
    void fakeReplacesAndRestores();
    void messagesAreRecordedAndAnswered_data();
    void messagesAreRecordedAndAnswered();
    void dialogsAnswerFromTheirQueues();
    void boxKeepsToItsScreen_data();
    void boxKeepsToItsScreen();
};

void TestUiServices::fakeReplacesAndRestores()
{
    UiServices *real = &UiServices::instance();
    {
        FakeUiServices outer;
        QCOMPARE(&UiServices::instance(), &outer);
        {
            FakeUiServices inner;
            QCOMPARE(&UiServices::instance(), &inner);
        }
        QCOMPARE(&UiServices::instance(), &outer);
    }
    QCOMPARE(&UiServices::instance(), real);
}

void TestUiServices::messagesAreRecordedAndAnswered_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("scripted");
    QTest::addColumn<int>("answer");

    const int none = QMessageBox::NoButton;
    QTest::newRow("ok") << int(QMessageBox::Ok) << none << none << int(QMessageBox::Ok);
    QTest::newRow("save first") << int(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel) << none
                                << none << int(QMessageBox::Save);
    QTest::newRow("default wins") << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::No) << none
                                  << int(QMessageBox::No);
    QTest::newRow("scripted wins") << int(QMessageBox::Ok | QMessageBox::Cancel) << int(QMessageBox::Ok)
                                   << int(QMessageBox::Cancel) << int(QMessageBox::Cancel);
}

void TestUiServices::messagesAreRecordedAndAnswered()
{
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(int, scripted);
    QFETCH(int, answer);

    FakeUiServices fake;
    if (scripted != QMessageBox::NoButton)
        fake.messageAnswers.append(QMessageBox::StandardButton(scripted));
    const auto result = UiServices::instance().warning(nullptr, QStringLiteral("Warning"), QStringLiteral("Text"),
                                                       QMessageBox::StandardButtons(buttons),
                                                       QMessageBox::StandardButton(defaultButton));
    QCOMPARE(int(result), answer);
    QCOMPARE(fake.messages().size(), 1);
    const UiServices::Message shown = fake.messages().first();
    QCOMPARE(shown.icon, QMessageBox::Warning);
    QCOMPARE(shown.title, QStringLiteral("Warning"));
    QCOMPARE(shown.text, QStringLiteral("Text"));
    QCOMPARE(int(shown.buttons), buttons);
}

void TestUiServices::dialogsAnswerFromTheirQueues()
{
    FakeUiServices fake;
    UiServices &ui = UiServices::instance();
    fake.fileAnswers << QStringLiteral("/tmp/a.lx");
    fake.fileListAnswers << QStringList{QStringLiteral("1.jpg"), QStringLiteral("2.jpg")};
    fake.colorAnswers << QColor(Qt::red);

    QCOMPARE(ui.openFileName(nullptr, QStringLiteral("Open"), QStringLiteral("/tmp"), QStringLiteral("*.lx")),
             QStringLiteral("/tmp/a.lx"));
    QVERIFY(ui.saveFileName(nullptr, QString(), QString(), QString()).isEmpty());
    QCOMPARE(ui.openFileNames(nullptr, QString(), QString(), QString()).size(), 2);
    QCOMPARE(ui.color(nullptr, Qt::white), QColor(Qt::red));
    QVERIFY(!ui.color(nullptr, Qt::white).isValid());
    bool accepted = true;
    ui.font(nullptr, QFont(), QString(), &accepted);
    QVERIFY(!accepted);
    QVERIFY(ui.openUrl(QUrl(QStringLiteral("file:///tmp/out"))));

    QStringList kinds;
    for (const FakeUiServices::Call &call : std::as_const(fake.calls))
        kinds << call.kind;
    QCOMPARE(kinds, (QStringList{"openFileName", "saveFileName", "openFileNames", "color", "color", "font",
                                 "openUrl"}));
    QCOMPARE(fake.calls.first().filter, QStringLiteral("*.lx"));
    QCOMPARE(fake.calls.last().dir, QStringLiteral("file:///tmp/out"));
}

void TestUiServices::boxKeepsToItsScreen_data()
{
    QTest::addColumn<int>("textLines");
    QTest::addColumn<int>("listedFiles");

    QTest::newRow("a short message") << 2 << 0;
    QTest::newRow("forty files listed") << 1 << 40;
    QTest::newRow("a text of a hundred lines") << 100 << 0;
    QTest::newRow("a text of a hundred lines and forty files") << 100 << 40;
}

// The real box, on the test's small screen: never taller than the screen,
// its details (what its text counts) in a scrolling area shown from the
// start, and a text too long for the screen cut where it fits, counting the
// lines it moved to the head of the details. Nothing is lost; Enter still
// answers.
void TestUiServices::boxKeepsToItsScreen()
{
    QFETCH(int, textLines);
    QFETCH(int, listedFiles);
    QStringList lines;
    for (int i = 1; i <= textLines; ++i)
        lines << QStringLiteral("Line %1 of the text.").arg(i);
    QStringList files;
    for (int i = 1; i <= listedFiles; ++i)
        files << QStringLiteral("/home/author/Tours/Museum/pano/a rather long folder name/hall %1.jpg").arg(i);
    UiServices::Message message;
    message.icon = QMessageBox::Warning;
    message.title = QStringLiteral("Warning");
    message.text = lines.join(QLatin1Char('\n'));
    message.details = files.join(QLatin1Char('\n'));
    message.styleSheet = UiServices::darkStyleSheet;

    QRect screen;
    QRect place;
    QString shownText;
    QString shownDetails;
    bool listShown = false;
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    QVERIFY(TestSupport::whileModal(
        [&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box || !QTest::qWaitForWindowExposed(box)) {
                modal->close();
                return;
            }
            screen = box->screen()->availableGeometry();
            place = box->geometry();
            shownText = box->text();
            shownDetails = box->detailedText();
            const auto *list = box->findChild<QTextEdit *>();
            listShown = list && list->isVisible();
            QTest::keyClick(box, Qt::Key_Return);
            if (box->isVisible())
                box->reject();
        },
        [&] { answer = UiServices().showMessage(nullptr, message); }));
    QCOMPARE(answer, QMessageBox::Ok);
    QVERIFY2(screen.contains(place), qPrintable(QStringLiteral("%1 x %2 at %3,%4 on %5 x %6")
                                                    .arg(place.width())
                                                    .arg(place.height())
                                                    .arg(place.x())
                                                    .arg(place.y())
                                                    .arg(screen.width())
                                                    .arg(screen.height())));
    QCOMPARE(listShown, !shownDetails.isEmpty());

    // Every line shows, in the text or at the head of the details, in order.
    QStringList kept = shownText.split(QLatin1Char('\n'));
    QStringList moved;
    if (kept.size() < textLines) {
        const QString note = kept.takeLast();
        QVERIFY2(note.contains(QString::number(textLines - kept.size())), qPrintable(note));
        moved = shownDetails.split(QLatin1Char('\n')).mid(0, textLines - kept.size());
        QVERIFY2(kept.size() >= 3, "the text keeps what fits");
    }
    QCOMPARE(kept + moved, lines);
    QVERIFY(shownDetails.endsWith(message.details));
}

QTEST_MAIN(TestUiServices)
#include "tst_uiservices.moc"
