// Writes a file whole or not at all.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// The content goes to a temporary file beside the target, which replaces the
// target only once everything was written; on any failure the old file stays
// as it was. writeContent returns false to give up (for instance when its XML
// writer reports an error). Missing parent folders are created. On failure
// the result is false and errorText, when given, says why.
bool writeFileAtomically(const QString &path,
                         const std::function<bool(QIODevice &)> &writeContent,
                         QString *errorText = nullptr);

bool writeFileAtomically(const QString &path, const QByteArray &content,
                         QString *errorText = nullptr);
