// The click actions of one stage widget, as a panel shows them: a table of
// the actions, an add button whose menu makes new ones, a delete button, and
// a double-click that opens an action's editor.
//
// A panel embeds it with one call: place it (in its designer form as a
// custom widget with the header "panels/lxactwidget.h", or with
// `new LxActWidget(this)`), then call setDocument from the panel's own
// setDocument and setModel(&item->actionModel) each time it binds an item.
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class ActMenu;
class LxActionModel;
class LxDocument;
class QTableView;

namespace Ui {
class LxActWidget;
}

class LxActWidget : public QWidget
{
    Q_OBJECT

public:
    explicit LxActWidget(QWidget *parent = nullptr);
    ~LxActWidget() override;

    // Shows the model (not owned) and appends new actions to it.
    void setModel(LxActionModel *model);
    void setDocument(LxDocument *document);

    ActMenu *actionMenu() const { return menu; }
    QTableView *table() const;
    Ui::LxActWidget *form() const { return ui.get(); }

public slots:
    // Opens the editor of the action at the index's row.
    void clicked(const QModelIndex &index);

private slots:
    // Deletes the selected actions at once, without undo. A pop-image
    // action's window goes with it when no other pop-image action shows it.
    void on_pBtnDelete_clicked();

protected:
    // The disabled text is fitted to the panel's ground once the panel's
    // look has reached the list, when it first shows.
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<LxActionModel> ownModel; // shown until a model is set
    std::unique_ptr<Ui::LxActWidget> ui;
    QPointer<LxDocument> document;
    ActMenu *menu = nullptr;
    QMetaObject::Connection modelGone;
    bool inkFitted = false;
};
