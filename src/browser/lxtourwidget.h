// The "Tour List" page of the data management dock: the active project's
// tours, added, removed and reordered; a click makes one current and a
// double-click opens it on the timeline.
#pragma once

#include <QItemSelection>
#include <QModelIndex>
#include <QModelIndexList>
#include <QPointer>
#include <QWidget>

#include <memory>

class LxDocument;
class LxTourModel;

namespace Ui {
class LxTourWidget;
}

class LxTourWidget : public QWidget
{
    Q_OBJECT

public:
    explicit LxTourWidget(QWidget *parent = nullptr);
    ~LxTourWidget() override;

    // Shows the document's tours, or with null an empty list.
    void setDocument(LxDocument *doc);

private slots:
    void on_pAddBtn_clicked();
    void on_pRemoveBtn_clicked();
    void on_pMoveUpBtn_clicked();
    void on_pMoveDownBtn_clicked();
    void clicked(const QModelIndex &index);
    void doubleClicked(const QModelIndex &index);
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected);

private:
    void showModel(LxTourModel *model);
    // Asks before tours go with their key frames or their names in combo
    // boxes, as the other lists ask; true when they may go.
    bool confirmRemoval(const QModelIndexList &rows) const;

    std::unique_ptr<Ui::LxTourWidget> ui;
    std::unique_ptr<LxTourModel> m_ownModel;
    QPointer<LxDocument> m_document;
    QMetaObject::Connection m_destroyedConnection;
};
