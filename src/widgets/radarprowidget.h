// The property panel of a radar.
#pragma once

#include <QList>
#include <QPointer>
#include <QScrollArea>

class LxDocument;
class QGraphicsItem;
class RadarItem;

class RadarProwidget : public QScrollArea
{
    Q_OBJECT

public:
    explicit RadarProwidget(QWidget *parent = nullptr);
    ~RadarProwidget() override;

    void setDocument(LxDocument *document);
    // Binds the radars among the items; the first one is edited.
    void setItems(QList<QGraphicsItem *> items);
    // A radar being deleted leaves the panel; no slot reaches it again.
    void forgetRadar(RadarItem *radar);

    RadarItem *boundRadar() const { return m_items.isEmpty() ? nullptr : m_items.first(); }

private:
    QList<RadarItem *> m_items;
    QPointer<LxDocument> m_document;
};
