#include "stage/toolboxdockwidget.h"

#include "document/lxdocument.h"
#include "items/itemkind.h"
#include "items/stageresources.h"
#include "items/widgettype.h"

#include "ui_toolboxwidget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QToolButton>

#include <algorithm>

namespace {

ItemKind::Offer offerIn(const ItemKind::Tool &tool, int editState)
{
    switch (editState) {
    case LxDocument::GlobalSkin:
        return tool.globalSkin;
    case LxDocument::PanoramaItems:
        return tool.panorama;
    case LxDocument::PopupWindowItems:
        return tool.popupWindow;
    default:
        return tool.elsewhere;
    }
}

} // namespace

ToolBoxDockWidget::ToolBoxDockWidget(QWidget *parent)
    : QDockWidget(tr("Tools"), parent)
    , ui(std::make_unique<Ui::ToolBoxWidget>())
{
    initStageResources();

    auto *titleBar = new QLabel(this);
    titleBar->setStyleSheet(QStringLiteral("color: white; background-color:rgba(128,128,128,255)"));
    setTitleBarWidget(titleBar);

    auto *content = new QWidget(this);
    ui->setupUi(content);
    setWidget(content);
    m_content = content;
    for (QToolButton *tool : content->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        m_column.append({tool, tool->pos()});
    std::sort(m_column.begin(), m_column.end(), [](const auto &a, const auto &b) { return a.second.y() < b.second.y(); });
    content->installEventFilter(this);

    buttonGroup = new QButtonGroup(this);
    buttonGroup->setExclusive(true);
    buttonGroup->addButton(ui->pPointerBtn, WidgetType::PointerTool);
    buttonGroup->addButton(ui->pSelectBtn, WidgetType::GroupSelectTool);
    for (const ItemKind &kind : ItemKind::all()) {
        if (!kind.tool.button)
            continue;
        auto *button = content->findChild<QAbstractButton *>(QLatin1String(kind.tool.button));
        Q_ASSERT(button);
        buttonGroup->addButton(button, kind.type);
    }
}

ToolBoxDockWidget::~ToolBoxDockWidget() = default;

bool ToolBoxDockWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        flowTools();
    // Hidden, it may be on its way back into the window, which lays itself
    // out as the box shows and before the box hears it is docked: it must
    // not hold the window to its whole column meanwhile.
    else if (watched == m_content && event->type() == QEvent::Hide)
        fitLeastHeight(false);
    return QDockWidget::eventFilter(watched, event);
}

void ToolBoxDockWidget::fitLeastHeight(bool floating)
{
    if (m_column.isEmpty())
        return;
    // Docked, the box may be as short as a few rows, so that it never holds
    // the window taller than its screen; floating, a window of its own, it
    // is as tall as its one column.
    const int toolHeight = m_column.last().first->height();
    const int fewRows = m_column.at(std::min<qsizetype>(4, m_column.size() - 1)).second.y() + toolHeight;
    const int wholeColumn = m_column.last().second.y() + toolHeight;
    const int least = floating ? wholeColumn : fewRows;
    if (m_content->minimumHeight() != least)
        m_content->setMinimumHeight(least);
}

void ToolBoxDockWidget::flowTools()
{
    // A hidden box flows once it shows, at the height it shows at: the
    // sizes it passes through meanwhile (a layout being restored) would
    // widen it for nothing.
    if (m_column.isEmpty() || !m_content->isVisible())
        return;
    fitLeastHeight(isFloating());
    const QWidget *last = m_column.last().first;
    const int toolHeight = last->height();
    // As many rows as the form's column fits into the height, each tool on
    // its row's place in the form; the columns stand the form's gap apart.
    int rows = 0;
    while (rows < m_column.size() && m_column.at(rows).second.y() + toolHeight <= m_content->height())
        ++rows;
    rows = std::max(rows, 1);
    const int columns = int((m_column.size() + rows - 1) / rows);
    const int left = m_column.first().second.x();
    const int pitch = last->width() + left;
    for (qsizetype index = 0; index < m_column.size(); ++index) {
        const auto &[tool, place] = m_column.at(index);
        const QPoint flowed(left + int(index / rows) * pitch, m_column.at(index % rows).second.y());
        if (tool->pos() != flowed)
            tool->move(flowed);
    }
    const int width = left + columns * pitch;
    if (m_content->minimumWidth() != width || m_content->maximumWidth() != width)
        m_content->setFixedWidth(width);
}

