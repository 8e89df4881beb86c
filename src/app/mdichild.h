// The window of one open project in the main window's document area. It owns
// the project's document and the stage that edits it, shows the stage, and
// carries the commands that act on the whole project: save, save as, the
// close prompt and the show/hide toggles.
#pragma once

#include <QByteArray>
#include <QMessageBox>
#include <QTimer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

struct FileStamp;
namespace EarlierTour {
struct LackingScene;
using WholeScene = LackingScene;
}
class FlashPublisher;
class LxDocument;
class LxScene;
class LxView;
class ModifiedCheck;
class ProjectCopy;
class PublishSettings;
class QCloseEvent;
class QProgressDialog;
class RunProgressDialog;
class WorkProgress;

class MdiChild : public QWidget
{
    Q_OBJECT

public:
    // Takes ownership of the document and builds its stage.
    explicit MdiChild(LxDocument *doc);
    ~MdiChild() override;

    LxDocument *document() const { return m_document; }
    LxScene *scene() const { return m_scene; }
    LxView *view() const { return pLxView; }

    // The modified mark says whether Save would write anything else than
    // it wrote last: the project file, and the publish settings file with
    // the loading bar as it stands. A project never written is always
    // modified.
    // Takes the project as it stands for what its file holds.
    void takeAsSaved();
    // The same with the project file as Save would write it now, made
    // already (savedForm()).
    void takeAsSaved(const QByteArray &savedForm);
    // The project file as Save would write the document now; progress, when
    // given, hears how far the writing got and may cancel it, which gives
    // an empty text.
    static QByteArray savedForm(LxDocument *document, WorkProgress *progress);
    // Sets or clears the mark now. The author's edits check it shortly
    // after, a part of the project at a time between other events, so that
    // a large project never holds up the window.
    void updateModifiedMark();
    // Whether such a check is under way.
    bool isCheckingModified() const { return m_check != nullptr; }

public slots:
    // Writes the project file to its current path. A file someone else
    // wrote since this window read or wrote it is not written over unless
    // the author says so; a failure is shown and offers another folder.
    bool save();
    // Asks for a path and writes the project file there; false when the
    // author cancelled or the file could not be written (which is shown,
    // offering another folder again).
    bool saveAs();
    // Publishes the project into its output folder: the settings confirmed,
    // the folder readied, the tours written, each finished before the next.
    // One message ends the run: a failure or a cancel, naming what was
    // finished before it, or what the tours lack. The folder is opened
    // afterwards when the settings ask for it.
    void publish();
    // Hides the stage's skin items, or shows them again.
    void showHideGlobalItem();
    // The same for the items of what the edit state edits: the current
    // panorama, the current map or the web map.
    void showHideLocalItem();
    // Opens the publish settings dialog; what the author accepts becomes the
    // project's settings and is written to the publish settings file.
    void publishSetting();

signals:
    // From the destructor.
    void subWindowClosed();
    // A never-saved project was discarded; carries its project file's path.
    void RectFileMeueUpdate(const QString &rectFileName);
    // The project was saved as the file at path, which the window works
    // from now on (Save As, or a save that could not be made where it lay).
    void savedAs(const QString &path);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public:
    // The dialog of publishSetting; false when the author cancelled it, which
    // changes nothing.
    bool editPublishSettings();

private:
    // The close prompt: true when the window may close.
    bool confirmClose();
    // The projects of the other windows open beside this one.
    QList<const LxDocument *> otherProjects() const;
    // Decides the mark afresh, as updateModifiedMark does, a part of the
    // project at a time with the windows painting between the parts (their
    // input waits): closing a large project never leaves the window silent.
    void settleModifiedMark();
    // Asks before a save over a project file whose items of unknown kinds
    // would be left out: Save without asking when there are none; otherwise
    // the author's answer, Save to write over it, SaveAll to save into
    // another file, Cancel to keep it.
    QMessageBox::StandardButton askOverUnreadItems();
    // The parts of every save that go beyond the project file: the loading
    // bar as it stands on the stage, and the publish settings file.
    void copyLoadingBarGeometry();
    void copyLoadingBarGeometry(PublishSettings &settings) const;
    // Writes the publish settings file; false when that failed (which is
    // shown).
    bool writePublishSettings();
    void showWriteFailure(const QString &text);
    // Before a save over the project file: Save when nobody else wrote it
    // since this window read or wrote it; otherwise the author's answer,
    // Save to write over it, SaveAll to save elsewhere, Cancel to keep it.
    // replaced is set to the file the save may write over.
    QMessageBox::StandardButton askOverChangedFile(FileStamp *replaced);
    // Writes the project file at path over the file replaced (or over
    // nothing, when that does not exist) and notes what was written. False
    // when it failed (failure says why), changedMeanwhile set when that was
    // because another file took the name while the project was written, or
    // when the author cancelled (cancelled set, the file as it was). A large
    // project is written with its progress shown, the windows painting.
    // whole, when given, is told the new file once it is whole, just before
    // it takes its name.
    bool writeProjectFile(const QString &path, const FileStamp &replaced, bool *changedMeanwhile,
                          QString *failure, bool *cancelled,
                          const std::function<void(const FileStamp &made)> &whole = {});
    // Asks for a path and writes the project there; into another folder
    // with copies of the files it keeps in its own, from which the window
    // then works. False when the author cancelled (failure left empty) or
    // the save failed (failure says why), which leaves everything as it was.
    bool saveIntoChosenFile(QString *failure);
    // Copies the files the project keeps in its folder into folder, showing
    // the progress; false when it failed (error says why) or was cancelled
    // (error empty, unless it left files behind, which error then names).
    bool copyProjectFiles(ProjectCopy &copy, const QString &folder, QString *error);
    // Whether the disk of folder has room for the copy and the project
    // file; otherwise failure says so, with the sizes. A disk that does not
    // say has room.
    bool hasRoomForCopy(const ProjectCopy &copy, const QString &folder, QString *failure) const;
    // After a save into another folder: what was copied and how much, and
    // the files named elsewhere or not found.
    void tellWhatWasCopied(const ProjectCopy &copy, const QString &folder);
    // Shows the project file's name in the window's title.
    void showFilePath(const QString &path);
    // Saves the project into a file the author chooses, as often as that
    // fails; after a save that failed (failure says why) only once the
    // author agreed. True when it was saved.
    bool saveElsewhere(QString failure);
    // The message of a failed save: the changes stay in the window, and the
    // author may save the project into another folder.
    bool agreesToSaveElsewhere(const QString &failure);
    // Before a publish run: the author agrees that an existing output
    // folder's tours of the formats being written (tourFolders, "Flash" and
    // "Html5" there) are replaced (the question names those there are); a
    // missing output folder is made with its parents. A project inside one of
    // those folders, one whose project file or a file it names lies inside
    // them (links resolved), or an output folder that cannot be written is
    // refused before the question, which ends with the notes given. False
    // when the run must stop (refused, answered no, or shown as failed).
    // Nothing is deleted here.
    bool readyOutputFolder(const QString &folder, const QStringList &tourFolders,
                           const QStringList &notes = QStringList());
    // Each tour is built beside the one it replaces (tourFolders): where the
    // disk of the output folder cannot hold a new tour, reckoned from what
    // its run writes, beside the earlier one, the author may have the
    // earlier tours that lack room removed first (those folders go into
    // removeFirst), build beside them all the same, or publish nothing
    // (false). Nothing is removed here.
    bool chooseRoomForTours(const QString &output, const QStringList &tourFolders, QStringList *removeFirst);
    // The tour folders there are (a link counts), which a run replaces.
    static QStringList emptiedEntries(const QStringList &tourFolders);
    // The one of them that holds the project's folder (or is it); empty
    // when none does.
    QString emptiedFolderHoldingProject(const QStringList &emptied) const;
    // The project file and the files the project names that lie inside them
    // (or are them, or reach into them through links), and in *folders the
    // entries that hold those.
    QStringList namedFilesEmptied(const QStringList &emptied, QStringList *folders) const;
    // Writes a tour into the folder it is given; false on a cancel (failure
    // left empty) or a failure (failure says what and why).
    using TourBuild = std::function<bool(const QString &folder, QString *failure)>;
    // Whether the tour just built is to replace the earlier one in the
    // folder; asked only where there is one.
    using Replacing = std::function<bool(const QString &tourFolder)>;
    // A step of a publish run: the tour is built in a folder made beside
    // tourFolder and takes its place only when whole, and only once
    // replaceEarlier agrees; the earlier tour then goes (what could not be
    // removed of it is added to leftOvers). False when replaceEarlier keeps
    // the earlier tour (*kept is set; the new one goes), and on a cancel or
    // a failure, which leave the earlier tour as it was, or say where what is
    // left of it lies where it could not be put back whole: stopped says so,
    // after what stopped (failureText gives the reason of a folder that
    // could not be made or put in place), and cancelled tells which.
    // The windows answer, and the run's dialog takes a Cancel, while the
    // step waits for the disk; a Cancel pressed once the tour is built is
    // taken too, up to the moment it is put in place. That moment on, the
    // dialog names the step as placing says, and takes no Cancel.
    bool publishBesideEarlier(const QString &tourFolder, const QString &failureText, const QString &placing,
                              const TourBuild &build, const Replacing &replaceEarlier, RunProgressDialog *progress,
                              bool *kept, QString *stopped, bool *cancelled, QStringList *leftOvers);
    // Whether the new tour of the format, built beside the earlier one in
    // tourFolder, is to replace it although it lacks the pictures of the
    // scenes given (shown without their pictures, or left out): the author
    // is asked where the earlier tour shows those scenes with their
    // pictures, under whatever name, and not where the new tour shows
    // their pictures as other scenes (whole). The run's progress dialog
    // keeps off the screen meanwhile.
    bool replaceEarlierLacking(const QString &tourFolder, bool flash,
                               const QList<EarlierTour::LackingScene> &lacking,
                               const QList<EarlierTour::WholeScene> &whole, RunProgressDialog *progress);
    // The Flash step of a publish run: the tour with its description
    // scrambled and its packages made. False on a cancel (failure left
    // empty) or a failure (failure says what and why).
    bool publishFlash(FlashPublisher &publisher, const QString &descriptionPath, QProgressDialog *progress,
                      QString *failure);
    // A message of the publish run, titled by its icon, over the main window;
    // the files its text counts, if any, listed in its details.
    void showRunMessage(QMessageBox::Icon icon, const QString &text, const QString &details = QString());
    // The run's closing message: where the tours went, then a warning when
    // there are warnings (the information then follows them), else an
    // information; the lists of files they count in the details.
    void showClosingNotice(const QString &written, const QStringList &warnings, const QStringList &information,
                           const QString &details);

    // The project file as Save would write it now.
    QByteArray savedForm() const;
    // The publish settings file as Save would write it now: the document's
    // settings with the loading bar's place and size on the stage.
    QByteArray publishSettingsForm() const;
    // Whether the publish settings file would be written otherwise than
    // this window last wrote or took it.
    bool publishSettingsChanged() const;
    // The check after an edit: started once the author paused, then a part
    // at a time until decided. Each change (the author's or the program's)
    // asks for it anew.
    void checkModifiedSoon();
    void startModifiedCheck();
    void continueModifiedCheck();
    void stopModifiedCheck();

    LxView *pLxView = nullptr;
    LxDocument *m_document;
    LxScene *m_scene;
    QByteArray m_savedForm;
    QByteArray m_savedPublishSettings;
    QTimer m_modifiedCheck;
    QTimer m_checkStep;
    std::unique_ptr<ModifiedCheck> m_check;
    // While the project's files are copied into another folder, the window
    // goes on with its events but does not close: the copy works from the
    // document.
    bool m_copyingFiles = false;
    // The same while a publish runs.
    bool m_publishing = false;
    // Likewise while the project file is written.
    bool m_writingFile = false;
    // What the last write of the project file wrote.
    QByteArray m_writtenForm;
};
