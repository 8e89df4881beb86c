// A plain widget kind for tests: any type id, centred as every kind centres
// itself, remembering each centre it was given. What the stage and the
// document ask of an item it answers as a real item of its kind does.
#pragma once

#include "items/widgetitem.h"
#include "items/widgettype.h"

#include <QList>

#include <memory>

class ResizeHandle;

class FakeWidgetItem : public WidgetItem
{
public:
    explicit FakeWidgetItem(int kind = WidgetType::Button, QGraphicsItem *parent = nullptr);
    ~FakeWidgetItem() override;

    int type() const override;
    QGraphicsItem *createAt(QPointF centre) override;
    WidgetItem *clone() override;
    void setCenter(QPointF centre) override;
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    ContextMenu contextMenu() const override;
    bool keepsMapMenuAway() const override;
    int ownEditState() const override;
    bool copiedOnStage() const override;
    bool fixedWhereDrawn() const override;
    bool standsOnViewer() const override;
    bool placedAtAnchor() const override;
    bool onePerProject() const override;
    QString onePerProjectName() const override;
    void tellCountChanged(LxDocument *document) const override;

    const int kind;
    QList<QPointF> centres;
    static int nameCounter;

private:
    FakeWidgetItem(const FakeWidgetItem &other);

    // A new real item of the kind, or null for a number no kind has.
    std::unique_ptr<WidgetItem> realItem() const;
    // The real item's answer; otherwise for a number no kind has.
    template<typename Answer>
    Answer askKind(Answer (WidgetItem::*question)() const, Answer otherwise) const;
};

// The item's grip of that kind, or null.
ResizeHandle *gripOfKind(const WidgetItem &item, int kind);
