/*
 * Shows a project's publish settings in a two-tab dialog and writes the author's changes into
 * m_publishSettings, a copy the dialog owns. The constructor builds the form, gives it its
 * colours, fills the controls from the copy and only then connects them, so filling stores
 * nothing. After that each slot reads its control afresh and stores the value at once, with no
 * gathering step at OK. accept() therefore tests the copy, not the controls. A background sound
 * goes further than the other fields: it is first imported into the project folder, and what the
 * import returns is stored.
 */
#include "publish/pubsetdlg.h"

#include "document/uiservices.h"
#include "document/lxdocument.h"
#include "document/projectfolder.h"
#include "document/userpreferences.h"
#include "panels/actiondialogsupport.h"
#include "panels/panelform.h"
#include "widgets/panellook.h"

#include "ui_pubsetdlg.h"

#include <QFileInfo>

namespace {

// The style sheet in applyLook() spells out this same grey as rgba(110, 110, 110, 255), and the
// disabled text colour below as rgb(118, 116, 108). A change to either must be made in both
// places, or palette and sheet disagree.
const QColor settingsGrey(110, 110, 110, 255);
const QColor settingsDisabledText(118, 116, 108, 255);

// Sets one role in each of the three colour groups. QPalette keeps a colour per group, so setting
// only Active would let the text change colour when the window loses focus.
void setWhiteText(QPalette &palette, QPalette::ColorRole role)
{
    palette.setColor(QPalette::Active, role, Qt::white);
    palette.setColor(QPalette::Inactive, role, Qt::white);
    palette.setColor(QPalette::Disabled, role, settingsDisabledText);
}

// The label look on an opaque ground, for the controls that lie directly on
// the tab page.
QPalette opaquePalette()
{
    // Starts from the label palette, so that its text colours carry over, and replaces only the
    // three background roles. The fill is needed because these controls have no group box behind
    // them.
    QPalette palette = PanelLook::labelPalette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
            palette.setColor(group, role, settingsGrey);
    }
    return palette;
}

} // namespace

// The document must not be null: its settings and folder are copied in the initialiser list. No
// pointer to it is kept, so later changes to the document do not reach the open dialog.
PubSetDlg::PubSetDlg(QWidget *parent, LxDocument *document)
    : QDialog(parent)
    , m_publishSettings(document->publishSettings)
    , ui(std::make_unique<Ui::PubSetDlg>())
    , m_projectFolder(document->projectFolder())
{
    // The controls exist only from here on, so this call comes before everything that touches ui.
    // The look follows before the ink and the caption room, since both of those work on the dialog
    // as it is then styled.
    ui->setupUi(this);
    setWindowTitle(tr("Publish Tour"));
    ui->Publish->setTabText(0, QStringLiteral("General"));
    ui->Publish->setTabText(1, QStringLiteral("Advanced"));
    applyLook();
    // The grey-brown disabled ink of the design all but vanishes on the dialog's
    // grey: it is lightened just enough to be read, as in the action dialogs.
    giveDisabledInk(this);
    // Captions placed for one font get the room another font needs, in the
    // dialog's own look.
    PanelForm::giveCaptionsRoom(this);
    ui->pBkSoundFilePickerCtrl->m_strFilter = UserPreferences::instance()->SoundFilter;
    fillControls();

    // The slots that keep these controls in step are not connected yet, so their first enabled
    // state is set by hand, from the same fields the slots write later.
    ui->mBlurSpinBox->setEnabled(m_publishSettings.isSliceDisplay);
    ui->mGraySpinBox->setEnabled(m_publishSettings.isSliceDisplay);
    ui->mPrepanoratio->setEnabled(m_publishSettings.isPrePanoSize);
    // The preview size is not offered, and the publish name follows the
    // project: it is shown, not edited.
    ui->mPreDisplayCheckbox->hide();
    ui->mPrepanoratio->hide();
    ui->label_2->hide();
    ui->mOutputFileNameString->setEnabled(false);

    // Filling the controls above must not run the slots.
    connectControls();
}

// Defined here and not in the header, because the unique_ptr has to delete a Ui::PubSetDlg and the
// header only declares that class. Here ui_pubsetdlg.h has made it complete.
PubSetDlg::~PubSetDlg() = default;

