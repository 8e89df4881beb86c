// The pictures one step brings into project folders (an open that gives
// thousands of items their kind's default pictures): each distinct file is
// copied, and read for its checksum, once per folder; asked for again, the
// first answer comes back without the files being looked at.
#pragma once

#include <QHash>
#include <QPair>
#include <QString>

class PictureImports
{
public:
    // ProjectFolder(folder).importImageFile(source) the first time a source
    // is asked for in a folder, its result (and error) every time after.
    QString importImageFile(const QString &folder, const QString &source, QString *error = nullptr);

private:
    struct Import
    {
        QString copy;
        QString error;
    };
    QHash<QPair<QString, QString>, Import> m_imports;
};
