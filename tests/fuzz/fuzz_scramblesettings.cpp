// Reads the input's first line as the scrambling table and its second as the
// key, as typed into the settings store, and the rest as a published
// description. An accepted table and key must scramble and descramble any
// bytes back to themselves and read back from their own text form.
#include "fuzzsupport.h"

#include "publish/scrambler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype tableEnd = input.indexOf('\n');
    const qsizetype keyEnd = tableEnd < 0 ? -1 : input.indexOf('\n', tableEnd + 1);
    const QString tableText = QString::fromUtf8(input.left(tableEnd < 0 ? input.size() : tableEnd));
    const QString keyText = tableEnd < 0 ? QString()
                                         : QString::fromUtf8(input.mid(tableEnd + 1, keyEnd < 0 ? -1 : keyEnd - tableEnd - 1));
    const QByteArray description = keyEnd < 0 ? QByteArray() : input.mid(keyEnd + 1);

    QByteArray table;
    QByteArray key;
    QString error;
    const bool tableRead = Scrambler::parseTable(tableText, &table, &error);
    FuzzSupport::require(tableRead || !error.isEmpty(), "a refused table is explained");
    error.clear();
    const bool keyRead = Scrambler::parseKey(keyText, &key, &error);
    FuzzSupport::require(keyRead || !error.isEmpty(), "a refused key is explained");

    Scrambler scrambler;
    if (tableRead) {
        FuzzSupport::require(scrambler.setTable(table), "an accepted table is a permutation");
        QByteArray again;
        FuzzSupport::require(Scrambler::parseTable(Scrambler::tableText(table), &again) && again == table,
                             "the table reads back from its text");
    }
    if (keyRead) {
        FuzzSupport::require(scrambler.setKey(key), "an accepted key has 20 bytes");
        QByteArray again;
        FuzzSupport::require(Scrambler::parseKey(Scrambler::keyText(key), &again) && again == key,
                             "the key reads back from its text");
    }
    FuzzSupport::require(scrambler.unscrambled(scrambler.scrambled(description)) == description,
                         "scrambled bytes descramble to themselves");
    FuzzSupport::require(scrambler.scrambled(scrambler.unscrambled(description)) == description,
                         "descrambled bytes scramble to themselves");
    return 0;
}
