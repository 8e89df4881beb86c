/*
 * Puts the nine buttons of the form into one exclusive group, with the anchor number as the
 * button's id, so listeners can use the id as it comes.
 */
#include "panels/squaredctrl.h"

#include "ui_squaredctrl.h"

#include <QAbstractButton>
#include <QButtonGroup>

SquaredCtrl::SquaredCtrl(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::SquaredCtrl>())
{
    ui->setupUi(this);
    m_pButtonGroup = new QButtonGroup(this);
    m_pButtonGroup->setExclusive(true);
    // The order here sets the ids: pViewStyleBtn4 gets 4, the centre. Swapping two entries would
    // swap their anchors.
    QPushButton *const buttons[] = {ui->pViewStyleBtn0, ui->pViewStyleBtn1, ui->pViewStyleBtn2,
                                    ui->pViewStyleBtn3, ui->pViewStyleBtn4, ui->pViewStyleBtn5,
                                    ui->pViewStyleBtn6, ui->pViewStyleBtn7, ui->pViewStyleBtn8};
    for (int id = 0; id < 9; ++id)
        m_pButtonGroup->addButton(buttons[id], id);
}

SquaredCtrl::~SquaredCtrl() = default;

void SquaredCtrl::clickButton(int id)
{
    if (QAbstractButton *button = m_pButtonGroup->button(id))
        button->click();
}
