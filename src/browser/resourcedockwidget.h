// The "Resource" dock: the shared library of ready-made files below the
// preferences' Resources folder, as a tree of names whose files can be
// dragged onto the panels' file fields, with a preview of a clicked image.
#pragma once

#include "browser/filesystemproxymodel.h"

#include <QDockWidget>
#include <QPointer>

class ImageCtrl;
class LxDocument;
class QTreeView;

class ResourceDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    explicit ResourceDockWidget(QWidget *parent = nullptr);
    ~ResourceDockWidget() override;

    // The library does not depend on the project; the tree is rooted afresh.
    void setDocument(LxDocument *doc);

    QString resourceRoot() const { return m_root; }
    QTreeView *treeView() const { return m_treeView; }
    ImageCtrl *imageCtrl() const { return pImageCtrl; }
    FileSystemProxyModel *model() { return &m_model; }

    // The library's sub-folders, made with it.
    static QStringList libraryFolders();

protected:
    // The tree is read when the dock first shows (or a project binds it):
    // reading the library starts a file system watcher and a thread, which
    // the program's start need not wait for while the dock is hidden.
    void showEvent(QShowEvent *event) override;

private slots:
    void on_treeView_clicked(const QModelIndex &index);

private:
    void rootTree();

    QPointer<LxDocument> m_document;
    FileSystemProxyModel m_model;
    bool m_rooted = false;
    QString m_root;
    QTreeView *m_treeView = nullptr;
    ImageCtrl *pImageCtrl = nullptr;
};
