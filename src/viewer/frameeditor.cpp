/*
 * Draws a timeline of seconds across and layers down, and turns mouse, menu and drop input into
 * edits of a tour. The tour, the selection and the cursor second are held by m_edits; this class
 * keeps the scroll position, the hover cell, the play head's tenths and the panorama view last
 * reported to it. Edits go to m_edits first, then the change is announced by a signal or through
 * the document. Drawing and mouse handling share one mapping between pixels and seconds, so cellX
 * and the formulas in the mouse handlers must change together.
 */
#include "viewer/frameeditor.h"

#include "document/lxdocument.h"
#include "document/lxframeinfo.h"
#include "document/lxlayer.h"
#include "document/lxpanoinfo.h"
#include "document/lxtour.h"

#include <QAction>
#include <QDataStream>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace {

const char itemListFormat[] = "application/x-qabstractitemmodeldatalist";

// Passes over one role value of a dragged cell. The panorama list writes
// texts, numbers and its type icons only; any other kind of value means a
// damaged drag. Read by hand: the stream's own reading of a value trusts
// the counts in it and sets aside room for them first, so a few damaged
// bytes claiming a long list could ask for gigabytes.
bool skipRoleValue(QDataStream &stream)
{
    // Each value is written as its type number, a null flag and then the payload, so the first two
    // must be read even though the flag is not used.
    quint32 type = 0;
    qint8 isNull = 0;
    stream >> type >> isNull;
    if (type == QMetaType::Int) {
        qint32 number = 0;
        stream >> number;
    } else if (type == QMetaType::QString) {
        quint32 bytes = 0;
        stream >> bytes;
        if (bytes == 0xffffffffu) // no text at all
            return stream.status() == QDataStream::Ok;
        // The text is stored as two bytes per unit, so an odd count means damage. The upper limit
        // keeps the cast to int from overflowing, and a skip shorter than asked means that the
        // data ended early.
        if (bytes % 2 != 0 || bytes > quint32(std::numeric_limits<int>::max())
            || stream.skipRawData(int(bytes)) != int(bytes))
            return false;
    } else if (type == QMetaType::QIcon) {
        QIcon icon;
        stream >> icon;
    } else {
        return false;
    }
    return stream.status() == QDataStream::Ok;
}

} // namespace

FrameEditor::FrameEditor(QWidget *parent)
    : TimelinePane(parent)
{
    // Without tracking, Qt reports moves only while a button is held, and the hover second would
    // not follow the pointer.
    setMouseTracking(true);

    m_pMenu = new QMenu(this);
    m_pInsertAction = new QAction(tr("Insert Frame"), this);
    m_pDeleteAction = new QAction(tr("Delete Frame"), this);
    m_pClearAction = new QAction(tr("Clear Frames"), this);
    connect(m_pInsertAction, &QAction::triggered, this, &FrameEditor::addKeyFrame);
    connect(m_pDeleteAction, &QAction::triggered, this, &FrameEditor::delKeyFrame);
    connect(m_pClearAction, &QAction::triggered, this, &FrameEditor::clearKeyFrames);
    m_pMenu->addAction(m_pInsertAction);
    m_pMenu->addAction(m_pDeleteAction);
    m_pMenu->addAction(m_pClearAction);

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &FrameEditor::showContextMenu);
}

FrameEditor::~FrameEditor() = default;

void FrameEditor::setDocument(LxDocument *document)
{
    m_pDocument = document;
    m_edits.clearSelection();
}

// --- edits ---

void FrameEditor::addKeyFrame()
{
    // The new key frame takes the panorama and angles last stored by YawPitchFovChanged. When the
    // insert is refused, nothing is announced or redrawn.
    if (!m_edits.insertKeyFrame(m_pPanoInfo, float(m_nYaw), float(m_nPitch), float(m_nFov)))
        return;
    emit tourChanged(m_edits.tour());
    updateContent();
}

