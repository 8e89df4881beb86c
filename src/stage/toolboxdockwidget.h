// The "Tools" dock: the column of tool buttons from which the author picks
// what a click on the stage does. The choice goes to the active document,
// which passes it to its stage; the tools on offer follow the edit state.
// Where the dock is too short for the column (a scaled or short screen), the
// tools flow on into a column beside it: every tool stays in sight.
#pragma once

#include <QDockWidget>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QMetaObject>
#include <QPointer>

#include <memory>

class LxDocument;
class QButtonGroup;

namespace Ui {
class ToolBoxWidget;
}

class ToolBoxDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    explicit ToolBoxDockWidget(QWidget *parent = nullptr);
    ~ToolBoxDockWidget() override;

    // Binds the tool box to the active document, or to none. Only the bound
    // document hears the tool choices.
    void setDocument(LxDocument *doc);

    // Whether an item of the tool's kind may be placed in the document's
    // edit state: where the kind may stand, and for the kinds a project
    // holds once, while it holds none. The stage asks before it makes one;
    // kinds that are no tool of the box are always placed.
    static bool mayPlace(int tool, const LxDocument &document);

public slots:
    // Back to the pointer, as if it had been clicked.
    void resetWidgetType();
    // Enables the tools that make sense in the edit state.
    void editStateChanged(int nEditState);
    // The map and web-map tools are on offer where their kind may stand
    // while the document holds no item of it: one of each per project.
    void MapItemChanged(int count);
    void GMapItemChanged(int count);
    // Whatever the items of the document did (made, deleted, undone, a
    // window removed with its items), each kind the project holds once is
    // offered while it holds none of it, the full-screen bar among them.
    void offerOnePerProjectTools();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void offerTool(int tool);
    // Lays the tools out in as many columns as the content's height needs.
    void flowTools();
    // The least height of the tools' content, docked or floating.
    void fitLeastHeight(bool floating);

    std::unique_ptr<Ui::ToolBoxWidget> ui;
    QButtonGroup *buttonGroup = nullptr;
    QWidget *m_content = nullptr;
    // The tools top to bottom and where the form places each in its one
    // column.
    QList<QPair<QWidget *, QPoint>> m_column;
    QPointer<LxDocument> document;
    QMetaObject::Connection forwarding; // the tool choices, to the bound document
};
