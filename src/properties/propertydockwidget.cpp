#include "properties/propertydockwidget.h"

#include "browser/lxmapprowidget.h"
#include "browser/lxpanoprowidget.h"
#include "browser/lxtourprowidget.h"
#include "document/lxdocument.h"
#include "document/popwindow.h"
#include "items/itemkind.h"
#include "items/widgetitem.h"
#include "panels/panelform.h"
#include "panels/qdirpickerctrl.h"
#include "panels/qfilepickerctrl.h"
#include "properties/stageprowidget.h"
#include "widgets/panelfields.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QAbstractSpinBox>
#include <QGraphicsScene>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

#include <algorithm>
#include <iterator>
#include <vector>

// What a record's panel is filled with: the current record. It and PanelRow
// stand outside the unnamed namespace, since PropertyDockWidget::Panel
// points at a row.
struct PanelContent
{
    LxPanoInfo *record = nullptr;
    LxTour *tour = nullptr;
};

namespace {

// The calls of the panel protocol, one adapter per way of filling a panel.
template <class Panel>
QWidget *createPanel()
{
    return new Panel(nullptr);
}

template <class Panel>
void passDocument(QWidget *panel, LxDocument *document)
{
    static_cast<Panel *>(panel)->setDocument(document);
}

template <class Panel>
void fillWithPano(QWidget *panel, const PanelContent &content)
{
    static_cast<Panel *>(panel)->setPano(content.record);
}

template <class Panel>
void fillWithMap(QWidget *panel, const PanelContent &content)
{
    static_cast<Panel *>(panel)->setMap(content.record);
}

template <class Panel>
void fillWithTour(QWidget *panel, const PanelContent &content)
{
    static_cast<Panel *>(panel)->setTour(content.tour);
}

constexpr int takesNoDocument = 0;

} // namespace

struct PanelRow
{
    int subject;      // the kind's item type id, or a PropertyDockWidget::Subject
    int binding;      // place in the order setDocument reaches them; 0 for none
    QWidget *(*create)();
    void (*setDocument)(QWidget *panel, LxDocument *document);
    void (*fill)(QWidget *panel, const PanelContent &content);
    // An item kind's panel is filled with the selection.
    void (*fillWithItems)(QWidget *panel, const QList<QGraphicsItem *> &items) = nullptr;
    bool showBeforeFilling = false;
};

namespace {

// The panels of what is not an item: the stage's, built with the dock, and
// the records'. The item kinds' panels are their rows in the table of kinds;
// a kind without a panel leaves the dock as it is when it is selected.
// Every panel but the stage's is built when it is first needed.
//
// The panels that take the document are handed it in the order of their
// binding numbers: the stage 1, a panorama 2, a map 3, then the kinds' own.
const PanelRow recordPanelRows[] = {
    {PropertyDockWidget::StageSubject, 1, &createPanel<StageProWidget>, &passDocument<StageProWidget>,
     nullptr},
    {PropertyDockWidget::PanoramaSubject, 2, &createPanel<LxPanoProWidget>, &passDocument<LxPanoProWidget>,
     &fillWithPano<LxPanoProWidget>},
    {PropertyDockWidget::MapSubject, 3, &createPanel<LxMapProWidget>, &passDocument<LxMapProWidget>,
     &fillWithMap<LxMapProWidget>},
    {PropertyDockWidget::TourSubject, takesNoDocument, &createPanel<LxTourProWidget>, nullptr,
     &fillWithTour<LxTourProWidget>},
};

// Every panel's row: the dock's own, then the item kinds'.
const std::vector<PanelRow> &panelRows()
{
    static const std::vector<PanelRow> rows = [] {
        std::vector<PanelRow> all(std::begin(recordPanelRows), std::end(recordPanelRows));
        for (const ItemKind &kind : ItemKind::all()) {
            const ItemKind::Panel &panel = kind.panel;
            if (panel.create)
                all.push_back({kind.itemType(), panel.binding, panel.create, panel.setDocument, nullptr, panel.fill,
                               panel.showBeforeFilling});
        }
        return all;
    }();
    return rows;
}

} // namespace

struct PropertyDockWidget::Panel
{
    const PanelRow *row;
    QWidget *widget;
};

// Keeps the fields it watches drawn from the start of their values while
// the author is not in them.
class PropertyDockWidget::ValueStartKeeper : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            auto *field = static_cast<QLineEdit *>(watched);
            if (!field->hasFocus() && field->cursorPosition() != 0)
                field->setCursorPosition(0);
        }
        return false;
    }
};

