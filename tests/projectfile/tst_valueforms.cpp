/*
 * Checks how integers, real numbers and fonts are turned to and from text, and which characters
 * are kept in text bound for XML. The checks come as pairs of slots that Qt Test matches by name:
 * the one ending in _data fills a table, and its partner runs once per row, fetching the columns.
 * The functions under test take a value and return one, so no row depends on another.
 */
#include "document/fonttext.h"
#include "document/xmlsafetext.h"
#include "document/valuetext.h"

#include <QtTest>

class TestValueForms : public QObject
{
    Q_OBJECT

private slots:
    // A new check needs its pair of slots declared here. If one of a pair is renamed alone, QFETCH
    // finds no column to read.
    void integerParsing_data();
    void integerParsing();
    void realParsing_data();
    void realParsing();
    void realWriting_data();
    void realWriting();
    void fontReading_data();
    void fontReading();
    void fontWritingKeepsOlderWeightNumbers_data();
    void fontWritingKeepsOlderWeightNumbers();
    void weightConversion_data();
    void weightConversion();
    void xmlSafeText_data();
    void xmlSafeText();
};

void TestValueForms::integerParsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("plain") << "480" << 480;
    QTest::newRow("negative") << "-3" << -3;
    // Text that is not wholly an integer counts as invalid, so 10.5 gives 0 and is not cut to 10.
    QTest::newRow("fraction") << "10.5" << 0;
    QTest::newRow("exponent") << "1e+06" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("word") << "abc" << 0;
    // Above the int maximum of 2147483647 the result is 0, neither wrapped nor held at the limit.
    QTest::newRow("beyond int") << "99999999999" << 0;
}

void TestValueForms::integerParsing()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(ValueText::toInt(text), expected);
    // The flag is true for any number but 0, -3 included, and unreadable text gives false because
    // it parses to 0.
    QCOMPARE(ValueText::toFlag(text), expected != 0);
}

void TestValueForms::realParsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    // Floats get a column of their own because their range is smaller than a double's, which the
    // last row relies on.
    QTest::addColumn<float>("asFloat");

    QTest::newRow("fraction") << "12.5" << 12.5 << 12.5f;
    QTest::newRow("integer") << "100" << 100.0 << 100.0f;
    QTest::newRow("exponent") << "1e+07" << 1e7 << 1e7f;
    QTest::newRow("small exponent") << "1.2345e-05" << 1.2345e-05 << 1.2345e-05f;
    QTest::newRow("empty") << "" << 0.0 << 0.0f;
    QTest::newRow("malformed") << "12,5" << 0.0 << 0.0f;
    QTest::newRow("not a number") << "nan" << 0.0 << 0.0f;
    QTest::newRow("infinite") << "inf" << 0.0 << 0.0f;
    QTest::newRow("overflowing") << "1e999" << 0.0 << 0.0f;
    QTest::newRow("largest float") << "3.4e+38" << 3.4e38 << 3.4e38f;
    // -1e39 fits a double but lies beyond a float's limit of about 3.4e38, so toFloat gives 0
    // where a plain cast would not.
    QTest::newRow("beyond a float") << "-1e+39" << -1e39 << 0.0f;
}

void TestValueForms::realParsing()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QFETCH(float, asFloat);
    QCOMPARE(ValueText::toReal(text), expected);
    QCOMPARE(ValueText::toFloat(text), asFloat);
}

void TestValueForms::realWriting_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("expected");

    QTest::newRow("tenth") << 0.1 << 6 << "0.1";
    QTest::newRow("whole") << 100.0 << 6 << "100";
    // Digits are significant ones, not decimals: six of them leave four places after the point in
    // 12.3457.
    QTest::newRow("rounded") << 12.345678 << 6 << "12.3457";
    QTest::newRow("small") << 0.000012345 << 6 << "1.2345e-05";
    // 1e7 has eight digits before the point, more than the six allowed, so it is written with an
    // exponent.
    QTest::newRow("large") << 1e7 << 6 << "1e+07";
    QTest::newRow("float widened") << double(12.25f) << 6 << "12.25";
    // Fourteen digits give 31.238160025620, and the closing zero is dropped.
    QTest::newRow("fourteen digits") << 31.238160025620022 << 14 << "31.23816002562";
}

void TestValueForms::realWriting()
{
    QFETCH(double, value);
    QFETCH(int, digits);
    QFETCH(QString, expected);
    const QString written = ValueText::fromReal(value, digits);
    QCOMPARE(written, expected);
    // The comparison is with the written text, not with value, because rounding loses digits:
    // 12.345678 comes back as 12.3457.
    QCOMPARE(ValueText::toReal(written), written.toDouble());
}

