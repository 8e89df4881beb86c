#include "publish/mediacontent.h"

#include <QMimeDatabase>
#include <QtEndian>

namespace {

// Signatures at the start of a file that the shared MIME database does not
// know, of kinds the file dialogs may offer.
struct Signature
{
    const char *start;
    const char *type;
};

const Signature extraSignatures[] = {
    // Flash movies compressed with LZMA (Flash Player 11 and later); the
    // database knows only the plain and the zlib-compressed ones.
    {"ZWS", "application/vnd.adobe.flash.movie"},
};

// An MP4 file and its kin begin with a file-type box: its size, "ftyp", the
// major brand, a version, then the brands the file is compatible with. The
// database knows a few major brands; files of the kind are written with
// many others (fragmented, for streaming, named by their codec), which list
// a brand it knows among those they are compatible with. The first brand,
// major first, of which the database knows the type gives the file's type;
// an invalid type when none does.
QMimeType fileTypeBoxType(const QMimeDatabase &database, const QByteArray &head)
{
    constexpr int brandsStart = 8;
    constexpr int compatibleStart = 16;
    if (head.size() < brandsStart + 4 || head.mid(4, 4) != "ftyp")
        return QMimeType();
    const qint64 boxSize = qFromBigEndian<quint32>(head.constData());
    const qint64 end = qMin<qint64>(boxSize, head.size());
    for (qint64 at = brandsStart; at + 4 <= end; at = at == brandsStart ? compatibleStart : at + 4) {
        // The brand alone in a box of its own, as the database's
        // signatures look for it.
        const QByteArray probe = QByteArray("\0\0\0\x10" "ftyp", 8) + head.mid(at, 4) + QByteArray(4, '\0');
        const QMimeType type = database.mimeTypeForData(probe);
        if (type.isValid() && !type.isDefault())
            return type;
    }
    return QMimeType();
}

} // namespace

namespace MediaContent {

QMimeType typeOf(const QByteArray &head)
{
    const QMimeDatabase database;
    for (const Signature &signature : extraSignatures) {
        if (head.startsWith(signature.start))
            return database.mimeTypeForName(QLatin1String(signature.type));
    }
    const QMimeType type = database.mimeTypeForData(head);
    if (type.isDefault()) {
        if (const QMimeType boxed = fileTypeBoxType(database, head); boxed.isValid())
            return boxed;
    }
    return type;
}

bool isOneOf(const QMimeType &type, const QStringList &suffixes)
{
    if (!type.isValid() || type.isDefault())
        return false;
    const QMimeDatabase database;
    for (const QString &suffix : suffixes) {
        for (const QMimeType &named : database.mimeTypesForFileName(QStringLiteral("file.") + suffix)) {
            if (!named.isDefault() && type.inherits(named.name()))
                return true;
        }
    }
    return false;
}

} // namespace MediaContent
