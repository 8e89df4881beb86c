// A drop-down list of the published tour: on the stage, the closed box with
// its first entry and the drop-down button. The entries are the names of the
// project's panoramas, maps or tours, by the data style.
#pragma once

#include "items/widgetitem.h"
#include "items/widgettype.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QStringList>

class ComboxProWidget;

class ComboxItem : public WidgetItem
{
public:
    enum { Type = WidgetType::typeId(WidgetType::ComboBox) };
    enum DataStyle { Panoramas = 0, Maps = 1, Tours = 2 };
    // The width of the drop-down button at the box's right end.
    static constexpr int buttonWidth = 20;

    explicit ComboxItem(QGraphicsItem *parent = nullptr);
    // For clone: the rect, name, panel and every field; no actions.
    ComboxItem(const ComboxItem &other);
    ~ComboxItem() override;

    int type() const override;
    PanoramaTie tieToPanorama(int, const QString &panoramaName) const override
    {
        return namedList() == Panoramas && entries.contains(panoramaName) ? PanoramaTie::ComboEntry
                                                                           : PanoramaTie::None;
    }
    bool namesMap(const QString &mapName) const override
    {
        return namedList() == Maps && entries.contains(mapName);
    }
    bool namesTour(const QString &tourName) const override
    {
        return namedList() == Tours && entries.contains(tourName);
    }
    // The list the entries name: any data style but the panoramas' and the
    // maps' names the tours, as the panel fills it.
    DataStyle namedList() const
    {
        return dataStyle == Panoramas || dataStyle == Maps ? DataStyle(dataStyle) : Tours;
    }

    QGraphicsItem *createAt(QPointF centre) override;
    WidgetItem *clone() override;
    void setCenter(QPointF centre) override;
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void paintEditorMarks(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // What the closed box shows: the first entry, or, while the skin is
    // edited, the name while there are no entries.
    QString shownText() const;

    // The list of the published tour, one row of the box's height per text:
    // on the background, on the selected-entry colour, and on the lighter
    // hover colour. An empty list gives an image of height 0.
    QImage normalListImage(const QStringList &texts) const;
    QImage pressListImage(const QStringList &texts) const;
    QImage overListImage(const QStringList &texts) const;
    // The drop-down button with its arrow, 20 wide and as high as the box.
    QImage dropButtonImage() const;
    // The hover row colour: each channel c of the background becomes
    // trunc(c * 0.7411764705882353 + 66), opaque.
    QColor hoverColor() const;

    static int nameCounter;

    QPointer<ComboxProWidget> panel; // the panel that last bound this box
    int anchor = 0;                  // 0 top left .. 8 bottom right
    QColor bgColor;
    QColor borderColor;
    QColor scrollButtonColor;
    QColor selectedItemBgColor;
    QFont font;
    QColor fontColor;
    int dataStyle = Panoramas;
    QStringList entries;

private:
    QImage listImage(const QStringList &texts, const QColor &fill) const;
    // Writes shownText in the box, in the box's font and colour.
    void paintShownText(QPainter *painter) const;
    // The downward arrow of the button whose left edge is at x.
    QPolygon arrow(int left) const;
};
