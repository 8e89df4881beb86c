/*
 * Looks up folder and source as one key in a hash, asking ProjectFolder only on a miss.
 */
#include "document/pictureimports.h"

#include "document/projectfolder.h"

QString PictureImports::importImageFile(const QString &folder, const QString &source, QString *error)
{
    const QPair<QString, QString> key(folder, source);
    auto found = m_imports.constFind(key);
    if (found == m_imports.cend()) {
        Import import;
        import.copy = ProjectFolder(folder).importImageFile(source, &import.error);
        found = m_imports.insert(key, import);
    }
    // On success *error is left untouched, so callers must test the returned path for emptiness.
    if (error && found->copy.isEmpty())
        *error = found->error;
    return found->copy;
}
