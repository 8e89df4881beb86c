#include "app/sampleprojects.h"

#include <QDir>

const SampleProject sampleProjects[sampleProjectCount] = {
    {"Shop", "Shop", "Shop.lx"},
    // The same tour for tablets and phones keeps the first one's file name.
    {"Shop for Mobile", "ShopMobile", "Shop.lx"},
    {"WebMap", "WebMap", "WebMap.lx"},
};

QString sampleFolder(const QString &applicationFolder)
{
    return QDir::toNativeSeparators(applicationFolder + QDir::separator() + QStringLiteral("sample"));
}

QString sampleProjectPath(int index, const QString &applicationFolder)
{
    const SampleProject &sample = sampleProjects[index];
    return sampleFolder(applicationFolder) + QDir::separator() + QString::fromUtf8(sample.folder)
           + QDir::separator() + QString::fromUtf8(sample.fileName);
}
