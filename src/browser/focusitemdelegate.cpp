/*
 * Leaves painting to QItemDelegate but cancels one step of it.
 */
#include "browser/focusitemdelegate.h"

FocusItemDelegate::FocusItemDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

FocusItemDelegate::~FocusItemDelegate() = default;

void FocusItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    QItemDelegate::paint(painter, option, index);
}

// The base class's paint() calls this virtual method, so an empty body is enough.
void FocusItemDelegate::drawFocus(QPainter *, const QStyleOptionViewItem &, const QRect &) const
{
}
