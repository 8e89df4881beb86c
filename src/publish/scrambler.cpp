/*
 * Scrambles data by moving the bytes within blocks of 20 according to a table and then XORing
 * every byte with a repeating 20-byte key; unscrambling reverses both. An object starts with the
 * built-in table and key, which the setters or loadSettings() replace only after checking them,
 * because the buffer loops index with the table's entries unchecked. The parsers turn settings
 * text into these bytes, and tableText() and keyText() give text the parsers accept.
 * scrambleFile() applies the whole to a file in place.
 */
#include "publish/scrambler.h"

#include "document/appsettings.h"
#include "document/atomicwrite.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>

#include <limits>

namespace {

// The viewer that reads the description carries the same two values.
constexpr unsigned char BuiltInTable[Scrambler::BlockSize] = {
    13, 6, 17, 2, 9, 0, 15, 11, 4, 19, 7, 1, 16, 10, 3, 18, 8, 14, 5, 12};
constexpr unsigned char BuiltInKey[Scrambler::BlockSize] = {
    0x5a, 0xc3, 0x17, 0x9e, 0x42, 0xb8, 0x0d, 0xf1, 0x66, 0x2b,
    0x93, 0xe4, 0x71, 0x08, 0xcd, 0x3f, 0xa5, 0x5c, 0x19, 0xd6};

// Callers may pass null when they do not want the message.
void setScrambleError(QString *errorText, const QString &text)
{
    if (errorText)
        *errorText = text;
}

// With exactly 20 entries, all below 20 and none repeated, every position must occur once. The
// buffer loops rely on this: a repeated entry would overwrite one byte and leave another position
// unwritten.
bool isBlockPermutation(const QByteArray &table)
{
    if (table.size() != Scrambler::BlockSize)
        return false;
    bool seen[Scrambler::BlockSize] = {};
    for (const char entry : table) {
        // Without the cast, a byte such as 200 would be negative where char is signed, pass the
        // range test and index before the start of seen.
        const int position = static_cast<unsigned char>(entry);
        if (position >= Scrambler::BlockSize || seen[position])
            return false;
        seen[position] = true;
    }
    return true;
}

// Both rules lack a closing full stop, because the callers add either one or a semicolon with
// details.
const QString scramblingTableRule = QStringLiteral("The scrambling table must be the numbers 0 to 19, each once");
const QString scramblingKeyRule = QStringLiteral("The scrambling key must be 20 bytes written as 40 hexadecimal digits");

// The number of whole blocks that move: those starting before len - 20.
int permutedBlocks(int len)
{
    // The last whole block stays in place when nothing follows it: 20 bytes give 0 blocks, 21 give
    // 1, 40 give 1 and 41 give 2.
    return len > Scrambler::BlockSize ? (len - 1) / Scrambler::BlockSize : 0;
}

} // namespace

Scrambler::Scrambler()
    : m_table(builtInTable())
    , m_key(builtInKey())
{
}

QByteArray Scrambler::builtInTable()
{
    // The length is passed because a table may hold a zero, which would end a C string early.
    return QByteArray(reinterpret_cast<const char *>(BuiltInTable), BlockSize);
}

QByteArray Scrambler::builtInKey()
{
    return QByteArray(reinterpret_cast<const char *>(BuiltInKey), BlockSize);
}

bool Scrambler::setTable(const QByteArray &table, QString *errorText)
{
    if (!isBlockPermutation(table)) {
        setScrambleError(errorText, scramblingTableRule + QLatin1Char('.'));
        return false;
    }
    m_table = table;
    return true;
}

// Only the length is checked: XOR with any byte value can be undone, so every 20-byte key will do.
bool Scrambler::setKey(const QByteArray &key, QString *errorText)
{
    if (key.size() != BlockSize) {
        setScrambleError(errorText, QStringLiteral("%1; it has %2.").arg(scramblingKeyRule).arg(key.size()));
        return false;
    }
    m_key = key;
    return true;
}

bool Scrambler::loadSettings(QString *errorText)
{
    return loadSettings(*appSettings(), errorText);
}

bool Scrambler::loadSettings(const QSettings &settings, QString *errorText)
{
    const auto settingError = [&](const char *key, const QString &reason) {
        setScrambleError(errorText, QStringLiteral("%1 in %2: %3")
                                .arg(QLatin1String(key), QDir::toNativeSeparators(settings.fileName()), reason));
    };
    // Both values are parsed into locals and assigned together at the end. A bad key thus cannot
    // leave a new table paired with the old key.
    QByteArray table;
    QByteArray key;
    QString reason;
    if (!parseTable(settingsText(settings, QLatin1String(tableSettingKey), QString()), &table, &reason)) {
        settingError(tableSettingKey, reason);
        return false;
    }
    if (!parseKey(settingsText(settings, QLatin1String(keySettingKey), QString()), &key, &reason)) {
        settingError(keySettingKey, reason);
        return false;
    }
    m_table = table;
    m_key = key;
    return true;
}

