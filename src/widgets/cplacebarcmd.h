// Undo command that puts the navigation bar's seven new buttons on the skin
// as one step, in the bar's slots and its group; undo takes them all off.
#pragma once

#include <QUndoCommand>
#include <QVector>

#include <memory>
#include <vector>

class ButtonItem;
class CCreateCmd;
class LxFullScreenBar;
class QGraphicsItem;
class WidgetItem;

class CPlaceBarCmd : public QUndoCommand
{
public:
    // Makes one button from each of the made ones (which the caller keeps),
    // under their names and with their actions.
    CPlaceBarCmd(LxFullScreenBar *bar, QGraphicsItem *container, QVector<WidgetItem *> *itemList,
                 const QVector<ButtonItem *> &made);
    ~CPlaceBarCmd() override;

    void redo() override;
    void undo() override;

    QVector<ButtonItem *> buttons() const;

private:
    LxFullScreenBar *bar;
    QGraphicsItem *container;
    std::vector<std::unique_ptr<CCreateCmd>> parts;
};
