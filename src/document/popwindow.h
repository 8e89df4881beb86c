// A pop-up window of the published tour: a translucent rectangle with its
// name, its own child widgets and undo history, and a close button. The
// document keeps the project's windows in its pop-up window model, so the
// class lives here, with the document; its panel, with the other kinds'
// panels, reaches it through ItemPanel.
#pragma once

#include "items/widgetitem.h"
#include "items/widgettype.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QUndoStack>
#include <QVector>

class ItemPanel;
class QGraphicsWidget;

class PopWindow : public WidgetItem
{
public:
    enum { Type = WidgetType::typeId(WidgetType::PopupWindow) };

    explicit PopWindow(QGraphicsItem *parent = nullptr);
    // For clone: the look and geometry; children, undo history, close
    // button, actions, position and viewer are not copied.
    PopWindow(const PopWindow &other);
    ~PopWindow() override;

    int type() const override;
    ContextMenu contextMenu() const override;
    int ownEditState() const override;
    bool standsOnViewer() const override;
    const QVector<WidgetItem *> *heldItems() const override;
    void walkFilePaths(FilePathWalk &walk) override;

    QGraphicsItem *createAt(QPointF centre) override;
    WidgetItem *clone() override;
    void setCenter(QPointF centre) override;
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Takes the other window's look and geometry; keeps its own children,
    // undo history, panel, close button, position and actions.
    PopWindow &copyFrom(const PopWindow &other);

    // Hide the base's: every change of the rectangle keeps the close button
    // in the top-right corner (see placeCloseButton).
    void setRect(const QRectF &rect);
    void setRect(qreal x, qreal y, qreal width, qreal height) { setRect(QRectF(x, y, width, height)); }
    // Puts the close button, when the window has one, at the right edge.
    void placeCloseButton();

    // The background takes the colour's red, green and blue; its alpha is
    // always the one the opacity gives (WidgetItem::alphaOfPercent).
    void setBackgroundColor(const QColor &colour);
    void setOpacity(int percent);

    // "PopupWindow" and the counter, which then moves on.
    static QString nextDefaultName();
    static int nameCounter;

    QPointer<ItemPanel> panel; // the panel that last bound this window
    QVector<WidgetItem *> items;
    QString bgImagePath;
    // The alpha is the one the default opacity gives (30 % of 255).
    QColor bgColor = QColor(255, 255, 255, 76);
    QUndoStack undoStack;
    QGraphicsWidget *closeButton = nullptr;
    int anchor = 4;
    int alpha = 30;
    bool hideClosedButton = false;

protected:
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
};
