#include "app/mdichild.h"

#include "actions/lxaction.h"
#include "actions/lxactionmodel.h"
#include "actions/storedpath.h"
#include "app/foldertree.h"
#include "app/modifiedcheck.h"
#include "app/progressrun.h"
#include "app/projectcopyrun.h"
#include "app/runprogressdialog.h"
#include "document/atomicwrite.h"
#include "document/filestamp.h"
#include "document/folderidentity.h"
#include "document/gmapitem.h"
#include "document/heldpictures.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/mapitem.h"
#include "document/popwindow.h"
#include "document/projectcopy.h"
#include "document/uiservices.h"
#include "items/widgetitem.h"
#include "projectfile/projectserializer.h"
#include "publish/earliertour.h"
#include "publish/flashpublisher.h"
#include "publish/html5panoramaexport.h"
#include "publish/html5publisher.h"
#include "publish/outputfolder.h"
#include "publish/progresswait.h"
#include "publish/pubsetdlg.h"
#include "publish/tourflatpoints.h"
#include "publish/tourspace.h"
#include "stage/lxscene.h"
#include "stage/lxview.h"
#include "viewer/lxplayer.h"
#include "widgets/lxprogressbar.h"

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <functional>
#include <new>
#include <optional>
#include <utility>
#include <cstdlib>
#include <unistd.h>

namespace {

// How long the modified check writes between two turns of the event loop:
// a few milliseconds of writing a turn keep typing and drawing smooth.
constexpr std::chrono::milliseconds checkSlice(4);

// The paths once each, the first spelling of each kept.
QStringList withoutRepeats(const QStringList &paths)
{
    QStringList kept;
    QSet<QString> seen;
    for (const QString &path : paths) {
        const QString key = QDir::cleanPath(QDir::fromNativeSeparators(path));
        if (!seen.contains(key)) {
            seen.insert(key);
            kept << path;
        }
    }
    return kept;
}

// The wait cursor, while a command works with no window of its own on
// screen.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Whether the file at path (absolute and clean) goes when the entry goes:
// the path lies in it as the path reads; or, below an entry that is a folder
// and no link, the file really lies in it, or a link on the way to the file
// does (that link goes, and the path names nothing then). Links are followed
// all the way, each one where it really lies, and read as the system reads
// them: a ".." in a link's text climbs out of the folder the text reached
// so far, links resolved, not out of its spelling.
bool goesWithEntry(const QString &path, const QString &entry)
{
    if (path == entry || path.startsWith(entry + QLatin1Char('/')))
        return true;
    const QFileInfo emptied(entry);
    if (emptied.isSymLink() || !emptied.isDir())
        return false;
    // The folder by what it is: under another of its names (a bind mount,
    // another spelling on a stick that ignores case) it goes all the same.
    const auto inside = [&entry](const QString &real) { return folderHolds(entry, real); };
    QByteArray hop = QFile::encodeName(path);
    // As many links as the system follows before it gives up.
    for (int links = 0; links <= 40; ++links) {
        const int slash = hop.lastIndexOf('/');
        const QByteArray name = hop.mid(slash + 1);
        // A path that ends in a folder's own name names that folder.
        const bool namesFolder = name.isEmpty() || name == "." || name == "..";
        const QByteArray above = namesFolder ? hop : slash > 0 ? hop.left(slash) : QByteArray("/");
        char *resolved = ::realpath(above.constData(), nullptr);
        if (!resolved)
            return false;
        const QByteArray parent(resolved);
        ::free(resolved);
        if (namesFolder)
            return inside(QFile::decodeName(parent));
        const QByteArray real = (parent == "/" ? parent : parent + '/') + name;
        if (inside(QFile::decodeName(real)))
            return true;
        QByteArray target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(real.constData(), target.data(), size_t(target.size()));
        // Not a link: the file is where it lies.
        if (length <= 0 || length >= target.size())
            return false;
        target.truncate(int(length));
        hop = target.startsWith('/') ? target : (parent == "/" ? parent : parent + '/') + target;
    }
    return false;
}

// The publish run's progress range: fine enough that the bar moves at each
// panorama of a tour of thousands (it shows the share in percent).
constexpr int progressSteps = 10000;

// Builds a tour. Memory that runs out on the way (std::bad_alloc, on this
// thread or brought back from the run's workers, whatever is left of them)
// fails the run as any failure does: what it built goes and the earlier tour
// stays.
bool buildWithinMemory(const std::function<bool(QString *)> &build, const QString &failureText, QString *failure)
{
    try {
        return build(failure);
    } catch (const std::bad_alloc &) {
        *failure = failureText.arg(QCoreApplication::translate(
            "MdiChild", "There is not enough memory left to publish it: the memory ran out while it was made."));
        return false;
    }
}

void toggleVisibility(const QVector<WidgetItem *> &items, bool &hidden)
{
    for (WidgetItem *item : items) {
        if (item)
            item->setVisible(hidden);
    }
    hidden = !hidden;
}

} // namespace

MdiChild::MdiChild(LxDocument *doc)
    : m_document(doc)
    , m_scene(new LxScene(doc))
{
    setObjectName(QStringLiteral("MdiChild"));
    resize(388, 300);
    setWindowIcon(QIcon(QStringLiteral(":/Widget/dir.png")));
    setStyleSheet(QStringLiteral("background-color: rgb(58, 58, 58);"));
    QPalette dark = palette();
    const QColor background(58, 58, 58);
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        dark.setColor(role, background);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                     QPalette::ToolTipText})
        dark.setColor(role, Qt::white);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, QColor(118, 116, 108));
    setPalette(dark);

    auto *gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(9, 9, 9, 9);
    pLxView = new LxView(this);
    pLxView->setObjectName(QStringLiteral("pLxView"));
    pLxView->setStyleSheet(QStringLiteral("background-color: rgb(58, 58, 58);"));
    pLxView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pLxView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    gridLayout->addWidget(pLxView, 0, 0);

    showFilePath(m_document->filePath);
    pLxView->setScene(m_scene);

    connect(m_document, &LxDocument::setWidgetType, pLxView, &LxView::setWidgetType);
    connect(m_document, &LxDocument::setWidgetType, m_scene, &LxScene::setWidgetType);
    connect(m_scene, &LxScene::resetWidgetType, m_document, &LxDocument::resetWidgetType);

    // Edits come from the stage, the docks and the menus alike, each ended
    // by a release of a key or a button (or a drop, or a wheel turn, or a
    // dialog that goes): the mark is checked a moment after any of them. So
    // are the records the program adds, takes out or changes on its own
    // once a run ends, after the last input (an import cancelled part way
    // adds those it finished), and those a panel changes.
    m_modifiedCheck.setSingleShot(true);
    m_modifiedCheck.setInterval(200);
    connect(&m_modifiedCheck, &QTimer::timeout, this, &MdiChild::startModifiedCheck);
    m_checkStep.setInterval(0);
    connect(&m_checkStep, &QTimer::timeout, this, &MdiChild::continueModifiedCheck);
    qApp->installEventFilter(this);
    for (QAbstractItemModel *records : std::initializer_list<QAbstractItemModel *>{
             &m_document->panoModel, &m_document->mapModel, &m_document->tourModel, &m_document->popWndModel}) {
        connect(records, &QAbstractItemModel::rowsInserted, this, &MdiChild::checkModifiedSoon);
        connect(records, &QAbstractItemModel::rowsRemoved, this, &MdiChild::checkModifiedSoon);
        connect(records, &QAbstractItemModel::rowsMoved, this, &MdiChild::checkModifiedSoon);
        connect(records, &QAbstractItemModel::dataChanged, this, &MdiChild::checkModifiedSoon);
        connect(records, &QAbstractItemModel::layoutChanged, this, &MdiChild::checkModifiedSoon);
        connect(records, &QAbstractItemModel::modelReset, this, &MdiChild::checkModifiedSoon);
    }
    // The document's publish settings are those its file holds.
    m_savedPublishSettings = publishSettingsForm();
}

