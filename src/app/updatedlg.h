// The check-for-update dialog: shows whether the server has a newer version,
// downloads its installer on request and accepts itself once the installer
// has arrived and verified. It deletes itself when it closes.
#pragma once

#include <QDialog>

class AutoUpdate;
class QLabel;
class QProgressBar;
class QPushButton;

class UpdateDlg : public QDialog
{
    Q_OBJECT

public:
    // Starts the version check at once.
    explicit UpdateDlg(QWidget *parent = nullptr);
    ~UpdateDlg() override;

    // The installer's file name on the server; empty until a newer version
    // was found.
    QString installerFileName() const { return m_installerFileName; }
    // The verified installer; empty until the download has ended.
    QString downloadedPath() const { return m_downloadedPath; }

public slots:
    void newVersion(const QString &version);
    void update();
    void updateDataReadProgress(qint64 done, qint64 total);
    void updateDownloadEnd(const QString &fileName);
    void updateDownloadError();

protected:
    bool event(QEvent *event) override;

private:
    AutoUpdate *m_autoUpdate = nullptr;
    QLabel *m_statusLabel = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QLabel *m_progressLabel = nullptr;
    QPushButton *m_updateButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QString m_installerFileName;
    QString m_downloadedPath;
};
