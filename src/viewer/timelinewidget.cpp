/*
 * Joins a layer list and a key-frame editor to shared scroll bars and play buttons, and ties them
 * to one document at a time. Clicks and seeks leave as this widget's signals, which setDocument()
 * connects to the document; tour, panorama and time changes come back through connections kept in
 * m_documentConnections. Whatever alters the tour, its data or the editor's size ends in
 * calScrollBar(), which sets the scroll ranges and redraws both editors. m_bFollowPlay decides
 * whether reported play time moves the play head and the axis.
 */
#include "viewer/timelinewidget.h"

#include "document/lxdocument.h"
#include "document/lxlayer.h"
#include "document/lxpanoinfo.h"
#include "document/lxtour.h"
#include "viewer/frameeditor.h"
#include "viewer/layereditor.h"

#include "ui_timelinewidget.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

// The timeline's pictures are compiled into the core library, which as a
// static library needs them registered before first use.
static void initTimelineResources()
{
    // The static initialiser runs once, however many timelines are created. The function stands
    // outside the unnamed namespace because Q_INIT_RESOURCE does not work inside one.
    static const bool registered = [] {
        Q_INIT_RESOURCE(timeline);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

// The time axis is at least this long and grows in steps of it.
const int axisStepSeconds = 400;

} // namespace

TimeLineWidget::TimeLineWidget(QWidget *parent)
    : QWidget(parent)
    , m_pUi(std::make_unique<Ui::TimeLineWidget>())
{
    // Comes before setupUi(), so that the form can already find pictures from the resource.
    initTimelineResources();
    m_pUi->setupUi(this);
    m_pUi->pAddLayer->hide();
    m_pUi->pDelLayer->hide();
    // The stop button: a playing tour stops there and goes back to its start.
    m_pUi->pAddFrame->setToolTip(tr("Insert Frame"));
    m_pUi->pDelFrame->setToolTip(tr("Delete Frame"));
    m_pUi->pPlayBtn->setToolTip(tr("Play"));
    m_pUi->pSoundBtn->setToolTip(tr("Stop"));
    // Nothing loops a tour yet.
    m_pUi->pLoopBtn->setToolTip(tr("Loop"));
    m_pUi->pLoopBtn->setEnabled(false);

    // Hidden while there is nothing to scroll, it keeps its place.
    QSizePolicy keepsPlace = m_pUi->pVScrollBar->sizePolicy();
    keepsPlace.setRetainSizeWhenHidden(true);
    m_pUi->pVScrollBar->setSizePolicy(keepsPlace);
    m_pUi->pVScrollBar->setMinimum(0);
    // Both bars count in pixels: one step is a row down or a second across.
    m_pUi->pVScrollBar->setSingleStep(m_pUi->pFrameEditor->rowHeight());
    m_pUi->pHScrollBar->setMinimum(0);
    m_pUi->pHScrollBar->setSingleStep(FrameEditor::SecondWidth);

    FrameEditor *frames = m_pUi->pFrameEditor;
    LayerEditor *layers = m_pUi->pLayerEditor;
    // The vertical bar drives both editors, which keeps each layer's name beside its key frames;
    // the horizontal one moves only the key frames.
    connect(m_pUi->pHScrollBar, &QScrollBar::valueChanged, frames, &FrameEditor::hScrollChange);
    connect(m_pUi->pVScrollBar, &QScrollBar::valueChanged, frames, &FrameEditor::vScrollChange);
    connect(m_pUi->pVScrollBar, &QScrollBar::valueChanged, layers, &LayerEditor::vScrollChange);
    connect(frames, &FrameEditor::seek, this, &TimeLineWidget::seekTime);
    connect(layers, &LayerEditor::currentLayerChanged, frames, &FrameEditor::updateContent);
    connect(frames, &FrameEditor::currentLayerChanged, layers, &LayerEditor::updateContent);
    connect(frames, &FrameEditor::dataChanged, this, &TimeLineWidget::calScrollBar);
    connect(m_pUi->pAddLayer, &QToolButton::clicked, frames, &FrameEditor::addLayer);
    connect(m_pUi->pAddFrame, &QToolButton::clicked, frames, &FrameEditor::addKeyFrame);
    connect(m_pUi->pDelFrame, &QToolButton::clicked, frames, &FrameEditor::delKeyFrame);
    // The scroll ranges follow the size of the key-frame editor.
    frames->installEventFilter(this);
    // The tool bars follow what their buttons and captions need.
    m_pUi->pLeftToolBar->installEventFilter(this);
    m_pUi->pRightToolBar->installEventFilter(this);
    fitToolBars();
}

TimeLineWidget::~TimeLineWidget() = default;

FrameEditor *TimeLineWidget::frameEditor() const
{
    return m_pUi->pFrameEditor;
}

LayerEditor *TimeLineWidget::layerEditor() const
{
    return m_pUi->pLayerEditor;
}

// Works from the stored handles because this widget and the key-frame editor also take part in the
// constructor's connections, which have to outlast a change of document.
void TimeLineWidget::detachDocument()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_documentConnections))
        disconnect(connection);
    m_documentConnections.clear();
}

