/*
 * Checks a scrambler that works on blocks of twenty bytes, moving the bytes inside a block by a
 * table and combining each with a repeating key by exclusive or. The first tests hold one of the
 * two steps neutral to examine the other, then the round trip and wrong settings are tried. Later
 * ones cover scrambling a file in place, reading table and key from an ini store, and the command
 * line tool that prints a scrambled file in the clear. The tests share one temporary folder for
 * the whole run, so files left by an earlier test are still there for a later one.
 */
#include "publish/scrambler.h"

#include "buildpaths.h"
#include "filesizelimit.h"
#include "testsupport.h"
#include "workwait.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Bytes 1, 2, 3, ...: each value once, so that a byte's value tells where
// it came from.
QByteArray countingBytes(int length)
{
    // The values stay distinct up to a length of 255, well above the 61 bytes used here.
    QByteArray bytes;
    for (int n = 0; n < length; ++n)
        bytes.append(char(n + 1));
    return bytes;
}

QByteArray randomBytes(int length, quint32 seed)
{
    // A fixed seed gives the same bytes on every run, so a failure can be repeated. The array may
    // start uninitialized because the loop overwrites every byte.
    QRandomGenerator generator(seed);
    QByteArray bytes(length, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

QByteArray zeroKey()
{
    return QByteArray(Scrambler::BlockSize, '\0');
}

QByteArray identityTable()
{
    // Entry n holds n, so each byte is sent to its own place and only the key has an effect.
    QByteArray table;
    for (int n = 0; n < Scrambler::BlockSize; ++n)
        table.append(char(n));
    return table;
}

QByteArray fileContent(const QString &path)
{
    // The marker keeps an unreadable file from passing for an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

class TestScrambler : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void blocksBeforeTheLastTwentyBytesMove_data();
    void blocksBeforeTheLastTwentyBytesMove();
    void keyFollowsTheBytePosition();
    void roundTripsEveryLength();
    void differentKeyOrTableDoesNotDescramble();
    // Qt Test runs the slots in the order they are declared. This one expects bindata.lx to be the
    // only file in m_folder, so tests that leave other files there have to come after it.
    void fileIsScrambledInPlace();
    void emptyFileStaysEmpty();
    void missingFileIsReportedAndNotMade();
    void fileThatCannotBeReplacedIsRemoved();
    void settingsOfTheStore_data();
    void settingsOfTheStore();
    void malformedSettingsAreRefused_data();
    void malformedSettingsAreRefused();
    void toolPrintsTheDescriptionInTheClear();

private:
    QString writeStore(const QString &name, const QByteArray &content);
    // One folder for the whole run, not one per test. Two tests write bindata.lx, the later
    // replacing what the earlier left.
    QTemporaryDir m_folder;
};

void TestScrambler::initTestCase()
{
    TestSupport::isolateConfiguration();
    QVERIFY(m_folder.isValid());
}

// With a key of zeros only the moves are left: the blocks that start before
// len - 20 move by the table, every later byte keeps its place.
void TestScrambler::blocksBeforeTheLastTwentyBytesMove_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("movedBlocks");
    QTest::newRow("1") << 1 << 0;
    QTest::newRow("20: none") << 20 << 0;
    QTest::newRow("21") << 21 << 1;
    // With 40 bytes the limit is 40 - 20 = 20, and the block starting at 20 is not before it, so a
    // complete second block stays unmoved.
    QTest::newRow("40: the block at 0 only") << 40 << 1;
    QTest::newRow("41: blocks at 0 and 20") << 41 << 2;
    // Here the limit is 25: the blocks at 0 and 20 start before it and the one at 40 does not, so
    // bytes 40 to 44 keep their place.
    QTest::newRow("45: blocks at 0 and 20") << 45 << 2;
    QTest::newRow("61") << 61 << 3;
}

void TestScrambler::blocksBeforeTheLastTwentyBytesMove()
{
    QFETCH(int, length);
    QFETCH(int, movedBlocks);
    Scrambler scrambler;
    QVERIFY(scrambler.setKey(zeroKey()));
    const QByteArray table = scrambler.table();
    const QByteArray plain = countingBytes(length);
    const QByteArray result = scrambler.scrambled(plain);
    QCOMPARE(result.size(), length);

    // Two moved blocks give 40. Below this index the table applies, and from it on the result must
    // equal the input.
    const int movedEnd = movedBlocks * Scrambler::BlockSize;
    for (int block = 0; block < movedEnd; block += Scrambler::BlockSize) {
        // The table holds destinations: byte j of a block goes to position table[j] of the same
        // block. If table[0] were 5, the block's first byte would be found at index 5.
        for (int j = 0; j < Scrambler::BlockSize; ++j)
            QCOMPARE(result[block + int(table[j])], plain[block + j]);
    }
    // The built-in table leaves no byte in its place.
    for (int n = 0; n < movedEnd; ++n)
        QVERIFY2(result[n] != plain[n], qPrintable(QString::number(n)));
    QCOMPARE(result.mid(movedEnd), plain.mid(movedEnd));
}

void TestScrambler::keyFollowsTheBytePosition()
{
    Scrambler scrambler;
    QVERIFY(scrambler.setTable(identityTable()));
    const QByteArray key = scrambler.key();
    // 45 bytes make two full blocks and five more, so the tail that is never moved is examined as
    // well.
    const QByteArray plain = randomBytes(45, 7);
    const QByteArray result = scrambler.scrambled(plain);
    // Combining result and input by exclusive or leaves just the key byte that was applied.
    // Position 43 has to show key byte 3, so the key also covers the unmoved tail.
    for (int n = 0; n < plain.size(); ++n)
        QCOMPARE(char(result[n] ^ plain[n]), key[n % Scrambler::BlockSize]);
    // Key byte 0 applies to positions 0, 20 and 40.
    QCOMPARE(char(result[40] ^ plain[40]), key[0]);
}

void TestScrambler::roundTripsEveryLength()
{
    Scrambler builtIn;
    // A second scrambler with its own table and key shows that undoing works from the values that
    // were set, not from the built-in ones.
    Scrambler other;
    QVERIFY(other.setTable(QByteArray::fromHex("0102030405060708090a0b0c0d0e0f1011121300")));
    QVERIFY(other.setKey(randomBytes(Scrambler::BlockSize, 99)));
    // The range takes in empty input, lengths below one block and both sides of each multiple of
    // 20 up to 100, where the number of moved blocks changes.
    for (int length = 0; length <= 100; ++length) {
        const QByteArray plain = randomBytes(length, quint32(length));
        for (const Scrambler *scrambler : {&builtIn, &other}) {
            const QByteArray data = scrambler->scrambled(plain);
            QCOMPARE(data.size(), length);
            QCOMPARE(scrambler->unscrambled(data), plain);
        }
        // Empty input is left out because its result is empty too and therefore equal.
        if (length > 0)
            QVERIFY(builtIn.scrambled(plain) != plain);
    }
}

void TestScrambler::differentKeyOrTableDoesNotDescramble()
{
    const QByteArray plain("<Root><System><ProjectName>tour</ProjectName></System></Root>");
    const Scrambler writer;
    const QByteArray data = writer.scrambled(plain);

    Scrambler otherKey;
    QByteArray key = writer.key();
    // A single bit of key byte 3 is flipped, the smallest change that makes a different key.
    key[3] = char(key[3] ^ 0x40);
    QVERIFY(otherKey.setKey(key));
    const QByteArray withOtherKey = otherKey.unscrambled(data);
    QVERIFY(withOtherKey != plain);
    // Only the bytes that met the changed key byte come out wrong.
    int wrong = 0;
    for (int n = 0; n < plain.size(); ++n)
        wrong += withOtherKey[n] != plain[n] ? 1 : 0;
    // Counts the positions n below the length with n % 20 equal to 3. The text has 61 bytes, so
    // (61 + 19 - 3) / 20 = 3, for positions 3, 23 and 43 of the key.
    QCOMPARE(wrong, (plain.size() + Scrambler::BlockSize - 1 - 3) / Scrambler::BlockSize);

    Scrambler otherTable;
    // The key stays the built-in one here, so the mismatch comes from the table alone.
    QVERIFY(otherTable.setTable(identityTable()));
    QVERIFY(otherTable.unscrambled(data) != plain);
}

void TestScrambler::fileIsScrambledInPlace()
{
    const QString path = m_folder.filePath(QStringLiteral("bindata.lx"));
    const QByteArray plain = randomBytes(1000, 3);
    QVERIFY(TestSupport::writeFile(path, plain));
    const Scrambler scrambler;
    QString error;
    QVERIFY2(scrambler.scrambleFile(path, &error), qPrintable(error));
    // The file must hold the same bytes as scrambling in memory gives, so both ways can be read
    // back alike.
    QCOMPARE(fileContent(path), scrambler.scrambled(plain));
    // Nothing may be left beside the file, in particular no temporary one from replacing it.
    QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("bindata.lx")});
}

