// The component list: the widget items of whatever the stage edits, each
// with a box that shows or hides it on the stage; a double-click selects the
// item on the stage.
#pragma once

#include "properties/widgettreemodel.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class LxDocument;

namespace Ui {
class WidgetTreeDockWidget;
}

class WidgetTreeDockWidget : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetTreeDockWidget(QWidget *parent = nullptr);
    ~WidgetTreeDockWidget() override;

    // Follows the document's changes of its items, or none. Another
    // document empties the list until the document next reports a change.
    void setDocument(LxDocument *document);
    LxDocument *document() const { return m_document; }

    WidgetTreeModel *model() { return &m_model; }

public slots:
    // Lists the items of what the stage edits now.
    void WidgetModelChanged();
    void doubleClicked(const QModelIndex &index);

private:
    // Whether the bound document lists the item where the stage edits now.
    bool isListed(const WidgetItem *item) const;

    std::unique_ptr<Ui::WidgetTreeDockWidget> ui;
    WidgetTreeModel m_model;
    QPointer<LxDocument> m_document;
};