bool MdiChild::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::Drop:
    case QEvent::Wheel:
        checkModifiedSoon();
        break;
    case QEvent::Hide:
        // A file or a colour chosen in a dialog is taken once the dialog
        // goes, and the key or button that chose it was let go in the
        // dialog, if anywhere: its going ends the edit.
        if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isModal())
            checkModifiedSoon();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

QByteArray MdiChild::savedForm() const
{
    return savedForm(m_document, nullptr);
}

QByteArray MdiChild::savedForm(LxDocument *document, WorkProgress *progress)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ProjectSerializer serializer(document);
    serializer.setProgress(progress);
    if (!serializer.write(&buffer) && serializer.wasCancelled())
        return QByteArray();
    return buffer.data();
}

QByteArray MdiChild::publishSettingsForm() const
{
    PublishSettings settings = m_document->publishSettings;
    copyLoadingBarGeometry(settings);
    return settings.fileContent(m_document->autoStageWH);
}

bool MdiChild::publishSettingsChanged() const
{
    return publishSettingsForm() != m_savedPublishSettings;
}

void MdiChild::takeAsSaved()
{
    takeAsSaved(m_document->savedOnce ? savedForm() : QByteArray());
}

void MdiChild::takeAsSaved(const QByteArray &savedForm)
{
    m_modifiedCheck.stop();
    stopModifiedCheck();
    m_savedForm = m_document->savedOnce ? savedForm : QByteArray();
    setWindowModified(!m_document->savedOnce || publishSettingsChanged());
}

void MdiChild::updateModifiedMark()
{
    m_modifiedCheck.stop();
    stopModifiedCheck();
    if (!m_document->savedOnce || publishSettingsChanged()) {
        setWindowModified(true);
        return;
    }
    ModifiedCheck check(m_document, m_savedForm);
    check.finish();
    setWindowModified(check.differs());
}

void MdiChild::settleModifiedMark()
{
    m_modifiedCheck.stop();
    startModifiedCheck();
    ProgressWait(nullptr).through([this](std::chrono::milliseconds) {
        // A change the program made meanwhile (a picture read gives its
        // size) stopped the check: it begins again.
        if (!m_check) {
            m_modifiedCheck.stop();
            startModifiedCheck();
            if (!m_check)
                return true;
        }
        m_checkStep.stop();
        if (!m_check->step(checkSlice))
            return false;
        setWindowModified(m_check->differs());
        stopModifiedCheck();
        return true;
    });
}

void MdiChild::checkModifiedSoon()
{
    // A check under way may have seen the project before this change.
    stopModifiedCheck();
    m_modifiedCheck.start();
}

void MdiChild::startModifiedCheck()
{
    stopModifiedCheck();
    if (!m_document->savedOnce || publishSettingsChanged()) {
        setWindowModified(true);
        return;
    }
    m_check = std::make_unique<ModifiedCheck>(m_document, m_savedForm);
    m_checkStep.start();
}

void MdiChild::continueModifiedCheck()
{
    if (!m_check) {
        m_checkStep.stop();
        return;
    }
    if (!m_check->step(checkSlice))
        return;
    setWindowModified(m_check->differs());
    stopModifiedCheck();
}

void MdiChild::stopModifiedCheck()
{
    m_checkStep.stop();
    m_check.reset();
}

// The stage goes before the document, and lets go of the document's records
// and their items on the way, so that no viewer outlives what it shows.
MdiChild::~MdiChild()
{
    stopModifiedCheck();
    delete m_scene;
    delete m_document;
    emit subWindowClosed();
}

bool MdiChild::save()
{
    switch (askOverUnreadItems()) {
    case QMessageBox::Save:
        break;
    case QMessageBox::SaveAll:
        return saveAs();
    default:
        return false;
    }
    const QString path = m_document->filePath;
    const QString folder = QFileInfo(path).absolutePath();
    // Tidied away in a file manager while the project was open: a folder
    // made again under the old name would hold this file alone, its
    // pictures elsewhere.
    if (!QFileInfo(folder).isDir())
        return saveElsewhere(
            tr("The project could not be saved: its folder %1 is no longer there (it was renamed, moved or "
               "deleted while the project was open). Nothing was written.\nIf you renamed or moved the "
               "folder, give it back its name and place, then save again.")
                .arg(QDir::toNativeSeparators(folder)));
    // Asked again when someone else saved the file while this save wrote it.
    for (;;) {
        FileStamp replaced;
        switch (askOverChangedFile(&replaced)) {
        case QMessageBox::Save:
            break;
        case QMessageBox::SaveAll:
            return saveAs();
        default:
            return false;
        }
        bool changedMeanwhile = false;
        bool cancelled = false;
        QString failure;
        if (writeProjectFile(path, replaced, &changedMeanwhile, &failure, &cancelled))
            break;
        if (cancelled)
            return false;
        if (!changedMeanwhile)
            return saveElsewhere(tr("The project could not be saved.\n%1").arg(failure));
    }
    // What the file held and this version could not read is gone from it now.
    m_document->unreadItemKinds.clear();
    m_document->savedOnce = true;
    copyLoadingBarGeometry();
    writePublishSettings();
    takeAsSaved(m_writtenForm);
    return true;
}

bool MdiChild::writeProjectFile(const QString &path, const FileStamp &replaced, bool *changedMeanwhile,
                                QString *failure, bool *cancelled,
                                const std::function<void(const FileStamp &)> &whole)
{
    ProjectSerializer serializer(m_document);
    bool saved = false;
    {
        // A project of thousands of panoramas takes a while to write; the
        // windows paint meanwhile, and Cancel leaves the file as it was.
        ProgressRun run(this, tr("Save"), tr("Saving %1...").arg(QDir::toNativeSeparators(path)));
        serializer.setProgress(&run);
        m_writingFile = true;
        // Compared once more just before the new file takes the name: a save
        // of another window or program that came while this one wrote is not
        // written over unasked.
        saved = serializer.save(path, [&path, &replaced, changedMeanwhile](QString *reason) {
            if (FileStamp::of(path) == replaced)
                return true;
            *changedMeanwhile = true;
            *reason = tr("it was changed on disk while the project was being saved");
            return false;
        }, whole);
        m_writingFile = false;
    }
    if (!saved) {
        *cancelled = serializer.wasCancelled();
        *failure = serializer.errorString();
        return false;
    }
    m_writtenForm = serializer.savedText();
    m_document->fileStamp = serializer.fileStamp();
    m_document->folderStamp = serializer.folderStamp();
    return true;
}

QMessageBox::StandardButton MdiChild::askOverChangedFile(FileStamp *replaced)
{
    const FileStamp onDisk = FileStamp::of(m_document->filePath);
    *replaced = onDisk;
    // Nothing there, or the file as this window left it: nobody's work is
    // written over.
    if (!onDisk.exists || onDisk == m_document->fileStamp)
        return QMessageBox::Save;
    UiServices::Message message;
    message.icon = QMessageBox::Warning;
    message.title = tr("Warning");
    message.text = tr("'%1' was changed on disk after this window opened or saved it, by another window or "
                      "program.\nSaving over it drops those changes. Keep the file on disk, and your changes "
                      "stay in this window unsaved; or save yours into another file.")
                       .arg(QDir::toNativeSeparators(m_document->filePath));
    message.buttons = QMessageBox::Save | QMessageBox::SaveAll | QMessageBox::Cancel;
    message.buttonTexts = {{QMessageBox::Save, tr("Keep Mine")},
                           {QMessageBox::SaveAll, tr("Save Mine Elsewhere...")},
                           {QMessageBox::Cancel, tr("Keep the File on Disk")}};
    // What no one chose to drop stays.
    message.defaultButton = QMessageBox::Cancel;
    message.styleSheet = UiServices::darkStyleSheet;
    return UiServices::instance().showMessage(window(), message);
}

