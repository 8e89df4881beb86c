/*
 * Fills a tree view with the items of whatever the document edits and selects the double-clicked
 * one on the stage. listingOf() turns the edit state into a caption and an item list; the refill
 * in WidgetModelChanged() and the check in isListed() both read it afresh, so a row is judged by
 * what the document holds now. Rows keep bare item pointers, so that check comes before an older
 * row's item is used.
 */
#include "properties/widgettreedockwidget.h"

#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/popwindow.h"
#include "items/widgetitem.h"
#include "properties/widgettreeitem.h"

#include "ui_widgettreedockwidget.h"

#include <QGraphicsScene>

namespace {

// What the component list shows for the document's edit state.
struct Listing
{
    bool shown = false; // false: nothing is edited that has items
    QString caption;
    WidgetItem *captionItem = nullptr;
    // Points into the document, so a Listing is used at once and not kept.
    const QVector<WidgetItem *> *items = nullptr;
};

Listing listingOf(const LxDocument &document)
{
    switch (document.editState) {
    case LxDocument::GlobalSkin:
        return {true, QStringLiteral("Global"), nullptr, &document.stageItems};
    case LxDocument::PanoramaItems:
        if (!document.currentPano)
            return {};
        return {true, document.currentPano->name, nullptr, &document.currentPano->items};
    case LxDocument::MapItems:
        if (!document.currentMap)
            return {};
        return {true, document.currentMap->name, nullptr, &document.currentMap->items};
    case LxDocument::WebMap:
        return {true, QStringLiteral("Google Map"), nullptr, &document.webMapInfo.items};
    case LxDocument::PopupWindowItems:
        if (!document.currentPopWnd)
            return {};
        // The window is an item itself, so its caption row can hide, show and select it.
        return {true, document.currentPopWnd->name, document.currentPopWnd, &document.currentPopWnd->items};
    default:
        // A state without a list still counts as shown: the tree gets one caption with empty text
        // and no rows under it.
        return {true, QString(), nullptr, nullptr};
    }
}

} // namespace

WidgetTreeDockWidget::WidgetTreeDockWidget(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::WidgetTreeDockWidget>())
{
    ui->setupUi(this);

    // The form's style sheet names the rows' colours too: under a sheet the
    // palette's text colour is not read.
    QPalette shades = ui->treeView->palette();
    const QColor grey(110, 110, 110, 250);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        shades.setColor(group, QPalette::WindowText, Qt::white);
        shades.setColor(group, QPalette::Text, Qt::white);
        shades.setColor(group, QPalette::ButtonText, Qt::white);
        shades.setColor(group, QPalette::Window, grey);
        shades.setColor(group, QPalette::Button, grey);
        shades.setBrush(group, QPalette::Base, Qt::NoBrush);
        shades.setColor(group, QPalette::Highlight, QColor(60, 60, 60, 250));
    }
    // Set after the loop, which gives the disabled group white text too.
    shades.setColor(QPalette::Disabled, QPalette::Text, QColor(118, 116, 108));
    shades.setColor(QPalette::Disabled, QPalette::WindowText, QColor(118, 116, 108));
    ui->treeView->setPalette(shades);

    m_model.setListedTest([this](const WidgetItem *item) { return isListed(item); });
    ui->treeView->setModel(&m_model);
    connect(ui->treeView, &QTreeView::doubleClicked, this, &WidgetTreeDockWidget::doubleClicked);
}

// The view is a child widget, deleted by ~QWidget() after the member m_model is gone, so it is
// unhooked here.
WidgetTreeDockWidget::~WidgetTreeDockWidget()
{
    // The view goes with the form, before the model it shows.
    ui->treeView->setModel(nullptr);
}

void WidgetTreeDockWidget::setDocument(LxDocument *document)
{
    // The same document may be given again: its rows stay, and the slot is not connected twice.
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    // Rows of another document may stand for items that are gone.
    if (document != m_document)
        m_model.clear();
    m_document = document;
    if (!document)
        return;
    ui->treeView->expandAll();
    connect(document, &LxDocument::WidgetModelChanged, this, &WidgetTreeDockWidget::WidgetModelChanged);
}

void WidgetTreeDockWidget::WidgetModelChanged()
{
    if (m_document) {
        const Listing listing = listingOf(*m_document);
        // A panorama, map or pop-up window that is no longer current may
        // have taken its items along.
        if (!listing.shown) {
            m_model.clear();
        } else {
            // The caption goes first: it replaces the old rows, and addItemsToChild() fills the
            // row it finds there.
            m_model.addItemToRoot({listing.caption, QVariant::fromValue<void *>(listing.captionItem)});
            m_model.addItemsToChild(listing.items ? *listing.items : QVector<WidgetItem *>());
        }
    }
    // A model reset collapses the view, so the rows are opened again.
    ui->treeView->expandAll();
}

// Compares addresses and does not follow the pointer, so it can be asked about an item that is
// already deleted.
bool WidgetTreeDockWidget::isListed(const WidgetItem *item) const
{
    if (!m_document || !item)
        return false;
    const Listing listing = listingOf(*m_document);
    if (!listing.shown)
        return false;
    return item == listing.captionItem
        || (listing.items && listing.items->contains(const_cast<WidgetItem *>(item)));
}

void WidgetTreeDockWidget::doubleClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    WidgetItem *item = m_model.rowAt(index)->item();
    // isListed() stands before scene(), which would follow the pointer of a deleted item.
    if (!item || !isListed(item) || !item->scene())
        return;
    item->scene()->clearSelection();
    item->setSelected(true);
}