// Accepts null, which empties the editors and leaves nothing connected. Detaching first also means
// that setting the same document twice does not double its signals.
void TimeLineWidget::setDocument(LxDocument *document)
{
    detachDocument();
    m_pDocument = document;
    FrameEditor *frames = frameEditor();
    frames->setDocument(document);
    // The old tour first: when its document is being destroyed, it is gone.
    setTour(document ? document->currentTour : nullptr);
    frames->currentPanoChanged(document ? document->currentPano : nullptr);
    frames->stopPlayHead();
    if (document) {
        m_documentConnections
            << connect(document, &LxDocument::currentTourChanged, this, &TimeLineWidget::setTour)
            << connect(document, &LxDocument::passTimeChanged, this, &TimeLineWidget::passTimeChanged)
            << connect(document, &LxDocument::YawPitchFovChanged, frames, &FrameEditor::YawPitchFovChanged)
            << connect(document, &LxDocument::currentPanoChanged, frames, &FrameEditor::currentPanoChanged)
            << connect(this, &TimeLineWidget::seek, document, &LxDocument::seek)
            << connect(this, &TimeLineWidget::play, document, &LxDocument::play)
            << connect(this, &TimeLineWidget::stop, document, &LxDocument::stop)
            << connect(frames, &FrameEditor::tourChanged, document, &LxDocument::tourChanged)
            << connect(document, &LxDocument::panoramasAboutToBeRemoved, this,
                       [this](const QList<LxPanoInfo *> &panos) {
                           frameEditor()->forgetPanoramas(panos);
                           // Drawn again once their key frames are gone.
                           QMetaObject::invokeMethod(this, &TimeLineWidget::calScrollBar, Qt::QueuedConnection);
                       })
            // The tours go with the document: nothing of it may stay on show.
            << connect(document, &QObject::destroyed, this, [this] { setDocument(nullptr); });
    }
}

void TimeLineWidget::setTour(LxTour *pTour)
{
    // Stored before calScrollBar() runs, which reads the layers and the duration from it.
    m_pTour = pTour;
    layerEditor()->setTour(pTour);
    frameEditor()->setTour(pTour);
    calScrollBar();
}

