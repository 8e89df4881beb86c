/*
 * Fills the start page from the shipped samples and the main window's recent files, then turns
 * each click into a call on the main window. The page is accepted only after a project was made or
 * opened; when opening fails it stays up, so the author can choose again. The sample slots share
 * one path that copies before it opens, and the recent slots share one that opens the file where
 * it lies. The recent list is copied once in the constructor, and both the lines and the clicks
 * count from its end.
 */
#include "app/startpagedlg.h"

#include "app/helpdialog.h"
#include "app/mainwindow.h"
#include "app/recentfilesmenu.h"
#include "app/sampleprojects.h"
#include "document/uiservices.h"
#include "document/userpreferences.h"
#include "panels/panelform.h"

#include "ui_startpagedlg.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

StartPageDlg::StartPageDlg(MainWindow *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::StartPageDlg>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::SplashScreen);
    // A plain widget paints its style sheet's background only when asked to.
    ui->widget->setAttribute(Qt::WA_StyledBackground);

    const QString applicationFolder = QCoreApplication::applicationDirPath();
    // The paths serve only the tool tips: the click slots name a sample by its index and open a
    // copy of it.
    firstSamplePath = sampleProjectPath(0, applicationFolder);
    secondSamplePath = sampleProjectPath(1, applicationFolder);
    thirdSamplePath = sampleProjectPath(2, applicationFolder);
    const QList<QPushButton *> sampleButtons{ui->sample1, ui->sample2, ui->sample3};
    const QStringList samplePaths{firstSamplePath, secondSamplePath, thirdSamplePath};
    // The loop indexes both lists above, so sampleProjectCount must not exceed their three
    // entries.
    for (int i = 0; i < sampleProjectCount; ++i) {
        sampleButtons[i]->setText(QString::fromUtf8(sampleProjects[i].name));
        sampleButtons[i]->setToolTip(samplePaths[i]);
    }
    ui->sample3->hide();

    recentList = parent->recentFilesMenu()->files();
    const QList<QPushButton *> recentButtons{ui->recentfile1, ui->recentfile2, ui->recentfile3,
                                             ui->recentfile4, ui->recentfile5};
    const QList<RecentFilesMenu::ShownName> names = RecentFilesMenu::shownNames(recentList);
    // The page at its font first: each line is fitted to the room its
    // column has then.
    PanelForm::fitToFont(this);
    // Button 1 takes the last entry of the list. With seven entries, buttons 1 to 5 show indexes 6
    // down to 2; with three, buttons 4 and 5 are disabled and can't be clicked.
    for (int k = 1; k <= recentButtons.size(); ++k) {
        QPushButton *button = recentButtons[k - 1];
        if (recentList.size() < k) {
            button->setEnabled(false);
            continue;
        }
        const QString path = recentEntry(k);
        // A project moved or saved elsewhere may have left its old place,
        // which the list still names: the line says so, and a click tells
        // the author what is missing.
        const bool gone = !QFileInfo::exists(path);
        // The names run parallel to the list, so this index must stay the same as the one in
        // recentEntry().
        showRecentLine({button, names.at(recentList.size() - k), gone});
        button->setToolTip(gone ? tr("%1\nThere is no project file there now.").arg(QDir::toNativeSeparators(path))
                                : QDir::toNativeSeparators(path));
        button->setCursor(Qt::PointingHandCursor);
    }
    // Captions placed for one font get the room another font needs, the
    // samples' names set above among them.
    PanelForm::giveCaptionsRoom(this);

    connect(ui->nextButton, &QPushButton::clicked, this, &StartPageDlg::ExitClicked);
    connect(ui->NewProject, &QPushButton::clicked, this, &StartPageDlg::NewProjectClicked);
    connect(ui->openProject, &QPushButton::clicked, this, &StartPageDlg::openProjectClicked);
    connect(ui->sample1, &QPushButton::clicked, this, &StartPageDlg::openSampled1);
    connect(ui->sample2, &QPushButton::clicked, this, &StartPageDlg::openSampled2);
    connect(ui->sample3, &QPushButton::clicked, this, &StartPageDlg::openSampled3);
    connect(ui->recentfile1, &QPushButton::clicked, this, &StartPageDlg::openrecentfile1);
    connect(ui->recentfile2, &QPushButton::clicked, this, &StartPageDlg::openrecentfile2);
    connect(ui->recentfile3, &QPushButton::clicked, this, &StartPageDlg::openrecentfile3);
    connect(ui->recentfile4, &QPushButton::clicked, this, &StartPageDlg::openrecentfile4);
    connect(ui->recentfile5, &QPushButton::clicked, this, &StartPageDlg::openrecentfile5);
}

StartPageDlg::~StartPageDlg() = default;

// Takes the folder as a parameter instead of using the line's own, so that showRecentLine() can
// try shorter folders while the file name and the mark stay as they are.
QString StartPageDlg::RecentLine::text(const QString &folder) const
{
    const QString named = RecentFilesMenu::ShownName{name.fileName, folder}.text();
    return gone ? tr("%1 \u2014 not found").arg(named) : named;
}