void TestScrambler::emptyFileStaysEmpty()
{
    const QString path = m_folder.filePath(QStringLiteral("empty.lx"));
    QVERIFY(TestSupport::writeFile(path, QByteArray()));
    // An empty file counts as success, not as an error. The call also shows that the error
    // argument may be omitted.
    QVERIFY(Scrambler().scrambleFile(path));
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(QFileInfo(path).size(), 0);
}

void TestScrambler::missingFileIsReportedAndNotMade()
{
    const QString path = m_folder.filePath(QStringLiteral("gone.lx"));
    QString error;
    QVERIFY(!Scrambler().scrambleFile(path, &error));
    QVERIFY2(error.contains(QStringLiteral("gone.lx")), qPrintable(error));
    QVERIFY(!QFileInfo::exists(path));
}

// The new content is written beside the file first; a disk that takes no
// more makes that fail. The plain description must not stay behind.
void TestScrambler::fileThatCannotBeReplacedIsRemoved()
{
    const QString path = m_folder.filePath(QStringLiteral("bindata.lx"));
    // Written before the limit is set, so the 4013 bytes of plain text are complete on disk when
    // scrambling starts.
    QVERIFY(TestSupport::writeFile(path, "<Root>" + QByteArray(4000, ' ') + "</Root>"));
    QString error;
    {
        // 1024 bytes are fewer than the new content needs, so writing it must fail. The limit
        // holds for this block only and is lifted before the results are checked.
        const FileSizeLimit fullDisk(1024);
        QVERIFY(fullDisk.isSet());
        QVERIFY(!Scrambler().scrambleFile(path, &error));
    }
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    // The original is gone although the call failed: losing the file is preferred to leaving it
    // readable.
    QVERIFY(!QFileInfo::exists(path));
}

