#include "document/atomicwrite.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool fail(QString *errorText, const QString &text)
{
    if (errorText)
        *errorText = text;
    return false;
}

} // namespace

bool writeFileAtomically(const QString &path,
                         const std::function<bool(QIODevice &)> &writeContent,
                         QString *errorText)
{
    if (path.isEmpty())
        return fail(errorText, QStringLiteral("No file name given"));

    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(errorText, QStringLiteral("Cannot create the folder %1").arg(folder));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(errorText, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));

    if (!writeContent(file)) {
        const QString reason = file.error() != QFileDevice::NoError
            ? file.errorString()
            : QStringLiteral("the content could not be written");
        file.cancelWriting();
        return fail(errorText, QStringLiteral("Cannot write %1: %2").arg(path, reason));
    }
    if (!file.commit())
        return fail(errorText, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return true;
}

bool writeFileAtomically(const QString &path, const QByteArray &content, QString *errorText)
{
    return writeFileAtomically(
        path, [&content](QIODevice &device) { return device.write(content) == content.size(); },
        errorText);
}