bool MdiChild::saveAs()
{
    return saveElsewhere(QString());
}

bool MdiChild::saveElsewhere(QString failure)
{
    while (failure.isEmpty() || agreesToSaveElsewhere(failure)) {
        failure.clear();
        if (saveIntoChosenFile(&failure))
            return true;
        // The dialog was cancelled.
        if (failure.isEmpty())
            return false;
    }
    return false;
}

bool MdiChild::agreesToSaveElsewhere(const QString &failure)
{
    UiServices::Message message;
    message.icon = QMessageBox::Critical;
    message.title = tr("Error");
    message.text = failure + QLatin1String("\n\n")
                   + tr("Your changes are kept in this window. Save the project into another folder?");
    message.buttons = QMessageBox::Save | QMessageBox::Cancel;
    message.buttonTexts = {{QMessageBox::Save, tr("Save As...")}};
    message.defaultButton = QMessageBox::Save;
    message.styleSheet = UiServices::darkStyleSheet;
    return UiServices::instance().showMessage(window(), message) == QMessageBox::Save;
}

bool MdiChild::saveIntoChosenFile(QString *failure)
{
    const QString chosen = UiServices::instance().saveFileName(
        this, QStringLiteral("Save as"), m_document->filePath, QStringLiteral("Lx File (*.lx)"));
    if (chosen.isEmpty())
        return false;

    const QString path = QFileInfo(chosen).absoluteFilePath();
    const QString folder = QFileInfo(path).absolutePath();
    // Into another folder the project takes along the files it keeps in its
    // own; into its own (or where that went) it takes its files from there.
    ProjectCopy copy(*m_document, folder, path);
    if (!copy.intoOwnFolder() && !hasRoomForCopy(copy, folder, failure))
        return false;
    QString error;
    if (!copyProjectFiles(copy, folder, &error)) {
        // Cancelled: the author is back at the window, unless the copy left
        // files behind.
        if (!error.isEmpty())
            *failure = tr("The project could not be saved as %1.\n%2").arg(QDir::toNativeSeparators(path), error);
        return false;
    }
    const QString left = m_document->filePath;
    copy.movePaths();
    m_document->filePath = path;
    bool changedMeanwhile = false;
    bool cancelled = false;
    // Killed once the file is whole, the copies may be the project's.
    const auto whole = [&copy](const FileStamp &made) { copy.projectFileWhole(made); };
    if (!writeProjectFile(path, FileStamp::of(path), &changedMeanwhile, &error, &cancelled, whole)) {
        // A save that fails counts for nothing, as Save's does: the author
        // hears of the project file first, and may choose another folder.
        // Cancelled, the author is back at the window.
        m_document->filePath = left;
        copy.undoMove();
        copy.removeCopies();
        if (!cancelled)
            *failure = tr("The project could not be saved.\n%1").arg(error);
        return false;
    }
    // The run is over: the copies are the saved project's, whatever comes
    // next (the program may be ended with any box on the screen).
    copy.keepCopies();
    // The process's current folder, where it was the folder left, goes
    // along: a stick taken out is not held busy by it.
    const QString current = QDir::currentPath();
    for (const QString &place : {QFileInfo(left).absolutePath(), QFileInfo(left).canonicalPath(),
                                 QFileInfo(copy.sourceFolder()).canonicalFilePath()}) {
        if (!place.isEmpty() && (current == place || current.startsWith(place + QLatin1Char('/')))) {
            QDir::setCurrent(folder);
            break;
        }
    }
    // The old file still holds the items this version could not read;
    // the new one never had them.
    m_document->unreadItemKinds.clear();
    m_document->savedOnce = true;
    showFilePath(path);
    m_scene->takePicturesAgain();
    copyLoadingBarGeometry();
    writePublishSettings();
    takeAsSaved(m_writtenForm);
    if (!copy.intoOwnFolder())
        tellWhatWasCopied(copy, folder);
    emit savedAs(path);
    return true;
}

bool MdiChild::copyProjectFiles(ProjectCopy &copy, const QString &folder, QString *error)
{
    // A copy onto a slow stick may take minutes: it shows its progress, and
    // the window goes on painting meanwhile. Made only now, as the publish
    // run's dialog is, and standing apart from the window likewise.
    RunProgressDialog progress;
    UiServices::standApart(progress, this);
    progress.setMinimumSize(400, 50);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setWindowTitle(tr("Save as"));
    progress.setLabelText(tr("Copying the files of the project into %1...").arg(QDir::toNativeSeparators(folder)));
    ProjectCopyRun run(copy, progress);
    m_copyingFiles = true;
    const ProjectCopyRun::Result result = run.run(error);
    m_copyingFiles = false;
    progress.hide();
    if (run.leftCopies()) {
        const QString left = tr("Some of the files the copy made in %1 could not be removed.")
                                 .arg(QDir::toNativeSeparators(folder));
        *error = error->isEmpty() ? tr("The copy was cancelled.") + QLatin1Char(' ') + left
                                  : *error + QLatin1Char('\n') + left;
    }
    return result == ProjectCopyRun::Result::Copied;
}

bool MdiChild::hasRoomForCopy(const ProjectCopy &copy, const QString &folder, QString *failure) const
{
    // The files, each taking whole blocks, and the project file as it was
    // last written or read.
    constexpr qint64 block = 4096;
    const qint64 projectFile = qMax(qint64(m_savedForm.size()), m_document->fileStamp.size);
    const qint64 needed = copy.bytesToCopy() + projectFile + block * (copy.filesToCopy() + 1);
    const qint64 free = TourSpace::freeBytes(folder);
    if (free < 0 || needed <= free)
        return true;
    const auto size = [](qint64 bytes) {
        return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
    };
    *failure = tr("The project could not be saved into %1: there is not enough room on its disk. Its file and "
                  "the %n file(s) it keeps in its folder, copied along, take %2; the disk has %3 free. "
                  "Nothing was written.",
                  nullptr, copy.filesToCopy())
                   .arg(QDir::toNativeSeparators(folder), size(needed), size(free));
    return false;
}

void MdiChild::tellWhatWasCopied(const ProjectCopy &copy, const QString &folder)
{
    const QStringList outside = copy.outsideFiles();
    const QStringList missing = copy.missingFiles();
    if (copy.copiedFiles() == 0 && outside.isEmpty() && missing.isEmpty())
        return;
    QStringList text;
    QStringList details;
    if (copy.copiedFiles() > 0) {
        text << tr("The project was saved into %1 with copies of the %n file(s) it keeps in its folder (%2).",
                   nullptr, copy.copiedFiles())
                    .arg(QDir::toNativeSeparators(folder),
                         QLocale().formattedDataSize(copy.copiedBytes(), 1, QLocale::DataSizeTraditionalFormat));
    }
    if (!outside.isEmpty()) {
        text << tr("%n file(s) it names lie outside its folder and were not copied: the project names them "
                   "where they are, and needs them there.",
                   nullptr, int(outside.size()));
        details << tr("Outside the project's folder:");
        for (const QString &file : outside)
            details << QDir::toNativeSeparators(file);
    }
    if (!missing.isEmpty()) {
        text << tr("%n file(s) it names were not found, and could not be copied.", nullptr, int(missing.size()));
        details << tr("Not found:");
        for (const QString &file : missing)
            details << QDir::toNativeSeparators(file);
    }
    UiServices::Message message;
    message.icon = outside.isEmpty() && missing.isEmpty() ? QMessageBox::Information : QMessageBox::Warning;
    message.title = outside.isEmpty() && missing.isEmpty() ? tr("Saved") : tr("Warning");
    message.text = text.join(QLatin1Char('\n'));
    message.details = details.join(QLatin1Char('\n'));
    message.styleSheet = UiServices::darkStyleSheet;
    UiServices::instance().showMessage(window(), message);
}

