// The one helper that writes JavaScript string literals.
#include "actions/jsstringliteral.h"

#include <QJsonDocument>
#include <QtTest>

class TestJsStringLiteral : public QObject
{
    Q_OBJECT

private slots:
    void encodes_data();
    void encodes();
};

void TestJsStringLiteral::encodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("literal");

    QTest::newRow("empty") << "" << "\"\"";
    QTest::newRow("plain") << "Main Hall" << "\"Main Hall\"";
    QTest::newRow("quotes") << "say \"hi\" 'there'" << "\"say \\\"hi\\\" 'there'\"";
    QTest::newRow("backslash at the end") << "C:\\" << "\"C:\\\\\"";
    // Line feed and tab have short escapes; U+0001 has none and is written as four hexadecimal
    // digits.
    QTest::newRow("control characters") << "a\nb\tc\x01" << "\"a\\nb\\tc\\u0001\"";
    // JSON allows these two raw in a string, but JavaScript before ES2019 takes them for line
    // ends, which would break the literal.
    QTest::newRow("line and paragraph separators")
        << QString(QChar(0x2028)) + QChar(0x2029) << "\"\\u2028\\u2029\"";
    QTest::newRow("non-ASCII kept") << "Café 東京" << "\"Café 東京\"";
    // These look like QString::arg() place markers and must come through unreplaced.
    QTest::newRow("markers kept") << "%1%2" << "\"%1%2\"";
}

void TestJsStringLiteral::encodes()
{
    QFETCH(QString, text);
    QFETCH(QString, literal);
    QCOMPARE(jsStringLiteral(text), literal);
    // Any JSON parser gives the text back.
    const QJsonDocument parsed = QJsonDocument::fromJson(("[" + literal + "]").toUtf8());
    // The literal was wrapped in an array because a JSON document traditionally needs an array or
    // object at its top level.
    QCOMPARE(parsed.array().at(0).toString(), text);
}

QTEST_GUILESS_MAIN(TestJsStringLiteral)
#include "tst_jsstringliteral.moc"
