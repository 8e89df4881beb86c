// Judges the input as the update server's version text. A text taken as a
// newer version names the installer to download: that name must stay a
// plain file name in the download folder and a plain path on the server,
// by default and with the input itself as the installer-name setting.
#include "fuzzsupport.h"

#include "app/autoupdate.h"
#include "app/shellsettings.h"
#include "document/appsettings.h"

#include <QDir>
#include <QSettings>
#include <QUrl>

namespace {

// A name that is not plain is refused (empty) before any download.
void checkInstallerName(const QString &fileName)
{
    if (fileName.isEmpty())
        return;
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
}

} // namespace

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

    appSettings()->remove(QLatin1String(ShellSettings::updateInstallerKey));
    checkInstallerName(ShellSettings::installerFileName(version));
    appSettings()->setValue(QLatin1String(ShellSettings::updateInstallerKey),
                            QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    checkInstallerName(ShellSettings::installerFileName(version));
    return 0;
}

