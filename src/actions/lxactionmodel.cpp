/*
 * Presents a list of owned actions as a two-column table, kind name and description. Removal has
 * two stages: removeActions moves actions to a second list, where they stay alive until
 * purgeRemoved or the destructor deletes them. takeAction instead hands the action to the caller,
 * and insertAction takes one over at a given row. Changes to the visible list run between the
 * begin and end calls that attached views rely on.
 */
#include "actions/lxactionmodel.h"

#include "actions/lxaction.h"
#include "actions/lxactionfactory.h"
#include "actions/lxactpopupwnd.h"

LxActionModel::LxActionModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

LxActionModel::~LxActionModel()
{
    qDeleteAll(m_actions);
    qDeleteAll(m_removedActions);
}

void LxActionModel::addAction(LxAction *action)
{
    if (!action)
        return;
    // The new row's number is the old size: with 3 actions, row 3 is announced before the append.
    const int row = int(m_actions.size());
    beginInsertRows(QModelIndex(), row, row);
    m_actions.append(action);
    endInsertRows();
}

bool LxActionModel::readAction(QXmlStreamReader *reader, const PopupWindowLayout *document)
{
    std::unique_ptr<LxAction> action = LxActionFactory::read(reader, document);
    if (!action)
        return false;
    // Ownership passes from the unique_ptr to the model here.
    addAction(action.release());
    return true;
}

void LxActionModel::removeActions(const QModelIndexList &indexes)
{
    // Rows are read before anything moves. Indexes of another model, rows
    // out of range and repeated rows are passed over, so that an action is
    // never queued twice.
    QList<LxAction *> taken;
    for (const QModelIndex &index : indexes) {
        if (index.model() != this || index.row() < 0 || index.row() >= m_actions.size())
            continue;
        LxAction *action = m_actions.at(index.row());
        if (!taken.contains(action))
            taken.append(action);
    }
    if (taken.isEmpty())
        return;
    m_removedActions.append(taken);
    beginResetModel();
    // Actions are removed by pointer because row numbers shift: removing rows 1 and 2 by number,
    // one after the other, would take the original rows 1 and 3.
    for (LxAction *action : std::as_const(taken))
        m_actions.removeOne(action);
    endResetModel();
}

void LxActionModel::purgeRemoved()
{
    qDeleteAll(m_removedActions);
    m_removedActions.clear();
}

void LxActionModel::removePopupWindows(const QStringList &names)
{
    bool resetting = false;
    // The loop walks a copy, since m_actions shrinks along the way.
    const QList<LxAction *> walked = m_actions;
    for (LxAction *action : walked) {
        // Kind codes 9 to 11 are the pop-up window kinds; the cast below confirms the class, as
        // type is a plain public field.
        if (action->type < LxAction::KindShowPopupWindow
            || action->type > LxAction::KindShowHidePopupWindow)
            continue;
        auto *popup = dynamic_cast<LxActPopupWnd *>(action);
        if (!popup || !popup->removeWindows(names))
            continue;
        // The reset starts at the first removal and covers the later ones, so views are not reset
        // when no action goes.
        if (!resetting) {
            beginResetModel();
            resetting = true;
        }
        m_removedActions.append(action);
        m_actions.removeOne(action);
    }
    if (resetting)
        endResetModel();
    // This also deletes actions that an earlier removeActions left waiting, so pointers to those
    // end here too.
    purgeRemoved();
}

int LxActionModel::takeAction(LxAction *action)
{
    const int row = int(m_actions.indexOf(action));
    if (row < 0)
        return -1;
    beginRemoveRows(QModelIndex(), row, row);
    m_actions.removeAt(row);
    endRemoveRows();
    return row;
}

void LxActionModel::insertAction(int row, LxAction *action)
{
    // An action listed twice would be deleted twice by the destructor.
    if (!action || m_actions.contains(action))
        return;
    // The upper bound is the size, not the last row, so that appending works: with 3 actions, row
    // 9 becomes 3 and row -1 becomes 0.
    row = qBound(0, row, int(m_actions.size()));
    beginInsertRows(QModelIndex(), row, row);
    m_actions.insert(row, action);
    endInsertRows();
}

// A table: the rows have no children of their own.
int LxActionModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_actions.size());
}

int LxActionModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant LxActionModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this || index.row() >= m_actions.size())
        return QVariant();
    if (index.column() > 1)
        return QVariant();
    const LxAction *action = m_actions.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        return index.column() == 0 ? LxAction::typeName(*action) : action->description;
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant LxActionModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        switch (section) {
        case 0: return tr("Name");
        case 1: return tr("Description");
        default: return QVariant();
        }
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}
