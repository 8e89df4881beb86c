#include "viewer/timelinepane.h"

#include <QPainter>

#include <algorithm>

TimelinePane::TimelinePane(QWidget *parent)
    : QWidget(parent)
{
}

TimelinePane::~TimelinePane() = default;

int TimelinePane::rowHeight() const
{
    // A line of the font with three pixels above and below, the row's
    // outline among them: 20 at the font the timeline was drawn for.
    return std::max(20, fontMetrics().height() + 6);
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
    painter.drawRect(QRect(QPoint(0, 0), QPoint(right, 18)));
    painter.setPen(Qt::gray);
    painter.drawLine(0, 0, right, 0);
    painter.drawLine(0, 18, right, 18);
    painter.setPen(Qt::lightGray);
    painter.drawLine(0, 17, right, 17);
    painter.drawLine(0, 0, 0, 17);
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
