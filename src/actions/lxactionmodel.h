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
