// The stage's preview of the loading bar that the published tour shows while
// its first scene loads. Its look and place are publish settings of the
// project; the item only shows them, so it is written to no project file.
#pragma once

#include "items/widgetitem.h"
#include "items/widgettype.h"
#include "stage/itemfactory.h"

#include <QColor>
#include <QPointer>

class LxDocument;
class LxProgressBarProWidget;

class LxProgressBar : public WidgetItem
{
public:
    enum { Type = WidgetType::typeId(WidgetType::LoadingBar) };

    // The height of the "Loading" band above the bar when the text is shown.
    static constexpr int textBandHeight = 15;

    explicit LxProgressBar(QGraphicsItem *parent = nullptr);
    // The look, rect, name, panel and project of the other bar; not its
    // viewer or position.
    LxProgressBar(const LxProgressBar &other);
    ~LxProgressBar() override;

    int type() const override;

    // The stage's bar, showing the document's publish settings
    // (ItemFactory::loadingBarMaker).
    static ItemFactory::LoadingBar makeForStage(LxDocument *document);

    QGraphicsItem *createAt(QPointF centre) override;
    WidgetItem *clone() override;
    void setCenter(QPointF centre) override;
    // Always a half-loaded bar: the left half in the bar colour.
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    int anchor = 0;
    QColor backgroundColor;
    QColor barColor;
    QColor textColor;
    int showText = 0; // the check box state: 0 hidden, 2 shown
    QPointer<LxProgressBarProWidget> panel; // the panel that last bound this bar
    // The project whose publish settings the bar shows; its panel writes
    // them there, whichever project is active.
    QPointer<LxDocument> document;
};
