// Nine small buttons in a three-by-three square that pick an anchor: 0 top
// left, 4 centre, 8 bottom right, row by row. Panels listen to the group.
#pragma once

#include <QWidget>

#include <memory>

class QButtonGroup;

namespace Ui {
class SquaredCtrl;
}

class SquaredCtrl : public QWidget
{
    Q_OBJECT

public:
    explicit SquaredCtrl(QWidget *parent = nullptr);
    ~SquaredCtrl() override;

    // Clicks the anchor's button, so that the group reports it even when it
    // is checked already. Ids outside 0..8 do nothing.
    void clickButton(int id);

    QButtonGroup *m_pButtonGroup = nullptr;

private:
    std::unique_ptr<Ui::SquaredCtrl> ui;
};