void FrameEditor::delKeyFrame()
{
    if (!m_edits.tour())
        return;
    m_edits.deleteKeyFrame();
    // Sent also when nothing went: the viewer reloads the tour either way.
    emit tourChanged(m_edits.tour());
    updateContent();
}

void FrameEditor::clearKeyFrames()
{
    LxTour *tour = m_edits.tour();
    if (!tour)
        return;
    m_edits.clearKeyFrames();
    if (m_pDocument)
        m_pDocument->setCurrentTour(tour);
    updateContent();
}

void FrameEditor::addLayer()
{
    LxTour *tour = m_edits.tour();
    if (!tour)
        return;
    // Appending leaves the indices of the existing layers as they are, so currentLayer still
    // points at the same layer.
    tour->layers.append(new LxLayer(LxLayer::SoundLayer));
    emit dataChanged();
    updateContent();
}

// --- what the document and the timeline report ---

void FrameEditor::YawPitchFovChanged(LxPanoInfo *pPanoInfo, int yaw, int pitch, int fov)
{
    m_pPanoInfo = pPanoInfo;
    m_nYaw = yaw;
    m_nPitch = pitch;
    m_nFov = fov;
}

void FrameEditor::currentPanoChanged(LxPanoInfo *pPanoInfo)
{
    m_pPanoInfo = pPanoInfo;
}

void FrameEditor::forgetPanoramas(const QList<LxPanoInfo *> &panos)
{
    m_edits.forgetPanoramas(panos);
    // A panorama being forgotten must not be handed to the next insert by addKeyFrame.
    if (panos.contains(m_pPanoInfo))
        m_pPanoInfo = nullptr;
}

void FrameEditor::setTour(LxTour *pTour)
{
    m_edits.setTour(pTour);
    updateContent();
}

void FrameEditor::hScrollChange(int value)
{
    // Splits the scroll value into whole seconds and the pixels left over. If SecondWidth is 10, a
    // value of 57 gives first second 5 and offset 7, and cellX(5) is then -7: the first cell is
    // partly cut off.
    m_nFirstSec = value / SecondWidth;
    m_nPixelOffset = value % SecondWidth;
    updateContent();
}

void FrameEditor::vScrollChange(int value)
{
    m_nFirstRow = value / rowHeight();
    updateContent();
}

void FrameEditor::setPlayTime(int ms)
{
    // At 2350 ms the cursor second becomes 3 and the tenths 3. Repeated reports within the same
    // tenth end at the check below without a redraw.
    m_edits.setCursorSecond(ms / 1000 + 1);
    const int tenths = (ms % 1000) / 100;
    if (tenths == m_nTenths)
        return;
    m_nTenths = tenths;
    updateContent();
}

void FrameEditor::stopPlayHead()
{
    m_edits.setCursorSecond(0);
    m_nTenths = 0;
    m_bPlaying = false;
    updateContent();
}

void FrameEditor::setPlaying(bool playing)
{
    m_bPlaying = playing;
}

int FrameEditor::playHeadOffset() const
{
    // The tenths count as single pixels here, just as drawPlayHead adds them to the cell's left
    // edge.
    return m_edits.cursorSecond() * SecondWidth + m_nTenths;
}

void FrameEditor::showContextMenu(const QPoint &pos)
{
    m_pMenu->popup(mapToGlobal(pos));
}

// --- drawing ---

int FrameEditor::cellX(int second) const
{
    // Gives the left edge of a second's cell in the widget. It is negative for seconds scrolled
    // off to the left, which the drawing code relies on for cells that are partly visible.
    return (second - m_nFirstSec) * SecondWidth - m_nPixelOffset;
}