void MdiChild::showFilePath(const QString &path)
{
    setWindowFilePath(path);
    // The title follows the file path only in a window of its own: the
    // project window's frame in the main window's area hears of it here.
    QEvent titleChanged(QEvent::WindowTitleChange);
    QCoreApplication::sendEvent(this, &titleChanged);
}

void MdiChild::publishSetting()
{
    editPublishSettings();
}

bool MdiChild::editPublishSettings()
{
    PubSetDlg dialog(nullptr, m_document);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    m_document->publishSettings = dialog.m_publishSettings;
    writePublishSettings();
    return true;
}

void MdiChild::copyLoadingBarGeometry()
{
    copyLoadingBarGeometry(m_document->publishSettings);
}

void MdiChild::copyLoadingBarGeometry(PublishSettings &settings) const
{
    const LxProgressBar *bar = m_scene->progressBar;
    if (!bar)
        return;
    settings.Width = int(bar->rect().width());
    settings.Height = int(bar->rect().height());
    settings.PosX = int(bar->pos().x());
    settings.PosY = int(bar->pos().y());
}

bool MdiChild::writePublishSettings()
{
    QString error;
    bool saved = false;
    {
        // Writing waits for the disk, which a busy machine may keep a while.
        const WaitCursor busy;
        saved = m_document->publishSettings.save(m_document->autoStageWH, PublishSettings::filePath(), &error);
    }
    if (!saved) {
        showWriteFailure(tr("The publish settings could not be saved.\n%1").arg(error));
        return false;
    }
    m_savedPublishSettings = m_document->publishSettings.fileContent(m_document->autoStageWH);
    return true;
}

QMessageBox::StandardButton MdiChild::askOverUnreadItems()
{
    if (m_document->unreadItemKinds.isEmpty())
        return QMessageBox::Save;
    UiServices::Message message;
    message.icon = QMessageBox::Warning;
    message.title = tr("Warning");
    message.text = tr("The project file holds items that this version of Skyloom cannot edit "
                      "(%1).\nSaving over it will leave them out. Save As saves the project into another "
                      "file and keeps this one as it is.\nSave over it anyway?")
                       .arg(m_document->unreadItemKinds.join(QStringLiteral(", ")));
    message.buttons = QMessageBox::Save | QMessageBox::SaveAll | QMessageBox::Cancel;
    message.buttonTexts = {{QMessageBox::SaveAll, tr("Save As...")}};
    // The file on disk keeps what this version cannot read unless the
    // author chose to drop it.
    message.defaultButton = QMessageBox::Cancel;
    message.styleSheet = UiServices::darkStyleSheet;
    return UiServices::instance().showMessage(this, message);
}

void MdiChild::showWriteFailure(const QString &text)
{
    UiServices::Message message;
    message.icon = QMessageBox::Critical;
    message.title = tr("Error");
    message.text = text;
    message.styleSheet = UiServices::darkStyleSheet;
    UiServices::instance().showMessage(nullptr, message);
}

bool MdiChild::confirmClose()
{
    settleModifiedMark();
    if (!isWindowModified())
        return true;

    UiServices::Message message;
    message.icon = QMessageBox::Warning;
    message.title = tr("Warning");
    message.text = tr("'%1' has been modified.\nDo you want to save your changes?")
                       .arg(QFileInfo(m_document->filePath).fileName());
    message.buttons = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    // Enter keeps the work; Escape, the answer that changes nothing, cancels.
    message.defaultButton = QMessageBox::Save;
    message.styleSheet = UiServices::darkStyleSheet;
    switch (UiServices::instance().showMessage(nullptr, message)) {
    case QMessageBox::Save:
        return save();
    case QMessageBox::Discard:
        break;
    default:
        return false;
    }

    if (m_document->savedOnce)
        return true;
    // Made by the new-project wizard and never written: what was made for it
    // goes, and nothing that the other projects made or use.
    removeNewProjectFolder(folderOfFile(m_document->filePath), otherProjects());
    emit RectFileMeueUpdate(m_document->filePath);
    return true;
}

QList<const LxDocument *> MdiChild::otherProjects() const
{
    QList<const LxDocument *> projects;
    for (const QWidget *above = parentWidget(); above; above = above->parentWidget()) {
        const auto *area = qobject_cast<const QMdiArea *>(above);
        if (!area)
            continue;
        for (QMdiSubWindow *subWindow : area->subWindowList()) {
            // A window closed stays listed until it is deleted.
            const auto *window = qobject_cast<const MdiChild *>(subWindow->widget());
            if (window && window != this && !subWindow->isHidden())
                projects << window->m_document;
        }
        break;
    }
    return projects;
}

void MdiChild::closeEvent(QCloseEvent *event)
{
    if (m_copyingFiles || m_publishing || m_writingFile) {
        event->ignore();
        return;
    }
    m_scene->clearSelection();
    if (!confirmClose()) {
        event->ignore();
        return;
    }
    m_document->disconnect();
    event->accept();
}

