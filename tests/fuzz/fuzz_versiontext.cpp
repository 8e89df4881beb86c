// Judges the input as the update server's version text. A text taken as a
// newer version names the installer to download: that name must stay a
// plain file name in the download folder and a plain path on the server.
#include "fuzzsupport.h"

#include "app/autoupdate.h"

#include <QDir>
#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The check drops a longer answer before reading it.
    if (size > size_t(AutoUpdate::maxVersionSize))
        return 0;
    const QString version =
        AutoUpdate::judgeVersion(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (version == AutoUpdate::buildDate())
        return 0;
    FuzzSupport::require(AutoUpdate::isNewer(version), "a version taken is newer");

    const QString fileName = AutoUpdate::installerPrefix() + version + QStringLiteral("_win32_setup.exe");
    const QString folder = QStringLiteral("/tmp/skyloom-update-AbCdEf");
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + fileName);
    FuzzSupport::require(QFileInfo(path).path() == folder && QFileInfo(path).fileName() == fileName,
                         "the installer stays in the download folder");

    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("updates.example.org"));
    url.setPath(QStringLiteral("/downloadExe/") + fileName);
    const QUrl sent(url.toString(QUrl::FullyEncoded));
    FuzzSupport::require(sent.isValid() && sent.path() == QStringLiteral("/downloadExe/") + fileName
                             && !sent.hasQuery() && !sent.hasFragment(),
                         "the installer's address is the folder's address and its name");
    return 0;
}
