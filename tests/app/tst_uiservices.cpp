#include "document/uiservices.h"
#include "fakeuiservices.h"

#include <QtTest>

class TestUiServices : public QObject
{
    Q_OBJECT

private slots:
    void fakeReplacesAndRestores();
    void messagesAreRecordedAndAnswered_data();
    void messagesAreRecordedAndAnswered();
    void dialogsAnswerFromTheirQueues();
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

QTEST_MAIN(TestUiServices)
#include "tst_uiservices.moc"