void FrameEditor::renderContent(QPainter &painter)
{
    drawRuler(painter);

    const LxTour *tour = m_edits.tour();
    // Limits the rows to the layers left below the scroll position. Five layers with first row 3
    // and room for 4 give 2 rows; scrolled past the last layer, the difference is negative and
    // becomes 0.
    const int rows = tour ? std::max(0, std::min(int(tour->layers.size()) - m_nFirstRow, m_nVisibleRows)) : 0;
    drawGrid(painter, rows);
    if (!tour)
        return;
    drawKeyFrames(painter, rows);
    drawPlayHead(painter);
}

// A label centred in the cell of the second, on the ruler's baseline.
static void drawCellLabel(QPainter &painter, int x, int baseline, const QString &text)
{
    const int textWidth = painter.fontMetrics().horizontalAdvance(text);
    painter.drawText(x + (FrameEditor::SecondWidth - textWidth) / 2, baseline, text);
}

void FrameEditor::drawRuler(QPainter &painter)
{
    // The lower ticks stand at the foot of the strip, and the numbers on
    // them: at the font the timeline was drawn for, from 15 to 17.
    const int lowerTick = headerHeight() - 5;
    painter.setPen(QColor(128, 128, 128));
    for (int i = 0; i < m_nVisibleSecs; ++i) {
        const int x = i * SecondWidth - m_nPixelOffset;
        painter.drawLine(x, 3, x, 5);
        painter.drawLine(x, lowerTick, x, lowerTick + 2);
    }

    const int hoverX = cellX(m_nHoverSec);
    painter.save();
    painter.setOpacity(0.2);
    painter.fillRect(QRect(QPoint(hoverX, 0), QPoint(hoverX + 9, headerHeight() - 1)), Qt::black);
    painter.restore();

    painter.setPen(Qt::black);
    // The labels start at a multiple of five at or before the first visible second, so one more is
    // needed than the width alone asks for. 23 visible seconds give 4 + 1 + 1 = 6.
    int labels = m_nVisibleSecs / 5 + 1;
    if (m_nVisibleSecs % 5 != 0)
        ++labels;
    const int start = m_nFirstSec - m_nFirstSec % 5;
    for (int n = 0; n < labels; ++n) {
        // Value 0 would lie before the ruler's first number, so it is drawn as 1 in the cell of
        // second 0. Value 5 goes into the cell of second 4.
        const int value = start + 5 * n;
        // The ruler counts seconds from 1: the cell of second s reads s + 1.
        const int second = value > 0 ? value - 1 : 0;
        drawCellLabel(painter, cellX(second), lowerTick, QString::number(value > 0 ? value : 1));
    }
}

void FrameEditor::drawGrid(QPainter &painter, int rows)
{
    const int bottom = rowTop(rows) - 1;
    for (int i = 0; i < m_nVisibleSecs; ++i) {
        const int x = i * SecondWidth - m_nPixelOffset;
        // The stripes are counted from the left edge and then shifted back to the labelled
        // seconds. With SecondWidth 10, first second 7 and no offset, the first stripe starts at 0
        // - 20 - 9 = -29, one pixel inside the cell of second 4, which the ruler labels 5.
        if (i % 5 == 0) {
            // Every fifth second is shaded, where its ruler label stands.
            const int shadeX = x - (m_nFirstSec % 5) * SecondWidth - 9;
            const QColor shade(234, 232, 228);
            painter.fillRect(QRect(QPoint(shadeX, headerHeight()), QPoint(shadeX + 7, bottom)), shade);
            // Because the stripes are shifted to the left, the last one of the loop can leave the
            // right edge bare; one more is drawn 50 pixels on.
            if (i + 5 >= m_nVisibleSecs)
                painter.fillRect(QRect(QPoint(shadeX + 50, headerHeight()), QPoint(shadeX + 57, bottom)), shade);
        }
        painter.setPen(QColor(200, 200, 200));
        painter.drawLine(x, headerHeight() - 1, x, rowTop(rows));
    }
    painter.setPen(QColor(200, 200, 200));
    for (int k = 1; k <= rows; ++k)
        painter.drawLine(0, rowTop(k), width(), rowTop(k));
}

