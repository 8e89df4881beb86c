/*
 * Stands in for a widget of a given kind, with simple geometry and no painting of its own.
 * Questions about how the kind behaves are passed to a real item, made for that one question and
 * deleted after it, so the fake follows the real kind's rules. Where no real item can be made,
 * WidgetItem's own answer is used.
 */
#include "fakewidgetitem.h"

#include "items/resizehandle.h"
#include "items/itemkind.h"

// Shared by all fakes and not set back here, so numbers run on from one test to the next.
int FakeWidgetItem::nameCounter = 1;

FakeWidgetItem::FakeWidgetItem(int kind, QGraphicsItem *parent)
    : WidgetItem(parent)
    , kind(kind)
{
    name = QStringLiteral("Fake");
    setRect(0, 0, 100, 80);
}

FakeWidgetItem::FakeWidgetItem(const FakeWidgetItem &other)
    : WidgetItem(other)
    , kind(other.kind)
{
}

FakeWidgetItem::~FakeWidgetItem() = default;

int FakeWidgetItem::type() const
{
    return WidgetType::typeId(kind);
}

QGraphicsItem *FakeWidgetItem::createAt(QPointF centre)
{
    WidgetItem *item = clone();
    // Only items made through createAt() are numbered: "Fake1", then "Fake2". A plain clone()
    // leaves the counter alone.
    item->name = QStringLiteral("Fake") + QString::number(nameCounter++);
    item->setCenter(centre);
    return item;
}

WidgetItem *FakeWidgetItem::clone()
{
    return new FakeWidgetItem(*this);
}

void FakeWidgetItem::setCenter(QPointF centre)
{
    center = centre;
    setPos(centre - QPointF(rect().width() / 2, rect().height() / 2));
    // Records every placement in order, so a test can see repeated moves as well as the final
    // centre.
    centres.append(centre);
}

void FakeWidgetItem::paintContent(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
}

std::unique_ptr<WidgetItem> FakeWidgetItem::realItem() const
{
    // The kinds' own rows: a test's override of a tool may make fakes.
    const ItemKind *row = ItemKind::forType(kind);
    // Null both when the kind has no row and when its row has no maker; callers must check.
    return row && row->stage.make ? std::unique_ptr<WidgetItem>(row->stage.make()) : nullptr;
}

// The call through the member pointer is virtual, so the real kind's override answers. The
// fallback is worked out by the caller, before it is known whether it will be needed.
template<typename Answer>
Answer FakeWidgetItem::askKind(Answer (WidgetItem::*question)() const, Answer otherwise) const
{
    const std::unique_ptr<WidgetItem> real = realItem();
    return real ? (real.get()->*question)() : otherwise;
}

WidgetItem::ContextMenu FakeWidgetItem::contextMenu() const
{
    // The fallback names WidgetItem explicitly, which calls the base version directly; a plain
    // contextMenu() would call this override again without end. The answers below follow the same
    // pattern.
    return askKind(&WidgetItem::contextMenu, WidgetItem::contextMenu());
}

bool FakeWidgetItem::keepsMapMenuAway() const
{
    return askKind(&WidgetItem::keepsMapMenuAway, WidgetItem::keepsMapMenuAway());
}

int FakeWidgetItem::ownEditState() const
{
    return askKind(&WidgetItem::ownEditState, WidgetItem::ownEditState());
}

bool FakeWidgetItem::copiedOnStage() const
{
    return askKind(&WidgetItem::copiedOnStage, WidgetItem::copiedOnStage());
}

bool FakeWidgetItem::fixedWhereDrawn() const
{
    return askKind(&WidgetItem::fixedWhereDrawn, WidgetItem::fixedWhereDrawn());
}

bool FakeWidgetItem::standsOnViewer() const
{
    return askKind(&WidgetItem::standsOnViewer, WidgetItem::standsOnViewer());
}

bool FakeWidgetItem::placedAtAnchor() const
{
    return askKind(&WidgetItem::placedAtAnchor, WidgetItem::placedAtAnchor());
}

bool FakeWidgetItem::onePerProject() const
{
    return askKind(&WidgetItem::onePerProject, WidgetItem::onePerProject());
}

QString FakeWidgetItem::onePerProjectName() const
{
    return askKind(&WidgetItem::onePerProjectName, WidgetItem::onePerProjectName());
}

// There is no answer to fall back on, so without a real item nothing is told.
void FakeWidgetItem::tellCountChanged(LxDocument *document) const
{
    if (const std::unique_ptr<WidgetItem> real = realItem())
        real->tellCountChanged(document);
}

// Gives the first grip of that kind, or null when the item has none.
ResizeHandle *gripOfKind(const WidgetItem &item, int kind)
{
    for (ResizeHandle *grip : item.grips) {
        if (grip->kind == kind)
            return grip;
    }
    return nullptr;
}