// Colours the dialog twice over: a style sheet for the whole of it, then palettes for single
// controls. Later steps refine earlier ones, so the order counts: the groups and their children
// first, then the two radio buttons, the controls on the page and the button box.
void PubSetDlg::applyLook()
{
    // Under a style sheet the check boxes' captions ignore their palettes:
    // the sheet names the caption colours too.
    setStyleSheet(QStringLiteral(
        "* { background-color: rgba(110, 110, 110, 255); }\n"
        "QLabel, QCheckBox, QRadioButton, QGroupBox { color: white; }\n"
        "QLabel:disabled, QCheckBox:disabled, QRadioButton:disabled { color: rgb(118, 116, 108); }\n"
        )
        + QLatin1String(PanelForm::groupFrames) + QLatin1String(PanelForm::greyedFieldText));
    const QPalette inGroups = PanelLook::labelPalette();
    // Check boxes and radio buttons draw their captions in the text colour.
    const QPalette buttonsInGroups = PanelLook::checkPalette();
    for (QGroupBox *group : {ui->mPublishTypeGroupBox, ui->groupBox_2, ui->groupBox_3, ui->groupBox_4}) {
        group->setPalette(inGroups);
        // Only direct children are taken, so the inner parts of a compound control, such as a file
        // picker's own button or label, are not given these palettes.
        const QList<QWidget *> children = group->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget *child : children) {
            // Labels and buttons need different palettes, and a child that is neither keeps the
            // one it has.
            if (qobject_cast<QLabel *>(child))
                child->setPalette(inGroups);
            else if (qobject_cast<QAbstractButton *>(child))
                child->setPalette(buttonsInGroups);
        }
    }
    // Despite their names, mBlurSpinBox and mGraySpinBox are radio buttons. They take the check
    // box palette with two more roles in white. This is done after the loop, so that it also holds
    // where the loop has already given them the plain check palette.
    QPalette radio = buttonsInGroups;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        radio.setColor(group, QPalette::Shadow, Qt::white);
        radio.setColor(group, QPalette::AlternateBase, Qt::white);
    }
    ui->mBlurSpinBox->setPalette(radio);
    ui->mGraySpinBox->setPalette(radio);

    const QPalette onPage = opaquePalette();
    ui->label_2->setPalette(onPage);
    QPalette previewCheck = onPage;
    setWhiteText(previewCheck, QPalette::Text);
    ui->mPreDisplayCheckbox->setPalette(previewCheck);
    QPalette ratio = onPage;
    setWhiteText(ratio, QPalette::Text);
    setWhiteText(ratio, QPalette::ButtonText);
    ui->mPrepanoratio->setPalette(ratio);

    // Starts from the button box's own palette, so that roles not named here keep their colours.
    QPalette buttons = ui->buttonBox->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
            buttons.setColor(group, role, settingsGrey);
    }
    setWhiteText(buttons, QPalette::ButtonText);
    ui->buttonBox->setPalette(buttons);
}

// Copies each field into its control. It has to run before connectControls(): with the slots
// connected, setChecked() and setText() would run them and write back into the settings being
// read.
void PubSetDlg::fillControls()
{
    const PublishSettings &settings = m_publishSettings;
    ui->mPublishTypeAsFlash->setChecked(settings.flashFormat);
    ui->mPublishTypeAsHtml5->setChecked(settings.html5Format);
    ui->mBkSoundLoopCheckBox->setChecked(settings.IsBGSoundLoop);
    ui->mSliceDisplayCheckbox->setChecked(settings.isSliceDisplay);
    // The two share a parent and exclude each other: with both fields set,
    // Gray, checked last, wins.
    ui->mBlurSpinBox->setChecked(settings.SliceBlur);
    ui->mGraySpinBox->setChecked(settings.SliceGray);
    ui->mAddSceneNameToMenuCheckBox->setChecked(settings.isAddSceneNameToMenu);
    ui->mFullSceneInitCheckBox->setChecked(settings.isInitFullScreen);
    ui->mDCFullScreenCheckBox->setChecked(settings.DoubleClickFullScreen);
    ui->mDisplayFullMapCheckBox->setChecked(settings.isWholeMapShow);
    ui->mpreLoadingSceneCheckBox->setChecked(settings.IsLoadFirstScene);
    ui->mAutoOpenFolderCheckBox->setChecked(settings.autoOpenFolder);
    ui->mAutoPlayingMovie->setChecked(settings.isInitMoviePlaying);
    ui->mPreDisplayCheckbox->setChecked(settings.isPrePanoSize);
    ui->pBkSoundFilePickerCtrl->setFilePath(settings.bgSound);
    ui->pOutPathFilePickerCtrl->setDirPath(settings.outputPath);
    ui->mOutputFileNameString->setText(settings.ProjectName);
    ui->mPrepanoratio->setText(QString::number(settings.PrePanoSizeRatio));
}

