#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace TestSupport {

void isolateConfiguration()
{
    static QTemporaryDir configDir;
    qputenv("SKYLOOM_CONFIG_DIR", QFile::encodeName(configDir.path()));
}

QString dataPath(const QString &relative)
{
#ifdef SKYLOOM_TEST_DATA_DIR
    const QString root = QStringLiteral(SKYLOOM_TEST_DATA_DIR);
#else
    const QString root = QDir::currentPath() + QStringLiteral("/data");
#endif
    return relative.isEmpty() ? root : QDir(root).filePath(relative);
}

} // namespace TestSupport
