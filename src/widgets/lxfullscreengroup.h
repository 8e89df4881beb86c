// The property panel of the navigation bar: which of its seven buttons it
// shows, its anchor in the viewer window, and the size that makes.
#pragma once

#include "items/lxfullscreenbar.h"

#include <QScrollArea>

class QCheckBox;
class QGraphicsItem;
class QLineEdit;
class SquaredCtrl;

class LxFullScreenGroup : public QScrollArea, public FullScreenBarPanel
{
    Q_OBJECT

public:
    explicit LxFullScreenGroup(QWidget *parent = nullptr);
    ~LxFullScreenGroup() override;

    // Binds the bar (an item of the bar's type; anything else unbinds) and
    // fills the form without reporting its own changes.
    void setItem(QGraphicsItem *item);
    // The bar going away leaves the panel unbound.
    void forgetBar(LxFullScreenBar *bar) override;
    LxFullScreenBar *boundBar() const { return bar; }

    // The check boxes in slot order (left, right, up, down, zoom out,
    // zoom in, full screen).
    QCheckBox *checkBox(int slot) const { return boxes[slot]; }
    SquaredCtrl *widget = nullptr;

private slots:
    void Anchor(int id);

private:
    void showChanged(int slot, int checkvalue);
    // The width and height of the row of shown buttons, in the size fields.
    void showSize();

    LxFullScreenBar *bar = nullptr;
    QCheckBox *boxes[7] = {};
    QLineEdit *mFullScreenBarWidth = nullptr;
    QLineEdit *mFullScreenBarHeight = nullptr;
};
