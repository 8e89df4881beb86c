/*
 * Edits a scene switch with two viewers, one for the view on arrival and one for the view before
 * leaving. Each viewer reports its angles through YawPitchFovChanged into read-only text fields,
 * and OK reads the views back from those fields. setDocument has to come before setAction, which
 * may need the current panorama's name, and before the dialog is shown, when showEvent looks the
 * scene up in the filled list. The image lock taken in setDocument is held until done(), the next
 * setDocument or the destructor.
 */
#include "panels/actswitchtoscenedlg.h"

#include "actions/lxactswitchtopano.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "panels/actiondialogsupport.h"
#include "panels/panelform.h"
#include "viewer/lxplayer.h"

#include "ui_actswitchtoscenedlg.h"

#include <QLineEdit>

namespace {

// Black text: the group box around the destination fields gives white.
const char viewFieldStyle[] = "background-color:rgb(234,234,234); color: black;";

// Whole degrees toward zero, as the viewers take them.
int wholeDegrees(float value)
{
    // 12.9 becomes 12 and -12.9 becomes -12.
    return int(value);
}

float fieldValue(const QLineEdit *field)
{
    // An empty field, or text that is no number, counts as 0.
    bool ok = false;
    const float value = field->text().toFloat(&ok);
    return ok ? value : 0;
}

} // namespace

ActSwitchTosceneDlg::ActSwitchTosceneDlg(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::ActSwitchTosceneDlg>())
{
    ui->setupUi(this);
    // Captions placed for one font get the room another font needs.
    PanelForm::giveCaptionsRoom(this);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    centreOnPrimaryScreen(this);
    ui->pHideWidget->hide();
    connect(ui->pComBoxTransEft, &QComboBox::currentIndexChanged, this, &ActSwitchTosceneDlg::currentTypeIndexChanged);
    connect(ui->pLxPlayDest, &LxPlayer::YawPitchFovChanged, this, &ActSwitchTosceneDlg::YawPitchFovChangedDest);
    connect(ui->pLxPlaySrc, &LxPlayer::YawPitchFovChanged, this, &ActSwitchTosceneDlg::YawPitchFovChangedSrc);
    connect(ui->pEditTransTime, &QLineEdit::editingFinished, this, &ActSwitchTosceneDlg::editingFinished);
    // The width with one viewer. currentTypeIndexChanged works from this and not from the current
    // width, so 400 becomes 800 for WalkThrough and 400 again afterwards, however often the effect
    // changes.
    initialWidth = width();
    for (QLineEdit *field : {ui->pEditLinePan, ui->pEditLineTilt, ui->pEditLineFov, ui->pSrcEditLinePan,
                             ui->pSrcEditLineTilt, ui->pSrcEditLineFov}) {
        field->setReadOnly(true);
        field->setStyleSheet(QString::fromLatin1(viewFieldStyle));
    }
    giveDisabledInk(this);
}

ActSwitchTosceneDlg::~ActSwitchTosceneDlg()
{
    // Covers a dialog destroyed without done(); after done() lockedPano is null and this does
    // nothing.
    releaseImageLock();
}

LxPanoInfo *ActSwitchTosceneDlg::currentPano() const
{
    return document ? document->currentPano : nullptr;
}

void ActSwitchTosceneDlg::setDocument(LxDocument *doc)
{
    // Has to run while document is still the old one: the lock is cleared only on a panorama found
    // in document's records, so after the assignment the old panorama would not be found in
    // another document and would stay locked.
    releaseImageLock();
    document = doc;
    if (LxPanoInfo *pano = currentPano()) {
        pano->imageLock = 1;
        lockedPano = pano;
    }
    ui->pComBoxSceneName->clear();
    if (document)
        ui->pComBoxSceneName->addItems(document->panoModel.panoNames());
}

void ActSwitchTosceneDlg::setAction(LxActSwitchToPano *edited)
{
    action = edited;
    if (!action)
        return;
    // The name goes into the action at once, not on OK, so that showEvent finds a row for it.
    if (action->sceneName.isEmpty()) {
        if (const LxPanoInfo *pano = currentPano())
            action->sceneName = pano->name;
    }
    ui->pEditTransTime->setText(QString::number(action->transitionTime));
    // When this changes the index, currentTypeIndexChanged shows or hides the source half and sets
    // the width. An unchanged index sends no signal, which is why showEvent loads the source
    // panorama itself.
    ui->pComBoxTransEft->setCurrentIndex(action->transformType);
    ui->pLxPlayDest->setView(wholeDegrees(action->destYaw), wholeDegrees(action->destPitch),
                             wholeDegrees(action->destFov));
}

