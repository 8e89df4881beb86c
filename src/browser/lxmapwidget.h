// The "Map Image" page of the data management dock: the active project's
// map images, imported and removed; a click makes one current, and entering
// map editing brings the selected map back. Without a document (as in the
// new-project wizard) it lists picked files in a model of its own and
// copies nothing.
#pragma once

#include <QModelIndex>
#include <QPointer>
#include <QWidget>

#include <memory>

class LxDocument;
class LxMapModel;
class LxPanoInfo;

namespace Ui {
class LxMapWidget;
}

class LxMapWidget : public QWidget
{
    Q_OBJECT

public:
    explicit LxMapWidget(QWidget *parent = nullptr);
    ~LxMapWidget() override;

    // Shows the document's maps, or with null the widget's own list.
    void setDocument(LxDocument *doc);

    // The list shown: the document's maps, or the widget's own.
    LxMapModel *shownModel() const;

signals:
    void mapSelected(LxPanoInfo *pPanoInfo = nullptr);

private slots:
    void on_pAddBtn_clicked();
    void on_pRemoveBtn_clicked();
    void clicked(const QModelIndex &index);
    void doubleClicked(const QModelIndex &index);
    void editStateChanged(int nEditState);

private:
    // Asks before maps go that hold items or that items name; true when
    // nothing would go with them or the author agrees.
    bool confirmRemoval(const QModelIndexList &rows) const;

    std::unique_ptr<Ui::LxMapWidget> ui;
    std::unique_ptr<LxMapModel> m_ownModel;
    QPointer<LxDocument> m_document;
    QList<QMetaObject::Connection> m_documentConnections;
};
