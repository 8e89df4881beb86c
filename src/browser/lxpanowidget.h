// The "Panorama Image" page of the data management dock: the active
// project's panoramas, imported by projection type, removed and reordered;
// a click makes one current. Without a document (as in the new-project
// wizard) it lists picked files in a model of its own and copies nothing.
#pragma once

#include <QItemSelection>
#include <QModelIndex>
#include <QPointer>
#include <QWidget>

#include <memory>

class LxDocument;
class LxPanoInfo;
class LxPanoModel;

namespace Ui {
class LxPanoWidget;
}

class LxPanoWidget : public QWidget
{
    Q_OBJECT

public:
    explicit LxPanoWidget(QWidget *parent = nullptr);
    ~LxPanoWidget() override;

    // Shows the document's panoramas, or with null the widget's own list.
    void setDocument(LxDocument *doc);

    // The list shown: the document's panoramas, or the widget's own.
    LxPanoModel *shownModel() const;

signals:
    void panoSelected(LxPanoInfo *pPanoInfo = nullptr);

private slots:
    void on_pSphericalAction_triggered();
    void on_pCylindricalAction_triggered();
    void on_pCubicAction_triggered();
    void on_pFlatAction_triggered();
    void on_pRemoveBtn_clicked();
    void clicked(const QModelIndex &index);
    void doubleClicked(const QModelIndex &index);
    void on_pMoveUpBtn_clicked();
    void on_pMoveDownBtn_clicked();
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected);

private:
    void importPanoramas(int projectionType);
    // Before panoramas go that hold items or that actions, radars, strips or
    // tours name: asks, saying what goes with them. True to go on.
    bool confirmRemoval(const QModelIndexList &rows) const;
    void showModel(LxPanoModel *model);

    std::unique_ptr<Ui::LxPanoWidget> ui;
    std::unique_ptr<LxPanoModel> m_ownModel;
    QPointer<LxDocument> m_document;
    QList<QMetaObject::Connection> m_documentConnections;
};
