/*
 * Runs the new-project wizard and turns its entries into a document with a folder on disk.
 * validateCurrentPage() checks the name, the folder and the panorama list without writing
 * anything; createProject() does the writing once the wizard is accepted. It makes the folders
 * first, because importLists() copies pictures into them, then sets up the document and its stage.
 * The flags customSize and autoSize follow the chosen preset: the first decides whether the spin
 * boxes update the author's own size, the second is passed on to the document.
 */
#include "browser/projectcreatorwizard.h"

#include "document/uiservices.h"
#include "browser/listtable.h"
#include "browser/lxmapwidget.h"
#include "browser/lxpanowidget.h"
#include "browser/panoramalisttipsdlg.h"
#include "document/importrun.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/projectfolder.h"
#include "document/sanitizedfilename.h"
#include "document/userpreferences.h"
#include "panels/panelform.h"
#include "projectfile/projectserializer.h"

#include "ui_projectcreatorwizard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpressionValidator>
#include <QScreen>

#include <algorithm>

namespace {

// These are indexes in the combo box, so they must keep step with the order of its entries in the
// form.
enum Preset { AutoSize = 0, UserDefined = 1 };

// The stage size of each preset from "1024×768" on, in the combo box's order.
const QSize presetSizes[] = {{1024, 768}, {800, 600}, {640, 480}, {960, 640}, {1024, 768}};
// The index in the combo box of presetSizes[0]. Index 2 gives 1024 by 768 and index 6 the last of
// the five sizes; a new preset has to be added in the same place in both lists.
const int firstFixedPreset = 2;

// One value for the whole program, returned by reference so that setDesktopSize() can write it. A
// default QSize is invalid and counts as empty, which means no override.
QSize &desktopSizeOverride()
{
    static QSize size;
    return size;
}

// An override counts only when both sides are above 0. Otherwise the geometry spans all screens of
// the virtual desktop, and 800 by 600 stands in when there is no screen.
QSize desktopSize()
{
    if (!desktopSizeOverride().isEmpty())
        return desktopSizeOverride();
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry().size() : QSize(800, 600);
}

// A name that is a file name as typed: not blank, and nothing that would be
// changed to make it safe.
bool usableName(const QString &name)
{
    return !name.trimmed().isEmpty() && sanitizedFileName(name) == name;
}

// Either kind of separator at the end is enough, so "C:/work/" does not get a second one, while
// "C:/work" gets the native one.
QString withSeparator(const QString &folder)
{
    return folder.endsWith(QDir::separator()) || folder.endsWith(QLatin1Char('/'))
               ? folder
               : folder + QDir::separator();
}

// Whether the folder could be made: the nearest existing entry above it is
// a folder that may be written to.
bool folderCanBeMade(const QString &path)
{
    // Climbs until something exists: for /home/a/new/tour with only /home/a present, it tries
    // tour, then new, and tests a. A plain file met on the way fails the isDir() test.
    QString probe = QDir::cleanPath(path);
    while (!QFileInfo::exists(probe)) {
        const QString parent = QFileInfo(probe).absolutePath();
        // A root is its own parent, so without this test a root that does not exist, such as an
        // absent drive, would keep the loop running for ever.
        if (parent == probe)
            return false;
        probe = parent;
    }
    const QFileInfo existing(probe);
    return existing.isDir() && existing.isWritable();
}

// Whether the folder holds a project file, told by what its files hold.
bool holdsProject(const QString &folder)
{
    // Hidden and system files are listed too, so a project file with such an attribute still
    // counts. Subfolders are not searched.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    return std::any_of(files.cbegin(), files.cend(),
                       [](const QFileInfo &file) { return ProjectSerializer::isProjectFile(file.filePath()); });
}

} // namespace

ProjectCreatorWizard::ProjectCreatorWizard(QWidget *parent)
    : QWizard(parent)
    , ui(std::make_unique<Ui::ProjectCreatorWizard>())
{
    initBrowserResources();
    ui->setupUi(this);
    // Captions placed for one font get the room another font needs.
    PanelForm::giveCaptionsRoom(this);
    ui->BasicWizardPage->setFinalPage(true);
    // Stops these characters while typing; usableName() tests the whole name again when the page
    // is validated.
    ui->pNameLineEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[^\\\\/:*?\"<>|]+$")), this));

    // The proposal is one path, split here into the name and its parent folder; createProject()
    // joins the two fields again.
    const QString proposed = nextProjectFolder(UserPreferences::instance()->WorkSpace);
    ui->pNameLineEdit->setText(QFileInfo(proposed).fileName());
    ui->pPathDirPickerCtrl->setDirPath(QFileInfo(proposed).absolutePath());

    ui->pWidthSpinBox->setEnabled(false);
    ui->pHeightSpinBox->setEnabled(false);
    if (ui->pComboBox->currentIndex() == AutoSize) {
        // A desktop of 1920 by 1080 proposes a stage of 1590 by 910. currentIndexChanged() makes
        // the same subtraction, so the two places must agree.
        const QSize desktop = desktopSize();
        ui->pWidthSpinBox->setValue(desktop.width() - 330);
        ui->pHeightSpinBox->setValue(desktop.height() - 170);
        autoSize = true;
    }

    // Connected last, so the values set above do not pass through the slots.
    connect(ui->pComboBox, &QComboBox::currentIndexChanged, this, &ProjectCreatorWizard::currentIndexChanged);
    connect(ui->pWidthSpinBox, &QSpinBox::valueChanged, this, &ProjectCreatorWizard::widthChanged);
    connect(ui->pHeightSpinBox, &QSpinBox::valueChanged, this, &ProjectCreatorWizard::heightChanged);
}

