// A still picture on the skin, anchored in the viewer window, that runs its
// actions when clicked. In display mode 0 the item takes the picture's own
// size and shows it unscaled; in mode 1 the picture is stretched over it.
#pragma once

#include "document/itempicture.h"
#include "items/widgetitem.h"
#include "items/widgettype.h"

#include <QPointer>
#include <QString>

class LxImageProWidget;

class ImageItem : public WidgetItem
{
public:
    enum { Type = WidgetType::typeId(WidgetType::Image) };
    enum DisplayMode { ActualSize = 0, Stretched = 1 };

    explicit ImageItem(QGraphicsItem *parent = nullptr);
    // For clone: the rect, name, viewer, picture, mode, anchor and panel;
    // the actions are not copied.
    ImageItem(const ImageItem &other);
    ~ImageItem() override;

    int type() const override;

    QGraphicsItem *createAt(QPointF centre) override;
    WidgetItem *clone() override;
    void setCenter(QPointF centre) override;
    void walkFilePaths(FilePathWalk &walk) override;
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void paintEditorMarks(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Stores the path and loads the picture from it; the size stays.
    void setFilePath(const QString &path);
    // Whether a picture was loaded from the path.
    bool hasPicture() const { return !picture.isNull(); }
    // The picture the author chose: at Actual Size the item takes its size
    // from its top-left corner. On the stage, the picture and the size are
    // one undo step.
    void choosePicture(const QString &path);

    // Sets the display mode and what goes with it: in mode 0 the item takes
    // the picture's size from its top-left corner (a missing or unreadable
    // picture keeps the size the item has) and cannot be resized. On the
    // stage, the mode and the size are one undo step.
    void setDisplayMode(int mode);
    // In mode 0, the picture's size where the item draws it, centred in its
    // frame: an item of another size keeps its picture where it stood (an
    // earlier version saved such items, and a picture may have been
    // changed since). For a project being read.
    void fitAroundPicture();

    // At Actual Size, the mode and the picture; else the mode alone.
    QVariant sizingSettings() const override;
    void restoreSizingSettings(const QVariant &settings) override;

    static int nameCounter;

    QString normalImage;    // absolute, or relative to the project folder
    ItemPicture picture;    // null while nothing could be loaded
    QPointer<LxImageProWidget> panel; // the panel that last bound this image
    int displayMode = Stretched;
    int anchor = 0;         // 0 top left .. 8 bottom right

private:
    // In mode 0, the picture's size from the top-left corner.
    void fitToPicture();
};