void FrameEditor::drawKeyFrames(QPainter &painter, int rows)
{
    const LxTour *tour = m_edits.tour();
    const int height = rowHeight();
    for (int row = 0; row < rows; ++row) {
        const int layerIndex = m_nFirstRow + row;
        const LxLayer *layer = tour->layers.at(layerIndex);
        const bool current = layerIndex == tour->currentLayer;
        const int top = rowTop(row);
        const QList<LxFrameInfo *> &frames = layer->frames;
        for (int j = 0; j < frames.size(); ++j) {
            const LxFrameInfo *frame = frames.at(j);
            const int second = KeyFrameEdits::secondOf(frame);
            const int x = cellX(second);
            // A selected frame is shown as such only in the current layer; in other rows it is
            // drawn like the rest.
            if (current && m_edits.isSelected(frame)) {
                painter.setPen(Qt::blue);
                painter.setBrush(Qt::NoBrush);
            } else {
                painter.setPen(Qt::black);
                painter.setBrush(Qt::white);
            }
            painter.drawRect(x + 1, top + 1, 7, height - 3);
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(x + 3, top + height - 7, 3, 3);

            if (j + 1 >= frames.size())
                continue;
            const int next = KeyFrameEdits::secondOf(frames.at(j + 1));
            // Key frames in neighbouring cells leave no room for an arrow. Frames at 4 and 7 have
            // the cells 5 and 6 between them, and the arrow's tip touches the left edge of cell 7.
            if (next <= second + 1)
                continue;
            // The span to the next key frame: red where the tour moves on to
            // the next panorama.
            const int x1 = cellX(second + 1);
            const int x2 = cellX(next);
            painter.fillRect(QRect(QPoint(x1, top), QPoint(x2 - 1, top + height - 1)),
                             frame->type == LxFrameInfo::SegmentEnd ? Qt::red : Qt::white);
            const int middle = top + height / 2;
            painter.setPen(Qt::black);
            painter.drawLine(x1, middle, x2, middle);
            painter.setBrush(Qt::black);
            const QPoint head[] = {{x2, middle}, {x2 - 5, middle - 3}, {x2 - 5, middle + 3}};
            painter.drawPolygon(head, 3);
            painter.setBrush(Qt::NoBrush);
        }
    }
}

void FrameEditor::drawPlayHead(QPainter &painter)
{
    const int second = m_edits.cursorSecond();
    // A negative cursor second means that there is no play head to draw.
    if (second < 0)
        return;
    const int x = m_nTenths + cellX(second);
    painter.save();
    painter.setOpacity(0.3);
    painter.fillRect(QRect(QPoint(x, 0), QPoint(x + 9, height() - 1)), Qt::red);
    painter.restore();
    // The number is drawn only while the head stands exactly on a cell; between cells it would not
    // match the head's position.
    if (m_nTenths == 0) {
        painter.setPen(Qt::black);
        drawCellLabel(painter, cellX(second), headerHeight() - 5, QString::number(second + 1));
    }
    // While not playing, the cursor's cell in the current layer is outlined. This needs a tour,
    // which renderContent has checked before calling.
    if (!m_bPlaying) {
        const int top = rowTop(m_edits.tour()->currentLayer - m_nFirstRow);
        painter.setPen(Qt::blue);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(x, top, 9, rowHeight() - 1);
    }
}

void FrameEditor::resizeEvent(QResizeEvent *)
{
    const int w = width();
    // A second that is only partly visible still counts, so that its cell is drawn, while rows are
    // rounded down to whole ones. With SecondWidth 10, a width of 125 gives 13 seconds.
    m_nVisibleSecs = w / SecondWidth + (w % SecondWidth != 0 ? 1 : 0);
    m_nVisibleRows = (height() - headerHeight()) / rowHeight();
    resizeCache(size());
}

