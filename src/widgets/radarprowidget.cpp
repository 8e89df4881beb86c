#include "widgets/radarprowidget.h"

#include "document/lxdocument.h"
#include "widgets/radaritem.h"

RadarProwidget::RadarProwidget(QWidget *parent)
    : QScrollArea(parent)
{
}

RadarProwidget::~RadarProwidget()
{
    for (RadarItem *radar : std::as_const(m_items)) {
        if (radar->panel == this)
            radar->panel = nullptr;
    }
}

void RadarProwidget::setDocument(LxDocument *document)
{
    m_document = document;
}

void RadarProwidget::setItems(QList<QGraphicsItem *> items)
{
    m_items.clear();
    for (QGraphicsItem *item : std::as_const(items)) {
        if (auto *radar = dynamic_cast<RadarItem *>(item))
            m_items.append(radar);
    }
    if (RadarItem *radar = boundRadar())
        radar->panel = this;
}

void RadarProwidget::forgetRadar(RadarItem *radar)
{
    m_items.removeAll(radar);
}
