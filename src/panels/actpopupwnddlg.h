// The editor of the pop-up window actions (show, hide, show and hide): the
// document's windows beside the chosen ones, with the transition.
#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

class LxActPopupWnd;
class LxDocument;
class QStringListModel;

namespace Ui {
class ActPopupWndDlg;
}

class ActPopupWndDlg : public QDialog
{
    Q_OBJECT

public:
    explicit ActPopupWndDlg(QWidget *parent = nullptr);
    ~ActPopupWndDlg() override;

    // Shows the action's windows and transition. The effect, fly road and
    // time go into the action as they change, the window list on OK. Null
    // only forgets the action.
    void setAction(LxActPopupWnd *action);
    // The windows to choose from; null keeps what the list showed.
    void setDocument(LxDocument *document);

    Ui::ActPopupWndDlg *form() const { return ui.get(); }

    // The chosen window names; read by the menu after OK.
    QStringListModel *chosenModel = nullptr;

private slots:
    void on_pAddBtn_clicked();
    void on_pSrcTableView_doubleClicked(const QModelIndex &index);
    void on_pRemoveBtn_clicked();
    void currentEffectIndexChanged(int index);
    void currentEnterPointIndexChanged(int index);
    void editingFinished();
    void on_buttonBox_accepted();

private:
    std::unique_ptr<Ui::ActPopupWndDlg> ui;
    LxActPopupWnd *action = nullptr; // not owned
    QPointer<LxDocument> document;
};
