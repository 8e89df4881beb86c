#include "viewer/timelinepane.h"

#include <QPainter>

#include <algorithm>

TimelinePane::TimelinePane(QWidget *parent)
    : QWidget(parent)
{
}

TimelinePane::~TimelinePane() = default;

int TimelinePane::headerHeight() const
{
    // A line of the font with a pixel above and below it, and the strip's
    // two pixels of edge: 20 at the font the timeline was drawn for.
    return std::max(20, fontMetrics().height() + 4);
}

int TimelinePane::rowHeight() const
{
    // A line of the font with three pixels above and below, the row's
    // outline among them: 20 at the font the timeline was drawn for.
    return std::max(20, fontMetrics().height() + 6);
}

QSize TimelinePane::minimumSizeHint() const
{
    return QSize(0, rowTop(1));
}

QSize TimelinePane::sizeHint() const
{
    return QSize(0, rowTop(4));
}

void TimelinePane::updateContent()
{
    render();
    update();
}

void TimelinePane::resizeCache(const QSize &size)
{
    m_cache = QPixmap(size);
    updateContent();
}

void TimelinePane::render()
{
    if (m_cache.isNull())
        m_cache = QPixmap(size());
    if (m_cache.isNull())
        return;
    m_cache.fill(Qt::white);
    QPainter painter(&m_cache);
    const int right = width() - 2;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(220, 220, 220));
    const int bottom = headerHeight() - 2;
    painter.drawRect(QRect(QPoint(0, 0), QPoint(right, bottom)));
    painter.setPen(Qt::gray);
    painter.drawLine(0, 0, right, 0);
    painter.drawLine(0, bottom, right, bottom);
    painter.setPen(Qt::lightGray);
    painter.drawLine(0, bottom - 1, right, bottom - 1);
    painter.drawLine(0, 0, 0, bottom - 1);
    painter.restore();
    renderContent(painter);
}

void TimelinePane::paintEvent(QPaintEvent *)
{
    if (m_cache.isNull()) {
        render();
        return;
    }
    QPainter painter(this);
    painter.setRenderHints(QPainter::TextAntialiasing | QPainter::Antialiasing);
    painter.drawPixmap(0, 0, m_cache);
}