PropertyDockWidget::PropertyDockWidget(QWidget *parent)
    : QDockWidget(parent)
{
    setObjectName(QStringLiteral("PropertyDockWidget"));
    setWindowTitle(tr("Property"));
    setMinimumSize(263, 20);
    setMaximumSize(263, 524287);
    resize(263, 300);
    // As wide as the panels, which grow with a larger desktop font.
    PanelForm::fitToFont(this);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

    auto *titleBar = new QLabel(tr("Property Setting"), this);
    // Opaque and dark enough for white text, whatever lies under the dock.
    titleBar->setStyleSheet(QStringLiteral("color: white; background-color: rgb(100, 100, 100)"));
    setTitleBarWidget(titleBar);

    m_valueStarts = new ValueStartKeeper(this);
    m_stack = new QStackedWidget(this);
    // Every panel's titled groups framed, and its greyed fields readable.
    m_stack->setStyleSheet(QLatin1String(PanelForm::groupFrames) + QLatin1Char('\n')
                           + QLatin1String(PanelForm::greyedFieldText));
    setWidget(m_stack);

    // A panel is built when it is first needed: most sessions show a few
    // kinds, and each panel is a large tree of controls.
    for (const PanelRow &row : panelRows())
        m_panels.push_back({&row, nullptr});
    showPanel(panel(StageSubject));
    // Room for a panel's scroll bar beside the width the panels were laid
    // out for: a panel taller than the dock scrolls, and shows its whole
    // width while it does.
    QScrollBar *bar = stagePanel()->verticalScrollBar();
    bar->ensurePolished();
    const int barRoom = bar->sizeHint().width();
    setMinimumWidth(minimumWidth() + barRoom);
    setMaximumWidth(maximumWidth() + barRoom);
}

PropertyDockWidget::~PropertyDockWidget()
{
    // A field of a panel that holds the focus ends its edit when it loses
    // it, and the panel tells the document, which tells the dock: that
    // happens here, while the dock is whole. From then on no signal of the
    // document reaches the dock, whose panels and bases are destroyed next.
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    if (m_document) {
        disconnect(m_document, nullptr, this, nullptr);
        disconnect(this, nullptr, m_document, nullptr);
    }
}

void PropertyDockWidget::showValuesFromTheirStart(QWidget *panel) const
{
    // A field that is handed a value shows its end, where the cursor is
    // left: a long name would show as "hrough the shop". Unless the author
    // is in it, a field is drawn from the start of its value; a path shows
    // its end, the file's name.
    for (QLineEdit *field : panel->findChildren<QLineEdit *>()) {
        QWidget *holder = field->parentWidget();
        if (qobject_cast<QAbstractSpinBox *>(holder) || qobject_cast<QFilePickerCtrl *>(holder)
            || qobject_cast<QDirPickerCtrl *>(holder))
            continue;
        field->installEventFilter(m_valueStarts);
    }
}

const PropertyDockWidget::Panel *PropertyDockWidget::panelFor(int subject) const
{
    for (Panel &candidate : m_panels) {
        if (candidate.row->subject != subject)
            continue;
        if (!candidate.widget) {
            candidate.widget = candidate.row->create();
            showValuesFromTheirStart(candidate.widget);
            m_stack->addWidget(candidate.widget);
            if (m_document && candidate.row->binding != takesNoDocument && candidate.row->setDocument)
                candidate.row->setDocument(candidate.widget, m_document);
        }
        return &candidate;
    }
    return nullptr;
}

QWidget *PropertyDockWidget::panel(int subject) const
{
    const Panel *found = panelFor(subject);
    return found ? found->widget : nullptr;
}

QWidget *PropertyDockWidget::shownPanel() const
{
    return m_stack->currentWidget();
}

StageProWidget *PropertyDockWidget::stagePanel() const
{
    return static_cast<StageProWidget *>(panel(StageSubject));
}

