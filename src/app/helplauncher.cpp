#include "app/helplauncher.h"

#include "app/shellsettings.h"
#include "document/uiservices.h"
#include "document/userpreferences.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

HelpLauncher::HelpLauncher() = default;

HelpLauncher::~HelpLauncher()
{
    if (m_process && m_process->state() == QProcess::Running) {
        m_process->terminate();
        m_process->waitForFinished(3000);
    }
    // Deleting the process object kills a viewer that is still there.
}

QString HelpLauncher::helpNamespace()
{
    return QStringLiteral(SKYLOOM_HELP_NAMESPACE);
}

QString HelpLauncher::collectionFile()
{
    return UserPreferences::instance()->Resources + QDir::separator() + QStringLiteral("doc.qhc");
}

bool HelpLauncher::isViewerRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

bool HelpLauncher::launchAssistant()
{
    if (!m_process)
        m_process = std::make_unique<QProcess>();
    if (m_process->state() == QProcess::Running)
        return true;

    const QString program = ShellSettings::helpViewer();
    const QString collection = collectionFile();
    // The viewer would start on an empty collection and show nothing.
    if (!QFileInfo(collection).isFile()) {
        reportFailure(tr("Unable to open the help collection (%1)").arg(QDir::toNativeSeparators(collection)));
        return false;
    }
    // The viewer's replies are never read; its output goes where ours goes.
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    // Without remote control the viewer ignores what comes on its input.
    m_process->start(program, {QStringLiteral("-collectionFile"), collection,
                               QStringLiteral("-enableRemoteControl")},
                     QIODevice::WriteOnly);
    if (!m_process->waitForStarted(30000)) {
        reportFailure(tr("Unable to launch Qt Assistant (%1)").arg(program));
        return false;
    }
    return true;
}

void HelpLauncher::showPage(const QString &page)
{
    if (!launchAssistant())
        return;
    QByteArray command("SetSource ");
    command += "qthelp://" + helpNamespace().toLatin1() + "/doc/";
    command += page.toLocal8Bit();
    command += '\n';
    m_process->write(command);
}

void HelpLauncher::reportFailure(const QString &text) const
{
    UiServices::instance().critical(nullptr, tr("Skyloom Reference Document"), text);
}