// --- mouse ---

void FrameEditor::mousePressEvent(QMouseEvent *event)
{
    LxTour *tour = m_edits.tour();
    if (!tour)
        return;
    const QPoint pos = event->position().toPoint();
    // The reverse of cellX: the scroll offset is added before dividing, so a press on a cell that
    // is cut off still finds its second.
    const int second = (pos.x() + m_nPixelOffset) / SecondWidth + m_nFirstSec;

    // A press in the ruler strip keeps the current layer. The signal is sent only when selectLayer
    // returns true, and it passes the layer that currentLayer then names.
    if (pos.y() > headerHeight() && m_edits.selectLayer(m_nFirstRow + (pos.y() - headerHeight()) / rowHeight()))
        emit currentLayerChanged(tour->layers.at(tour->currentLayer));
    // Only the left button seeks, but a press of any button goes on to m_edits, including the one
    // that opens the menu.
    if (event->button() == Qt::LeftButton)
        emit seek(second);
    m_nTenths = 0;
    m_edits.press(second, event->modifiers());
    updateContent();
}

void FrameEditor::mouseMoveEvent(QMouseEvent *event)
{
    const int x = event->position().toPoint().x();
    m_nHoverSec = x / SecondWidth + m_nFirstSec;
    if (!m_edits.dragTo(m_nFirstSec + (x + m_nPixelOffset) / SecondWidth))
        return;
    updateContent();
}

void FrameEditor::mouseReleaseEvent(QMouseEvent *)
{
    // The tour is announced once, when the button is released, and not for each step of the drag.
    if (m_edits.release())
        emit tourChanged(m_edits.tour());
}

// --- drops from the panorama list ---

void FrameEditor::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt delivers a drop only to a widget that accepted the drag on entry.
    if (event->mimeData()->hasFormat(QLatin1String(itemListFormat)))
        event->acceptProposedAction();
    QWidget::dragEnterEvent(event);
}

void FrameEditor::dropEvent(QDropEvent *event)
{
    const QList<LxPanoInfo *> panos = droppedPanoramas(event->mimeData());
    // The document is told only when at least one panorama was added, so an empty or refused drop
    // changes nothing.
    if (m_edits.appendPanoramas(panos) > 0 && m_pDocument)
        m_pDocument->setCurrentTour(m_edits.tour());
    QWidget::dropEvent(event);
}

QList<LxPanoInfo *> FrameEditor::droppedPanoramas(const QMimeData *data) const
{
    QList<LxPanoInfo *> panos;
    if (!m_pDocument || !m_edits.tour() || !data || !data->hasFormat(QLatin1String(itemListFormat)))
        return panos;
    // Another program's list, or another project's, offers rows of its own.
    if (!m_pDocument->panoModel.isOwnDrag(data))
        return panos;
    QByteArray encoded = data->data(QLatin1String(itemListFormat));
    QDataStream stream(&encoded, QIODevice::ReadOnly);
    // Each dragged cell is a record of row, column and role count, followed by that many pairs of
    // key and value. The values are not needed, but must be passed over exactly to reach the next
    // record.
    while (!stream.atEnd()) {
        qint32 row = -1;
        qint32 column = -1;
        quint32 roles = 0;
        stream >> row >> column >> roles;
        // Rows of a damaged drag are not to be trusted, not even the first.
        if (stream.status() != QDataStream::Ok)
            return {};
        for (quint32 role = 0; role < roles; ++role) {
            qint32 key = 0;
            stream >> key;
            // One unreadable value discards the whole drop, including panoramas already collected,
            // because the position of every later record is then unknown.
            if (!skipRoleValue(stream))
                return {};
        }
        // The row comes from the drag data, so one for which panoAt gives no panorama is left out.
        if (LxPanoInfo *pano = m_pDocument->panoModel.panoAt(row))
            panos.append(pano);
    }
    return panos;
}