ProjectCreatorWizard::~ProjectCreatorWizard() = default;

void ProjectCreatorWizard::setDesktopSize(const QSize &size)
{
    desktopSizeOverride() = size;
}

void ProjectCreatorWizard::currentIndexChanged(int index)
{
    const bool custom = index == UserDefined;
    ui->pWidthSpinBox->setEnabled(custom);
    ui->pHeightSpinBox->setEnabled(custom);
    // Set before the spin boxes change, since their slots look at it. An author's 900 by 500 thus
    // survives a look at a fixed preset: with customSize false the preset's values are not stored,
    // and choosing the own size again brings 900 by 500 back.
    customSize = custom;
    autoSize = false;
    if (custom) {
        ui->pWidthSpinBox->setValue(customWidth);
        ui->pHeightSpinBox->setValue(customHeight);
        return;
    }
    QSize size;
    if (index == AutoSize) {
        const QSize desktop = desktopSize();
        size = QSize(desktop.width() - 330, desktop.height() - 170);
        autoSize = true;
    } else if (index >= firstFixedPreset && index < firstFixedPreset + int(std::size(presetSizes))) {
        size = presetSizes[index - firstFixedPreset];
    } else {
        // An index outside the list, such as -1 for no choice, leaves the sizes as they are.
        return;
    }
    ui->pWidthSpinBox->setValue(size.width());
    ui->pHeightSpinBox->setValue(size.height());
}

void ProjectCreatorWizard::widthChanged(int value)
{
    if (customSize)
        customWidth = value;
}

void ProjectCreatorWizard::heightChanged(int value)
{
    if (customSize)
        customHeight = value;
}

// QWizard calls this before it finishes, and false keeps the page open with its entries. The
// checks go from the cheap to the costly, and each refusal moves the focus to the field that needs
// a change.
bool ProjectCreatorWizard::validateCurrentPage()
{
    QWizard::validateCurrentPage();
    if (currentPage() != ui->BasicWizardPage)
        return true;

    const QString name = ui->pNameLineEdit->text();
    const QString folder = ui->pPathDirPickerCtrl->dirPath();
    if (!usableName(name) || folder.isEmpty()) {
        ui->pNameLineEdit->setFocus();
        return false;
    }
    // Joined in the same way as in createProject(), so the folder checked here is the one made
    // there.
    const QString path = QDir::toNativeSeparators(withSeparator(folder) + name);
    // An existing folder is refused whether or not it holds a project; holdsProject() only chooses
    // the message. A plain file of this name passes here and is refused by folderCanBeMade()
    // below.
    if (QFileInfo(path).isDir()) {
        UiServices::instance().critical(
            this, QCoreApplication::applicationName(),
            (holdsProject(path)
                 ? tr("The project cannot be created because another project already exists in the folder '%1'")
                 : tr("The project cannot be created because the folder '%1' exists already. Choose another name "
                      "for the project."))
                .arg(path));
        ui->pNameLineEdit->selectAll();
        ui->pNameLineEdit->setFocus();
        return false;
    }
    // The default work space beside the program is often read-only.
    if (QDir::isRelativePath(folder) || !folderCanBeMade(path)) {
        UiServices::instance().critical(
            this, QCoreApplication::applicationName(),
            tr("The project folder '%1' cannot be created. Choose a parent folder that exists, "
               "or can be made, and that you may write to.")
                .arg(path));
        ui->pPathDirPickerCtrl->setFocus();
        return false;
    }
    // Without a panorama there is no tour to make: the tips say so, and the
    // wizard stays open with everything entered.
    if (ui->pPanoInfoListWidget->shownModel()->rowCount() == 0) {
        PanoramaListTipsDlg tips(this);
        tips.exec();
        ui->pPanoInfoListWidget->setFocus();
        return false;
    }
    return true;
}

