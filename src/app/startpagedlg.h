// The start page shown once when the program starts: a new project, a
// project file, a sample or one of the recent projects, the getting-started
// help, or straight on to the empty main window.
#pragma once

#include "app/recentfilesmenu.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class MainWindow;
class QPushButton;

namespace Ui {
class StartPageDlg;
}

class StartPageDlg : public QDialog
{
    Q_OBJECT

public:
    // The page carries out every choice through the main window.
    explicit StartPageDlg(MainWindow *parent);
    ~StartPageDlg() override;

private slots:
    void NewProjectClicked();
    void openProjectClicked();
    void openSampled1();
    void openSampled2();
    void openSampled3();
    void openrecentfile1();
    void openrecentfile2();
    void openrecentfile3();
    void openrecentfile4();
    void openrecentfile5();
    // Opens the project file and closes the page; the recent files stay as
    // they are.
    void openrecentfile(QString strFile);
    void on_HelpButton_clicked();
    void ExitClicked();

private:
    // One line of the recent projects: its name, and whether its file is
    // gone from where the list names it.
    struct RecentLine
    {
        QPushButton *button = nullptr;
        RecentFilesMenu::ShownName name;
        bool gone = false;
        // The line's text with the folder shown so.
        QString text(const QString &folder) const;
    };
    // Shows the line on its button, within the page's left column.
    void showRecentLine(const RecentLine &line);

    MainWindow *mainWindow() const;
    // Opens a copy of sample 0, 1 or 2 made in the work space.
    void openSample(int index);
    // Entry k (1 to 5) of the recent buttons: the (length - k)-th of the list.
    QString recentEntry(int k) const;

    std::unique_ptr<Ui::StartPageDlg> ui;
    QString firstSamplePath;
    QString secondSamplePath;
    QString thirdSamplePath;
    QStringList recentList;
};