// Every slot connected here takes no argument: it ignores the value the signal carries and asks
// the control instead. It therefore stores the current state however it is triggered.
void PubSetDlg::connectControls()
{
    connect(ui->mPublishTypeAsFlash, &QCheckBox::stateChanged, this, &PubSetDlg::PublishTypeAsFlash);
    connect(ui->mPublishTypeAsHtml5, &QCheckBox::stateChanged, this, &PubSetDlg::PublishTypeAsHtml5);
    connect(ui->mBkSoundLoopCheckBox, &QCheckBox::stateChanged, this, &PubSetDlg::BkSoundLoop);
    connect(ui->mSliceDisplayCheckbox, &QCheckBox::stateChanged, this, &PubSetDlg::SliceDisplay);
    // toggled is emitted by the button that goes off as well as by the one that goes on. Choosing
    // Blur while Gray is on thus runs both slots, leaving SliceBlur true and SliceGray false.
    connect(ui->mBlurSpinBox, &QRadioButton::toggled, this, &PubSetDlg::Blur);
    connect(ui->mGraySpinBox, &QRadioButton::toggled, this, &PubSetDlg::Gray);
    connect(ui->mAddSceneNameToMenuCheckBox, &QCheckBox::stateChanged, this, &PubSetDlg::addSceneNameToMenu);
    connect(ui->mFullSceneInitCheckBox, &QCheckBox::stateChanged, this, &PubSetDlg::FullSceneInit);
    connect(ui->mDCFullScreenCheckBox, &QCheckBox::stateChanged, this, &PubSetDlg::DCFullScreen);
    connect(ui->mDisplayFullMapCheckBox, &QCheckBox::stateChanged, this, &PubSetDlg::DisplayFullMap);
    connect(ui->mpreLoadingSceneCheckBox, &QCheckBox::stateChanged, this, &PubSetDlg::preLoadingScene);
    connect(ui->mAutoOpenFolderCheckBox, &QCheckBox::stateChanged, this, &PubSetDlg::AutoOpenFolder);
    connect(ui->mAutoPlayingMovie, &QCheckBox::toggled, this, &PubSetDlg::AutoPlayMovie);
    connect(ui->pOutPathFilePickerCtrl, &QDirPickerCtrl::dirPathChanged, this, &PubSetDlg::OutputPathChanged);
    connect(ui->pBkSoundFilePickerCtrl, &QFilePickerCtrl::filePathChanged, this, &PubSetDlg::BkGroundPathChanged);
    connect(ui->mOutputFileNameString, &QLineEdit::editingFinished, this, &PubSetDlg::editingFinished);
    connect(ui->mPreDisplayCheckbox, &QCheckBox::stateChanged, this, &PubSetDlg::preDisplay);
    connect(ui->mPrepanoratio, &QLineEdit::textChanged, this, &PubSetDlg::ratioFinished);
}

QString PubSetDlg::noFormatText()
{
    return tr("Check Flash, Html5 or both under Publish Type: with neither, nothing would be published.");
}

void PubSetDlg::accept()
{
    // The copy can be tested directly, since the two format slots have already stored the state of
    // their check boxes. Returning before QDialog::accept() is what keeps the dialog open and
    // without a result.
    if (!m_publishSettings.flashFormat && !m_publishSettings.html5Format) {
        UiServices::instance().warning(this, tr("Warning"), noFormatText());
        return;
    }
    QDialog::accept();
}

void PubSetDlg::PublishTypeAsFlash()
{
    m_publishSettings.flashFormat = ui->mPublishTypeAsFlash->isChecked();
}

void PubSetDlg::PublishTypeAsHtml5()
{
    m_publishSettings.html5Format = ui->mPublishTypeAsHtml5->isChecked();
}

