/*
 * Shows the user's resource library as a folder tree with a preview of the clicked file below it.
 * The constructor builds the widgets and, if needed, the library's folders, but leaves the model
 * without a root. rootTree() points it at m_root when the dock is first shown or a document is
 * set, whichever comes first, and m_rooted records that this has happened.
 */
#include "browser/resourcedockwidget.h"

#include "browser/docklook.h"
#include "browser/imagectrl.h"
#include "browser/listtable.h"
#include "document/lxdocument.h"
#include "document/userpreferences.h"
#include "panels/panelform.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeView>
#include <QVBoxLayout>

ResourceDockWidget::ResourceDockWidget(QWidget *parent)
    : QDockWidget(parent)
{
    initBrowserResources();
    setObjectName(QStringLiteral("ResourceDockWidget"));
    setWindowTitle(tr("Resource"));
    resize(262, 470);
    // The title in white on the grey, as the program's captions are.
    setStyleSheet(QStringLiteral("* { background-color: rgba(110, 110, 110, 255); }\n"
                                 "QDockWidget { color: white; }\n"
                                 // Docked too, the title lies on the dock's
                                 // grey, not on the main window's light one.
                                 "QDockWidget::title { background-color: rgb(110, 110, 110); padding-left: 3px; }\n"
                                 "QDockWidget:disabled { color: rgb(210, 210, 210); }\n")
                  + DockLook::titleButtons);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                | QDockWidget::DockWidgetFloatable);
    setAllowedAreas(Qt::RightDockWidgetArea);

    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("dockWidgetContents"));
    auto *layout = new QVBoxLayout(content);
    m_treeView = new QTreeView(content);
    m_treeView->setObjectName(QStringLiteral("treeView"));
    QPalette treeColours = m_treeView->palette();
    // The disabled colour group is left out, so a disabled tree keeps its own palette colours
    // there.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        treeColours.setColor(group, QPalette::Text, Qt::white);
        treeColours.setColor(group, QPalette::Base, QColor(110, 110, 110));
        treeColours.setColor(group, QPalette::Highlight, QColor(60, 60, 60, 150));
        treeColours.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    m_treeView->setPalette(treeColours);
    m_treeView->setStyleSheet(QStringLiteral(
        "QTreeView { color: white; background-color: rgb(110, 110, 110); "
        "selection-background-color: rgba(60, 60, 60, 150); selection-color: white; }"));
    // The tree is a source only: entries can be dragged out, but not renamed in place or dropped
    // into it.
    m_treeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_treeView->setDragEnabled(true);
    m_treeView->setDragDropMode(QAbstractItemView::DragOnly);
    m_treeView->header()->setVisible(false);
    // Room for a file's name, in the desktop's font.
    m_treeView->header()->setDefaultSectionSize(PanelForm::fontScaled(180, m_treeView->font()));
    // Without this the last column would fill the view and the width set above would have no
    // effect on it.
    m_treeView->header()->setStretchLastSection(false);
    layout->addWidget(m_treeView);
    auto *previewRow = new QHBoxLayout;
    previewRow->setSizeConstraint(QLayout::SetMaximumSize);
    pImageCtrl = new ImageCtrl(content);
    pImageCtrl->setObjectName(QStringLiteral("pImageCtrl"));
    pImageCtrl->setMaximumSize(350, 150);
    previewRow->addWidget(pImageCtrl);
    layout->addLayout(previewRow);
    setWidget(content);

    // The library is a folder "res" below the Resources path of the preferences, read once here; a
    // later change of the preference does not move this dock's tree.
    m_root = UserPreferences::instance()->Resources + QDir::separator() + QStringLiteral("res");
    // The library's folders are made once, with the library; one deleted
    // later stays deleted.
    if (!QFileInfo::exists(m_root) && QDir().mkdir(m_root)) {
        const QDir root(m_root);
        for (const QString &folder : libraryFolders())
            root.mkdir(folder);
    }

    // Setting the model gives the view no root index yet; rootTree() does that later.
    m_treeView->setModel(&m_model);
    connect(m_treeView, &QTreeView::clicked, this, &ResourceDockWidget::on_treeView_clicked);
}

// Members are destroyed before the base class deletes the child widgets, so m_model would go while
// the tree view still pointed to it; taking it off here prevents that.
ResourceDockWidget::~ResourceDockWidget()
{
    // The view must not outlive the model it shows.
    m_treeView->setModel(nullptr);
}

// Plain names relative to the library's root; the constructor makes one folder directly below it
// for each.
QStringList ResourceDockWidget::libraryFolders()
{
    return {QStringLiteral("button"), QStringLiteral("hotspot"), QStringLiteral("radar"),
            QStringLiteral("media"),  QStringLiteral("flash"),   QStringLiteral("common")};
}

// setRootPath() returns the index of the folder, which the view needs as its own root to show the
// library's contents at the top level. Calling this again is allowed and uses the same folder.
void ResourceDockWidget::rootTree()
{
    m_rooted = true;
    m_treeView->setRootIndex(m_model.setRootPath(m_root));
}

void ResourceDockWidget::showEvent(QShowEvent *event)
{
    // Puts off reading the folder until the dock is seen; if setDocument() has already rooted the
    // tree, nothing is done twice.
    if (!m_rooted)
        rootTree();
    QDockWidget::showEvent(event);
}

// Roots the tree again on leaving a document and on entering one, so a change from one document to
// another does it twice. The root is the same m_root each time, as the library does not depend on
// the document; going from null to null does nothing.
void ResourceDockWidget::setDocument(LxDocument *doc)
{
    if (m_document)
        rootTree();
    m_document = doc;
    if (doc)
        rootTree();
}

void ResourceDockWidget::on_treeView_clicked(const QModelIndex &index)
{
    // The file may have gone from the disk since it was listed; then the preview keeps the picture
    // it has.
    const QString path = m_model.filePath(index);
    if (!path.isEmpty() && QFileInfo::exists(path))
        pImageCtrl->setImage(path);
}
