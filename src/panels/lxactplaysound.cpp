/*
 * Lets the user pick a sound file and, on OK, imports it into the project and stores the path the
 * import returns in the action. The action is untouched until then, so Cancel has nothing to undo.
 * projectFolder must be set before OK, as both the lookup and the import use it.
 */
#include "panels/lxactplaysound.h"

#include "actions/lxactplaysoundbehavior.h"
#include "document/uiservices.h"
#include "document/projectfolder.h"
#include "document/userpreferences.h"
#include "panels/actiondialogsupport.h"
#include "panels/panelform.h"

#include "ui_lxactplaysound.h"

#include <QFileInfo>

LxActPlaySound::LxActPlaySound(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::LxActPlaySound>())
{
    ui->setupUi(this);
    // Captions placed for one font get the room another font needs.
    PanelForm::giveCaptionsRoom(this);
    // Goes to this class's accept(), which returns without closing when the file is missing or the
    // import fails, so the user can pick another.
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &LxActPlaySound::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    centreOnPrimaryScreen(this);
    ui->pNormalFilePickerCtrl->m_strFilter = UserPreferences::instance()->SoundFilter;
    giveDisabledInk(this);
}

LxActPlaySound::~LxActPlaySound() = default;

void LxActPlaySound::setAction(LxActPlaySoundBehavior *edited)
{
    action = edited;
    // A null action empties the picker, so the previous action's path does not linger.
    ui->pNormalFilePickerCtrl->setFilePath(action ? action->path : QString());
}

void LxActPlaySound::accept()
{
    const QString path = ui->pNormalFilePickerCtrl->filePath();
    const QString source = pathInProject(projectFolder, path);
    if (source.isEmpty() || !QFileInfo(source).isFile()) {
        UiServices::instance().warning(this, tr("Warning"), tr("Cannot find the sound file %1.").arg(path));
        return;
    }
    const ProjectFolder project(projectFolder);
    QString error;
    const QString imported = project.importSoundFile(source, &error);
    if (imported.isEmpty()) {
        project.tellNotImported(this, {source}, error);
        return;
    }
    if (action)
        action->path = imported;
    QDialog::accept();
}
