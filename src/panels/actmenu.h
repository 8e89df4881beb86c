// The menu from which the author gives a stage widget its click actions:
// one entry per action kind, grouped in submenus. Choosing an entry appends a
// new action to the model set last, after its editor dialog where the kind
// has parameters; editAction also opens the editor of an existing action.
// The stage pops it up on a right click with "Copy"; the action list widget
// hangs it on its add button without.
#pragma once

#include "stage/stageactionmenu.h"

#include <QMenu>
#include <QPointer>

class ActExecuteScriptDlg;
class ActPopImageDlg;
class ActPopupWndDlg;
class ActSwitchTosceneDlg;
class LxAction;
class LxActionModel;
class LxActPlaySound;
class LxActPopupImage;
class LxDocument;

class ActMenu : public QMenu
{
    Q_OBJECT

public:
    explicit ActMenu(QWidget *parent = nullptr);
    ~ActMenu() override;

    // The project that new actions and pop-up windows belong to, and the
    // action list new actions are appended to. Neither is owned; once either
    // is deleted the menu lets go of it, and without a model the add entries
    // do nothing.
    void setDocument(LxDocument *document);
    void setModel(LxActionModel *model);
    LxActionModel *actionModel() const { return model; }

    // Shows or hides "Add Mouse Action": over an item whose kind keeps no
    // actions the stage offers "Copy" alone.
    void setAddEntriesVisible(bool visible);

    // How the stage makes the menu, pops it up over an item and deletes it,
    // which the program puts in place at start-up.
    static StageActionMenu::Provider forStage();

    // A new action of the kind when action is null, else the existing
    // action's editor (its own kind counts). Kinds without parameters are
    // appended at once and never edited.
    void editAction(LxAction *action, int kind);

    QAction *copyAction = nullptr;
    QMenu *commonMenu = nullptr;
    QMenu *mapMenu = nullptr;
    QMenu *sceneMenu = nullptr;
    QMenu *mouseActionMenu = nullptr;

    ActSwitchTosceneDlg *switchSceneDlg = nullptr;
    ActExecuteScriptDlg *scriptDlg = nullptr;
    ActPopImageDlg *popImageDlg = nullptr;
    ActPopupWndDlg *popupWndDlg = nullptr;
    LxActPlaySound *soundDlg = nullptr;

public slots:
    void switchScene();
    void Mapviewer();
    void GoogleMapViewer();
    void ShowPopWnd();
    void HidePopWnd();
    void ShowHidePopWnd();
    void ExecuteScript();
    void LeftMap();
    void RightMap();
    void UpMap();
    void DownMap();
    void ZoomInMap();
    void ZoomOutMap();
    void LeftScene();
    void RightScene();
    void UpScene();
    void DownScene();
    void ZoomInScene();
    void ZoomOutScene();
    void NextScene();
    void PreScene();
    void StopScene();
    void ResetScene();
    void SceneMovie();
    void PlaySound();
    void MuteSound();
    void FullScreen();
    void HotSpotControl();
    // Copies the stage's selected widget, undoably.
    void CopyWidget();

protected:
    // Keeps each submenu, once shown, clear of the menus above the one it
    // opened from.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A submenu that covers a menu further up opens on the other side of the
    // menu it opened from, where there is room: a level that had to open to
    // the left has its own submenus open to the left too.
    void keepClearOfTheLevelsAbove(QMenu *submenu) const;
    // The menu the submenu opens from, or null for the top level.
    QMenu *openerOf(const QMenu *submenu) const;

    // Makes the pop-up window that an accepted pop-image action shows, or
    // gives the existing window of its name the action's size and picture.
    void showImageInWindow(const LxActPopupImage &action);
    // Runs the kind's editor on the action; true when the author accepted.
    bool runEditor(LxAction *target, int kind);
    QString projectFolder() const;

    QPointer<LxDocument> document;
    QPointer<LxActionModel> model;
};