void PropertyDockWidget::setDocument(LxDocument *document)
{
    if (m_document) {
        disconnect(m_document, nullptr, this, nullptr);
        disconnect(this, nullptr, m_document, nullptr);
    }
    m_document = document;
    if (document) {
        connect(document, &LxDocument::currentPanoChanged, this, &PropertyDockWidget::currentPanoChanged);
        connect(document, &LxDocument::currentMapChanged, this, &PropertyDockWidget::mapSelected);
        connect(document, &LxDocument::currentTourChanged, this, &PropertyDockWidget::currentTourChanged);
        connect(document, &LxDocument::itemSelected, this, &PropertyDockWidget::itemSelected);
        connect(document, &LxDocument::itemMovedWithView, this, &PropertyDockWidget::itemMovedWithView);
        connect(document, &LxDocument::stageShow, this, &PropertyDockWidget::stageShow);
        connect(document, &LxDocument::editStateChanged, this, &PropertyDockWidget::editStateChanged);
    }

    // Without a document the panels let go of the one left behind: a record
    // panel drops its record with it.
    // A panel not built yet takes the document when it is built.
    std::vector<const Panel *> bound;
    for (const Panel &candidate : m_panels) {
        if (candidate.widget && candidate.row->binding != takesNoDocument && candidate.row->setDocument)
            bound.push_back(&candidate);
    }
    std::sort(bound.begin(), bound.end(),
              [](const Panel *a, const Panel *b) { return a->row->binding < b->row->binding; });
    for (const Panel *candidate : bound)
        candidate->row->setDocument(candidate->widget, document);
    // A widget panel on show may edit an item of the document left behind;
    // the stage panel of the document followed now is safe to show.
    showPanel(stagePanel());
}

void PropertyDockWidget::currentPanoChanged(LxPanoInfo *pano)
{
    showRecord(PanoramaSubject, pano, nullptr);
}

void PropertyDockWidget::mapSelected(LxPanoInfo *map)
{
    showRecord(MapSubject, map, nullptr);
}

void PropertyDockWidget::currentTourChanged(LxTour *tour)
{
    showRecord(TourSubject, nullptr, tour);
}

void PropertyDockWidget::showRecord(int subject, LxPanoInfo *record, LxTour *tour)
{
    const Panel *recordPanel = panelFor(subject);
    if (!recordPanel)
        return;
    if (!record && !tour) {
        // The record on show was removed (or no record is current any more):
        // its panel lets go of it and must not stay on show.
        recordPanel->row->fill(recordPanel->widget, {nullptr, nullptr});
        if (shownPanel() == recordPanel->widget)
            showStageAnew();
        return;
    }
    recordPanel->row->fill(recordPanel->widget, {record, tour});
    showPanel(recordPanel->widget);
}

void PropertyDockWidget::itemSelected(QList<QGraphicsItem *> items)
{
    if (items.size() != 1 || !items.first())
        return;
    const Panel *itemPanel = panelFor(items.first()->type());
    if (!itemPanel || !itemPanel->row->fillWithItems)
        return;
    if (itemPanel->row->showBeforeFilling)
        showPanel(itemPanel->widget);
    itemPanel->row->fillWithItems(itemPanel->widget, items);
    showPanel(itemPanel->widget);
}

void PropertyDockWidget::itemMovedWithView(WidgetItem *item)
{
    // The panel on show is the item's when the item alone is selected.
    QGraphicsScene *stage = item ? item->scene() : nullptr;
    if (!stage || stage->selectedItems() != QList<QGraphicsItem *>{item})
        return;
    const Panel *itemPanel = panelFor(item->type());
    if (itemPanel && itemPanel->widget == shownPanel())
        PanelFields::showPlace(itemPanel->widget, *item);
}

void PropertyDockWidget::editStateChanged(int state)
{
    if (!m_document)
        return;
    // The pop-up window the stage starts to edit (a new one, or another one
    // made current while windows are edited) is what the dock shows; so is
    // the tour the stage turns to, whatever panel the state before left.
    if (state == LxDocument::PopupWindowItems && m_document->currentPopWnd)
        itemSelected({m_document->currentPopWnd});
    else if (state == LxDocument::TourTimeline && m_document->currentTour)
        currentTourChanged(m_document->currentTour);
}

void PropertyDockWidget::stageShow()
{
    showPanel(stagePanel());
}

void PropertyDockWidget::showStageAnew()
{
    stagePanel()->setDocument(m_document);
    showPanel(stagePanel());
}

void PropertyDockWidget::showPanel(QWidget *widget)
{
    if (!widget)
        return;
    PanelForm::giveCaptionsRoom(widget);
    // Every panel scrolls to its last control in a dock shorter than it.
    if (auto *scrolling = qobject_cast<QScrollArea *>(widget))
        PanelForm::keepFormWhole(scrolling);
    m_stack->setCurrentWidget(widget);
}