void MdiChild::publish()
{
    // The tour takes its files from the project's folder, and a relative
    // output folder lies in it: with the folder gone, a run would make it
    // again for what it writes.
    const QString projectFolder = m_document->projectFolder();
    if (!QFileInfo(projectFolder).isDir()) {
        showRunMessage(QMessageBox::Critical,
                       tr("Nothing was published: the project's folder %1 is no longer there (it was renamed, "
                          "moved or deleted while the project was open).")
                           .arg(QDir::toNativeSeparators(projectFolder)));
        return;
    }
    if (!editPublishSettings())
        return;

    const PublishSettings &settings = m_document->publishSettings;
    // The dialog takes no settings without a format; a run that would write
    // nothing empties nothing either.
    if (!settings.flashFormat && !settings.html5Format) {
        showRunMessage(QMessageBox::Warning, PubSetDlg::noFormatText());
        return;
    }
    const QString output = publishOutputFolder(*m_document);
    const QString separator = QString(QDir::separator());
    const QString flashFolder = output + separator + QStringLiteral("Flash");
    const QString html5Folder = output + separator + QStringLiteral("Html5");
    // Only the tours being written are replaced.
    QStringList replaced;
    if (settings.flashFormat)
        replaced << flashFolder;
    if (settings.html5Format)
        replaced << html5Folder;
    // The window goes on painting through every step of the run, which works
    // from the document: it does not close meanwhile.
    m_publishing = true;
    const auto publishingEnds = qScopeGuard([this] { m_publishing = false; });
    // What a killed run left beside the tours goes (an earlier tour it had
    // set aside comes back first); what is not known to be such is named,
    // since it would go onto a web server with the tours. An earlier tour
    // that cannot come back, since other files stand in its place, stays
    // where it was set aside, and the author hears where it lies before
    // anything is replaced.
    QStringList flashAside;
    QStringList html5Aside;
    QStringList strays;
    ProgressWait(nullptr).run([&] {
        strays = tidyLeftoversBeside(flashFolder, &flashAside) + tidyLeftoversBeside(html5Folder, &html5Aside);
    });
    QStringList earlierAside;
    for (const auto &[tourFolder, asides] : {std::pair{flashFolder, flashAside}, std::pair{html5Folder, html5Aside}}) {
        for (const QString &aside : asides)
            earlierAside << tr("The earlier tour in %1 was set aside by a run that did not finish, and other files "
                               "have stood in its place since: it lies in %2, and publishing leaves it there.")
                                .arg(QDir::toNativeSeparators(tourFolder), QDir::toNativeSeparators(aside));
    }
    // A first run makes the output folder, and the folders above it that are
    // missing: one that publishes nothing leaves none of them behind empty.
    QStringList outputLevelsMade;
    for (QFileInfo level(output); !output.isEmpty() && !level.exists() && !level.isSymLink();
         level = QFileInfo(level.absolutePath()))
        outputLevelsMade << level.absoluteFilePath();
    const auto removeEmptyOutput = qScopeGuard([&outputLevelsMade] {
        for (const QString &level : std::as_const(outputLevelsMade))
            QDir().rmdir(level);
    });
    if (!readyOutputFolder(output, replaced, earlierAside))
        return;
    QStringList removeFirst;
    if (!chooseRoomForTours(output, replaced, &removeFirst))
        return;

    // Made only once the run starts: a progress dialog shows itself after its
    // minimum duration, over any dialog the author is still reading. It
    // stands apart from the project window, whose look is not its own.
    auto progress = std::make_unique<RunProgressDialog>();
    UiServices::standApart(*progress, this);
    progress->setMinimumSize(400, 50);
    progress->resize(400, 50);
    progress->setWindowModality(Qt::ApplicationModal);
    progress->setWindowTitle(tr("Publish Skyloom"));
    progress->setRange(0, progressSteps);
    // Reaching its end, the dialog would forget a Cancel pressed as it got
    // there: it is closed by the command, never by itself.
    progress->setAutoReset(false);
    // Starts the dialog's clock: it shows itself once the run outlasts its
    // minimum duration, also while the run waits for one large picture.
    progress->setValue(0);

    // The publishers read every panorama themselves: the viewers and the
    // stage's items let go of their large pictures meanwhile, so that the
    // memory of one is not taken twice.
    std::optional<HeldPictures::SetAside> picturesAside(std::in_place);
    // A read the viewers withdrew stops before its next row; once it has,
    // its memory is there for the run.
    ProgressWait(progress.get()).through(&HeldPictures::withdrawnReadsEnded);
    FlashPublisher flashPublisher(m_document);
    Html5Publisher html5Publisher(m_document);
    // With both formats, the Flash step makes the HTML5 pictures from the
    // panoramas it reads: each is read once.
    PreparedPanoramas prepared;
    if (settings.flashFormat && settings.html5Format) {
        flashPublisher.setPreparedPanoramas(&prepared);
        html5Publisher.setPreparedPanoramas(&prepared);
    }

    // Each tour is finished, packages and all, before the next is begun: a
    // later failure or cancel leaves it whole.
    QString stopped;
    bool cancelled = false;
    QStringList leftOvers;
    bool flashDone = false;
    bool html5Done = false;
    // An earlier tour the author chose to have removed goes just before its
    // new one is built; the run stops where it cannot go entirely.
    QStringList removed;
    const auto removeEarlierFirst = [&](const QString &tourFolder) {
        if (!removeFirst.contains(tourFolder))
            return true;
        bool gone = false;
        ProgressWait wait(progress.get());
        wait.name(tourFolder == flashFolder ? tr("Removing the earlier Flash tour")
                                            : tr("Removing the earlier HTML5 tour"));
        wait.run([&] { gone = removeFolderTree(QFileInfo(tourFolder)); });
        if (gone) {
            removed << tourFolder;
            return true;
        }
        stopped = tr("The earlier tour in %1 could not be removed entirely; nothing more was published.")
                      .arg(QDir::toNativeSeparators(tourFolder));
        return false;
    };
    // Said when the run stops after the earlier tour went, as the author chose.
    const auto sayRemoved = [&](const QString &tourFolder) {
        if (removed.contains(tourFolder))
            stopped += QLatin1Char('\n') + tr("The earlier tour in %1 was removed before publishing, as you chose.")
                                               .arg(QDir::toNativeSeparators(tourFolder));
    };
    bool flashKept = false;
    bool html5Kept = false;
    if (settings.flashFormat && removeEarlierFirst(flashFolder)) {
        const QString failureText = tr("The Flash tour could not be published.\n%1");
        flashDone = publishBesideEarlier(
            flashFolder, failureText,
            tr("Flash tour: putting it in place\nIt is finished: this step can no longer be cancelled."),
            [&](const QString &folder, QString *failure) {
                const QString descriptionPath = folder + separator + QStringLiteral("resources") + separator
                                                + QStringLiteral("bindata.lx");
                return buildWithinMemory(
                    [&](QString *failed) { return publishFlash(flashPublisher, descriptionPath, progress.get(), failed); },
                    failureText, failure);
            },
            // A new tour that lacks scenes' pictures the earlier one shows
            // takes its place only once the author agrees.
            [&](const QString &tourFolder) {
                return replaceEarlierLacking(tourFolder, true, flashPublisher.scenesWithoutPicture(),
                                             flashPublisher.scenesWithPicture(), progress.get());
            },
            progress.get(), &flashKept, &stopped, &cancelled, &leftOvers);
        if (!flashDone)
            sayRemoved(flashFolder);
        // What became of the other format, stopped or cancelled.
        if (!flashDone && !flashKept && settings.html5Format) {
            const QFileInfo earlierHtml5(html5Folder);
            stopped += QLatin1String("\n\n")
                       + (earlierHtml5.exists() || earlierHtml5.isSymLink()
                              ? tr("The HTML5 tour was not published; the earlier one in %1 was left as it was.")
                                    .arg(QDir::toNativeSeparators(html5Folder))
                              : tr("The HTML5 tour was not published."));
        }
    }
    if (settings.html5Format && (flashDone || flashKept || !settings.flashFormat) && removeEarlierFirst(html5Folder)) {
        const QString failureText = tr("The HTML5 tour could not be published.\n%1");
        html5Done = publishBesideEarlier(
            html5Folder, failureText,
            tr("HTML5 tour: putting it in place\nIt is finished: this step can no longer be cancelled."),
            [&](const QString &folder, QString *failure) {
                const QString configPath =
                    folder + separator + QStringLiteral("js") + separator + QStringLiteral("config.js");
                return buildWithinMemory(
                    [&](QString *failed) {
                        if (html5Publisher.publish(configPath, progress.get()))
                            return true;
                        if (!html5Publisher.errorText().isEmpty())
                            *failed = failureText.arg(html5Publisher.errorText());
                        return false;
                    },
                    failureText, failure);
            },
            [&](const QString &tourFolder) {
                return replaceEarlierLacking(tourFolder, false, html5Publisher.leftOutScenes(),
                                             html5Publisher.shownScenes(), progress.get());
            },
            progress.get(), &html5Kept, &stopped, &cancelled, &leftOvers);
        if (!html5Done)
            sayRemoved(html5Folder);
    }
    // Where a flat picture changed in a way the program cannot tell, the
    // author hears what its items became in the tours, once: told here, a
    // viewer showing it again has nothing more to say.
    QStringList pointsNotices;
    if (flashDone || html5Done) {
        TourFlatPoints flatPoints(m_document);
        for (LxPanoInfo *record : m_document->panoModel.records + m_document->mapModel.records) {
            const QString notice = record ? record->takePointsNotice(flatPoints.of(*record)) : QString();
            if (!notice.isEmpty())
                pointsNotices << notice;
        }
    }
    // Nothing of the dialog stays on screen, or comes back, over what the
    // author reads next; the viewers show their pictures again.
    progress.reset();
    picturesAside.reset();

    // What the finished tours lack or do otherwise than asked warns; what the
    // author should simply know about them informs.
    QStringList warnings;
    QStringList missing;
    QStringList unusable;
    QStringList outside;
    QStringList cutShort;
    QStringList information;
    if (flashDone) {
        warnings << flashPublisher.notices();
        missing << flashPublisher.missingSources();
        unusable << flashPublisher.unusableSources();
        outside << flashPublisher.takenFromOutside();
        cutShort << flashPublisher.cutShortPictures();
        information << flashPublisher.information();
    }
    QStringList leftOutScenes;
    if (html5Done) {
        leftOutScenes = html5Publisher.warnings();
        missing << html5Publisher.missingSupportFiles() << html5Publisher.missingPictures();
        unusable << html5Publisher.unusableSources();
        outside << html5Publisher.takenFromOutside();
        cutShort << html5Publisher.cutShortPictures();
        // The kinds the HTML5 tour leaves out are the format's nature, not a
        // fault of the run: the author is told, not warned.
        information = html5Publisher.notices() + information;
    }
    // A list of files is counted in the text and named in the details, under
    // the same words: however many there are, the message keeps to its
    // screen.
    QStringList lists;
    const auto listFiles = [&lists](QStringList &paragraphs, const QString &heading, const QStringList &files) {
        paragraphs << heading;
        lists << heading + QLatin1Char('\n') + files.join(QLatin1Char('\n'));
    };
    // One line a scene: a tour of many scenes whose pictures are gone is
    // counted in the text like the files.
    if (!leftOutScenes.isEmpty())
        listFiles(warnings,
                  tr("The HTML5 tour leaves out %n scene(s) whose picture could not be taken.", nullptr,
                     int(leftOutScenes.size())),
                  leftOutScenes);
    missing = withoutRepeats(missing);
    if (!missing.isEmpty())
        listFiles(warnings,
                  tr("The tour was published, but %n file(s) were not found and are missing from it.", nullptr,
                     int(missing.size())),
                  missing);
    // Shown as far as their data goes: the author should know what the tour
    // lacks of them.
    cutShort.removeDuplicates();
    if (!cutShort.isEmpty())
        listFiles(warnings,
                  tr("%n picture(s) end early: their files are cut short, and the tour shows them only as far as "
                     "their data goes.",
                     nullptr, int(cutShort.size())),
                  cutShort);
    unusable.removeDuplicates();
    if (!unusable.isEmpty())
        listFiles(warnings,
                  tr("%n file(s) could not be taken into the tour and are missing from it.", nullptr,
                     int(unusable.size())),
                  unusable);
    // What goes onto a web server with the tour from elsewhere than the
    // project (a received project's link or "../" may lead anywhere): the
    // author is warned, each file named where it really lies, before the
    // tour goes online.
    outside = withoutRepeats(outside);
    if (!outside.isEmpty())
        listFiles(warnings,
                  tr("%n file(s) were taken into the tour from outside the project folder, and go wherever "
                     "the tour goes: look at them before you put the tour online.",
                     nullptr, int(outside.size())),
                  outside);
    if (!strays.isEmpty())
        listFiles(warnings,
                  tr("The output folder holds %n hidden folder(s) beside the tours, left by a run that did not "
                     "finish or still written by another one; they are not part of the tours.",
                     nullptr, int(strays.size())),
                  strays);
    for (const QString &leftOver : std::as_const(leftOvers))
        warnings << tr("The earlier tour could not be removed entirely; what is left of it is in %1.")
                        .arg(QDir::toNativeSeparators(leftOver));
    warnings << earlierAside;
    warnings << pointsNotices;
    const QString details = lists.join(QStringLiteral("\n\n"));

    // An earlier tour the author kept in place of a new one that lacked
    // what it shows.
    QStringList keptText;
    if (flashKept)
        keptText << tr("The earlier Flash tour in %1 was kept, as you chose; the new one was not published.")
                        .arg(QDir::toNativeSeparators(flashFolder));
    if (html5Kept)
        keptText << tr("The earlier HTML5 tour in %1 was kept, as you chose; the new one was not published.")
                        .arg(QDir::toNativeSeparators(html5Folder));

    if (stopped.isEmpty()) {
        // Where the tours are, said whether or not a file browser shows them.
        QStringList written;
        if (flashDone)
            written << tr("The Flash tour was published in %1.").arg(QDir::toNativeSeparators(flashFolder));
        if (html5Done)
            written << tr("The HTML5 tour was published in %1.").arg(QDir::toNativeSeparators(html5Folder));
        written << keptText;
        showClosingNotice(written.join(QLatin1Char('\n')), warnings, information, details);
        if ((flashDone || html5Done) && settings.autoOpenFolder
            && !UiServices::instance().openUrl(QUrl::fromLocalFile(output)))
            showRunMessage(QMessageBox::Information,
                           tr("The output folder could not be opened in a file browser. The tour was published "
                              "in:\n%1")
                               .arg(QDir::toNativeSeparators(output)));
        return;
    }

    // A failure or a cancel says what stopped, and what was finished before.
    QStringList text{stopped};
    if (flashDone)
        text << tr("The Flash tour was published in %1.").arg(QDir::toNativeSeparators(flashFolder));
    text << keptText;
    showRunMessage(cancelled ? QMessageBox::Warning : QMessageBox::Critical,
                   (text + warnings + information).join(QStringLiteral("\n\n")), details);
}

