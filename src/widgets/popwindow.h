// A pop-up window of the published tour: a rectangle opened over the viewer,
// holding widgets of its own with their own undo history.
#pragma once

#include "stage/widgetitem.h"

#include <QColor>
#include <QString>
#include <QUndoStack>
#include <QVector>

class QGraphicsWidget;

class PopWindow : public WidgetItem
{
public:
    enum { Type = UserType + 15 };

    explicit PopWindow(QGraphicsItem *parent = nullptr);
    // Children, actions, position and viewer are not copied.
    PopWindow(const PopWindow &other);
    ~PopWindow() override;

    int type() const override { return Type; }

    QGraphicsItem *createAt(QPointF centre) override;
    WidgetItem *clone() override;
    void setCenter(QPointF c) override;
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option,
                      QWidget *widget) override;

    // Takes over another window's look, keeping this one's children, undo
    // history, position and actions.
    PopWindow &copyFrom(const PopWindow &other);

    // "PopupWindow" followed by the counter, which then counts on.
    static QString nextDefaultName();

    QVector<WidgetItem *> items;   // the window's own widgets
    QString bgImagePath;
    QColor bgColor;
    QUndoStack undoStack;
    QGraphicsWidget *closeButton = nullptr;   // the stage's, while it shows this window
    int anchor = 4;
    int alpha = 30;                // percent
    bool hideClosedButton = false;

    static int nameCounter;
};
