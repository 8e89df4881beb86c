/*
 * Paints the layers of a tour as rows below a header strip and turns a mouse release on a row into
 * a change of the tour's current layer. Scrolling is held as a whole row index, which painting and
 * hit test both add to the row on screen, so the two must keep the same row geometry. The current
 * layer itself lives in the tour, not here.
 */
#include "viewer/layereditor.h"

#include "document/lxlayer.h"
#include "document/lxtour.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

LayerEditor::LayerEditor(QWidget *parent)
    : TimelinePane(parent)
{
}

LayerEditor::~LayerEditor() = default;

void LayerEditor::vScrollChange(int value)
{
    // Scrolling goes by whole rows: with rows of 20 pixels a value of 45 gives 45 / 20 = 2, so two
    // rows are hidden and the third stands at the top.
    m_nFirstRow = value / rowHeight();
    updateContent();
}

void LayerEditor::setTour(LxTour *pTour)
{
    // A null tour is allowed: painting and clicks both test for it.
    m_pTour = pTour;
    updateContent();
}

void LayerEditor::renderContent(QPainter &painter)
{
    if (!m_pTour)
        return;

    // The strip above the rows names the tour they belong to, as the ruler
    // beside it numbers the seconds.
    painter.setPen(Qt::black);
    const QRect strip(6, 0, width() - 12, headerHeight() - 2);
    painter.drawText(strip, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(m_pTour->name, Qt::ElideRight, strip.width()));

    const int height = rowHeight();
    // The name's line stands in the middle of its row; the marks keep their
    // place in a row's upper 20 pixels, moved down as far as the row grew.
    const int lineTop = (height - painter.fontMetrics().height()) / 2;
    const int marksTop = (height - 20) / 2;
    const QPixmap icon(QStringLiteral(":/TimeLine/layer-sound.png"));
    for (int i = m_nFirstRow; i < m_pTour->layers.size(); ++i) {
        const LxLayer *layer = m_pTour->layers.at(i);
        const bool current = i == m_pTour->currentLayer;
        const int top = rowTop(i - m_nFirstRow);

        painter.setPen(QPen(QColor(100, 100, 100), 1));
        painter.setBrush(Qt::lightGray);
        // QRect counts both corners as inside and the outline is drawn one pixel beyond, so the
        // bottom line lands at top + height.
        painter.drawRect(QRect(QPoint(0, top), QPoint(width() - 2, top + height - 1)));

        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::black);
        painter.setBrush(current ? Qt::black : Qt::lightGray);
        painter.drawEllipse(QRect(QPoint(6, top + marksTop + 4), QPoint(14, top + marksTop + 12)));
        painter.restore();

        painter.setPen(Qt::black);
        painter.drawText(42, top + lineTop + painter.fontMetrics().ascent(), layer->name);
        painter.drawPixmap(21, top + marksTop + 2, icon);

        if (current) {
            // Drawn last, over the text and icon, so its colours have to stay translucent. The
            // stops at 0.35 and 0.351 lie close together to give a sharp edge.
            QLinearGradient gloss(0, top, 0, top + height - 2);
            gloss.setColorAt(0, QColor(225, 225, 255, 100));
            gloss.setColorAt(0.1, QColor(225, 225, 255, 80));
            gloss.setColorAt(0.2, QColor(225, 225, 255, 64));
            gloss.setColorAt(0.35, QColor(225, 225, 255, 20));
            gloss.setColorAt(0.351, QColor(0, 0, 0, 32));
            gloss.setColorAt(0.66, QColor(245, 255, 235, 32));
            gloss.setColorAt(1.0, QColor(245, 255, 235, 128));
            painter.setPen(Qt::NoPen);
            painter.setBrush(gloss);
            painter.drawRect(0, top, width(), height);
        }
    }
}

void LayerEditor::resizeEvent(QResizeEvent *event)
{
    if (event->size().width() <= 0 || event->size().height() <= 0)
        return;
    resizeCache(event->size());
}

// Presses and moves are taken here, so that they never reach the timeline.
void LayerEditor::mousePressEvent(QMouseEvent *) {}
void LayerEditor::mouseMoveEvent(QMouseEvent *) {}

void LayerEditor::mouseReleaseEvent(QMouseEvent *event)
{
    const int y = event->position().toPoint().y();
    if (y <= headerHeight() || !m_pTour)
        return;
    const int row = m_nFirstRow + (y - headerHeight()) / rowHeight();
    if (row >= m_pTour->layers.size() || row == m_pTour->currentLayer)
        return;
    // The tour is updated before the signal goes out, so that a slot reading currentLayer sees the
    // new row.
    m_pTour->currentLayer = row;
    updateContent();
    emit currentLayerChanged(m_pTour->layers.at(row));
}
