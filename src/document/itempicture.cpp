#include "document/itempicture.h"

#include "document/memoryshortage.h"
#include "document/picturedecoder.h"
#include "document/picturememory.h"
#include "document/sharedpictures.h"

#include <QGraphicsItem>
#include <QImageReader>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// The largest side of the copy an item shows while its picture is set
// aside: the most the stage draws of it.
constexpr int largestStandInSide = 4096;

// How long a picture that found too little memory to come back waits
// before it tries again.
constexpr int retryMs = 2000;

quint64 bytesHeldBy(const QPixmap &pixmap)
{
    return quint64(pixmap.width()) * quint64(pixmap.height()) * quint64(std::max(pixmap.depth(), 8) / 8);
}

// The picture read as SharedPictures reads it, in the format a pixmap keeps,
// so that taking it converts nothing on the window's thread.
PictureDecoder::Result readForItem(const PictureFile &file, QImageReader &reader, const std::atomic<bool> *stop)
{
    PictureDecoder::Result result;
    // Without the room for it, it is not begun: the next try costs little.
    if (!MemoryShortage::roomFor(MemoryShortage::decodeBytes(file.size()))) {
        result.outOfMemory = true;
        return result;
    }
    QImage image;
    if (!PictureFile::decode(reader, &image, nullptr, stop)) {
        result.outOfMemory = MemoryShortage::decodeBytes(file.size()) > 0
                             && !MemoryShortage::roomFor(MemoryShortage::decodeBytes(file.size()));
        result.problem = reader.errorString();
        return result;
    }
    const QImage::Format kept = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    image = PictureMemory::converted(std::move(image), kept, false, stop);
    if (image.isNull()) {
        result.outOfMemory = !PictureFile::stopAsked(stop);
        return result;
    }
    result.image = std::move(image);
    return result;
}

// The part of the picture at source, sharing its pixels where their rows
// allow.
QImage partOf(const QImage &whole, const QRect &source)
{
    if (source == whole.rect())
        return whole;
    if (whole.depth() != 32)
        return whole.copy(source);
    return QImage(whole.constScanLine(source.y()) + qsizetype(source.x()) * 4, source.width(), source.height(),
                  whole.bytesPerLine(), whole.format());
}

} // namespace

ItemPicture::ItemPicture(QGraphicsItem *owner, std::function<QString()> ownerName)
    : m_owner(owner)
    , m_ownerName(std::move(ownerName))
{
}

ItemPicture::ItemPicture(QGraphicsItem *owner, std::function<QString()> ownerName, const ItemPicture &other)
    : m_owner(owner)
    , m_ownerName(std::move(ownerName))
    , m_path(other.m_path)
    , m_pixmap(other.m_pixmap)
    , m_size(other.m_size)
    , m_setAside(other.m_setAside)
    , m_standInSource(other.m_standInSource)
    , m_standIn(other.m_standIn)
{
}

ItemPicture::~ItemPicture()
{
    stopReadingBack();
}

void ItemPicture::load(const QString &path)
{
    stopReadingBack();
    m_path = path;
    m_pixmap = path.isEmpty() ? QPixmap() : SharedPictures::load(path);
    m_size = m_pixmap.size();
    m_setAside = false;
    m_standIn = QPixmap();
    m_standInSource = QRectF();
}

void ItemPicture::clear()
{
    load(QString());
}

void ItemPicture::draw(QPainter *painter, const QRectF &target) const
{
    if (target.isEmpty() || m_size.isEmpty())
        return;
    m_drawnTarget = target;
    m_drawnVisible = painter->hasClipping() ? target.intersected(painter->clipBoundingRect()) : target;
    m_drawnScale = std::sqrt(std::abs(painter->deviceTransform().determinant()));
    if (!m_pixmap.isNull()) {
        painter->drawPixmap(target, m_pixmap, QRectF(m_pixmap.rect()));
        return;
    }
    if (m_standIn.isNull())
        return;
    const qreal across = target.width() / m_size.width();
    const qreal down = target.height() / m_size.height();
    const QRectF area(target.x() + m_standInSource.x() * across, target.y() + m_standInSource.y() * down,
                      m_standInSource.width() * across, m_standInSource.height() * down);
    painter->drawPixmap(area, m_standIn, QRectF(m_standIn.rect()));
}

