/*
 * Runs gpgv as a child process on a detached signature and turns its outcome into true or false.
 * Checks that need no process come first, and each failure leaves through one helper that fills
 * the error text, so true is reached only at the very end. The call blocks its thread until gpgv
 * ends or a time limit passes.
 */
#include "app/signaturecheck.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace SignatureCheck {

namespace {

bool refuse(QString *errorText, const QString &text)
{
    if (errorText)
        *errorText = text;
    return false;
}

} // namespace

bool verifyDetached(const QString &file, const QString &signature, const QString &keyring,
                    QString *errorText)
{
    if (keyring.isEmpty())
        return refuse(errorText, QStringLiteral("No keyring is set"));
    const QFileInfo keyringInfo(keyring);
    if (!keyringInfo.isFile())
        return refuse(errorText, QStringLiteral("The keyring %1 does not exist").arg(keyring));
    const QFileInfo signatureInfo(signature);
    if (!signatureInfo.isFile())
        return refuse(errorText, QStringLiteral("The signature %1 does not exist").arg(signature));
    // A signature of exactly 16384 bytes still passes; one of 16385 is refused before gpgv sees
    // it.
    if (signatureInfo.size() > maxSignatureSize)
        return refuse(errorText, QStringLiteral("The signature %1 is too large").arg(signature));
    if (!QFileInfo(file).isFile())
        return refuse(errorText, QStringLiteral("The file %1 does not exist").arg(file));

    const QString gpgv = QStandardPaths::findExecutable(QStringLiteral("gpgv"));
    if (gpgv.isEmpty())
        return refuse(errorText, QStringLiteral("gpgv is not installed"));

    // With a keyring named, gpgv reads no keyring of the user's.
    QProcess process;
    // gpgv writes its messages to standard error; merged, they reach readAll() below and end up in
    // the error text.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The absolute path matters for the keyring: gpgv looks for a name without a slash in its own
    // home folder. "--" ends the options.
    process.start(gpgv, {QStringLiteral("--keyring"), keyringInfo.absoluteFilePath(), QStringLiteral("--"),
                         signatureInfo.absoluteFilePath(), QFileInfo(file).absoluteFilePath()});
    if (!process.waitForStarted(30000))
        return refuse(errorText, QStringLiteral("gpgv could not be started"));
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(3000);
        return refuse(errorText, QStringLiteral("gpgv did not finish"));
    }
    // The exit code means something only after a normal exit, so both are tested.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return refuse(errorText, QStringLiteral("The signature of %1 does not verify: %2")
                                   .arg(file, QString::fromLocal8Bit(process.readAll()).trimmed()));
    }
    return true;
}

} // namespace SignatureCheck