bool MdiChild::publishBesideEarlier(const QString &tourFolder, const QString &failureText, const QString &placing,
                                    const TourBuild &build, const Replacing &replaceEarlier,
                                    RunProgressDialog *progress, bool *kept, QString *stopped, bool *cancelled,
                                    QStringList *leftOvers)
{
    // Moving a tour of thousands of files, looking at it in its place and
    // removing one take a while: the windows answer meanwhile.
    ProgressWait wait(progress);
    const QFileInfo earlier(tourFolder);
    const bool hadEarlier = earlier.exists() || earlier.isSymLink();
    QString failure;
    // Where what is left of the earlier tour lies when it could not be put
    // back whole.
    QString earlierLeft;
    const QString made = madeFolderBeside(tourFolder, &failure);
    bool built = false;
    if (made.isEmpty()) {
        failure = failureText.arg(failure);
    } else if (build(made, &failure)) {
        // The earlier tour stays until the author agrees to the new one.
        const QFileInfo standing(tourFolder);
        if ((standing.exists() || standing.isSymLink()) && !replaceEarlier(tourFolder)) {
            wait.run([&made] { removeFolderTree(QFileInfo(made)); });
            *kept = true;
            return false;
        }
        built = true;
    }
    // A Cancel pressed while the tour was being finished (its last files,
    // its packages, the look at the earlier one) is taken: the earlier tour
    // stays. Once the tour goes into place, the dialog says it can no longer
    // be cancelled, and takes no Cancel.
    if (built && wait.answer()) {
        wait.name(placing);
        if (progress)
            progress->setCancellable(false);
        QString leftOver;
        bool placed = false;
        wait.run([&] { placed = putFolderInPlace(made, tourFolder, &failure, &leftOver); });
        if (progress)
            progress->setCancellable(true);
        if (placed) {
            if (!leftOver.isEmpty())
                leftOvers->append(leftOver);
            return true;
        }
        failure = failureText.arg(failure);
        earlierLeft = leftOver;
    }
    if (!made.isEmpty()) {
        if (made != earlierLeft)
            wait.run([&made] { removeFolderTree(QFileInfo(made)); });
        // Named where the author finds the tour, not where it was built.
        for (const QString &spelling : {made, QDir::toNativeSeparators(made)})
            failure.replace(spelling, QDir::toNativeSeparators(tourFolder));
    }
    *cancelled = failure.isEmpty();
    QStringList text{*cancelled ? tr("Publishing was cancelled.") : failure};
    if (earlierLeft == QDir::cleanPath(QFileInfo(tourFolder).absoluteFilePath()))
        text << tr("The earlier tour could not be put back whole: what is left of it is in %1.")
                    .arg(QDir::toNativeSeparators(tourFolder));
    else if (!earlierLeft.isEmpty())
        text << tr("The earlier tour could not be put back whole in %1; what is left of it is in %2.")
                    .arg(QDir::toNativeSeparators(tourFolder), QDir::toNativeSeparators(earlierLeft));
    else if (hadEarlier)
        text << tr("The earlier tour in %1 was left as it was.").arg(QDir::toNativeSeparators(tourFolder));
    *stopped = text.join(QLatin1Char('\n'));
    return false;
}

