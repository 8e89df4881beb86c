// The ordered actions of one stage widget item, shown as a table of two
// columns: the kind's display name and the action's description.
#pragma once

#include <QAbstractTableModel>
#include <QList>

class LxAction;
class PopupWindowLayout;
class QXmlStreamReader;

class LxActionModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit LxActionModel(QObject *parent = nullptr);
    ~LxActionModel() override;

    // The actions in row order.
    const QList<LxAction *> &actions() const { return m_actions; }
    // Actions taken out by removeActions and not deleted yet.
    const QList<LxAction *> &removedActions() const { return m_removedActions; }

    // Appends the action and takes ownership; null is ignored.
    void addAction(LxAction *action);
    // Reads one stored action (the reader on its start element, left at its
    // end) and appends it. An element that is no action's, or a stream that
    // breaks inside it, adds nothing and leaves the list as it was.
    bool readAction(QXmlStreamReader *reader, const PopupWindowLayout *document);
    // Takes the actions at the rows of the indexes out of the list into the
    // removal queue (a model reset); they stay alive until purgeRemoved.
    void removeActions(const QModelIndexList &indexes);
    // Deletes the actions of the removal queue.
    void purgeRemoved();
    // Takes the named windows out of every pop-up window action and deletes
    // the actions left without a window.
    void removePopupWindows(const QStringList &names);
    // For undo steps: takes the action out of the list without deleting it,
    // handing it to the caller, and gives the row it had (-1, and nothing
    // taken, when the list does not hold it). insertAction puts such an
    // action back at the row (at the end when the row lies past it) and takes
    // it over again.
    int takeAction(LxAction *action);
    void insertAction(int row, LxAction *action);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    Q_DISABLE_COPY(LxActionModel)

    QList<LxAction *> m_actions;
    QList<LxAction *> m_removedActions;
};