// Accepts numbers separated by spaces, commas or both, as in "3, 1 2". Text without any entry
// selects the built-in table. The output is written only on success.
bool Scrambler::parseTable(const QString &text, QByteArray *table, QString *errorText)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    const QStringList entries = text.split(separators, Qt::SkipEmptyParts);
    if (entries.isEmpty()) {
        *table = builtInTable();
        return true;
    }
    QByteArray parsed;
    for (const QString &entry : entries) {
        bool isNumber = false;
        const int position = entry.toInt(&isNumber);
        if (!isNumber || position < 0 || position >= BlockSize) {
            // Quotes at most 40 characters, so that a long stray entry cannot swell the message.
            setScrambleError(errorText, QStringLiteral("%1; \"%2\" is not one of them.").arg(scramblingTableRule, entry.left(40)));
            return false;
        }
        parsed.append(char(position));
    }
    // Each entry is already known to be in range, so what can still be wrong is the count or, with
    // 20 numbers, a repetition; the message tells the two apart.
    if (!isBlockPermutation(parsed)) {
        setScrambleError(errorText, QStringLiteral("%1; it has %2 numbers%3.")
                                .arg(scramblingTableRule)
                                .arg(parsed.size())
                                .arg(parsed.size() == BlockSize ? QStringLiteral(" with one repeated") : QString()));
        return false;
    }
    *table = parsed;
    return true;
}

bool Scrambler::parseKey(const QString &text, QByteArray *key, QString *errorText)
{
    QString digits = text;
    // White space may stand anywhere, so the digits can be written in groups, as in "0a 1b".
    digits.remove(QRegularExpression(QStringLiteral("\\s")));
    if (digits.isEmpty()) {
        *key = builtInKey();
        return true;
    }
    static const QRegularExpression hexDigits(QStringLiteral("\\A[0-9A-Fa-f]*\\z"));
    // This must be checked before the conversion, since QByteArray::fromHex() skips invalid
    // characters without reporting them.
    if (!hexDigits.match(digits).hasMatch()) {
        setScrambleError(errorText, scramblingKeyRule + QStringLiteral("; it has other characters."));
        return false;
    }
    if (digits.size() != 2 * BlockSize) {
        setScrambleError(errorText, QStringLiteral("%1; it has %2 digits.").arg(scramblingKeyRule).arg(digits.size()));
        return false;
    }
    *key = QByteArray::fromHex(digits.toLatin1());
    return true;
}

QString Scrambler::tableText(const QByteArray &table)
{
    QStringList numbers;
    for (const char entry : table)
        numbers << QString::number(static_cast<unsigned char>(entry));
    return numbers.join(QLatin1Char(' '));
}

QString Scrambler::keyText(const QByteArray &key)
{
    return QString::fromLatin1(key.toHex());
}

// The two buffers must not overlap: bytes are written out of order, so a move in place would
// overwrite some not yet read. For 45 bytes, two blocks are permuted and the last 5 bytes are only
// XORed.
void Scrambler::scrambleBuffer(const char *src, char *dst, int len) const
{
    if (len <= 0)
        return;
    const int moved = permutedBlocks(len) * BlockSize;
    for (int i = 0; i < moved; i += BlockSize) {
        for (int j = 0; j < BlockSize; ++j)
            dst[i + static_cast<unsigned char>(m_table[j])] = src[i + j];
    }
    for (int n = moved; n < len; ++n)
        dst[n] = src[n];
    // The key goes by the byte's new position. If m_table[0] is 7, the first byte lands at 7 and
    // meets key byte 7.
    for (int n = 0; n < len; ++n)
        dst[n] = char(dst[n] ^ m_key[n % BlockSize]);
}

void Scrambler::unscrambleBuffer(const char *src, char *dst, int len) const
{
    if (len <= 0)
        return;
    const int moved = permutedBlocks(len) * BlockSize;
    for (int i = 0; i < moved; i += BlockSize) {
        for (int j = 0; j < BlockSize; ++j) {
            // Finds where scrambleBuffer() put byte j of this block, and the key byte is chosen by
            // that position too. The number of blocks must come from the same function on both
            // sides.
            const int from = i + static_cast<unsigned char>(m_table[j]);
            dst[i + j] = char(src[from] ^ m_key[from % BlockSize]);
        }
    }
    for (int n = moved; n < len; ++n)
        dst[n] = char(src[n] ^ m_key[n % BlockSize]);
}

QByteArray Scrambler::scrambled(const QByteArray &plain) const
{
    // The buffer can stay uninitialised, since a table that is a permutation makes the loops write
    // every byte.
    QByteArray result(plain.size(), Qt::Uninitialized);
    scrambleBuffer(plain.constData(), result.data(), int(plain.size()));
    return result;
}

QByteArray Scrambler::unscrambled(const QByteArray &data) const
{
    QByteArray result(data.size(), Qt::Uninitialized);
    unscrambleBuffer(data.constData(), result.data(), int(data.size()));
    return result;
}

// Replaces the file's content with its scrambled form. Nothing marks a file as done, so a second
// call scrambles it again.
bool Scrambler::scrambleFile(const QString &path, QString *errorText) const
{
    const QString shownPath = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.exists()) {
        setScrambleError(errorText, QStringLiteral("%1: the file does not exist.").arg(shownPath));
        return false;
    }
    // Once the file is known to exist, a failure also removes it, so that plain content is not
    // left under a name expected to hold scrambled data.
    const auto fail = [&](const QString &reason) {
        QFile::remove(path);
        setScrambleError(errorText, QStringLiteral("%1: %2").arg(shownPath, reason));
        return false;
    };
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const QByteArray plain = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    // Closed before the write, because Windows may refuse to replace a file that is still open.
    file.close();
    // The buffer functions count in int, so a larger size has to be refused before scrambled()
    // narrows it.
    if (plain.size() > std::numeric_limits<int>::max())
        return fail(QStringLiteral("the file is too large to scramble."));

    QString writeError;
    if (!writeFileAtomically(path, scrambled(plain), &writeError)) {
        QFile::remove(path);
        setScrambleError(errorText, writeError);
        return false;
    }
    return true;
}
