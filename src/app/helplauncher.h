// Starts Qt's help viewer on the program's help collection and steers it to
// a page through the viewer's standard input. One viewer for the whole
// program; it ends with the launcher.
#pragma once

#include <QCoreApplication>
#include <QString>

#include <memory>

class QProcess;

class HelpLauncher
{
    Q_DECLARE_TR_FUNCTIONS(HelpLauncher)

public:
    HelpLauncher();
    // Ends a running viewer.
    ~HelpLauncher();

    // The namespace of the help collection's documentation; page addresses
    // start with "qthelp://" + namespace + "/doc/".
    static QString helpNamespace();
    // The collection the viewer opens: "doc.qhc" in the preferences'
    // resources folder.
    static QString collectionFile();

    // Makes sure the viewer runs, starting it when it does not; false, after
    // telling the author why, when it could not be started.
    bool launchAssistant();
    // Shows one page of the documentation, such as "index.html".
    void showPage(const QString &page);

    bool isViewerRunning() const;

private:
    void reportFailure(const QString &text) const;

    std::unique_ptr<QProcess> m_process;

    Q_DISABLE_COPY(HelpLauncher)
};