void ActSwitchTosceneDlg::showEvent(QShowEvent *event)
{
    if (action) {
        // A scene that is no longer in the list gives -1, and then neither viewer is given a
        // panorama or a view here.
        const int row = ui->pComBoxSceneName->findText(action->sceneName, Qt::MatchExactly);
        if (row >= 0) {
            // The slot is cut off while the row is set, and the panorama is loaded directly below.
            // That also works when the row was already current and no signal would come. On the
            // first show there is no connection yet, and the disconnect does nothing.
            disconnect(ui->pComBoxSceneName, &QComboBox::currentIndexChanged, this,
                       &ActSwitchTosceneDlg::currentIndexChanged);
            ui->pComBoxSceneName->setCurrentIndex(row);
            if (document) {
                if (LxPanoInfo *pano = document->panoModel.panoAt(row))
                    ui->pLxPlayDest->setPanoInfo(pano);
            }
            connect(ui->pComBoxSceneName, &QComboBox::currentIndexChanged, this,
                    &ActSwitchTosceneDlg::currentIndexChanged, Qt::UniqueConnection);
            // The source viewer let go of its panorama when the dialog last
            // closed; an action that walks through shows it again.
            if (ui->pComBoxTransEft->currentIndex() == LxActSwitchToPano::WalkThrough && currentPano())
                ui->pLxPlaySrc->setPanoInfo(currentPano());
            ui->pLxPlayDest->setView(wholeDegrees(action->destYaw), wholeDegrees(action->destPitch),
                                     wholeDegrees(action->destFov));
            ui->pLxPlaySrc->setView(wholeDegrees(action->srcYaw), wholeDegrees(action->srcPitch),
                                    wholeDegrees(action->srcFov));
        }
    }
    QDialog::showEvent(event);
}

void ActSwitchTosceneDlg::done(int result)
{
    // After OK this runs once on_buttonBox_accepted has copied the fields, because setupUi
    // connected that slot before the constructor connected accept().
    releaseImageLock();
    ui->pLxPlayDest->clear();
    ui->pLxPlaySrc->clear();
    QDialog::done(result);
}

// Can be called repeatedly, since lockedPano is null after the first call. contains() only
// compares pointers, so a deleted record is not read.
void ActSwitchTosceneDlg::releaseImageLock()
{
    // The panorama may have been removed since; only a record the document
    // still holds is touched.
    if (lockedPano && document && document->panoModel.records.contains(lockedPano))
        lockedPano->imageLock = 0;
    lockedPano = nullptr;
}

void ActSwitchTosceneDlg::currentIndexChanged(int index)
{
    // The index is -1 when the combo box is emptied. Otherwise it is used as a row of panoModel,
    // whose names filled the list.
    if (!document || index < 0)
        return;
    if (LxPanoInfo *pano = document->panoModel.panoAt(index))
        ui->pLxPlayDest->setPanoInfo(pano);
}

void ActSwitchTosceneDlg::currentTypeIndexChanged(int index)
{
    if (index == LxActSwitchToPano::WalkThrough) {
        ui->pHideWidget->show();
        resize(2 * initialWidth, height());
        if (LxPanoInfo *pano = currentPano())
            ui->pLxPlaySrc->setPanoInfo(pano);
    } else {
        ui->pHideWidget->hide();
        resize(initialWidth, height());
    }
    if (action)
        action->transformType = ui->pComBoxTransEft->currentIndex();
}

void ActSwitchTosceneDlg::on_buttonBox_accepted()
{
    if (!action)
        return;
    action->sceneName = ui->pComBoxSceneName->currentText();
    // Read again here, so a typed time counts even if the field has not yet sent editingFinished.
    action->transitionTime = quint32(timeFieldValue(ui->pEditTransTime->text()));
    const int effect = ui->pComBoxTransEft->currentIndex();
    // An index outside this range leaves transformType as it is.
    if (effect >= LxActSwitchToPano::FadeInFadeOut && effect <= LxActSwitchToPano::WalkThrough)
        action->transformType = effect;
    action->destYaw = fieldValue(ui->pEditLinePan);
    action->destPitch = fieldValue(ui->pEditLineTilt);
    action->destFov = fieldValue(ui->pEditLineFov);
    action->srcYaw = fieldValue(ui->pSrcEditLinePan);
    action->srcPitch = fieldValue(ui->pSrcEditLineTilt);
    action->srcFov = fieldValue(ui->pSrcEditLineFov);
}

void ActSwitchTosceneDlg::YawPitchFovChangedDest(LxPanoInfo *, int yaw, int pitch, int fov)
{
    ui->pEditLinePan->setText(QString::number(yaw));
    ui->pEditLineTilt->setText(QString::number(pitch));
    ui->pEditLineFov->setText(QString::number(fov));
}

void ActSwitchTosceneDlg::YawPitchFovChangedSrc(LxPanoInfo *, int yaw, int pitch, int fov)
{
    ui->pSrcEditLinePan->setText(QString::number(yaw));
    ui->pSrcEditLineTilt->setText(QString::number(pitch));
    ui->pSrcEditLineFov->setText(QString::number(fov));
}

void ActSwitchTosceneDlg::editingFinished()
{
    if (action)
        action->transitionTime = quint32(timeFieldValue(ui->pEditTransTime->text()));
}
