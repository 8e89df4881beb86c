// What both editors of the tour timeline share: their content is drawn into
// a pixmap of the widget's size whenever it changes, and painting shows only
// that pixmap; both draw the same grey strip along the top.
#pragma once

#include <QPixmap>
#include <QWidget>

class QPainter;

class TimelinePane : public QWidget
{
    Q_OBJECT

public:
    explicit TimelinePane(QWidget *parent = nullptr);
    ~TimelinePane() override;

    // The height of the strip along the top, which names the tour or
    // numbers the seconds: 20 pixels, or taller where a line of the font
    // needs it. The layers' rows follow below it.
    int headerHeight() const;
    // The height of a layer's row: 20 pixels, or taller where a line of the
    // font needs it (a desktop set to larger text, a family with a taller
    // line), so that a layer's name stands whole in its row. Both editors
    // share it, row beside row.
    int rowHeight() const;
    // Where the row of the layer shown index rows below the first begins.
    int rowTop(int index) const { return headerHeight() + index * rowHeight(); }

    // At least the strip and one row, in the rows' height at the font, so
    // that the main window keeps to a short screen at a large font; four
    // where there is room.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

public slots:
    // Draws the content again and shows it.
    void updateContent();

protected:
    // Draws the content below the strip; the pixmap is white and carries the
    // strip already.
    virtual void renderContent(QPainter &painter) = 0;
    // Drops the pixmap for one of the new size, which is drawn at once.
    void resizeCache(const QSize &size);
    void paintEvent(QPaintEvent *event) override;

private:
    void render();

    QPixmap m_cache;
};
