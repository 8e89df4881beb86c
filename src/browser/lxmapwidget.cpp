/*
 * Shows one of two map lists in a table, the document's or the page's own, and turns clicks and
 * buttons into changes of it. setDocument switches between them and gathers the links to the
 * document in one list, dropped before the next document is taken; shownModel tells the actions
 * which list they work on. A choice of map leaves as mapSelected, which a document takes as its
 * current map. It is emitted on a click, after a removal and on entering map editing.
 */
#include "browser/lxmapwidget.h"

#include "document/picturefile.h"
#include "document/uiservices.h"
#include "browser/listtable.h"
#include "document/imageimport.h"
#include "document/importrun.h"
#include "document/lxdocument.h"
#include "document/lxmapmodel.h"
#include "document/lxpanoinfo.h"
#include "items/widgetitem.h"
#include "document/userpreferences.h"

#include "ui_lxmapwidget.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

LxMapWidget::LxMapWidget(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::LxMapWidget>())
    , m_ownModel(std::make_unique<LxMapModel>())
{
    initBrowserResources();
    // The on_..._clicked slots have no connect line: setupUi ties them to the form's widgets by
    // object name, so renaming a slot or its button cuts the two apart.
    ui->setupUi(this);
    setListPagePalette(this);

    setUpListTable(ui->pTableView);
    showListModel(ui->pTableView, m_ownModel.get());
    connect(ui->pTableView, &QAbstractItemView::clicked, this, &LxMapWidget::clicked);
    connect(ui->pTableView, &QAbstractItemView::doubleClicked, this, &LxMapWidget::doubleClicked);
}

LxMapWidget::~LxMapWidget() = default;

LxMapModel *LxMapWidget::shownModel() const
{
    // m_document turns null by itself when the document is deleted, so this falls back to the own
    // list even before setDocument is called.
    return m_document ? &m_document->mapModel : m_ownModel.get();
}

void LxMapWidget::setDocument(LxDocument *doc)
{
    // The old connections go first, so that giving the same document twice does not make
    // mapSelected reach it twice.
    dropConnections(m_documentConnections);
    showListModel(ui->pTableView, m_ownModel.get());
    m_document = doc;
    if (!doc)
        return;

    // The current map stays as the document has it, and shows selected:
    // entering the map's state announces the row selected.
    showListModel(ui->pTableView, &doc->mapModel);
    // indexOf gives -1 when the current map is not in the list, and row 0 is selected then.
    if (doc->mapModel.rowCount() > 0)
        ui->pTableView->selectRow(qMax(0, int(doc->mapModel.records.indexOf(doc->currentMap))));
    // A document deleted under the list leaves it showing its own list.
    m_documentConnections
        << connect(doc, &QObject::destroyed, this, [this] { setDocument(nullptr); })
        << connect(this, &LxMapWidget::mapSelected, doc, &LxDocument::setCurrentMap)
        << connect(doc, &LxDocument::editStateChanged, this, &LxMapWidget::editStateChanged)
        << connect(&doc->mapModel, &LxMapModel::RowChange, ui->pTableView, &QTableView::selectRow);
}

void LxMapWidget::on_pAddBtn_clicked()
{
    const std::shared_ptr<UserPreferences> preferences = UserPreferences::instance();
    QStringList files = UiServices::instance().openFileNames(this, QString(), preferences->ImportPano,
                                                             PictureFile::dialogFilter());
    // Strings compare by character code, so "Z.png" comes before "a.png". The maps are imported in
    // this order.
    std::sort(files.begin(), files.end());
    LxMapModel *list = shownModel();
    // The row the first new map will get: with four maps listed, row 4. It has to be read before
    // anything is appended.
    int selectRow = list->rowCount();
    if (files.isEmpty())
        return;
    const QString projectFolder = m_document ? m_document->projectFolder() : QString();
    // An empty folder is passed on only when there is no document; a project without a folder
    // imports nothing.
    if (m_document && projectFolder.isEmpty())
        return;

    ImageImport import(list->records, ImageImport::Maps, projectFolder);
    // Each file has the place of its own index. Only the first "taken" places are looked at below,
    // so the starting value of the others does not count.
    QVector<ImageImport::Outcome> outcomes(files.size(), ImageImport::NotAnImage);
    const int taken = ImportRun::run(
        this, tr("Loading Map Image..."), int(files.size()),
        [&files](int i) { return QDir::toNativeSeparators(files.at(i)); },
        [&](int i) { outcomes[i] = import.importFile(files.at(i), 3); });
    if (outcomes.mid(0, taken).contains(ImageImport::AlreadyListed))
        selectRow = import.listedRow();
    // The next dialog opens where the first file went: the project's map
    // folder, or in the wizard the folder it came from.
    if (taken > 0 && outcomes.first() == ImageImport::Added)
        preferences->ImportPano = QFileInfo(import.addedPaths().first()).absolutePath();
    if (!import.notImported().isEmpty())
        UiServices::instance().showMessage(nullptr, import.notImportedMessage());

    const QList<LxPanoInfo *> added = import.takeRecords();
    if (added.isEmpty())
        return;
    list->appendMaps(added);
    // Selecting emits nothing: the current map stays.
    ui->pTableView->selectRow(selectRow);
}

