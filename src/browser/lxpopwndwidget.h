// The "PopWindow List" page of the data management dock: the active
// project's pop-up windows, made through the new-window dialog and removed
// with the actions that show them; a click makes one current, a double-click
// opens it for editing on the stage. Without a document it lists windows in
// a model of its own.
#pragma once

#include "document/lxinfo.h"

#include <QModelIndex>
#include <QPointer>
#include <QWidget>

#include <memory>

class LxDocument;
class LxPopWndModel;
class PopWindow;

namespace Ui {
class LxPopWndWidget;
}

class LxPopWndWidget : public QWidget, public LxInfo
{
    Q_OBJECT

public:
    explicit LxPopWndWidget(QWidget *parent = nullptr);
    ~LxPopWndWidget() override;

    // Shows the document's windows, or with null the widget's own list.
    void setDocument(LxDocument *doc);

    // The list shown: the document's windows, or the widget's own.
    LxPopWndModel *shownModel() const;

signals:
    void PopWndSelected(PopWindow *pPopWnd = nullptr);

private slots:
    void on_pAddBtn_clicked();
    void on_pRemoveBtn_clicked();
    void clicked(const QModelIndex &index);
    void doubleClicked(const QModelIndex &index);
    void editStateChanged(int nEditState);

private:
    // Before windows go that hold items or that actions name: asks, saying
    // what goes with them. True to go on.
    bool confirmRemoval(const QModelIndexList &rows) const;

    std::unique_ptr<Ui::LxPopWndWidget> ui;
    std::unique_ptr<LxPopWndModel> m_ownModel;
    QPointer<LxDocument> m_document;
    QList<QMetaObject::Connection> m_documentConnections;
};
