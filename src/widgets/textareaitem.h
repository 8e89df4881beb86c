// A box of multi-line plain text in one font and colour, on a filled
// background with a one-pixel border, with the scroll-bar skin along its
// edges when the text does not fit. The published tour shows the text as a
// still picture that the box scrolls.
#pragma once

#include "items/widgetitem.h"
#include "items/widgettype.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QSize>
#include <QString>

class TextAreaProWidget;

class TextAreaItem : public WidgetItem
{
public:
    enum { Type = WidgetType::typeId(WidgetType::TextArea) };
    // The room a scroll bar takes from the text.
    static constexpr int scrollBarThickness = 17;

    explicit TextAreaItem(QGraphicsItem *parent = nullptr);
    // For clone: the rect, name, viewer, scroll-bar colour and opacity and
    // every field; no actions and no skin pictures.
    TextAreaItem(const TextAreaItem &other);
    ~TextAreaItem() override;

    int type() const override;

    QGraphicsItem *createAt(QPointF centre) override;
    WidgetItem *clone() override;
    void setCenter(QPointF centre) override;
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // The room the text needs in the font: its widest line in pixels by the
    // number of lines (an empty text is one empty line) times the line
    // spacing.
    QSize textSize() const;
    // The bars the box draws: horizontal when the text is at least as wide
    // as the box, vertical when it is at least as high.
    Qt::Orientations scrollBarsNeeded() const;
    // The text alone on transparent black, as large as textSize(); null for
    // an empty text.
    QImage textImage() const;
    // Qt's horizontal alignment for alignStyle: 2 centre, 3 right, else left.
    Qt::Alignment horizontalAlignment() const;

    // An opacity percentage, kept within 0..100, goes with the alpha of its
    // colour (alphaOfPercent: 50 gives 127), whichever of the two is set.
    static int clampedPercent(int percent);
    void setBgAlpha(int percent);
    void setBdAlpha(int percent);
    void setScrollBarAlpha(int percent);
    // Take the colour's red, green and blue; the alpha is the opacity's.
    void setBgColor(const QColor &colour);
    void setBdColor(const QColor &colour);

    static int nameCounter;

    QColor bgColor;
    QColor bdColor;
    int bgAlpha = 100;      // percent
    int bdAlpha = 100;      // percent
    QString text;           // lines separated by "\n"
    int anchor = 0;         // 0 top left .. 8 bottom right
    QPointer<TextAreaProWidget> panel; // the panel that last bound this item
    QFont font;
    QColor fontColor;
    int alignStyle = 1;     // 1 left, 2 centre, 3 right
};
