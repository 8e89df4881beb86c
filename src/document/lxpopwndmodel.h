// The document's pop-up windows, keyed by name and owned by the model.
#pragma once

#include "document/recordlistmodel.h"
#include "items/widgetitem.h"

class PopWindow;

// The list holds widget items so that the stage can make new windows in it
// like any other container; every one of them is a PopWindow.
class LxPopWndModel : public RecordListModel<WidgetItem>
{
    Q_OBJECT

public:
    explicit LxPopWndModel(QObject *parent = nullptr);
    ~LxPopWndModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The window at the row, or null.
    PopWindow *popWindowAt(int row) const;

    // Appends the window and returns its row. A window of a name already
    // listed is merged into the listed one, which keeps its children and undo
    // history; the given window is then deleted.
    int addPopWindow(PopWindow *window);
    // Appends the window without looking for a listed one of its name, for a
    // caller that knows there is none.
    void appendPopWindow(PopWindow *window);

    // Gives a default name that a listed window has the next free default
    // name: windows are told apart by name, and the number that names new
    // windows is shared by every open project.
    void makeNameFree(QString &name) const;

    // For undo steps, which keep the windows they take out: puts the window
    // in at the row (at the end when the row lies past it), and takes it out
    // again without deleting it, giving the row it had or -1. Views of the
    // list follow both.
    void insertPopWindow(int row, WidgetItem *window);
    int takePopWindow(WidgetItem *window);

    // Removes and deletes the windows of the rows.
    void removePopWindows(const QModelIndexList &indexes);
    // Removes and deletes the first window of that name, if any.
    void removeByName(const QString &windowName);

protected:
    QStringList columnTitles() const override;

signals:
    void RowChange(int row);
};
