// A video player placed on the skin or in a scene. The stage shows the
// poster (the picture before and after playback; while the skin is edited, a
// placeholder until one is chosen) and, in the standard style, a still
// control bar along the bottom.
#pragma once

#include "items/widgetitem.h"
#include "items/widgettype.h"

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QString>

class VideoProWidget;

class VideoItem : public WidgetItem
{
public:
    enum { Type = WidgetType::typeId(WidgetType::Video) };
    // The control-bar styles; a file may hold other numbers, kept as they are.
    enum Style { StandardStyle = 0, NoBarStyle = 1 };

    explicit VideoItem(QGraphicsItem *parent = nullptr);
    // For clone: the fields, the rect, the name, the viewer and the panel;
    // the copy shows the placeholder and starts without actions.
    VideoItem(const VideoItem &other);
    ~VideoItem() override;

    int type() const override;
    // In the scene, at its point in the picture; out of it, on the stage.
    bool placedAtAnchor() const override { return anchoredToImage; }
    void walkFilePaths(FilePathWalk &walk) override;

    QGraphicsItem *createAt(QPointF centre) override;
    WidgetItem *clone() override;
    void setCenter(QPointF centre) override;
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void paintEditorMarks(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Stores the poster's path and shows the picture. A relative path is
    // read from baseFolder. An empty path, or one that names no readable
    // picture, keeps the picture on show.
    void setInitEndFilePath(const QString &path, const QString &baseFolder = QString());
    void setFilePath(const QString &path) { filePath = path; }
    // Whether the picture on show is the placeholder, not a poster.
    bool showsPlaceholder() const { return pixmap.cacheKey() == placeholderKey; }

    static int nameCounter;

    QColor bgColor;       // not drawn on the stage
    QColor trackColor = QColor(255, 255, 255, 255);
    QColor slideColor = QColor(186, 186, 186, 120);
    QString initEndFilePath;
    bool autoPlay = true;
    bool loop = true;
    int style = StandardStyle;
    QPixmap pixmap;       // what the stage draws
    QString filePath;     // the video, relative to the project folder
    QPointer<VideoProWidget> panel; // the panel that last bound this item
    int anchor = 0;       // 0 top left .. 8 bottom right

private:
    // Where the picture is drawn: above the bar, or over the whole item.
    QRectF pictureArea() const;

    // The cache key of the placeholder's picture, which pixmap holds until
    // a poster replaces it.
    qint64 placeholderKey = 0;
};
