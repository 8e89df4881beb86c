// The menu of a right click on the stage: the document's panoramas (or maps)
// to make one current, and "Add Data" to import new ones from image files.
#pragma once

#include <QList>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QString>

class LxDocument;
class LxPanoInfo;
class QAction;

class DataSelectQMenu : public QMenu
{
    Q_OBJECT

public:
    enum Kind { Panoramas = 0, Maps = 1 };

    // Lists the records (not owned) by name; maps are imported as flat
    // images only.
    DataSelectQMenu(const QList<LxPanoInfo *> &infos, int kind, QWidget *parent = nullptr);
    ~DataSelectQMenu() override;

    // Choosing and importing act on this document; the choice is passed on
    // to its current panorama or map.
    void setDocument(LxDocument *doc);

    // Asks for image files and adds them to the document as records of the
    // projection type, copied into the project folder; a file whose contents
    // the project holds already selects that record instead.
    void importImages(int type);

    QList<LxPanoInfo *> infos;
    int kind = Panoramas;
    QMap<QString, int> rowByName;
    QPointer<LxDocument> document;
    QMenu *addDataMenu = nullptr;
    QAction *sphericalAction = nullptr;
    QAction *cubicAction = nullptr;
    QAction *cylindricalAction = nullptr;
    QAction *flatAction = nullptr;

signals:
    void panoSelected(LxPanoInfo *pPanoInfo);
    void mapSelected(LxPanoInfo *pPanoInfo);

public slots:
    void menuTriggered(QAction *action);
    void addSphereScene();
    void addCubicScene();
    void addCylinderScene();
    void addFlatScene();
};
