/*
 * Builds a menu from a list of records and turns a choice into a signal that makes the record
 * current in the document. Each record's action carries its name, which leads back to its row in
 * the list. The import actions share one routine that asks for files, imports them into the
 * project folder, appends the new records to the panorama or map model and selects a row there.
 * Choosing and importing do nothing until setDocument has supplied a document.
 */
#include "stage/dataselectqmenu.h"

#include "document/picturefile.h"
#include "document/uiservices.h"
#include "document/imageimport.h"
#include "document/importrun.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/recordresources.h"
#include "document/userpreferences.h"
#include "stage/lxscene.h"
#include "viewer/lxplayer.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

#include <algorithm>

DataSelectQMenu::DataSelectQMenu(const QList<LxPanoInfo *> &infos, int kind, QWidget *parent)
    : QMenu(parent)
    , infos(infos)
    , kind(kind)
{
    initRecordResources();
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

    // Maps take flat images only, so the submenu leaves just the flat action enabled.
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
    // menuTriggered and importImages only emit these signals; the connections carry the chosen
    // record to the document.
    connect(this, &DataSelectQMenu::panoSelected, doc, &LxDocument::setCurrentPano);
    connect(this, &DataSelectQMenu::mapSelected, doc, &LxDocument::setCurrentMap);
}

void DataSelectQMenu::menuTriggered(QAction *action)
{
    // The "Add Data" actions reach this slot too; they carry no name.
    if (!action || !action->data().isValid() || !document)
        return;
    // A name not in the map gives row 0, and value() gives a null record when the list has no such
    // row.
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

// The type numbers do not follow the menu order: 0 is spherical, 1 cylindrical, 2 cubic and 3
// flat.
void DataSelectQMenu::importImages(int type)
{
    if (!document)
        return;
    const std::shared_ptr<UserPreferences> preferences = UserPreferences::instance();
    QStringList files = UiServices::instance().openFileNames(this, QString(), preferences->ImportPano,
                                                             PictureFile::dialogFilter());
    // Sorted by path, so the files are imported in that order whatever order the dialog returned.
    std::sort(files.begin(), files.end());
    if (files.isEmpty())
        return;

    // Imports go into this document's own folder: with several projects open
    // the current directory may belong to another one.
    const QString projectFolder = document->projectFolder();
    if (projectFolder.isEmpty())
        return;

    const bool maps = kind == Maps;
    // The row the first new record will take: with 5 records listed, rows 0 to 4 are in use and
    // this is 5. It must be read before the records are appended; a file already listed replaces
    // it below.
    int selectRow = maps ? document->mapModel.rowCount() : document->panoModel.rowCount();
    preferences->ImportPano = QFileInfo(files.first()).absolutePath();

    ImageImport import(maps ? document->mapModel.records : document->panoModel.records,
                       maps ? ImageImport::Maps : ImageImport::Panoramas,
                       projectFolder);
    QVector<ImageImport::Outcome> outcomes(files.size(), ImageImport::NotAnImage);
    // The callbacks use local variables by reference, so they are valid only during this call. The
    // count returned, not the number of files, bounds the loop below, so files past it report
    // nothing.
    const int taken = ImportRun::run(
        this, maps ? tr("Loading Map Image...") : tr("Loading Panorama Image..."), int(files.size()),
        [&files](int i) { return QDir::toNativeSeparators(files.at(i)); },
        [&](int i) { outcomes[i] = import.importFile(files.at(i), type); });
    for (int i = 0; i < taken; ++i) {
        if (outcomes.at(i) == ImageImport::AlreadyListed)
            selectRow = import.listedRow();
        if (outcomes.at(i) == ImageImport::NotACubicStrip)
            UiServices::instance().warning(nullptr, ImageImport::cubicRefusalTitle(files.at(i)),
                                           ImageImport::cubicRefusalText());
    }
    if (!import.notImported().isEmpty())
        UiServices::instance().showMessage(nullptr, import.notImportedMessage());
    const QList<LxPanoInfo *> added = import.takeRecords();
    if (added.isEmpty())
        return;

    if (!maps) {
        // Appending comes first, since selectRow may point at a row that exists only afterwards.
        document->panoModel.appendPanos(added);
        document->panoModel.notifyRowChange(selectRow);
        emit panoSelected(document->panoModel.panoAt(selectRow));
        return;
    }
    document->mapModel.appendMaps(added);
    document->mapModel.notifyRowChange(selectRow);
    // The switch to editing map items is made before mapSelected goes out. The map player is made
    // interactive only when the state was another one and the scene has such a player.
    if (document->editState != LxDocument::MapItems) {
        document->enterEditStatus(LxDocument::MapItems);
        if (document->scene && document->scene->mapPlayer)
            document->scene->mapPlayer->setInteractive(true);
    }
    emit mapSelected(document->mapModel.mapAt(selectRow));
}
