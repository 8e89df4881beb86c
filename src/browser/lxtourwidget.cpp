/*
 * Lists a document's tours in a table view and edits them through its buttons. The view shows
 * either the document's tourModel or, without a document, the widget's own m_ownModel, so it is
 * never without a model. The button slots change the model first and select a row afterwards,
 * since the row numbers count in the changed list. Selecting a row only updates the move buttons;
 * the current tour is set by a click or after a removal.
 */
#include "browser/lxtourwidget.h"

#include "browser/listtable.h"
#include "document/lxdocument.h"
#include "document/lxlayer.h"
#include "document/lxtour.h"
#include "document/lxtourmodel.h"
#include "document/removalquestion.h"
#include "items/widgetitem.h"

#include "ui_lxtourwidget.h"

LxTourWidget::LxTourWidget(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::LxTourWidget>())
    , m_ownModel(std::make_unique<LxTourModel>())
{
    initBrowserResources();
    ui->setupUi(this);
    setUpListTable(ui->pTableView);
    showModel(m_ownModel.get());
    connect(ui->pTableView, &QAbstractItemView::clicked, this, &LxTourWidget::clicked);
    connect(ui->pTableView, &QAbstractItemView::doubleClicked, this, &LxTourWidget::doubleClicked);
}

LxTourWidget::~LxTourWidget() = default;

void LxTourWidget::showModel(LxTourModel *model)
{
    // The model comes first: a view gets a new selection model with a new model, so the connection
    // below has to be made again for it. Qt::UniqueConnection keeps a repeated call on the same
    // selection model from running the slot twice.
    showListModel(ui->pTableView, model);
    connect(ui->pTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &LxTourWidget::selectionChanged, Qt::UniqueConnection);
}

// The list makes no tour current and does not follow the edit state; it
// shows the project's current tour selected.
void LxTourWidget::setDocument(LxDocument *doc)
{
    // The former document's destroyed signal is cut first; otherwise its later deletion would
    // empty a list that shows another document by then.
    disconnect(m_destroyedConnection);
    showModel(m_ownModel.get());
    // Set before a row is selected below, because selectionChanged() takes the row count from
    // m_document.
    m_document = doc;
    if (!doc)
        return;
    showModel(&doc->tourModel);
    // indexOf() gives -1 when the current tour is null or not in the list, and then no row is
    // selected.
    if (const int current = int(doc->tourModel.records.indexOf(doc->currentTour)); current >= 0)
        ui->pTableView->selectRow(current);
    // A document deleted under the list leaves it showing its own list.
    m_destroyedConnection = connect(doc, &QObject::destroyed, this, [this] { setDocument(nullptr); });
}

void LxTourWidget::on_pAddBtn_clicked()
{
    if (!m_document)
        return;
    // Counted before the addition, as the new tour is expected at the end: with three tours in
    // rows 0 to 2 it is row 3.
    const int row = m_document->tourModel.rowCount();
    m_document->addTour();
    ui->pTableView->selectRow(row);
}

namespace {

// What goes with the tour, one line each; empty when nothing.
QStringList whatGoesWith(const LxDocument &document, const LxTour &tour)
{
    int frames = 0;
    for (const LxLayer *layer : tour.layers)
        frames += int(layer->frames.size());
    int boxes = 0;
    const QVector<WidgetItem *> items = document.itemsWithActions();
    // An item counts once, however often its actions name the tour.
    for (const WidgetItem *item : items)
        boxes += item->namesTour(tour.name) ? 1 : 0;
    QStringList lines;
    if (frames > 0)
        lines << LxTourWidget::tr("%n key frame(s)", nullptr, frames);
    if (boxes > 0)
        lines << LxTourWidget::tr("its name in %n combo box(es)", nullptr, boxes);
    return lines;
}

} // namespace

// Needs a document; on_pRemoveBtn_clicked() checks that before calling. Tours that take nothing
// with them add no paragraph.
bool LxTourWidget::confirmRemoval(const QModelIndexList &rows) const
{
    QStringList questions;
    for (const QModelIndex &row : rows) {
        // value() gives null for a row outside the list, which then counts as a tour with nothing
        // to lose.
        const LxTour *tour = m_document->tourModel.records.value(row.row());
        const QStringList going = tour ? whatGoesWith(*m_document, *tour) : QStringList();
        if (!going.isEmpty())
            questions << removalParagraph(tr("With the tour \"%1\" go:").arg(tour->name), going);
    }
    return confirmRemovalOf(tr("Remove tour"), questions);
}

void LxTourWidget::on_pRemoveBtn_clicked()
{
    if (!m_document)
        return;
    LxTourModel &tours = m_document->tourModel;
    const QModelIndexList rows = selectedRows(ui->pTableView);
    if (!confirmRemoval(rows))
        return;
    tours.removeTours(rows);
    // With no tour left there is no row to select, so the document's current tour becomes null.
    if (tours.rowCount() == 0) {
        m_document->setCurrentTour(nullptr);
        return;
    }
    // Selecting a row in code emits no clicked signal, so the current tour has to be set
    // explicitly as well.
    ui->pTableView->selectRow(0);
    m_document->setCurrentTour(tours.records.first());
}

void LxTourWidget::on_pMoveUpBtn_clicked()
{
    // Row 0 cannot go higher, and a negative row means that nothing is selected; both end here.
    const int row = firstSelectedRow(ui->pTableView);
    if (!m_document || row <= 0)
        return;
    m_document->tourModel.moveUp(row);
    ui->pTableView->selectRow(row - 1);
}

void LxTourWidget::on_pMoveDownBtn_clicked()
{
    const int row = firstSelectedRow(ui->pTableView);
    // The last row has nothing below it: of three tours, row 2 gives 2 + 1 >= 3 and stays.
    if (!m_document || row < 0 || row + 1 >= m_document->tourModel.rowCount())
        return;
    m_document->tourModel.moveDown(row);
    // The selection follows the moved tour, so pressing the button again moves the same one
    // further.
    ui->pTableView->selectRow(row + 1);
}

void LxTourWidget::clicked(const QModelIndex &index)
{
    if (m_document && index.row() >= 0 && index.row() < m_document->tourModel.rowCount())
        m_document->setCurrentTour(m_document->tourModel.records.at(index.row()));
}

void LxTourWidget::doubleClicked(const QModelIndex &)
{
    if (m_document)
        m_document->enterEditStatus(LxDocument::TourTimeline);
}

void LxTourWidget::selectionChanged(const QItemSelection &selected, const QItemSelection &)
{
    // Without a document the count is 0, whatever the shown model holds.
    const int rowCount = m_document ? m_document->tourModel.rowCount() : 0;
    updateMoveButtons(selected, rowCount, ui->pMoveUpBtn, ui->pMoveDownBtn);
}
