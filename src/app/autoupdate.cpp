/*
 * Runs the update as a chain of asynchronous requests, each finished signal starting the next
 * step. checkVersion() fetches a short text, and versionReplyFinished() reports the version it
 * judges from it. download() streams the installer into a fresh temporary folder,
 * fileRequestFinished() then asks for the signature, and signatureRequestFinished() verifies the
 * two files and hands the path on. A failing download step goes through fail(), which removes the
 * folder before it signals. The kept reply pointers show which request is still running.
 */
#include "app/autoupdate.h"

#include "app/signaturecheck.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Accepts the codes 0x21 to 0x7e except those that would split a path or change the meaning of a
// URL.
bool isSafeVersionCharacter(QChar c)
{
    const char16_t code = c.unicode();
    if (code <= 0x20 || code >= 0x7f)
        return false;
    return c != QLatin1Char('/') && c != QLatin1Char('\\') && c != QLatin1Char('?')
        && c != QLatin1Char('#') && c != QLatin1Char('%');
}

// A reply without an HTTP status is judged by its error alone. Any status outside 200 to 299
// counts as an error, so a redirect that ends up here does too.
bool isErrorReply(QNetworkReply *reply)
{
    if (reply->error() != QNetworkReply::NoError)
        return true;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() && (status.toInt() < 200 || status.toInt() > 299);
}

// The reply that just finished, taken from where it was kept; null when it
// was abandoned meanwhile.
QNetworkReply *takeFinished(QPointer<QNetworkReply> &kept)
{
    QNetworkReply *reply = kept;
    if (reply) {
        // Deleted later, not at once: the caller runs inside the reply's own finished signal and
        // still reads its error and body.
        reply->deleteLater();
        kept.clear();
    }
    return reply;
}

// Stops the request once it brings more than a few bytes.
void limitSize(QNetworkReply *reply, qint64 maxSize)
{
    // The announced total counts as well, so an oversized reply can be stopped before its body has
    // arrived. The abort ends in the finished signal with an error set, which the finished slots
    // treat like any failed request.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxSize](qint64 done, qint64 total) {
        if (done > maxSize || total > maxSize)
            reply->abort();
    });
}

} // namespace

AutoUpdate::AutoUpdate(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_server(ShellSettings::updateServer())
{
}

AutoUpdate::~AutoUpdate()
{
    for (QNetworkReply *reply : {m_versionReply.data(), m_fileReply.data(), m_signatureReply.data()}) {
        if (reply) {
            // Disconnected first, as abort() emits finished and the slots would otherwise run on
            // an object being destroyed.
            reply->disconnect(this);
            reply->abort();
        }
    }
    // A verified installer has been handed on by its path, so its folder must outlive this object.
    if (!m_verified)
        removeDownload();
}

bool AutoUpdate::isNewer(const QString &version)
{
    if (version.contains(QLatin1String("..")))
        return false;
    for (QChar c : version) {
        if (!isSafeVersionCharacter(c))
            return false;
    }
    // Plain text order: "20130305" is newer than "20130304", the same text is not, and "20130304b"
    // is, being longer with the same start. An empty text sorts first and is never newer.
    return buildDate() < version;
}

QString AutoUpdate::judgeVersion(const QByteArray &body)
{
    // One character per byte, as the server writes plain ASCII.
    const QString version = QString::fromLatin1(body).trimmed();
    return isNewer(version) ? version : buildDate();
}

QNetworkReply *AutoUpdate::get(const QString &path)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(m_server.host);
    url.setPort(m_server.port);
    url.setPath(path);
    return m_network->get(QNetworkRequest(url));
}

bool AutoUpdate::checkVersion()
{
    if (m_server.host.isEmpty())
        return false;
    // The abort emits finished, so versionReplyFinished() drops the old reply as an error, without
    // a signal, before the new one is stored.
    if (m_versionReply)
        m_versionReply->abort();
    m_versionReply = get(m_server.versionPath);
    // A version text is a few bytes; anything longer is not one.
    limitSize(m_versionReply, maxVersionSize);
    connect(m_versionReply, &QNetworkReply::finished, this, &AutoUpdate::versionReplyFinished);
    return true;
}

void AutoUpdate::versionReplyFinished()
{
    QNetworkReply *reply = takeFinished(m_versionReply);
    if (!reply)
        return;
    // An error page says nothing about versions: "Not Found" would sort
    // after every date.
    if (isErrorReply(reply))
        return;
    const QByteArray body = reply->readAll();
    // The body itself is measured too, since limitSize() acts only on progress signals. The limit
    // applies before trimming: 20 bytes with the line end pass, 21 are dropped without a signal.
    if (body.size() > maxVersionSize)
        return;
    emit newVersion(judgeVersion(body));
}

