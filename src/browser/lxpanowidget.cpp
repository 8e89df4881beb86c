/*
 * Shows a table of panoramas and turns its buttons, menu and clicks into changes of the model
 * behind it. That model is the document's while there is one, else the widget's own, and the slots
 * fetch it through shownModel() when they run. A choice leaves through panoSelected, which
 * setDocument() ties to the document's current panorama, so importing, clicking and removing all
 * make one current the same way. Removal reaches furthest: it asks first, then clears undo stacks,
 * records and the actions naming them, in that order.
 */
#include "browser/lxpanowidget.h"

#include "actions/lxactswitchtopano.h"
#include "browser/listtable.h"
#include "document/actionrows.h"
#include "document/imageimport.h"
#include "document/importrun.h"
#include "document/lxdocument.h"
#include "document/lxframeinfo.h"
#include "document/lxlayer.h"
#include "document/lxpanomodel.h"
#include "document/lxtour.h"
#include "document/picturefile.h"
#include "document/popwindow.h"
#include "document/uiservices.h"
#include "document/userpreferences.h"

#include "ui_lxpanowidget.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>

LxPanoWidget::LxPanoWidget(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::LxPanoWidget>())
    , m_ownModel(std::make_unique<LxPanoModel>())
{
    initBrowserResources();
    // The generated setupUi() ends by connecting slots by name, so the on_..._triggered and
    // on_..._clicked slots work without a connect() here and stop working if they or their widgets
    // are renamed.
    ui->setupUi(this);
    auto *addMenu = new QMenu(this);
    addMenu->addAction(ui->pSphericalAction);
    addMenu->addAction(ui->pCylindricalAction);
    addMenu->addAction(ui->pCubicAction);
    addMenu->addAction(ui->pFlatAction);
    ui->pAddBtn->setMenu(addMenu);

    setUpListTable(ui->pTableView);
    showModel(m_ownModel.get());
    connect(ui->pTableView, &QAbstractItemView::clicked, this, &LxPanoWidget::clicked);
    connect(ui->pTableView, &QAbstractItemView::doubleClicked, this, &LxPanoWidget::doubleClicked);
}

LxPanoWidget::~LxPanoWidget() = default;

LxPanoModel *LxPanoWidget::shownModel() const
{
    // The QPointer turns null when the document is destroyed, so callers then get the widget's own
    // list instead of a dangling model.
    return m_document ? &m_document->panoModel : m_ownModel.get();
}

// The selection model is new with every model shown, and so is the
// connection to it.
void LxPanoWidget::showModel(LxPanoModel *model)
{
    showListModel(ui->pTableView, model);
    // The connection has to follow the model change, as it is made to the selection model the
    // table holds at that moment. UniqueConnection keeps the slot from running twice if the same
    // one is met again.
    connect(ui->pTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &LxPanoWidget::selectionChanged, Qt::UniqueConnection);
}

void LxPanoWidget::setDocument(LxDocument *doc)
{
    // The old links go before anything else changes, so that a choice announced from here on can't
    // reach the document being left.
    dropConnections(m_documentConnections);
    showModel(m_ownModel.get());
    m_document = doc;
    if (!doc)
        return;

    showModel(&doc->panoModel);
    // A document deleted under the list leaves it showing its own list.
    m_documentConnections
        << connect(doc, &QObject::destroyed, this, [this] { setDocument(nullptr); })
        << connect(this, &LxPanoWidget::panoSelected, doc, &LxDocument::setCurrentPano)
        << connect(&doc->panoModel, &LxPanoModel::RowChange, ui->pTableView, &QTableView::selectRow);
    // The project's current panorama stays current and shows selected; a
    // project without one yet takes its first.
    const int current = int(doc->panoModel.records.indexOf(doc->currentPano));
    // A current panorama found in the list is only selected, since the document knows it already.
    // Selecting a row from code doesn't emit clicked, so the fallback to row 0 has to announce
    // itself, and does so after the connections above are in place.
    if (current >= 0) {
        ui->pTableView->selectRow(current);
    } else if (doc->panoModel.rowCount() > 0) {
        ui->pTableView->selectRow(0);
        emit panoSelected(doc->panoModel.panoAt(0));
    }
}

// The four add actions differ only in the projection number handed on to the import: 0 spherical,
// 1 cylindrical, 2 cubic, 3 flat.
void LxPanoWidget::on_pSphericalAction_triggered()
{
    importPanoramas(0);
}

void LxPanoWidget::on_pCylindricalAction_triggered()
{
    importPanoramas(1);
}

void LxPanoWidget::on_pCubicAction_triggered()
{
    importPanoramas(2);
}

void LxPanoWidget::on_pFlatAction_triggered()
{
    importPanoramas(3);
}