void ToolBoxDockWidget::setDocument(LxDocument *doc)
{
    if (document) {
        disconnect(document, nullptr, this, nullptr);
        disconnect(&document->popWndModel, nullptr, this, nullptr);
    }
    // A document bound before must not go on hearing the tools chosen for
    // another one.
    disconnect(forwarding);
    document = doc;
    if (!doc)
        return;
    forwarding = connect(buttonGroup, &QButtonGroup::idClicked, doc, &LxDocument::setWidgetType);
    connect(doc, &LxDocument::resetWidgetType, this, &ToolBoxDockWidget::resetWidgetType);
    connect(doc, &LxDocument::editStateChanged, this, &ToolBoxDockWidget::editStateChanged);
    connect(doc, &LxDocument::MapItemCountChanged, this, &ToolBoxDockWidget::MapItemChanged);
    connect(doc, &LxDocument::GMapItemCountChanged, this, &ToolBoxDockWidget::GMapItemChanged);
    connect(doc, &LxDocument::WidgetModelChanged, this, &ToolBoxDockWidget::offerOnePerProjectTools);
    // A pop-up window's items count too, and go or come back with it.
    QAbstractItemModel *windows = &doc->popWndModel;
    connect(windows, &QAbstractItemModel::rowsInserted, this, &ToolBoxDockWidget::offerOnePerProjectTools);
    connect(windows, &QAbstractItemModel::rowsRemoved, this, &ToolBoxDockWidget::offerOnePerProjectTools);
    connect(windows, &QAbstractItemModel::modelReset, this, &ToolBoxDockWidget::offerOnePerProjectTools);
}

void ToolBoxDockWidget::resetWidgetType()
{
    ui->pPointerBtn->click();
}

bool ToolBoxDockWidget::mayPlace(int tool, const LxDocument &document)
{
    const ItemKind *kind = ItemKind::forType(tool);
    // Kinds the tool box does not offer (a pop-up window) are not its to refuse.
    if (!kind || !kind->tool.button)
        return true;
    switch (offerIn(kind->tool, document.editState)) {
    case ItemKind::Off:
        return false;
    case ItemKind::On:
        return true;
    case ItemKind::OnlyIfNone:
        return !document.hasItemOfType(tool);
    }
    return true;
}

void ToolBoxDockWidget::editStateChanged(int nEditState)
{
    for (const ItemKind &kind : ItemKind::all()) {
        if (!kind.tool.button)
            continue;
        QAbstractButton *button = buttonGroup->button(kind.type);
        switch (offerIn(kind.tool, nEditState)) {
        case ItemKind::Off:
            button->setEnabled(false);
            break;
        case ItemKind::On:
            button->setEnabled(true);
            break;
        case ItemKind::OnlyIfNone:
            button->setEnabled(document && !document->hasItemOfType(kind.type));
            break;
        }
    }
}

void ToolBoxDockWidget::offerTool(int tool)
{
    // The state is the document's own: a count may change (an undo, a
    // removal) while any state is edited.
    if (document)
        buttonGroup->button(tool)->setEnabled(mayPlace(tool, *document));
}

void ToolBoxDockWidget::offerOnePerProjectTools()
{
    if (!document)
        return;
    for (const ItemKind &kind : ItemKind::all()) {
        if (kind.tool.button && offerIn(kind.tool, document->editState) == ItemKind::OnlyIfNone)
            offerTool(kind.type);
    }
}

void ToolBoxDockWidget::MapItemChanged(int)
{
    offerTool(WidgetType::Map);
}

void ToolBoxDockWidget::GMapItemChanged(int)
{
    offerTool(WidgetType::WebMap);
}