bool MdiChild::replaceEarlierLacking(const QString &tourFolder, bool flash,
                                     const QList<EarlierTour::LackingScene> &lacking,
                                     const QList<EarlierTour::WholeScene> &whole, RunProgressDialog *progress)
{
    QStringList shown;
    {
        const WaitCursor busy;
        shown = flash ? EarlierTour::flashScenesShown(tourFolder, lacking, whole)
                      : EarlierTour::html5ScenesShown(tourFolder, lacking, whole);
    }
    if (shown.isEmpty())
        return true;
    // Each scene with the picture its panorama names.
    QStringList scenes;
    for (const QString &name : std::as_const(shown)) {
        QString picture;
        for (const LxPanoInfo *pano : std::as_const(m_document->panoModel.records)) {
            if (pano->name == name) {
                picture = pano->path.isEmpty() ? tr("no picture")
                                               : QDir::toNativeSeparators(projectFilePath(*m_document, pano->path));
                break;
            }
        }
        scenes << tr("\"%1\": %2").arg(name, picture);
    }
    const int count = int(shown.size());
    UiServices::Message question;
    question.icon = QMessageBox::Warning;
    question.title = tr("Warning");
    question.text = (flash ? tr("The new Flash tour shows %n scene(s) without their pictures, which could not be "
                                "taken; the earlier tour in %1 shows them with their pictures.",
                                nullptr, count)
                           : tr("The new HTML5 tour leaves out %n scene(s) whose pictures could not be taken; the "
                                "earlier tour in %1 shows them.",
                                nullptr, count))
                        .arg(QDir::toNativeSeparators(tourFolder))
                    + QLatin1String("\n\n")
                    + tr("Replace the earlier tour with the new one?\nYes replaces it. No keeps the earlier tour as "
                         "it is, and the new one is not published.");
    question.details = scenes.join(QLatin1Char('\n'));
    question.buttons = QMessageBox::Yes | QMessageBox::No;
    question.defaultButton = QMessageBox::No;
    question.styleSheet = UiServices::darkStyleSheet;
    // The question stands alone on the screen, also where the progress
    // dialog had not shown itself yet; the run goes on after it.
    const RunProgressDialog::Aside aside(*progress);
    return UiServices::instance().showMessage(window(), question) == QMessageBox::Yes;
}

bool MdiChild::publishFlash(FlashPublisher &publisher, const QString &descriptionPath, QProgressDialog *progress,
                            QString *failure)
{
    if (!publisher.publish(descriptionPath, progress)) {
        if (!publisher.cancelled())
            *failure = tr("The Flash tour could not be published.\n%1").arg(publisher.errorString());
        return false;
    }
    // From here on only the viewer reads the description.
    if (!publisher.scrambleFile(descriptionPath)) {
        *failure = tr("The Flash tour could not be published.\n%1").arg(publisher.errorString());
        return false;
    }
    ProgressWait wait(progress);
    wait.name(tr("Flash tour: packages"));
    const bool packed = publisher.testCreate([&wait] { return !wait.answer(); });
    if (!packed) {
        // Without its packages the Flash tour cannot be shown: no description either.
        QFile::remove(descriptionPath);
        if (!publisher.cancelled())
            *failure = tr("The Flash packages could not be made.\n%1").arg(publisher.errorString());
        return false;
    }
    return true;
}

void MdiChild::showRunMessage(QMessageBox::Icon icon, const QString &text, const QString &details)
{
    UiServices::Message message;
    message.icon = icon;
    message.title = icon == QMessageBox::Critical  ? tr("Error")
                    : icon == QMessageBox::Warning ? tr("Warning")
                                                   : tr("Information");
    message.text = text;
    message.details = details;
    message.styleSheet = UiServices::darkStyleSheet;
    // Over the main window, which it belongs to, not behind it.
    UiServices::instance().showMessage(window(), message);
}

void MdiChild::showClosingNotice(const QString &written, const QStringList &warnings,
                                 const QStringList &information, const QString &details)
{
    showRunMessage(warnings.isEmpty() ? QMessageBox::Information : QMessageBox::Warning,
                   (QStringList{written} + warnings + information).join(QStringLiteral("\n\n")), details);
}