void LxPanoWidget::importPanoramas(int projectionType)
{
    const std::shared_ptr<UserPreferences> preferences = UserPreferences::instance();
    QStringList files = UiServices::instance().openFileNames(this, QString(), preferences->ImportPano,
                                                             PictureFile::dialogFilter());
    if (files.isEmpty())
        return;
    // Sorted by plain string comparison, the files join the list in an order that doesn't depend
    // on the dialog; "p10.jpg" comes before "p2.jpg".
    std::sort(files.begin(), files.end());
    preferences->ImportPano = QFileInfo(files.first()).absolutePath();
    // Attached, the files go into the document's own folder, whichever
    // project the current directory belongs to.
    const QString projectFolder = m_document ? m_document->projectFolder() : QString();
    // An empty folder ends the import only when there is a document; without one the empty string
    // is passed on to ImageImport.
    if (m_document && projectFolder.isEmpty())
        return;

    LxPanoModel *list = shownModel();
    // The count before appending is the row of the first new record: with 5 panoramas listed, row
    // 5.
    int selectRow = list->rowCount();
    ImageImport import(list->records, ImageImport::Panoramas, projectFolder);
    QVector<ImageImport::Outcome> outcomes(files.size(), ImageImport::NotAnImage);
    // The number returned bounds the loop below, so outcomes past it, still at their preset value,
    // are not looked at.
    const int taken = ImportRun::run(
        this, tr("Loading Panorama Image..."), int(files.size()),
        [&files](int i) { return QDir::toNativeSeparators(files.at(i)); },
        [&](int i) { outcomes[i] = import.importFile(files.at(i), projectionType); });
    for (int i = 0; i < taken; ++i) {
        // A picked file that was listed already draws the selection to its existing row instead of
        // the first new one.
        if (outcomes.at(i) == ImageImport::AlreadyListed)
            selectRow = import.listedRow();
        if (outcomes.at(i) == ImageImport::NotACubicStrip)
            UiServices::instance().warning(nullptr, ImageImport::cubicRefusalTitle(files.at(i)),
                                           ImageImport::cubicRefusalText());
    }

    const QList<LxPanoInfo *> added = import.takeRecords();
    if (!added.isEmpty()) {
        // Appending comes before selecting, because the row chosen may not exist until the new
        // records are in.
        list->appendPanos(added);
        ui->pTableView->selectRow(selectRow);
        emit panoSelected(list->panoAt(selectRow));
    }
    if (!import.notImported().isEmpty())
        UiServices::instance().showMessage(nullptr, import.notImportedMessage());
}

namespace {

// The actions that switch to the panorama of that name, by item.
QList<QPair<WidgetItem *, QModelIndexList>> actionsSwitchingTo(const LxDocument &document, const QString &name)
{
    // Actions refer to a panorama by name, not by pointer. The cast gives null for other kinds of
    // action, which leaves them out.
    return actionRows(document, [&name](const LxAction *action) {
        const auto *switching = dynamic_cast<const LxActSwitchToPano *>(action);
        return switching && switching->sceneName == name;
    });
}

// What goes with the panorama at the row, one line each; empty when nothing.
QStringList whatGoesWith(const LxDocument &document, const LxPanoInfo &pano, int row)
{
    int actions = 0;
    for (const auto &[item, rows] : actionsSwitchingTo(document, pano.name))
        actions += int(rows.size());
    int radars = 0;
    int strips = 0;
    int boxes = 0;
    // Pop-up windows are added to the items because they can be tied to a panorama themselves.
    QVector<WidgetItem *> placed = document.itemsWithActions();
    for (int window = 0; window < document.popWndModel.rowCount(); ++window)
        placed.append(document.popWndModel.popWindowAt(window));
    for (const WidgetItem *item : std::as_const(placed)) {
        // An item reports one kind of tie, so it raises at most one of the three counts.
        const WidgetItem::PanoramaTie tie = item->tieToPanorama(row, pano.name);
        radars += tie == WidgetItem::PanoramaTie::RadarLink ? 1 : 0;
        strips += tie == WidgetItem::PanoramaTie::StripThumbnail ? 1 : 0;
        boxes += tie == WidgetItem::PanoramaTie::ComboEntry ? 1 : 0;
    }
    int frames = 0;
    // Key frames hold the record's address, so unlike the actions they are not counted for another
    // panorama of the same name.
    for (const LxTour *tour : document.tourModel.records) {
        for (const LxLayer *layer : tour->layers) {
            for (const LxFrameInfo *frame : layer->frames)
                frames += frame->pano == &pano ? 1 : 0;
        }
    }
    // Counts of zero give no line: two items and one action make two lines, and no ties at all an
    // empty list, which confirmRemoval() passes over.
    QStringList lines;
    if (!pano.items.isEmpty())
        lines << LxPanoWidget::tr("%n item(s) placed on it", nullptr, int(pano.items.size()));
    if (actions > 0)
        lines << LxPanoWidget::tr("%n action(s) that switch to it", nullptr, actions);
    if (radars > 0)
        lines << LxPanoWidget::tr("the link of %n radar(s)", nullptr, radars);
    if (strips > 0)
        lines << LxPanoWidget::tr("its thumbnail in %n strip(s)", nullptr, strips);
    if (boxes > 0)
        lines << LxPanoWidget::tr("its name in %n combo box(es)", nullptr, boxes);
    if (frames > 0)
        lines << LxPanoWidget::tr("%n key frame(s) of tours", nullptr, frames);
    return lines;
}

} // namespace

