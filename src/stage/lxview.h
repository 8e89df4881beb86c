// The view that shows a project's stage in its window.
#pragma once

#include <QGraphicsView>

class LxView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit LxView(QWidget *parent = nullptr);
    ~LxView() override;

public slots:
    // The group-select tool drags a rubber band; every other tool drags
    // nothing of the view's own.
    void setWidgetType(int wtType);
};
