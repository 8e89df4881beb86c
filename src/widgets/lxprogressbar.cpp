/*
 * Draws a loading bar on the stage and builds it from a project's publish settings through
 * makeForStage. Copies, including those createAt places, go through the copy constructor. The bar
 * keeps in touch with its property panel: moving it by setCenter binds it there again, and its
 * destructor takes it out.
 */
#include "widgets/lxprogressbar.h"

#include "document/lxdocument.h"
#include "widgets/lxprogressbarprowidget.h"

#include <QObject>
#include <QPainter>
#include <QTextOption>

// The fourth colour number is the alpha, so both parts of the bar are slightly see-through by
// default. makeForStage replaces these values with the project's.
LxProgressBar::LxProgressBar(QGraphicsItem *parent)
    : WidgetItem(parent)
    , backgroundColor(255, 228, 251, 245)
    , barColor(255, 76, 169, 210)
    , textColor(1, 1, 1, 255)
{
    setCursor(Qt::PointingHandCursor);
    setRect(0, 0, 400, 10);
    name = QObject::tr("ProgressBar");
}

// The copy shares the panel pointer without being in the panel's list; its destructor's forgetItem
// call then removes nothing.
LxProgressBar::LxProgressBar(const LxProgressBar &other)
    : WidgetItem(nullptr)
    , anchor(other.anchor)
    , backgroundColor(other.backgroundColor)
    , barColor(other.barColor)
    , textColor(other.textColor)
    , showText(other.showText)
    , panel(other.panel)
    , document(other.document)
{
    setCursor(Qt::PointingHandCursor);
    setRect(other.rect());
    name = other.name;
}

LxProgressBar::~LxProgressBar()
{
    // The pointer is null if the panel was destroyed first.
    if (panel)
        panel->forgetItem(this);
}

int LxProgressBar::type() const
{
    return Type;
}

QGraphicsItem *LxProgressBar::createAt(QPointF centre)
{
    WidgetItem *bar = clone();
    bar->setCenter(centre);
    bar->name = QStringLiteral("ProgressBar");
    return bar;
}

WidgetItem *LxProgressBar::clone()
{
    return new LxProgressBar(*this);
}

void LxProgressBar::setCenter(QPointF centre)
{
    center = centre;
    // The position is the top left corner: a 400 by 10 bar centred on (300, 100) sits at (100,
    // 95).
    setPos(centre.x() - 0.5 * rect().width(), centre.y() - 0.5 * rect().height());
    if (panel)
        panel->setItems({this});
}

void LxProgressBar::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    int top = 0;
    if (showText != 0) {
        painter->setPen(textColor);
        painter->drawText(QRectF(0, 0, int(rect().width()), textBandHeight),
                          QStringLiteral("Loading"), QTextOption());
        top = textBandHeight;
    }
    // The bar takes what the text band leaves: at 400 by 40 with text, two 200 by 25 halves start
    // at 15.
    const int height = int(rect().height() - top);
    const int half = int(0.5 * rect().width());

    painter->setBrush(QBrush(backgroundColor, Qt::SolidPattern));
    painter->drawRect(half, top, half, height);
    painter->setBrush(QBrush(barColor, Qt::SolidPattern));
    painter->drawRect(0, top, half, height);
}

ItemFactory::LoadingBar LxProgressBar::makeForStage(LxDocument *document)
{
    // The document must not be null. The values are copied, so later changes to the settings do
    // not reach this bar by themselves.
    const PublishSettings &settings = document->publishSettings;
    auto *bar = new LxProgressBar;
    bar->setRect(0, 0, settings.Width, settings.Height);
    bar->setPos(settings.PosX, settings.PosY);
    bar->backgroundColor = settings.bgColor;
    bar->barColor = settings.barColor;
    bar->textColor = settings.progressbarColor;
    bar->anchor = settings.Anchor;
    bar->showText = settings.ShowProgressText;
    bar->document = document;
    return {bar, bar};
}
