// An image button of the skin: it shows its normal picture, the over picture
// while hovered and the press picture while held, like the published button.
// It also carries the toggled state's pictures, two hover hints, its anchor
// in the viewer window and whether it belongs to the navigation bar.
#pragma once

#include "items/hoverhint.h"
#include "items/widgettype.h"
#include "widgets/statepictureitem.h"

#include <QPointer>
#include <QString>

class ButtonProWidget;
class LxFullScreenBar;

class ButtonItem : public StatePictureItem
{
public:
    enum { Type = WidgetType::typeId(WidgetType::Button) };
    enum Style { Default = 0, Toggle = 1 };

    // A 32 x 32 button without pictures; the factory and the project reader
    // bring the default pictures into the button's own project.
    explicit ButtonItem(QGraphicsItem *parent = nullptr);
    // Every field but the actions, which the copy starts without.
    ButtonItem(const ButtonItem &other);
    ~ButtonItem() override;

    int type() const override;

    QGraphicsItem *createAt(QPointF centre) override;
    WidgetItem *clone() override;
    void setCenter(QPointF centre) override;
    void setHoldingBar(LxFullScreenBar *holder) override;
    int barSlot() const override;
    void walkFilePaths(FilePathWalk &walk) override;

    // "Button" and the counter, which then moves on. Open projects share it.
    static QString nextDefaultName();
    static int nameCounter;

    // Paths are absolute or relative to the project folder.
    QString toggleNormalImage;
    QString togglePressImage;
    QString toggleOverImage;
    QPointer<ButtonProWidget> panel;
    HoverHint hint;
    HoverHint toggleHint;
    int style = Default;
    int group = 0;  // non-zero: one of the navigation bar's buttons
    int anchor = 0; // 0..8, row by row from the top-left of the viewer window
    // The navigation bar holding this button in one of its slots, or null.
    // Not copied.
    LxFullScreenBar *bar = nullptr;
};