LxDocument *ProjectCreatorWizard::createProject()
{
    execResult = exec();
    // Up to this point nothing has been written, so leaving needs no clean-up.
    if (execResult == QDialog::Rejected)
        return nullptr;

    const QString name = ui->pNameLineEdit->text();
    const QString folder = QDir::toNativeSeparators(withSeparator(ui->pPathDirPickerCtrl->dirPath()) + name)
                           + QDir::separator();
    // "tour" becomes "tour.lx" and "tour.lx" stays as it is. The comparison respects case, so
    // "tour.LX" becomes "tour.LX.lx".
    const QString fileName = name.endsWith(QLatin1String(".lx")) ? name : name + QStringLiteral(".lx");
    if (!createProjectFolders(folder)) {
        // The caller must not take this for a made project.
        execResult = QDialog::Rejected;
        showError(tr("The project folder '%1' could not be created.").arg(folder));
        return nullptr;
    }

    auto *doc = new LxDocument(QDir::cleanPath(folder + fileName));
    const int width = ui->pWidthSpinBox->value();
    const int height = ui->pHeightSpinBox->value();
    // Both comparisons are made before the assignments, and both sides are assigned before the
    // first signal, so a listener never sees the new width with the old height.
    const bool widthChanged = doc->stageWidth != width;
    const bool heightChanged = doc->stageHeight != height;
    doc->stageWidth = width;
    doc->stageHeight = height;
    if (widthChanged)
        emit doc->stageChanged();
    if (heightChanged)
        emit doc->stageChanged();
    doc->autoStageWH = autoSize;

    // The loading bar starts in the middle of the stage.
    PublishSettings &settings = doc->publishSettings;
    // Needs the final stage size set above: a stage 1024 wide and a bar 200 wide give 412.
    settings.PosX = (doc->stageWidth - settings.Width) >> 1;
    settings.PosY = (doc->stageHeight - settings.Height) >> 1;
    // As the project file names it when the project is opened again.
    settings.nameAfterProjectFile(doc->filePath);

    const QStringList leftOut = importLists(doc);
    if (!leftOut.isEmpty()) {
        // Pictures that failed do not undo the project; the author is told which ones and the
        // document is still returned. The message belongs to the parent, as the wizard itself has
        // closed.
        UiServices::Message message;
        message.icon = QMessageBox::Warning;
        message.title = tr("Warning");
        message.text = tr("%n image(s) could not be copied into the project and were left out:", nullptr,
                          int(leftOut.size()));
        message.details = leftOut.join(QLatin1Char('\n'));
        UiServices::instance().showMessage(parentWidget(), message);
    }
    return doc;
}

QStringList ProjectCreatorWizard::importLists(LxDocument *doc)
{
    const ProjectFolder folder(doc->projectFolder());
    // The record points into the wizard's own lists, which must stay unchanged until the copying
    // is over. An empty copy after the run means that the picture could not be copied.
    struct Picked
    {
        const LxPanoInfo *record;
        bool map;
        QString copy;
    };
    // Panoramas come first, then maps, in the order of their lists, and the document's lists keep
    // that order. The vector is filled before the run and does not grow during it, so the
    // callbacks can address its entries by index.
    QVector<Picked> picked;
    for (const LxPanoInfo *record : std::as_const(ui->pPanoInfoListWidget->shownModel()->records))
        picked.append({record, false, QString()});
    for (const LxPanoInfo *record : std::as_const(ui->pMapListWidget->shownModel()->records))
        picked.append({record, true, QString()});
    // Copied away from the window's thread, as an import is: many large
    // pictures, or a slow disk, take a while. Cancelled, the pictures not
    // copied yet are left out of the project.
    const int copied = ImportRun::run(
        parentWidget(), tr("Copying the pictures into the project..."), int(picked.size()),
        [&picked](int i) { return QDir::toNativeSeparators(picked.at(i).record->path); },
        [&picked, &folder](int i) {
            Picked &file = picked[i];
            file.copy = file.map ? folder.importMapImage(file.record->path) : folder.importPanoImage(file.record->path);
        });
    QStringList leftOut;
    // Goes only as far as the run came: if it returns 3 for five pictures, the last two are
    // neither listed in the document nor reported as failures.
    for (int i = 0; i < copied; ++i) {
        const Picked &file = picked.at(i);
        if (file.copy.isEmpty()) {
            leftOut << QDir::toNativeSeparators(file.record->path);
            continue;
        }
        // The document gets a clone, since the record itself is still in the wizard's list. Its
        // path then points to the copy in the project, and its name is the copy's file name up to
        // the first dot.
        LxPanoInfo *imported = file.record->clone();
        imported->path = file.copy;
        // Two pictures of one file name come apart as room and room_1.
        imported->name = QFileInfo(file.copy).baseName();
        if (file.map)
            doc->mapModel.appendMap(imported);
        else
            doc->panoModel.appendPano(imported);
    }
    return leftOut;
}

// Shown over the parent, because the wizard has already closed when createProject() reports a
// failure.
void ProjectCreatorWizard::showError(const QString &text)
{
    UiServices::instance().critical(parentWidget(), QCoreApplication::applicationName(), text);
}