void TestValueForms::fontReading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");

    // The fields are family, bold flag, point size, italic, underline and weight number. With the
    // flag at 0 the font is Normal, although 63 stands for DemiBold.
    QTest::newRow("weight number ignored") << "Arial,0,12,0,1,63" << "Arial" << 12
                                           << int(QFont::Normal) << false << true;
    QTest::newRow("bold flag wins") << "Arial,1,12,1,0,50" << "Arial" << 12 << int(QFont::Bold)
                                    << true << false;
    QTest::newRow("written bold") << "Liberation Sans,1,9,0,0,75" << "Liberation Sans" << 9
                                  << int(QFont::Bold) << false << false;
}

void TestValueForms::fontReading()
{
    QFETCH(QString, text);
    const QFont font = fontFromText(text);
    QTEST(font.family(), "family");
    QTEST(font.pointSize(), "pointSize");
    QTEST(int(font.weight()), "weight");
    QTEST(font.italic(), "italic");
    QTEST(font.underline(), "underline");
}

void TestValueForms::fontWritingKeepsOlderWeightNumbers_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("expected");

    QFont bold(QStringLiteral("Arial"), 12, QFont::Bold);
    QTest::newRow("bold") << bold << "Arial,1,12,0,0,75";
    QFont normal(QStringLiteral("Arial"), 10);
    normal.setItalic(true);
    normal.setUnderline(true);
    QTest::newRow("normal italic underlined") << normal << "Arial,0,10,1,1,50";
    // DemiBold already sets the bold flag; the last number tells it from Bold, 63 against 75.
    QTest::newRow("demibold") << QFont(QStringLiteral("Arial"), 8, QFont::DemiBold)
                              << "Arial,1,8,0,0,63";
    QTest::newRow("light") << QFont(QStringLiteral("Arial"), 8, QFont::Light) << "Arial,0,8,0,0,25";
}

void TestValueForms::fontWritingKeepsOlderWeightNumbers()
{
    QFETCH(QFont, font);
    QTEST(fontToText(font), "expected");
}

void TestValueForms::weightConversion_data()
{
    QTest::addColumn<int>("weight");
    QTest::addColumn<int>("qt4Weight");

    QTest::newRow("thin") << int(QFont::Thin) << 0;
    QTest::newRow("light") << int(QFont::Light) << 25;
    QTest::newRow("normal") << int(QFont::Normal) << 50;
    QTest::newRow("medium") << int(QFont::Medium) << 57;
    QTest::newRow("demibold") << int(QFont::DemiBold) << 63;
    QTest::newRow("bold") << int(QFont::Bold) << 75;
    QTest::newRow("black") << int(QFont::Black) << 87;
}

void TestValueForms::weightConversion()
{
    QFETCH(int, weight);
    QFETCH(int, qt4Weight);
    QCOMPARE(qt4FontWeight(weight), qt4Weight);
    // Named weights must survive the way there and back exactly.
    QCOMPARE(int(fontWeightFromQt4(qt4Weight)), weight);
    // Numbers between the named weights and beyond either end stay in range.
    QVERIFY(fontWeightFromQt4(qt4Weight + 3) >= weight);
    QCOMPARE(int(fontWeightFromQt4(500)), int(QFont::Black));
    QCOMPARE(int(fontWeightFromQt4(-7)), int(QFont::Thin));
}

void TestValueForms::xmlSafeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Markup characters stay as they are: the function drops characters and escapes nothing.
    QTest::newRow("plain") << "Hall <1> & \"2\"" << "Hall <1> & \"2\"";
    QTest::newRow("tab and line breaks kept") << "a\tb\nc\rd" << "a\tb\nc\rd";
    // The literals are split because a hex escape swallows every hex digit after it: unsplit,
    // \x01b would be one character.
    QTest::newRow("control characters") << QString::fromUtf8("a\x01" "b\x1f" "c\x0b") << "abc";
    QTest::newRow("non-characters") << (QStringLiteral("a") + QChar(0xFFFE) + QStringLiteral("b") + QChar(0xFFFF)) << "ab";
    // Each half lacks its partner: x follows the high one, and nothing follows the low one.
    QTest::newRow("lone surrogates") << (QChar(0xD800) + QStringLiteral("x") + QChar(0xDC00)) << "x";
    // It takes two surrogate units in a QString, so a filter judging each unit alone would lose
    // it.
    const QString pair = QString::fromUtf8("a\xF0\x9F\x8C\x8D");   // outside the BMP
    QTest::newRow("surrogate pair kept") << pair << pair;
    QTest::newRow("non-latin kept") << QString::fromUtf8("大厅") << QString::fromUtf8("大厅");
}

void TestValueForms::xmlSafeText()
{
    QFETCH(QString, text);
    // The leading colons pick the free function; without them the name finds this slot, which
    // takes no arguments.
    QTEST(::xmlSafeText(text), "expected");
}

// This main creates a QCoreApplication, so the fonts here serve as plain values and nothing may be
// drawn.
QTEST_GUILESS_MAIN(TestValueForms)
#include "tst_valueforms.moc"
