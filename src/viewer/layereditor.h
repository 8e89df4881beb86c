// The left-hand part of the tour timeline: one row a layer of the tour with
// its name, the current layer marked; a click on a row makes it current.
#pragma once

#include "viewer/timelinepane.h"

class LxLayer;
class LxTour;

class LayerEditor : public TimelinePane
{
    Q_OBJECT

public:
    explicit LayerEditor(QWidget *parent = nullptr);
    ~LayerEditor() override;

    LxTour *tour() const { return m_pTour; }

signals:
    void currentLayerChanged(LxLayer *pLayer);

public slots:
    void vScrollChange(int value);
    void setTour(LxTour *pTour);

protected:
    void renderContent(QPainter &painter) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    LxTour *m_pTour = nullptr;   // not owned
    int m_nFirstRow = 0;
};