namespace {

// What goes with the map, one line each; empty when nothing.
QStringList whatGoesWith(const LxDocument &document, const LxPanoInfo &map)
{
    // A map holding 2 items and named by 3, one of them among those 2, gives "2 items" and "2
    // combo boxes": no item is counted twice.
    int boxes = 0;
    const QVector<WidgetItem *> items = document.itemsWithActions();
    for (const WidgetItem *item : items) {
        // Those on the map go with it, and are counted as its items.
        if (!map.items.contains(item) && item->namesMap(map.name))
            ++boxes;
    }
    QStringList lines;
    if (!map.items.isEmpty())
        lines << LxMapWidget::tr("%n item(s) placed on it", nullptr, int(map.items.size()));
    if (boxes > 0)
        lines << LxMapWidget::tr("its name in %n combo box(es)", nullptr, boxes);
    return lines;
}

} // namespace

bool LxMapWidget::confirmRemoval(const QModelIndexList &rows) const
{
    if (!m_document)
        return true;
    QStringList questions;
    for (const QModelIndex &row : rows) {
        const LxPanoInfo *map = m_document->mapModel.mapAt(row.row());
        // A row without a map gives an empty list, which also keeps map->name below from being
        // reached with null.
        const QStringList going = map ? whatGoesWith(*m_document, *map) : QStringList();
        if (!going.isEmpty())
            questions << removalParagraph(tr("With the map \"%1\" go:").arg(map->name), going);
    }
    return confirmRemovalOf(tr("Remove map"), questions);
}

void LxMapWidget::on_pRemoveBtn_clicked()
{
    LxMapModel *list = shownModel();
    const QModelIndexList rows = selectedRows(ui->pTableView);
    if (!confirmRemoval(rows))
        return;
    if (m_document) {
        // The undo stacks are taken out while the rows still fit the maps. Once rows 1 and 2 of
        // four are removed, row 1 is what was row 3, and mapAt would give the wrong map.
        for (const QModelIndex &row : std::as_const(rows)) {
            if (LxPanoInfo *map = list->mapAt(row.row()))
                m_document->delStack(&map->undoStack);
        }
    }
    list->removeMaps(rows);
    // The first map left becomes the current one, whichever was current before. An emptied list
    // hands row -1 to mapAt.
    emit mapSelected(list->mapAt(selectFirstRow(ui->pTableView)));
}

void LxMapWidget::clicked(const QModelIndex &index)
{
    emit mapSelected(shownModel()->mapAt(index.row()));
}

void LxMapWidget::doubleClicked(const QModelIndex &)
{
    // The first click of the pair has already come through clicked, so the map is current before
    // its editing begins.
    if (m_document)
        m_document->enterEditStatus(LxDocument::MapItems);
}

void LxMapWidget::editStateChanged(int nEditState)
{
    if (nEditState != LxDocument::MapItems || !m_document)
        return;
    // This goes by the table's current index, not its selection, so of several selected rows just
    // one counts. If no map stands there nothing is emitted and the document keeps its current
    // map.
    if (LxPanoInfo *map = m_document->mapModel.mapAt(currentRow(ui->pTableView)))
        emit mapSelected(map);
}