void AutoUpdate::download(const QString &fileName)
{
    // One download at a time: a call during either of its two requests is ignored without a
    // signal.
    if (m_fileReply || m_signatureReply)
        return;
    removeDownload();
    // A folder of its own that no one else can write into, so that nothing
    // can be slipped in between the check and the start.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/skyloom-update-XXXXXX"));
    if (!folder.isValid()) {
        fail(QStringLiteral("No download folder: %1").arg(folder.errorString()));
        return;
    }
    // The folder object ends with this function and would take the folder with it. From here on
    // removeDownload() deletes it through m_folder.
    folder.setAutoRemove(false);
    m_folder = folder.path();
    m_downloadPath = m_folder + QLatin1Char('/') + fileName;
    m_downloadFile = std::make_unique<QFile>(m_downloadPath);
    if (!m_downloadFile->open(QIODevice::WriteOnly)) {
        fail(QStringLiteral("Cannot write %1: %2").arg(m_downloadPath, m_downloadFile->errorString()));
        return;
    }
    m_fileReply = get(m_server.downloadPath + fileName);
    connect(m_fileReply, &QNetworkReply::readyRead, this, &AutoUpdate::fileReadyRead);
    connect(m_fileReply, &QNetworkReply::downloadProgress, this, &AutoUpdate::updateDataReadProgress);
    connect(m_fileReply, &QNetworkReply::finished, this, &AutoUpdate::fileRequestFinished);
}

void AutoUpdate::fileReadyRead()
{
    if (!m_fileReply || !m_downloadFile)
        return;
    const QByteArray data = m_fileReply->readAll();
    // A short write, as on a full disk, ends the request. The abort leads to
    // fileRequestFinished(), which sees the error and calls fail().
    if (m_downloadFile->write(data) != data.size())
        m_fileReply->abort();
}

void AutoUpdate::fileRequestFinished()
{
    QNetworkReply *reply = takeFinished(m_fileReply);
    if (!reply)
        return;
    if (isErrorReply(reply)) {
        fail(QStringLiteral("The installer did not arrive: %1").arg(reply->errorString()));
        return;
    }
    fileReadyRead();
    // Flushed explicitly because close() returns nothing, so a failed write of buffered data would
    // go unnoticed.
    const bool written = m_downloadFile->flush();
    m_downloadFile->close();
    QFile downloaded(m_downloadPath);
    char first = 0;
    // A page in place of the installer.
    if (!written || !downloaded.open(QIODevice::ReadOnly) || !downloaded.getChar(&first) || first == '<') {
        fail(QStringLiteral("The server sent no installer"));
        return;
    }
    downloaded.close();

    const QString fileName = QFileInfo(m_downloadPath).fileName();
    // The signature lies beside the installer on the server, under the same name with ".sig"
    // added.
    m_signatureReply = get(m_server.downloadPath + fileName + QStringLiteral(".sig"));
    limitSize(m_signatureReply, SignatureCheck::maxSignatureSize);
    connect(m_signatureReply, &QNetworkReply::finished, this, &AutoUpdate::signatureRequestFinished);
}

void AutoUpdate::signatureRequestFinished()
{
    QNetworkReply *reply = takeFinished(m_signatureReply);
    if (!reply)
        return;
    if (isErrorReply(reply)) {
        fail(QStringLiteral("The installer's signature did not arrive: %1").arg(reply->errorString()));
        return;
    }
    const QString signaturePath = m_downloadPath + QStringLiteral(".sig");
    QFile signature(signaturePath);
    const QByteArray data = reply->readAll();
    // The check reads the signature by its path, so all bytes must have left the buffer before it
    // starts.
    if (!signature.open(QIODevice::WriteOnly) || signature.write(data) != data.size() || !signature.flush()) {
        fail(QStringLiteral("Cannot write %1").arg(signaturePath));
        return;
    }
    signature.close();

    QString error;
    if (!SignatureCheck::verifyDetached(m_downloadPath, signaturePath, m_server.keyring, &error)) {
        // Without a keyring the cause is a missing setting, so the message names the one to fill
        // in.
        if (m_server.keyring.isEmpty())
            error += QStringLiteral(": fill in ") + ShellSettings::describeSetting(ShellSettings::updateKeyringKey);
        fail(error);
        return;
    }
    // From here on the destructor leaves the folder alone; set before the signal, so that this
    // holds for whatever the receiver does.
    m_verified = true;
    emit fileDownloadEnd(m_downloadPath);
}

// The signal comes last, when the files are gone and the finished reply is no longer kept, so a
// receiver may call download() again from its slot. Callers must return right after this.
void AutoUpdate::fail(const QString &reason)
{
    qWarning().noquote() << "Update:" << reason;
    removeDownload();
    emit fileDownloadError();
}

void AutoUpdate::removeDownload()
{
    // Closes the file before its folder is removed.
    m_downloadFile.reset();
    // The test is essential: a QDir made from an empty path means the current directory, which
    // would then be removed with all it holds.
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
    m_folder.clear();
}