QList<HeldPictures::Held> ItemPicture::heldPictures() const
{
    if (m_pixmap.isNull())
        return {};
    return {{HeldPictures::pictureOf(m_path, m_ownerName ? m_ownerName() : QString()), bytesHeldBy(m_pixmap),
             m_pixmap.cacheKey()}};
}

void ItemPicture::setPicturesAside()
{
    // A picture on its way back stays aside.
    stopReadingBack();
    if (m_pixmap.isNull() || bytesHeldBy(m_pixmap) < leastBytesSetAside)
        return;
    // What the item showed of the picture stays on show, at the size it was
    // drawn: the part of the target not clipped away.
    m_standIn = QPixmap();
    m_standInSource = QRectF();
    if (!m_drawnVisible.isEmpty() && !m_drawnTarget.isEmpty()) {
        const qreal across = m_size.width() / m_drawnTarget.width();
        const qreal down = m_size.height() / m_drawnTarget.height();
        const QRect source = QRectF((m_drawnVisible.x() - m_drawnTarget.x()) * across,
                                    (m_drawnVisible.y() - m_drawnTarget.y()) * down,
                                    m_drawnVisible.width() * across, m_drawnVisible.height() * down)
                                 .toAlignedRect()
                                 .intersected(QRect(QPoint(), m_size));
        if (!source.isEmpty()) {
            const QSize shown = (m_drawnVisible.size() * m_drawnScale)
                                    .toSize()
                                    .expandedTo(QSize(1, 1))
                                    .boundedTo(source.size())
                                    .boundedTo(QSize(largestStandInSide, largestStandInSide));
            // Drawn whole at its own size, a copy would take what the
            // picture takes: it is kept.
            if (shown == m_size)
                return;
            const QImage whole = m_pixmap.toImage();
            const QImage part = partOf(whole, source);
            // Shown at its own size, the part is copied out of the picture
            // that goes.
            const QImage small = shown == part.size() ? part.copy()
                                                      : part.scaled(shown, Qt::IgnoreAspectRatio,
                                                                    Qt::SmoothTransformation);
            if (!small.isNull()) {
                m_standIn = QPixmap::fromImage(small);
                m_standInSource = QRectF(source);
            }
        }
    }
    m_pixmap = QPixmap();
    m_setAside = true;
}

void ItemPicture::takePicturesBack()
{
    if (!m_setAside || m_readingBack)
        return;
    const PictureFile file(m_path);
    PictureDecoder *decoder = PictureDecoder::instance();
    // A picture gone meanwhile leaves the item as it shows now.
    if (!decoder || !file.canOpen())
        return;
    m_readingBack = decoder->start(file, &readForItem, [this, decoder](PictureDecoder::Result result) {
        m_readingBack = 0;
        if (result.image.isNull()) {
            // Where the memory is not there yet (what the publish held may
            // still be on its way out), the copy stays on show and the
            // picture is tried again a little later; a file that no longer
            // reads leaves the copy.
            if (result.outOfMemory && !HeldPictures::areSetAside()) {
                QTimer::singleShot(retryMs, decoder, [this, alive = std::weak_ptr<const void>(m_alive)] {
                    if (!alive.expired() && !HeldPictures::areSetAside())
                        takePicturesBack();
                });
            }
            return;
        }
        m_pixmap = QPixmap::fromImage(std::move(result.image));
        m_size = m_pixmap.size();
        m_setAside = false;
        m_standIn = QPixmap();
        m_standInSource = QRectF();
        if (m_owner)
            m_owner->update();
    });
}

void ItemPicture::stopReadingBack()
{
    if (!m_readingBack)
        return;
    if (PictureDecoder *decoder = PictureDecoder::instance())
        decoder->withdraw(m_readingBack);
    m_readingBack = 0;
}