void StartPageDlg::showRecentLine(const RecentLine &line)
{
    // The line takes its column, as far as the line between the columns,
    // shortened in its middle where it needs more: the folder first, so
    // that the file's name and its mark stay whole.
    QPushButton *button = line.button;
    // Both x values count from the left edge of the widget's parent, so the difference is right
    // only while the button and the line share one parent.
    const int room = ui->line_2->x() - button->x();
    if (room > 0)
        button->resize(room, button->height());
    QString text = line.text(line.name.folder);
    button->setText(text);
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = text;
    // The style says how much of the button is left for text once its frame and padding are taken
    // off.
    const int textRoom = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    const QFontMetrics metrics = button->fontMetrics();
    // Measured the way a button draws its text: an ampersand that marks a mnemonic takes no width.
    const auto width = [&metrics](const QString &shown) { return metrics.size(Qt::TextShowMnemonic, shown).width(); };
    // What the folder may take once the rest of the line has its width. With room for 200 pixels
    // and a text of 260, of which the folder is 150, the rest needs 110 and the folder gets 90.
    int folderRoom = textRoom - (width(text) - width(line.name.folder));
    while (!line.name.folder.isEmpty() && width(text) > textRoom && folderRoom > 0) {
        QString folder = metrics.elidedText(line.name.folder, Qt::ElideMiddle, folderRoom);
        if (folder.isEmpty())
            folder = QStringLiteral("\u2026");
        text = line.text(folder);
        // If the shortened text still comes out 3 pixels too wide, the folder's room drops from 90
        // to 87 for the next try. Taking off at least 1 each time makes sure the loop ends.
        folderRoom -= std::max(1, width(text) - textRoom);
    }
    // Reached with the text still too wide when there is no folder to shorten or shortening it was
    // not enough; then the whole line is cut in its middle, file name included.
    if (width(text) > textRoom)
        text = metrics.elidedText(text, Qt::ElideMiddle, textRoom);
    button->setText(text);
}

MainWindow *StartPageDlg::mainWindow() const
{
    // The cast is unchecked. It holds because the constructor takes nothing but a MainWindow as
    // parent, so the page must not be given another parent.
    return static_cast<MainWindow *>(parent());
}

QString StartPageDlg::recentEntry(int k) const
{
    // value() gives an empty string for an index outside the list: with three entries, k = 4 asks
    // for index -1.
    return recentList.value(recentList.size() - k);
}

void StartPageDlg::NewProjectClicked()
{
    // The wizard is accepted only once it made the project.
    if (mainWindow()->runProjectWizard(this) == QDialog::Accepted)
        accept();
}

void StartPageDlg::openProjectClicked()
{
    const QString path = UiServices::instance().openFileName(
        this, QStringLiteral("Select a Project file to open"), UserPreferences::instance()->WorkSpace,
        QStringLiteral("Lx File (*.lx)"));
    if (!mainWindow()->openProjectFile(path, this))
        return;
    // The path is made absolute and cleaned, so one file is not listed under several spellings:
    // "/work/a/../b.lx" is stored as "/work/b.lx".
    mainWindow()->recentFilesMenu()->addRecentFile(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    accept();
}

void StartPageDlg::openSample(int index)
{
    // The author works on a copy: Save never changes the shipped sample.
    QString error;
    const QString path = copySampleToWorkSpace(index, QCoreApplication::applicationDirPath(),
                                               UserPreferences::instance()->WorkSpace, &error);
    // An empty path is how the copy reports failure, with the reason in error; the page stays
    // open.
    if (path.isEmpty()) {
        UiServices::instance().critical(this, QCoreApplication::applicationName(), error);
        return;
    }
    if (!mainWindow()->openProjectFile(path, this))
        return;
    // The copy's path is remembered, not the sample's, so the recent list leads back to the
    // author's own work.
    mainWindow()->recentFilesMenu()->addRecentFile(path);
    accept();
}

void StartPageDlg::openSampled1()
{
    openSample(0);
}

void StartPageDlg::openSampled2()
{
    openSample(1);
}

void StartPageDlg::openSampled3()
{
    openSample(2);
}

void StartPageDlg::openrecentfile1()
{
    openrecentfile(recentEntry(1));
}

void StartPageDlg::openrecentfile2()
{
    openrecentfile(recentEntry(2));
}

void StartPageDlg::openrecentfile3()
{
    openrecentfile(recentEntry(3));
}

void StartPageDlg::openrecentfile4()
{
    openrecentfile(recentEntry(4));
}

void StartPageDlg::openrecentfile5()
{
    openrecentfile(recentEntry(5));
}

void StartPageDlg::openrecentfile(QString strFile)
{
    if (mainWindow()->openProjectFile(strFile, this))
        accept();
}

// Has no connect() in the constructor: setupUi() connects it by its name to the clicked signal of
// the child called HelpButton. Renaming the slot or the button would break the link without a
// compile error.
void StartPageDlg::on_HelpButton_clicked()
{
    HelpDialog help(this);
    help.exec();
}

void StartPageDlg::ExitClicked()
{
    reject();
}
