/*
 * Builds the update dialog in code and lets AutoUpdate, its child object, do the network work and
 * report back through signals. The check starts at the end of the constructor; a newer version
 * with a usable installer name enables the Update button, which starts the download. Progress
 * signals then drive the bar and the label, and the end of the download stores the path and
 * accepts the dialog. The installer's file name links the steps: while it is empty, nothing can be
 * downloaded.
 */
#include "app/updatedlg.h"

#include "app/autoupdate.h"
#include "app/shellsettings.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

UpdateDlg::UpdateDlg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
    , m_autoUpdate(new AutoUpdate(this))
{
    // The dialog must therefore be created with new, never on the stack. Code that wants the
    // downloaded path should read it while handling the accepted signal, since the object goes
    // away afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Skyloom Software Update"));
    resize(500, 120);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_statusLabel = new QLabel(tr("Vervison Checking......"), this);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_statusLabel->setWordWrap(true);
    layout->addWidget(m_statusLabel);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setAlignment(Qt::AlignCenter);
    m_progressBar->hide();
    layout->addWidget(m_progressBar);
    m_progressLabel = new QLabel(this);
    m_progressLabel->setObjectName(QStringLiteral("progressLabel"));
    layout->addWidget(m_progressLabel);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_updateButton = new QPushButton(tr("&Update"), this);
    m_updateButton->setObjectName(QStringLiteral("updateButton"));
    m_updateButton->setEnabled(false);
    // The style's own disabled grey all but vanishes on the button's face.
    QPalette greyed = m_updateButton->palette();
    greyed.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 120, 120));
    m_updateButton->setPalette(greyed);
    buttons->addWidget(m_updateButton);
    m_closeButton = new QPushButton(tr("&Close"), this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    buttons->addWidget(m_closeButton);
    layout->addLayout(buttons);

    // Connected before checkVersion() runs, so that no answer can come before its slot is in
    // place.
    connect(m_autoUpdate, &AutoUpdate::newVersion, this, &UpdateDlg::newVersion);
    connect(m_autoUpdate, &AutoUpdate::updateDataReadProgress, this, &UpdateDlg::updateDataReadProgress);
    connect(m_autoUpdate, &AutoUpdate::fileDownloadEnd, this, &UpdateDlg::updateDownloadEnd);
    connect(m_autoUpdate, &AutoUpdate::fileDownloadError, this, &UpdateDlg::updateDownloadError);
    connect(m_updateButton, &QPushButton::clicked, this, &UpdateDlg::update);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);

    // False means that no check was started, so no signal will follow and the status text has to
    // be replaced here.
    if (!m_autoUpdate->checkVersion()) {
        m_statusLabel->setText(tr("No update server is set: fill in %1.")
                                   .arg(ShellSettings::describeSetting(ShellSettings::updateHostKey)));
    }
}

UpdateDlg::~UpdateDlg() = default;

bool UpdateDlg::event(QEvent *event)
{
    // The base class handles the event first; the height is then compared with what the layout
    // needs at the present width.
    const bool handled = QDialog::event(event);
    // Laid out anew (a status of more lines, a larger desktop font that
    // wraps it onto more), the dialog grows as tall as its lines need at its
    // width: squeezed into the height it was given, the status would show
    // only a strip of each line.
    if (event->type() == QEvent::LayoutRequest && layout() && layout()->hasHeightForWidth()) {
        // The dialog only grows here: at 120 pixels high and needing 150 it becomes 150, and it
        // stays there when a shorter status needs less. The width is kept, because the needed
        // height was worked out for it.
        const int needed = layout()->totalHeightForWidth(width());
        if (needed > height())
            resize(width(), needed);
    }
    return handled;
}

// Leaves the Update button disabled on both early returns, for a version that is not newer and for
// an unusable installer name.
void UpdateDlg::newVersion(const QString &version)
{
    if (!AutoUpdate::isNewer(version)) {
        m_statusLabel->setText(tr("Current version :%1 is the newest!").arg(version));
        return;
    }
    // Stored before the button is enabled, since update() downloads whatever this field names.
    m_installerFileName = ShellSettings::installerFileName(version);
    if (m_installerFileName.isEmpty()) {
        m_statusLabel->setText(tr("New version found: %1, but the installer's name is not a plain file name: "
                                  "correct %2.")
                                   .arg(version, ShellSettings::describeSetting(ShellSettings::updateInstallerKey)));
        return;
    }
    m_statusLabel->setText(tr("New version found: %1").arg(version));
    QPalette palette = m_statusLabel->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    m_statusLabel->setPalette(palette);
    m_updateButton->setEnabled(true);
}

void UpdateDlg::update()
{
    // This is a public slot, so it can be called without the button, before a newer version was
    // found.
    if (m_installerFileName.isEmpty())
        return;
    m_progressBar->show();
    // Disabled at once, so a second click can't start another download beside the first.
    m_updateButton->setEnabled(false);
    m_autoUpdate->download(m_installerFileName);
}

void UpdateDlg::updateDataReadProgress(qint64 done, qint64 total)
{
    if (total < 0) {
        // The server does not say how much is coming.
        m_progressBar->setRange(0, 0);
        m_progressLabel->setText(tr("%1 KiB").arg(done / 1024));
        return;
    }
    // The bar counts in KiB when bytes would overflow its range.
    const int shift = total > std::numeric_limits<int>::max() ? 10 : 0;
    // Both numbers get the same shift, so the proportion holds. A total of 3 GiB, 3221225472
    // bytes, is above the largest int, 2147483647, and becomes 3145728; a total of 50 MB is passed
    // on in bytes.
    m_progressBar->setRange(0, int(total >> shift));
    m_progressBar->setValue(int(done >> shift));
    m_progressLabel->setText(tr("%1/%2 KiB").arg(QString::number(done / 1024), QString::number(total / 1024)));
}

void UpdateDlg::updateDownloadEnd(const QString &fileName)
{
    // Stored before accept(), whose signals may make a listener ask for downloadedPath() right
    // away.
    m_downloadedPath = fileName;
    accept();
}

void UpdateDlg::updateDownloadError()
{
    // The dialog stays open with this text, and the user leaves it with Close, which rejects.
    m_progressLabel->setText(tr("Error"));
}
