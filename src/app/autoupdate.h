// Asks the update server for the newest version's text and downloads that
// version's installer with its detached signature into a private folder;
// the installer is handed on only when the signature verifies.
#pragma once

#include "app/shellsettings.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;

class AutoUpdate : public QObject
{
    Q_OBJECT

public:
    // The running version, compared with the server's text.
    static QString buildDate() { return QStringLiteral("20130304"); }
    // A version text longer than this is not read.
    static constexpr int maxVersionSize = 20;

    // Reads where the update server is from the settings store.
    explicit AutoUpdate(QObject *parent = nullptr);
    // Abandons a running request; an unfinished or refused download is
    // removed with its folder.
    ~AutoUpdate() override;

    // Whether the text names a newer version than the running one: it sorts
    // after the build date, character by character, and is safe to use as a
    // file name and a request path (no "/", "\", "..", blank, control
    // character, "?", "#", "%" or character outside ASCII).
    static bool isNewer(const QString &version);
    // What a version file says: its text, trimmed, when it names a newer
    // version, else the build date.
    static QString judgeVersion(const QByteArray &body);

    // Starts the version request; false when no update server is set.
    bool checkVersion();
    // Downloads the installer of that name and its signature.
    void download(const QString &fileName);

    // Where the installer is being downloaded to; empty before download().
    QString downloadPath() const { return m_downloadPath; }

signals:
    // The server's version when it is newer, else the build date. Not sent
    // when the server cannot be reached or answers with an error.
    void newVersion(const QString &version);
    void updateDataReadProgress(qint64 done, qint64 total);
    // The installer has arrived at this path and its signature verified.
    void fileDownloadEnd(const QString &fileName);
    // The download failed or did not verify; nothing of it is left.
    void fileDownloadError();

private slots:
    void versionReplyFinished();
    void fileReadyRead();
    void fileRequestFinished();
    void signatureRequestFinished();

private:
    QNetworkReply *get(const QString &path);
    void fail(const QString &reason);
    void removeDownload();

    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_versionReply;
    QPointer<QNetworkReply> m_fileReply;
    QPointer<QNetworkReply> m_signatureReply;
    ShellSettings::UpdateServer m_server;
    QString m_folder;        // the private folder of the download
    QString m_downloadPath;
    std::unique_ptr<QFile> m_downloadFile;
    bool m_verified = false;
};