// Collects one paragraph for each panorama that takes something with it and puts them in a single
// question. Without a document nothing can refer to the records, so the answer is yes at once.
bool LxPanoWidget::confirmRemoval(const QModelIndexList &rows) const
{
    if (!m_document)
        return true;
    QStringList questions;
    for (const QModelIndex &row : rows) {
        const LxPanoInfo *pano = m_document->panoModel.panoAt(row.row());
        const QStringList going = pano ? whatGoesWith(*m_document, *pano, row.row()) : QStringList();
        if (!going.isEmpty())
            questions << removalParagraph(tr("With the panorama \"%1\" go:").arg(pano->name), going);
    }
    return confirmRemovalOf(tr("Remove panorama"), questions);
}

void LxPanoWidget::on_pRemoveBtn_clicked()
{
    LxPanoModel *list = shownModel();
    const QModelIndexList rows = selectedRows(ui->pTableView);
    if (!confirmRemoval(rows))
        return;
    // Actions that would switch to a panorama no longer listed go with it.
    QStringList names;
    // The names are copied while the records still exist, as they are needed after the removal.
    for (const QModelIndex &row : rows) {
        if (const LxPanoInfo *pano = list->panoAt(row.row()))
            names << pano->name;
    }
    // The undo stacks are members of the panoramas, so the document has to drop them before the
    // records go.
    if (m_document) {
        for (const QModelIndex &row : std::as_const(rows)) {
            if (LxPanoInfo *pano = list->panoAt(row.row()))
                m_document->delStack(&pano->undoStack);
        }
    }
    // The model lets every tour and the document go of them first.
    list->removePanos(rows);
    if (m_document) {
        for (const QString &name : std::as_const(names)) {
            // Checked after the removal, so it sees the remaining records: if one of two panoramas
            // named "Hall" goes, the actions switching to "Hall" stay.
            if (m_document->panoModel.containsName(name))
                continue;
            for (const auto &[item, actionRows] : actionsSwitchingTo(*m_document, name))
                item->actionModel.removeActions(actionRows);
        }
    }
    // Sets the same tour again while its timeline is open, now that the removal may have taken key
    // frames out of it.
    if (m_document && m_document->editState == LxDocument::TourTimeline && m_document->currentTour)
        m_document->setCurrentTour(m_document->currentTour);

    emit panoSelected(list->panoAt(selectFirstRow(ui->pTableView)));
}

// Selection moved by keys or by code doesn't come through here; it reaches selectionChanged(),
// which updates the move buttons and leaves the current panorama alone.
void LxPanoWidget::clicked(const QModelIndex &index)
{
    emit panoSelected(shownModel()->panoAt(index.row()));
}

// The index isn't needed: the first click of the pair has already made the panorama current.
void LxPanoWidget::doubleClicked(const QModelIndex &)
{
    if (m_document)
        m_document->enterEditStatus(LxDocument::PanoramaItems);
}

void LxPanoWidget::on_pMoveUpBtn_clicked()
{
    const int row = firstSelectedRow(ui->pTableView);
    // Stops both for no selection, a negative row, and for the top row 0.
    if (row <= 0)
        return;
    shownModel()->moveUp(row);
    ui->pTableView->selectRow(row - 1);
}

void LxPanoWidget::on_pMoveDownBtn_clicked()
{
    const int row = firstSelectedRow(ui->pTableView);
    LxPanoModel *list = shownModel();
    // With three rows, row 2 gives 3 >= 3 and stays where it is.
    if (row < 0 || row + 1 >= list->rowCount())
        return;
    list->moveDown(row);
    ui->pTableView->selectRow(row + 1);
}

void LxPanoWidget::selectionChanged(const QItemSelection &selected, const QItemSelection &)
{
    updateMoveButtons(selected, shownModel()->rowCount(), ui->pMoveUpBtn, ui->pMoveDownBtn);
}
