// A Flash movie placed on the skin or in a scene. While the skin is edited
// the stage shows a movie icon stretched over the item; the movie itself is
// played only in the published tour.
#pragma once

#include "items/widgetitem.h"
#include "items/widgettype.h"

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QString>

class FlashProWidget;

class FlashItem : public WidgetItem
{
public:
    enum { Type = WidgetType::typeId(WidgetType::Flash) };

    explicit FlashItem(QGraphicsItem *parent = nullptr);
    // For clone: the fields, the rect, the name, the viewer and the panel;
    // the actions are not copied.
    FlashItem(const FlashItem &other);
    ~FlashItem() override;

    int type() const override;
    // In the scene, at its point in the picture; out of it, on the stage.
    bool placedAtAnchor() const override { return anchoredToImage; }
    void walkFilePaths(FilePathWalk &walk) override;

    QGraphicsItem *createAt(QPointF centre) override;
    WidgetItem *clone() override;
    void setCenter(QPointF centre) override;
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void paintEditorMarks(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    static int nameCounter;

    QPixmap pixmap;       // the placeholder icon
    QString filePath;     // the movie, relative to the project folder
    QColor bgColor;       // behind the movie in the published tour; not drawn here
    QPointer<FlashProWidget> panel; // the panel that last bound this item
    int anchor = 0;       // 0 top left .. 8 bottom right
};
