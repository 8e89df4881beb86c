// Scrambles the Flash tour description so that only a reader that knows the
// same position table and key sees it in the clear: bytes move inside blocks
// of 20 and every byte is combined with the key.
#pragma once

#include <QByteArray>
#include <QString>

class QSettings;

class Scrambler
{
public:
    static constexpr int BlockSize = 20;

    // Keys in the settings store. The table is 20 numbers, a permutation of
    // 0..19 separated by spaces or commas; the key is 20 bytes written as 40
    // hexadecimal digits, spaces between them allowed. Unset or empty, each
    // is the built-in value.
    static constexpr char tableSettingKey[] = "Publish/ScrambleTable";
    static constexpr char keySettingKey[] = "Publish/ScrambleKey";

    // Starts with the built-in table and key.
    Scrambler();

    static QByteArray builtInTable();
    static QByteArray builtInKey();

    // Entry j of the table is the position inside a block to which the
    // block's byte j moves. A table that is not a permutation of 0..19, or
    // a key not of 20 bytes, is refused with a message; the scrambler keeps
    // what it had.
    bool setTable(const QByteArray &table, QString *errorText = nullptr);
    bool setKey(const QByteArray &key, QString *errorText = nullptr);
    QByteArray table() const { return m_table; }
    QByteArray key() const { return m_key; }

    // Takes the table and key from the store (the program's own store when
    // none is given). On false nothing changed and errorText names the
    // setting and what is wrong with it.
    bool loadSettings(QString *errorText = nullptr);
    bool loadSettings(const QSettings &settings, QString *errorText = nullptr);

    // The store's text forms. An empty text gives the built-in value.
    static bool parseTable(const QString &text, QByteArray *table, QString *errorText = nullptr);
    static bool parseKey(const QString &text, QByteArray *key, QString *errorText = nullptr);
    static QString tableText(const QByteArray &table);
    static QString keyText(const QByteArray &key);

    // Writes the scrambled form of src into dst; both hold len bytes and
    // must not overlap. Blocks starting before len - 20 are permuted, so the
    // last 1 to 20 bytes keep their places; then byte n is combined with key
    // byte n % 20.
    void scrambleBuffer(const char *src, char *dst, int len) const;
    // The inverse: unscrambleBuffer of a scrambled buffer gives the original.
    void unscrambleBuffer(const char *src, char *dst, int len) const;

    QByteArray scrambled(const QByteArray &plain) const;
    QByteArray unscrambled(const QByteArray &data) const;

    // Scrambles the file in place; the new content replaces the old only
    // once it is written whole. A file that cannot be scrambled is removed,
    // so that no description stays in the clear; then the result is false
    // and errorText says why. A missing file is reported the same way.
    bool scrambleFile(const QString &path, QString *errorText = nullptr) const;

private:
    QByteArray m_table;
    QByteArray m_key;
};
