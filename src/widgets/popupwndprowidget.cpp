#include "widgets/popupwndprowidget.h"

#include "widgets/popwindow.h"

PopupWndProWidget::PopupWndProWidget(QWidget *parent)
    : QScrollArea(parent)
{
}

PopupWndProWidget::~PopupWndProWidget() = default;

void PopupWndProWidget::setItems(QList<QGraphicsItem *> items)
{
    m_windows.clear();
    for (QGraphicsItem *item : std::as_const(items)) {
        if (item && item->type() == PopWindow::Type)
            m_windows.append(static_cast<PopWindow *>(item));
    }
    if (m_windows.isEmpty())
        return;
    m_windows.first()->panel = this;
}

void PopupWndProWidget::forgetWindow(PopWindow *window)
{
    m_windows.removeAll(window);
}