QString TestScrambler::writeStore(const QString &name, const QByteArray &content)
{
    // Returns an empty string if the file cannot be written. Data-driven tests pass the row's
    // name, which gives each row a store of its own.
    const QString path = m_folder.filePath(name + QStringLiteral(".ini"));
    return TestSupport::writeFile(path, content) ? path : QString();
}

void TestScrambler::settingsOfTheStore_data()
{
    QTest::addColumn<QByteArray>("store");
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QByteArray>("key");
    const QByteArray reversed = QByteArray::fromHex("131211100f0e0d0c0b0a09080706050403020100");
    const QByteArray key = QByteArray::fromHex("00112233445566778899aabbccddeeff01234567");
    QTest::newRow("unset: built-in")
        << QByteArray("[General]\nlanguage=en\n") << Scrambler::builtInTable() << Scrambler::builtInKey();
    QTest::newRow("empty: built-in")
        << QByteArray("[Publish]\nScrambleTable=\nScrambleKey=\n") << Scrambler::builtInTable()
        << Scrambler::builtInKey();
    QTest::newRow("spaces and hex digits")
        << QByteArray("[Publish]\nScrambleTable=19 18 17 16 15 14 13 12 11 10 9 8 7 6 5 4 3 2 1 0\n"
                      "ScrambleKey=00112233445566778899aabbccddeeff01234567\n")
        << reversed << key;
    // QSettings splits an unquoted ini value at its commas and returns a list of strings, so the
    // loader has to cope with a list as well as with a single string.
    QTest::newRow("typed with commas, upper-case digits in pairs")
        << QByteArray("[Publish]\nScrambleTable=19, 18,17,16,15,14,13,12,11,10,9,8,7,6,5,4,3,2,1,0\n"
                      "ScrambleKey=00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF 01 23 45 67\n")
        << reversed << key;
}

void TestScrambler::settingsOfTheStore()
{
    QFETCH(QByteArray, store);
    QFETCH(QByteArray, table);
    QFETCH(QByteArray, key);
    const QString path = writeStore(QString::fromLatin1(QTest::currentDataTag()), store);
    QVERIFY(!path.isEmpty());
    const QSettings settings(path, QSettings::IniFormat);
    Scrambler scrambler;
    QString error;
    QVERIFY2(scrambler.loadSettings(settings, &error), qPrintable(error));
    QCOMPARE(scrambler.table(), table);
    QCOMPARE(scrambler.key(), key);
    // The store's text form reads back.
    QByteArray reread;
    // The text forms are what a user would put into the store, so parsing them must give back the
    // same bytes. reread serves both calls, which therefore have to replace its content and not
    // append to it.
    QVERIFY(Scrambler::parseTable(Scrambler::tableText(table), &reread));
    QCOMPARE(reread, table);
    QVERIFY(Scrambler::parseKey(Scrambler::keyText(key), &reread));
    QCOMPARE(reread, key);
}

