// Checks a detached OpenPGP signature of a file with gpgv, against the keys
// of one keyring file and no others.
#pragma once

#include <QString>

namespace SignatureCheck {

// A signature larger than this is refused: a detached signature takes a few
// hundred bytes, while a signature that carries its own signed data (which
// gpgv would check in place of the file) is as large as that data.
inline constexpr qint64 maxSignatureSize = 16 * 1024;

// True only when gpgv ran and found a good signature of the file by a key
// of the keyring. A missing keyring, signature or gpgv, a bad signature or
// a gpgv that does not finish all give false, with the reason in errorText.
bool verifyDetached(const QString &file, const QString &signature, const QString &keyring,
                    QString *errorText = nullptr);

} // namespace SignatureCheck
