// The stage frame: the rectangle of the published viewer area, drawn in the
// stage colour with an optional background picture. It is never edited.
#pragma once

#include "items/widgettype.h"

#include <QColor>
#include <QGraphicsRectItem>
#include <QPixmap>
#include <QString>

class SceneViewerItem : public QGraphicsRectItem
{
public:
    enum { Type = WidgetType::typeId(WidgetType::StageFrame) };

    // Alpha of the colour while the frame is drawn translucent, and otherwise.
    static constexpr int translucentAlpha = 150;
    static constexpr int opaqueAlpha = 255;

    explicit SceneViewerItem(QGraphicsItem *parent = nullptr);
    ~SceneViewerItem() override;

    int type() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Takes the colour; its alpha follows the translucency setting.
    void setColor(QColor colour);
    // Loads the picture from the path; an empty path keeps the current one.
    void setBackgroundImage(const QString &path);
    // Translucent frames hide their background picture.
    void setAlphaDisplay(bool on);
    // Only switching off has an effect: the frame is never movable,
    // selectable or focusable.
    void setEditable(bool on);

    QPixmap backgroundPixmap;
    QColor color;
    bool alphaDisplay = true;
    QString name;
};