void TestScrambler::malformedSettingsAreRefused_data()
{
    QTest::addColumn<QByteArray>("store");
    // The name of the setting that the error message has to mention, so the user knows which of
    // the two to correct.
    QTest::addColumn<QString>("named");
    const QString table = QLatin1String(Scrambler::tableSettingKey);
    const QString key = QLatin1String(Scrambler::keySettingKey);
    QTest::newRow("table too short") << QByteArray("[Publish]\nScrambleTable=0 1 2\n") << table;
    QTest::newRow("table too long")
        << QByteArray("[Publish]\nScrambleTable=0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 0\n") << table;
    // Twenty numbers, all in range, yet 18 appears twice and 19 is missing. Two bytes would land
    // in one place, so checking count and range alone is not enough.
    QTest::newRow("table repeats one")
        << QByteArray("[Publish]\nScrambleTable=0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 18\n") << table;
    QTest::newRow("table past 19")
        << QByteArray("[Publish]\nScrambleTable=0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 20\n") << table;
    QTest::newRow("table negative")
        << QByteArray("[Publish]\nScrambleTable=-1 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19\n") << table;
    QTest::newRow("table not numbers") << QByteArray("[Publish]\nScrambleTable=abc\n") << table;
    QTest::newRow("key of 19 bytes")
        << QByteArray("[Publish]\nScrambleKey=00112233445566778899aabbccddeeff012345\n") << key;
    QTest::newRow("key of 21 bytes")
        << QByteArray("[Publish]\nScrambleKey=00112233445566778899aabbccddeeff0123456789\n") << key;
    // 39 digits, so the last byte would have only half its value.
    QTest::newRow("key with an odd digit")
        << QByteArray("[Publish]\nScrambleKey=00112233445566778899aabbccddeeff0123456\n") << key;
    QTest::newRow("key not hexadecimal")
        << QByteArray("[Publish]\nScrambleKey=zz112233445566778899aabbccddeeff01234567\n") << key;
    // The table would be accepted on its own. The row checks that it is not kept when the key
    // after it is refused, so both have to be read before either is set.
    QTest::newRow("good table, bad key")
        << QByteArray("[Publish]\nScrambleTable=19 18 17 16 15 14 13 12 11 10 9 8 7 6 5 4 3 2 1 0\n"
                      "ScrambleKey=0011\n")
        << key;
}

void TestScrambler::malformedSettingsAreRefused()
{
    QFETCH(QByteArray, store);
    QFETCH(QString, named);
    const QString path = writeStore(QString::fromLatin1(QTest::currentDataTag()), store);
    QVERIFY(!path.isEmpty());
    const QSettings settings(path, QSettings::IniFormat);
    Scrambler scrambler;
    QString error;
    QVERIFY(!scrambler.loadSettings(settings, &error));
    // The message has to name the setting and also the file it was read from.
    QVERIFY2(error.contains(named) && error.contains(QFileInfo(path).fileName()), qPrintable(error));
    // Nothing was taken from a store that was refused.
    QCOMPARE(scrambler.table(), Scrambler::builtInTable());
    QCOMPARE(scrambler.key(), Scrambler::builtInKey());
}

void TestScrambler::toolPrintsTheDescriptionInTheClear()
{
    // Only the key is set, so the tool has to combine it with the built-in table, just as
    // loadSettings() does for the scrambler here.
    const QString store = writeStore(QStringLiteral("tool"),
                                     "[Publish]\nScrambleKey=00112233445566778899aabbccddeeff01234567\n");
    Scrambler scrambler;
    QVERIFY(scrambler.loadSettings(QSettings(store, QSettings::IniFormat)));
    // The output is compared byte by byte, so the tool must pass on the two UTF-8 bytes of the
    // umlaut and the line ends as they are.
    const QByteArray plain = "<Root>\n    <System>Zürich</System>\n</Root>\n";
    const QString path = m_folder.filePath(QStringLiteral("tool.lx"));
    QVERIFY(TestSupport::writeFile(path, scrambler.scrambled(plain)));

    QProcess tool;
    tool.start(QStringLiteral(SKYLOOM_DESCRAMBLE_TOOL), {QStringLiteral("--settings"), store, path});
    // Exit code and output are read after the process has ended, when both are complete.
    QVERIFY(tool.waitForFinished(workWaitMs));
    QCOMPARE(tool.exitCode(), 0);
    QCOMPARE(tool.readAllStandardOutput(), plain);

    // The second run names a file that does not exist. It has to end with a nonzero code and the
    // name on the error output, with nothing on standard output that could be taken for a
    // description.
    tool.start(QStringLiteral(SKYLOOM_DESCRAMBLE_TOOL), {m_folder.filePath(QStringLiteral("none.lx"))});
    QVERIFY(tool.waitForFinished(workWaitMs));
    QVERIFY(tool.exitCode() != 0);
    QVERIFY(tool.readAllStandardOutput().isEmpty());
    QVERIFY(tool.readAllStandardError().contains("none.lx"));
}

// No widgets are used, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestScrambler)
#include "tst_scrambler.moc"
