#include "document/atomicwrite.h"
#include "document/colortext.h"
#include "document/sanitizedfilename.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestSharedHelpers : public QObject
{
    Q_OBJECT

private slots:
    void sanitizedFileName_data();
    void sanitizedFileName();
    void colorFromText_data();
    void colorFromText();
    void colorToTextReadsBack();
    void atomicWriteReplacesWholeFile();
    void abandonedWriteKeepsOldFile();
    void unwritablePathIsReported();
};

void TestSharedHelpers::sanitizedFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "Hall 1.jpg" << "Hall 1.jpg";
    QTest::newRow("inner dots kept") << "scene.final.png" << "scene.final.png";
    QTest::newRow("empty stays empty") << "" << "";
    QTest::newRow("climbing out") << "../../x" << "__._x";
    QTest::newRow("backslashes") << "..\\x.png" << "__x.png";
    QTest::newRow("absolute") << "/etc/passwd" << "_etc_passwd";
    QTest::newRow("dot runs") << "a..png" << "a.png";
    QTest::newRow("only dots") << ".." << "_";
    QTest::newRow("hidden") << ".profile" << "_profile";
    QTest::newRow("control characters") << QString::fromUtf8("a\tb\nc\x01") << "a_b_c_";
    QTest::newRow("non-latin kept") << QString::fromUtf8("大厅.jpg") << QString::fromUtf8("大厅.jpg");
}

void TestSharedHelpers::sanitizedFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(::sanitizedFileName(name), expected);
}

void TestSharedHelpers::colorFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("four parts") << "255,228,251,245" << QColor(255, 228, 251, 245);
    QTest::newRow("alpha missing") << "10,20,30" << QColor(10, 20, 30, 0);
    QTest::newRow("empty") << "" << QColor(0, 0, 0, 0);
    QTest::newRow("clamped") << "300,-4,128,999" << QColor(255, 0, 128, 255);
    QTest::newRow("not a number") << "red,20,x,40" << QColor(0, 20, 0, 40);
    QTest::newRow("extra parts ignored") << "1,2,3,4,5" << QColor(1, 2, 3, 4);
}

void TestSharedHelpers::colorFromText()
{
    QFETCH(QString, text);
    QFETCH(QColor, expected);
    const QColor color = ::colorFromText(text);
    QVERIFY(color.isValid());
    QCOMPARE(color, expected);
}

void TestSharedHelpers::colorToTextReadsBack()
{
    const QColor color(1, 76, 169, 210);
    QCOMPARE(colorToText(color), QStringLiteral("1,76,169,210"));
    QCOMPARE(::colorFromText(colorToText(color)), color);
}

void TestSharedHelpers::atomicWriteReplacesWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new/folder/file.txt"));
    QVERIFY(writeFileAtomically(path, QByteArray("first")));
    QVERIFY(writeFileAtomically(path, QByteArray("second")));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("second"));
}

void TestSharedHelpers::abandonedWriteKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file.txt"));
    QVERIFY(writeFileAtomically(path, QByteArray("old content")));

    QString error;
    const bool written = writeFileAtomically(
        path,
        [](QIODevice &device) {
            device.write("half of the new");
            return false;
        },
        &error);
    QVERIFY(!written);
    QVERIFY(!error.isEmpty());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old content"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("file.txt")});
}

void TestSharedHelpers::unwritablePathIsReported()
{
    QTemporaryDir dir;
    // A plain file where the folder should be.
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    QVERIFY(writeFileAtomically(blocker, QByteArray("x")));

    QString error;
    QVERIFY(!writeFileAtomically(blocker + QStringLiteral("/file.txt"), QByteArray("y"), &error));
    QVERIFY(error.contains(QStringLiteral("blocker")));
}

QTEST_GUILESS_MAIN(TestSharedHelpers)
#include "tst_sharedhelpers.moc"
