// Tells the author who finished the new-project wizard without a panorama
// that the panorama list cannot be empty, and where to add images.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class PanoramaListTipsDlg;
}

class PanoramaListTipsDlg : public QDialog
{
    Q_OBJECT

public:
    explicit PanoramaListTipsDlg(QWidget *parent = nullptr);
    ~PanoramaListTipsDlg() override;

private slots:
    // Either button closes the dialog with the result 0: nothing was made.
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();

private:
    std::unique_ptr<Ui::PanoramaListTipsDlg> ui;
};
