/*
 * Builds a notice from its form and ends in reject() from either signal of the button box;
 * setupUi() connects both slots by their names, so renaming one would cut it off.
 */
#include "browser/panoramalisttipsdlg.h"

#include "browser/listtable.h"
#include "panels/panelform.h"

#include "ui_panoramalisttipsdlg.h"

PanoramaListTipsDlg::PanoramaListTipsDlg(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::PanoramaListTipsDlg>())
{
    initBrowserResources();
    ui->setupUi(this);
    // Captions placed for one font get the room another font needs.
    PanelForm::giveCaptionsRoom(this);
}

PanoramaListTipsDlg::~PanoramaListTipsDlg() = default;

void PanoramaListTipsDlg::on_buttonBox_accepted()
{
    reject();
}

void PanoramaListTipsDlg::on_buttonBox_rejected()
{
    reject();
}