void PubSetDlg::BkSoundLoop()
{
    m_publishSettings.IsBGSoundLoop = ui->mBkSoundLoopCheckBox->isChecked();
}

// Switching slices off only disables the two radio buttons. SliceBlur and SliceGray keep their
// values, so the earlier choice is back when slices are switched on again.
void PubSetDlg::SliceDisplay()
{
    const bool slice = ui->mSliceDisplayCheckbox->isChecked();
    m_publishSettings.isSliceDisplay = slice;
    ui->mBlurSpinBox->setEnabled(slice);
    ui->mGraySpinBox->setEnabled(slice);
}

void PubSetDlg::Blur()
{
    m_publishSettings.SliceBlur = ui->mBlurSpinBox->isChecked();
}

void PubSetDlg::Gray()
{
    m_publishSettings.SliceGray = ui->mGraySpinBox->isChecked();
}

void PubSetDlg::addSceneNameToMenu()
{
    m_publishSettings.isAddSceneNameToMenu = ui->mAddSceneNameToMenuCheckBox->isChecked();
}

void PubSetDlg::FullSceneInit()
{
    m_publishSettings.isInitFullScreen = ui->mFullSceneInitCheckBox->isChecked();
}

void PubSetDlg::DCFullScreen()
{
    m_publishSettings.DoubleClickFullScreen = ui->mDCFullScreenCheckBox->isChecked();
}

void PubSetDlg::DisplayFullMap()
{
    m_publishSettings.isWholeMapShow = ui->mDisplayFullMapCheckBox->isChecked();
}

void PubSetDlg::preLoadingScene()
{
    m_publishSettings.IsLoadFirstScene = ui->mpreLoadingSceneCheckBox->isChecked();
}

void PubSetDlg::AutoOpenFolder()
{
    m_publishSettings.autoOpenFolder = ui->mAutoOpenFolderCheckBox->isChecked();
}

void PubSetDlg::AutoPlayMovie()
{
    m_publishSettings.isInitMoviePlaying = ui->mAutoPlayingMovie->isChecked();
}

void PubSetDlg::OutputPathChanged()
{
    // The folder need not exist yet: the publish run makes it, with its
    // parents, once the author has confirmed. A relative folder is the
    // project's, as the publisher reads it too.
    const QString path = ui->pOutPathFilePickerCtrl->dirPath();
    // An empty field is not stored: the folder set before stays in the settings.
    if (!path.isEmpty())
        m_publishSettings.outputPath = path;
}

// Resolves the picked path against the project folder, imports the file and stores the result. The
// import runs as soon as the path changes, not at OK; only the setting waits for OK.
void PubSetDlg::BkGroundPathChanged()
{
    const QString path = ui->pBkSoundFilePickerCtrl->filePath();
    const QString source = pathInProject(m_projectFolder, path);
    // An empty path, or one with no file behind it, changes nothing: bgSound keeps its value and
    // no message appears.
    if (source.isEmpty() || !QFileInfo::exists(source))
        return;
    const ProjectFolder project(m_projectFolder);
    QString error;
    // An empty result means that the import failed, with the reason in error.
    const QString imported = project.importSoundFile(source, &error);
    if (imported.isEmpty()) {
        // The sound chosen before stays rather than leaving the tour silent.
        project.tellNotImported(this, {source}, error);
        return;
    }
    // This is the path the import returned, not the one picked, so the setting refers to the
    // project's sound.
    m_publishSettings.bgSound = imported;
}

void PubSetDlg::editingFinished()
{
    m_publishSettings.ProjectName = ui->mOutputFileNameString->text();
}

// The ratio field follows its check box here, as the constructor made it do for the initial state.
void PubSetDlg::preDisplay()
{
    const bool preview = ui->mPreDisplayCheckbox->isChecked();
    m_publishSettings.isPrePanoSize = preview;
    ui->mPrepanoratio->setEnabled(preview);
}

// Runs at every change of the text, not once at the end: going from "7" to "70" stores 7 and then
// 70. An empty text, "7x" or a number too large for an int stores 0.
void PubSetDlg::ratioFinished()
{
    // Anything but a decimal number counts as 0.
    m_publishSettings.PrePanoSizeRatio = ui->mPrepanoratio->text().toInt(nullptr, 10);
}
