// The editor of a switch-to-scene action: the target panorama, the
// transition, and the views on arrival and (for WalkThrough) before leaving,
// set by looking around in two viewers.
#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

class LxActSwitchToPano;
class LxDocument;
class LxPanoInfo;

namespace Ui {
class ActSwitchTosceneDlg;
}

class ActSwitchTosceneDlg : public QDialog
{
    Q_OBJECT

public:
    explicit ActSwitchTosceneDlg(QWidget *parent = nullptr);
    ~ActSwitchTosceneDlg() override;

    // Lists the document's panoramas and keeps its current panorama's image
    // loaded until the dialog closes. Null forgets the document.
    void setDocument(LxDocument *document);
    // Shows the action; a new one (no scene) takes the current panorama.
    // The effect and the time go into the action as they change, the rest
    // on OK. Null only forgets the action.
    void setAction(LxActSwitchToPano *action);

    // However the dialog closes, the image lock is cleared and both viewers
    // let go of their panoramas, which may be deleted before the next use.
    void done(int result) override;

    Ui::ActSwitchTosceneDlg *form() const { return ui.get(); }
    int initialWidth = 0;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void currentIndexChanged(int index);
    void currentTypeIndexChanged(int index);
    void on_buttonBox_accepted();
    void YawPitchFovChangedDest(LxPanoInfo *pano, int yaw, int pitch, int fov);
    void YawPitchFovChangedSrc(LxPanoInfo *pano, int yaw, int pitch, int fov);
    void editingFinished();

private:
    void releaseImageLock();
    LxPanoInfo *currentPano() const;

    std::unique_ptr<Ui::ActSwitchTosceneDlg> ui;
    LxActSwitchToPano *action = nullptr; // not owned
    QPointer<LxDocument> document;
    // The panorama whose image lock this dialog set, while it holds it.
    LxPanoInfo *lockedPano = nullptr;
};
