#include "publish/mediacontent.h"

#include <QMimeDatabase>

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

} // namespace

namespace MediaContent {

QMimeType typeOf(const QByteArray &head)
{
    const QMimeDatabase database;
    for (const Signature &signature : extraSignatures) {
        if (head.startsWith(signature.start))
            return database.mimeTypeForName(QLatin1String(signature.type));
    }
    return database.mimeTypeForData(head);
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
