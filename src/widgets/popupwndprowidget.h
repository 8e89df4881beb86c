// The property panel of a pop-up window. So far it only binds the windows of
// a selection; its form comes with the panel itself.
#pragma once

#include <QList>
#include <QScrollArea>

class PopWindow;
class QGraphicsItem;

class PopupWndProWidget : public QScrollArea
{
    Q_OBJECT

public:
    explicit PopupWndProWidget(QWidget *parent = nullptr);
    ~PopupWndProWidget() override;

    // Binds the pop-up windows among the items; the first one is edited.
    void setItems(QList<QGraphicsItem *> items);

    QList<PopWindow *> boundWindows() const { return m_windows; }
    // A window being deleted leaves the panel; the panel never reaches it again.
    void forgetWindow(PopWindow *window);

private:
    QList<PopWindow *> m_windows;
};
