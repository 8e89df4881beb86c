// The picture a stage item shows from a file (an image, a button's or a
// hotspot's state), read through SharedPictures. A large one is one of the
// program's HeldPictures: while a publish reads the panoramas, the item
// lets go of it and draws what it showed of it from a copy of the size it
// was drawn at; afterwards the file is read again away from the window's
// thread (PictureDecoder), the copy on show meanwhile.
#pragma once

#include "document/heldpictures.h"

#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QGraphicsItem;
class QPainter;

class ItemPicture : public HeldPictures::Holder
{
public:
    // owner is drawn again when the picture comes back; ownerName names it
    // to the author in a message about memory.
    ItemPicture(QGraphicsItem *owner, std::function<QString()> ownerName);
    // The other's picture, for another owner.
    ItemPicture(QGraphicsItem *owner, std::function<QString()> ownerName, const ItemPicture &other);
    ItemPicture(const ItemPicture &) = delete;
    ItemPicture &operator=(const ItemPicture &) = delete;
    ~ItemPicture() override;

    // Shows the picture of the file at path (see SharedPictures; nothing
    // for an empty path or a file that cannot be opened).
    void load(const QString &path);
    void clear();

    // Whether there is no picture, neither held nor set aside.
    bool isNull() const { return m_pixmap.isNull() && !m_setAside; }
    // The picture's size, also while it is set aside.
    QSize size() const { return m_size; }
    int width() const { return m_size.width(); }
    int height() const { return m_size.height(); }
    // The picture held; null while it is set aside or on its way back.
    const QPixmap &pixmap() const { return m_pixmap; }

    // Draws the whole picture over target, in the painter's coordinates.
    void draw(QPainter *painter, const QRectF &target) const;

    // Pictures smaller than this are kept during a publish: reading them
    // again costs more than the room they take.
    static constexpr quint64 leastBytesSetAside = quint64(4) << 20;

private:
    QList<HeldPictures::Held> heldPictures() const override;
    void setPicturesAside() override;
    void takePicturesBack() override;
    void stopReadingBack();

    QGraphicsItem *m_owner;
    std::function<QString()> m_ownerName;
    QString m_path;
    QPixmap m_pixmap;
    QSize m_size{0, 0};   // a null pixmap's
    bool m_setAside = false;
    int m_readingBack = 0;
    // Where the picture was drawn last, in the painter's coordinates then:
    // the target, the part of it not clipped, and device pixels a unit.
    mutable QRectF m_drawnTarget;
    mutable QRectF m_drawnVisible;
    mutable qreal m_drawnScale = 1;
    // While set aside: the part of the picture shown then, in the picture's
    // pixels, and a copy of it at the size it was drawn.
    QRectF m_standInSource;
    QPixmap m_standIn;
    // Expires with the picture: a try planned for later finds it gone.
    std::shared_ptr<const void> m_alive = std::make_shared<char>();
};
