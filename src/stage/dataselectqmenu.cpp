#include "stage/dataselectqmenu.h"

#include "app/uiservices.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/projectfolder.h"
#include "document/userpreferences.h"
#include "stage/lxscene.h"
#include "viewer/lxplayer.h"

#include <QAction>
#include <QFileInfo>
#include <QIcon>
#include <QImage>

#include <algorithm>

DataSelectQMenu::DataSelectQMenu(const QList<LxPanoInfo *> &infos, int kind, QWidget *parent)
    : QMenu(parent)
    , infos(infos)
    , kind(kind)
{
    sphericalAction = new QAction(QIcon(QStringLiteral(":/ToolBar/spherical.png")), tr("Spherical"), this);
    cubicAction = new QAction(QIcon(QStringLiteral(":/ToolBar/cubic.png")), tr("Cubic"), this);
    cylindricalAction = new QAction(QIcon(QStringLiteral(":/ToolBar/cylindrical.png")), tr("Cylindrical"), this);
    flatAction = new QAction(QIcon(QStringLiteral(":/ToolBar/stillimage.png")), tr("Flat"), this);

    for (int i = 0; i < infos.size(); ++i) {
        const QString name = infos.at(i)->name;
        QAction *action = addAction(name);
        action->setData(name);
        rowByName.insert(name, i);
    }

    addDataMenu = addMenu(tr("Add Data"));
    addDataMenu->addAction(sphericalAction);
    addDataMenu->addAction(cubicAction);
    addDataMenu->addAction(cylindricalAction);
    addDataMenu->addAction(flatAction);

    if (kind == Maps) {
        sphericalAction->setEnabled(false);
        cubicAction->setEnabled(false);
        cylindricalAction->setEnabled(false);
    }

    connect(this, &QMenu::triggered, this, &DataSelectQMenu::menuTriggered);
    connect(sphericalAction, &QAction::triggered, this, &DataSelectQMenu::addSphereScene);
    connect(cubicAction, &QAction::triggered, this, &DataSelectQMenu::addCubicScene);
    connect(cylindricalAction, &QAction::triggered, this, &DataSelectQMenu::addCylinderScene);
    connect(flatAction, &QAction::triggered, this, &DataSelectQMenu::addFlatScene);
}

DataSelectQMenu::~DataSelectQMenu() = default;

void DataSelectQMenu::setDocument(LxDocument *doc)
{
    document = doc;
    if (!doc)
        return;
    connect(this, &DataSelectQMenu::panoSelected, doc, &LxDocument::setCurrentPano);
    connect(this, &DataSelectQMenu::mapSelected, doc, &LxDocument::setCurrentMap);
}

void DataSelectQMenu::menuTriggered(QAction *action)
{
    // The "Add Data" actions reach this slot too; they carry no name.
    if (!action || !action->data().isValid() || !document)
        return;
    const int row = rowByName.value(action->data().toString(), 0);
    LxPanoInfo *info = infos.value(row);
    if (kind == Panoramas) {
        document->panoModel.notifyRowChange(row);
        emit panoSelected(info);
    } else {
        document->mapModel.notifyRowChange(row);
        emit mapSelected(info);
    }
}

void DataSelectQMenu::addSphereScene()
{
    importImages(0);
}

void DataSelectQMenu::addCubicScene()
{
    importImages(2);
}

void DataSelectQMenu::addCylinderScene()
{
    importImages(1);
}

void DataSelectQMenu::addFlatScene()
{
    importImages(3);
}

void DataSelectQMenu::importImages(int type)
{
    if (!document)
        return;
    UserPreferences *preferences = UserPreferences::instance();
    QStringList files = UiServices::instance().openFileNames(this, QString(), preferences->ImportPano,
                                                             preferences->ImageFilter);
    std::sort(files.begin(), files.end());
    if (files.isEmpty())
        return;

    // Imports go into this document's own folder: with several projects open
    // the current directory may belong to another one.
    const QString projectFile = document->filePath;
    if (projectFile.isEmpty())
        return;
    const ProjectFolder folder(QFileInfo(projectFile).absolutePath());

    const bool maps = kind == Maps;
    int selectRow = maps ? document->mapModel.rowCount() : document->panoModel.rowCount();
    preferences->ImportPano = QFileInfo(files.first()).absolutePath();

    QList<LxPanoInfo *> added;
    for (const QString &file : std::as_const(files)) {
        const QFileInfo source(file);
        const QString md5 = fileMd5(source.absoluteFilePath());
        // An unreadable file has no checksum to compare, and a file chosen
        // twice under different names would become two records of one image.
        if (md5.isEmpty() || std::any_of(added.cbegin(), added.cend(),
                                         [&](const LxPanoInfo *info) { return info->md5 == md5; }))
            continue;
        QString name = source.baseName();
        const int existing = maps ? document->mapModel.findDuplicate(name, md5)
                                  : document->panoModel.findDuplicate(name, md5);
        if (existing >= 0) {
            selectRow = existing;
            continue;
        }
        QString copyName = name;
        if (!source.completeSuffix().isEmpty())
            copyName += QLatin1Char('.') + source.completeSuffix();
        const QString copied = maps ? folder.importMapImage(source.absoluteFilePath(), copyName)
                                    : folder.importPanoImage(source.absoluteFilePath(), copyName);
        if (copied.isEmpty())
            continue;
        const QImage image(copied);
        if (image.isNull())
            continue;

        auto *info = new LxPanoInfo;
        const QFileInfo copy(copied);
        info->path = copy.absoluteFilePath();
        info->name = copy.baseName();
        info->type = type;
        info->md5 = md5;
        info->width = image.width();
        info->height = image.height();
        info->computeDefaultView();
        added.append(info);
    }
    if (added.isEmpty())
        return;

    if (!maps) {
        document->panoModel.appendPanos(added);
        document->panoModel.notifyRowChange(selectRow);
        emit panoSelected(document->panoModel.panoAt(selectRow));
        return;
    }
    document->mapModel.appendMaps(added);
    document->mapModel.notifyRowChange(selectRow);
    if (document->editState != LxDocument::MapItems) {
        document->enterEditStatus(LxDocument::MapItems);
        if (document->scene && document->scene->mapPlayer)
            document->scene->mapPlayer->setInteractive(true);
    }
    emit mapSelected(document->mapModel.mapAt(selectRow));
}
