// The item delegate of the project's record lists: it paints items as
// QItemDelegate does but draws no focus rectangle around the current cell.
#pragma once

#include <QItemDelegate>

class FocusItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit FocusItemDelegate(QObject *parent);
    ~FocusItemDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

protected:
    void drawFocus(QPainter *painter, const QStyleOptionViewItem &option,
                   const QRect &rect) const override;
};