void TimeLineWidget::calScrollBar()
{
    const FrameEditor *frames = frameEditor();
    QScrollBar *vertical = m_pUi->pVScrollBar;
    QScrollBar *horizontal = m_pUi->pHScrollBar;
    vertical->setPageStep(frames->visibleRows() * frames->rowHeight());
    horizontal->setPageStep(frames->visibleSeconds() * FrameEditor::SecondWidth);
    if (m_pTour) {
        // Only the rows that do not fit are scrolled: 7 layers with 4 visible rows give a maximum
        // of 3 row heights, and fewer layers than rows give 0.
        vertical->setMaximum(std::max(0, int(m_pTour->layers.size()) - frames->visibleRows())
                             * frames->rowHeight());
        const int duration = m_pTour->duration();
        // Rounds the duration up to whole steps, with one step as the least: 0 and 400 seconds
        // give 400, 401 gives 800.
        const int axis = std::max(axisStepSeconds,
                                  (duration + axisStepSeconds - 1) / axisStepSeconds * axisStepSeconds);
        // One second more than the axis needs can be scrolled: an axis of 400 with 60 visible
        // seconds ends at 341 second widths.
        horizontal->setMaximum(std::max(0, (axis - frames->visibleSeconds() + 1) * FrameEditor::SecondWidth));
    } else {
        vertical->setMaximum(0);
        horizontal->setMaximum(
            std::max(0, axisStepSeconds * FrameEditor::SecondWidth - frames->visibleSeconds() * FrameEditor::SecondWidth));
    }
    // Shown only with layers to scroll to.
    vertical->setVisible(vertical->maximum() > vertical->minimum());
    // Redrawn explicitly, since a change of layers or key frames need not move either bar and so
    // may send no valueChanged.
    layerEditor()->updateContent();
    frameEditor()->updateContent();
}

void TimeLineWidget::passTimeChanged(int nTime)
{
    if (!m_bFollowPlay)
        return;
    QScrollBar *horizontal = m_pUi->pHScrollBar;
    // The play head advances one pixel per 100 units of nTime. With the bar at 0 and an editor 600
    // pixels wide, the page turns at nTime 59100, where 591 + 9 reaches 600. The bar itself stops
    // at its maximum.
    const int visibleEnd = horizontal->value() + frameEditor()->width();
    // Past the right edge the axis moves on by one page.
    if (nTime / 100 + 9 >= visibleEnd)
        horizontal->setValue(visibleEnd);
    frameEditor()->setPlayTime(nTime);
}

void TimeLineWidget::seekTime(int nSecond)
{
    // Time reported after a seek no longer moves the play head or the axis until play is pressed
    // again.
    m_bFollowPlay = false;
    emit seek(nSecond);
}

// Connected by setupUi() through its name, as is the stop slot below, so renaming either one or
// its button cuts the link without a compile error.
void TimeLineWidget::on_pPlayBtn_clicked()
{
    // Set before play() is emitted, so that a time reported during the emit is already followed.
    m_bFollowPlay = true;
    frameEditor()->setPlaying(true);
    emit play();
}

void TimeLineWidget::on_pSoundBtn_clicked()
{
    m_bFollowPlay = false;
    frameEditor()->stopPlayHead();
    emit stop();
}

// Gives both bars the height of the one that needs more, so that the editors beneath them stay
// level. Each bar must have a layout.
void TimeLineWidget::fitToolBars()
{
    QWidget *const bars[] = {m_pUi->pLeftToolBar, m_pUi->pRightToolBar};
    int height = 0;
    for (const QWidget *bar : bars)
        height = std::max(height, bar->layout()->sizeHint().height());
    // A bar already fixed at this height is left alone, so a layout request that changes nothing
    // causes no further layout work.
    for (QWidget *bar : bars) {
        if (bar->minimumHeight() != height || bar->maximumHeight() != height)
            bar->setFixedHeight(height);
    }
}

// Sees a resize before the editor handles it, hence the queued call: the ranges are worked out
// once the editor has taken its new size. Events are passed on, not swallowed.
bool TimeLineWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == frameEditor() && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, &TimeLineWidget::calScrollBar, Qt::QueuedConnection);
    else if ((watched == m_pUi->pLeftToolBar || watched == m_pUi->pRightToolBar)
             && event->type() == QEvent::LayoutRequest)
        fitToolBars();
    return QWidget::eventFilter(watched, event);
}
