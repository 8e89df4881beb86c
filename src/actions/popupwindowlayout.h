// What a pop-up window action needs to know of its document's pop-up windows:
// the stage size and where each window sits, as plain values.
#pragma once

#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QVector>

// The document implements this, so that pop-up window actions can name its
// windows without depending on the document or on the window item class.
class PopupWindowLayout
{
public:
    struct Window
    {
        QString name;
        int anchor = 4;     // 0..8, row by row from top-left
        QPointF position;   // stage position of the top-left corner
        QSizeF size;        // width and height of the window's rectangle
    };

    virtual ~PopupWindowLayout();

    // Width and height of the stage in pixels.
    virtual QSize stageSize() const = 0;
    // The pop-up windows in the order of the document's pop-up window list.
    virtual QVector<Window> popupWindows() const = 0;
};