bool MdiChild::chooseRoomForTours(const QString &output, const QStringList &tourFolders, QStringList *removeFirst)
{
    QStringList lacking;
    QStringList lines;
    qint64 free = -1;
    // What each new tour needs and each earlier one holds: every picture's
    // header read, every file of the earlier tours counted, while the
    // windows answer.
    QList<std::pair<qint64, qint64>> neededAndEarlier;
    ProgressWait(nullptr).run([&] {
        free = TourSpace::freeBytes(output);
        if (free < 0)
            return;
        for (const QString &folder : tourFolders) {
            const bool flash = QFileInfo(folder).fileName() == QLatin1String("Flash");
            const QFileInfo entry(folder);
            neededAndEarlier.append({TourSpace::newTourBytes(*m_document, flash ? TourSpace::Flash : TourSpace::Html5),
                                     entry.exists() || entry.isSymLink() ? TourSpace::bytesBelow(folder) : 0});
        }
    });
    // A system that does not say leaves the run to find out.
    if (free < 0)
        return true;
    {
        const auto size = [](qint64 bytes) {
            return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
        };
        for (int i = 0; i < tourFolders.size(); ++i) {
            const QString &folder = tourFolders.at(i);
            const bool flash = QFileInfo(folder).fileName() == QLatin1String("Flash");
            const auto [needed, earlier] = neededAndEarlier.at(i);
            if (earlier > 0 && needed > free) {
                lacking << folder;
                // A later tour is built once the one before it is in place;
                // one the disk could not hold leaves it no room, not less.
                const QString room =
                    folder == tourFolders.first()
                        ? tr("and the disk has %1 free.").arg(size(free))
                        : tr("and the disk will then have %1 free.").arg(size(std::max<qint64>(free, 0)));
                lines << (flash ? tr("The new Flash tour needs about %1 beside the earlier one in %2 (%3), %4")
                                : tr("The new HTML5 tour needs about %1 beside the earlier one in %2 (%3), %4"))
                             .arg(size(needed), QDir::toNativeSeparators(folder), size(earlier), room);
            }
            // Once the new tour takes its place, the earlier one goes.
            free += earlier - needed;
        }
    }
    if (lacking.isEmpty())
        return true;

    UiServices::Message question;
    question.icon = QMessageBox::Warning;
    question.title = tr("Warning");
    question.text = lines.join(QLatin1Char('\n')) + QLatin1String("\n\n")
                    + (lacking.size() == 1
                           ? tr("Remove the earlier tour first?\nYes removes it just before the new one is built: "
                                "should publishing then stop, neither is left. No builds the new tour beside it all "
                                "the same, which may stop for want of room and leave the earlier tour as it was. "
                                "Cancel publishes nothing.")
                           : tr("Remove the earlier tours first?\nYes removes each just before its new one is "
                                "built: should publishing then stop, neither of that format is left. No builds the "
                                "new tours beside them all the same, which may stop for want of room and leave the "
                                "earlier tours as they were. Cancel publishes nothing."));
    question.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    question.defaultButton = QMessageBox::Cancel;
    question.styleSheet = UiServices::darkStyleSheet;
    switch (UiServices::instance().showMessage(window(), question)) {
    case QMessageBox::Yes:
        *removeFirst = lacking;
        return true;
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

QStringList MdiChild::emptiedEntries(const QStringList &tourFolders)
{
    QStringList entries;
    for (const QString &folder : tourFolders) {
        const QFileInfo entry(folder);
        if (entry.exists() || entry.isSymLink())
            entries << QDir::cleanPath(entry.absoluteFilePath());
    }
    return entries;
}

QString MdiChild::emptiedFolderHoldingProject(const QStringList &emptied) const
{
    const QString project = QFileInfo(m_document->projectFolder()).canonicalFilePath();
    if (project.isEmpty())
        return QString();
    for (const QString &entry : emptied) {
        const QFileInfo folder(entry);
        // A link there goes by itself, leaving what it points to.
        if (folder.isSymLink() || !folder.isDir())
            continue;
        if (folderHolds(entry, project))
            return entry;
    }
    return QString();
}

QStringList MdiChild::namedFilesEmptied(const QStringList &emptied, QStringList *folders) const
{
    QStringList inside;
    // The project file first: it may be a link into what is emptied.
    const QStringList named = QStringList{QDir::cleanPath(QFileInfo(m_document->filePath).absoluteFilePath())}
                              + m_document->namedFiles();
    for (const QString &path : named) {
        const QFileInfo file(path);
        // A file not there is lost already.
        if (!file.exists() && !file.isSymLink())
            continue;
        for (const QString &entry : emptied) {
            if (!goesWithEntry(path, entry))
                continue;
            if (!inside.contains(path))
                inside << path;
            if (!folders->contains(entry))
                folders->append(entry);
            break;
        }
    }
    return inside;
}

bool MdiChild::readyOutputFolder(const QString &folder, const QStringList &tourFolders, const QStringList &notes)
{
    const QString shownFolder = QDir::toNativeSeparators(folder);
    QStringList emptied;
    QString holdingProject;
    QStringList namedInside;
    QStringList holdingFiles;
    bool made = true;
    bool madeNow = false;
    bool writable = true;
    // Every file the project names is looked for in the tours it replaces,
    // links followed, while the windows answer.
    ProgressWait(nullptr).run([&] {
        const QFileInfo existing(folder);
        if (existing.isDir()) {
            // Each tour is built beside the one it replaces.
            writable = existing.isWritable();
            emptied = emptiedEntries(tourFolders);
            holdingProject = emptiedFolderHoldingProject(emptied);
            namedInside = namedFilesEmptied(emptied, &holdingFiles);
        // On a fresh install not even the preferences' Output folder exists.
        } else if (QDir().mkpath(folder) && QFileInfo(folder).isDir()) {
            madeNow = true;
        } else {
            made = false;
        }
    });
    if (madeNow)
        return true;
    if (!made) {
        showRunMessage(QMessageBox::Critical, tr("The output folder could not be made.\n%1").arg(shownFolder));
        return false;
    }
    if (!writable) {
        showRunMessage(QMessageBox::Critical,
                       tr("The output folder cannot be written: nothing was published.\n%1").arg(shownFolder));
        return false;
    }
    const auto shownList = [](const QStringList &paths) {
        QStringList shown;
        for (const QString &path : paths)
            shown << QDir::toNativeSeparators(path);
        return shown;
    };
    // The folders this run replaces, as the author reads them.
    QStringList replacedNames;
    for (const QString &tour : tourFolders)
        replacedNames << QFileInfo(tour).fileName();
    const QString replacedFolders = replacedNames.size() == 1
        ? tr("whose %1 folder does not hold").arg(replacedNames.first())
        : tr("whose %1 folders do not hold").arg(replacedNames.join(tr(" and ")));
    if (!holdingProject.isEmpty()) {
        showRunMessage(QMessageBox::Critical,
                       tr("The project lies inside %1, which publishing replaces with the new tour. "
                          "Nothing was published; choose an output folder %2 the project.")
                           .arg(QDir::toNativeSeparators(holdingProject), replacedFolders));
        return false;
    }
    if (!namedInside.isEmpty()) {
        showRunMessage(QMessageBox::Critical,
                       tr("The project uses %n file(s) that lie inside %1, which publishing replaces with "
                          "the new tour. Nothing was published; move those files into the project's folder, "
                          "or choose an output folder %2 any of them.",
                          nullptr, int(namedInside.size()))
                           .arg(shownList(holdingFiles).join(tr(" and ")), replacedFolders),
                       shownList(namedInside).join(QLatin1Char('\n')));
        return false;
    }

    UiServices::Message question;
    question.icon = QMessageBox::Warning;
    question.title = tr("Warning");
    question.text = tr("'%1' has been exist.\nDo you want to cover it?").arg(shownFolder);
    // What covering it deletes, so that the author knows before agreeing.
    if (emptied.size() == 1)
        question.text += QLatin1String("\n\n")
                         + tr("Covering it deletes %1 with everything in it.").arg(shownList(emptied).first());
    else if (emptied.size() > 1)
        question.text += QLatin1String("\n\n")
                         + tr("Covering it deletes %1 with everything in them.").arg(shownList(emptied).join(tr(" and ")));
    for (const QString &note : notes)
        question.text += QLatin1String("\n\n") + note;
    question.buttons = QMessageBox::Ok | QMessageBox::Cancel;
    // The earlier tours stay unless the author chose to cover them.
    question.defaultButton = QMessageBox::Cancel;
    question.styleSheet = UiServices::darkStyleSheet;
    // What covering deletes goes only once the new tour takes its place.
    return UiServices::instance().showMessage(window(), question) == QMessageBox::Ok;
}

void MdiChild::showHideGlobalItem()
{
    toggleVisibility(m_document->stageItems, m_document->globalItemsHidden);
    if (m_document->scene)
        m_document->notifyWidgetModelChanged();
}

void MdiChild::showHideLocalItem()
{
    LxDocument &doc = *m_document;
    switch (doc.editState) {
    case LxDocument::PanoramaItems:
        if (doc.currentPano)
            toggleVisibility(doc.currentPano->items, doc.panoItemsHidden);
        break;
    case LxDocument::MapItems:
        if (doc.currentMap)
            toggleVisibility(doc.currentMap->items, doc.mapItemsHidden);
        break;
    case LxDocument::WebMap:
        toggleVisibility(doc.webMapInfo.items, doc.webMapItemsHidden);
        break;
    default:
        break;
    }
    if (doc.scene)
        doc.notifyWidgetModelChanged();
}
