// The resource tree's model: the file system below one root folder, names
// only. A root that does not exist shows nothing at all.
#pragma once

#include <QFileSystemModel>
#include <QSortFilterProxyModel>

class FileSystemProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit FileSystemProxyModel(QObject *parent = nullptr);
    ~FileSystemProxyModel() override;

    // Watches the folder and returns the index the tree is rooted at.
    QModelIndex setRootPath(const QString &path);
    QString filePath(const QModelIndex &proxyIndex) const;

protected:
    bool filterAcceptsColumn(int sourceColumn, const QModelIndex &sourceParent) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QFileSystemModel m_fileSystem;
    bool m_rootMissing = false;
};
