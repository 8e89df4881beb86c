#include "browser/filesystemproxymodel.h"

#include <QFileInfo>

FileSystemProxyModel::FileSystemProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setSourceModel(&m_fileSystem);
}

FileSystemProxyModel::~FileSystemProxyModel()
{
    // The source goes before the base class lets go of it.
    setSourceModel(nullptr);
}

QModelIndex FileSystemProxyModel::setRootPath(const QString &path)
{
    // A root that is not there would root the tree at the top of the file
    // system, showing every drive instead of the library.
    const bool missing = path.isEmpty() || !QFileInfo(path).isDir();
    if (missing != m_rootMissing) {
        m_rootMissing = missing;
        invalidateFilter();
    }
    if (missing)
        return QModelIndex();
    return mapFromSource(m_fileSystem.setRootPath(path));
}

QString FileSystemProxyModel::filePath(const QModelIndex &proxyIndex) const
{
    return m_fileSystem.filePath(mapToSource(proxyIndex));
}

bool FileSystemProxyModel::filterAcceptsColumn(int sourceColumn, const QModelIndex &) const
{
    // Size, type and date modified stay hidden.
    return sourceColumn != 1 && sourceColumn != 2 && sourceColumn != 3;
}

bool FileSystemProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    return !m_rootMissing && QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}
