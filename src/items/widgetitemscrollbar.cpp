// The scroll-bar skin of WidgetItem: loading, tinting, painting and the
// composed button pictures.

#include "items/stageresources.h"
#include "items/widgetitem.h"

#include <QHash>
#include <QPainter>

namespace {

// Draws an item's scroll bars from two skins, one horizontal and one vertical, tinted to the
// item's colour. setScrollBarColor drops both skins, loads them again and tints them; the paint
// methods and the composed button pictures then read the tinted results and the untinted arrows.
// In each pair of pictures the first is the mask and the second the base. Decoded and tinted
// pictures sit in static tables that items share, without a lock, so loading and tinting belong on
// one thread.
constexpr int barThickness = 17;
constexpr int buttonLength = 18;
constexpr int thumbLength = 26;
// Below these lengths a bar does not fit; with both bars drawn the corner
// takes another bar's thickness.
constexpr double minimumBarLength = 62;
// 62 is two buttons of 18 and a thumb of 26; the corner's 17 makes it 79.
constexpr double minimumBarLengthWithCorner = 79;

// One pixel of a tinted picture: the base pixel c1 brightened towards the
// tint at the mask pixel c0's brightness, in a screen blend.
QRgb blendSkinPixel(float hue, float saturation, float value, QRgb c0, QRgb c1)
{
    // A pixel that is fully clear in either picture stays clear; any other comes out fully opaque,
    // so partial alpha is not carried over.
    if (qAlpha(c0) == 0 || qAlpha(c1) == 0)
        return qRgba(0, 0, 0, 0);
    const QColor shade = QColor::fromHsvF(hue, saturation, value * QColor(c0).valueF(), 1.0f);
    // Screening never darkens: a base of 100 with a shade of 51 gives 155 * 51 / 255 + 100 = 131,
    // and a shade of 0 leaves the base as it is.
    const auto screen = [](int base, int shadeComponent) {
        return int((255 - base) * shadeComponent / 255.0 + base);
    };
    return qRgba(screen(qRed(c1), shade.red()), screen(qGreen(c1), shade.green()),
                 screen(qBlue(c1), shade.blue()), 255);
}

void loadSkinImage(QImage &slot, const QString &resource)
{
    // The skin's pictures are compiled in and never change: each is decoded
    // once, and every item shares it (opening a project of many text areas
    // would otherwise decode them again for each).
    static QHash<QString, QImage> decoded;
    if (!slot.isNull())
        return;
    auto found = decoded.constFind(resource);
    // A picture that fails to load is stored too, as a null image, and is not tried again.
    if (found == decoded.constEnd())
        found = decoded.insert(resource, QImage(resource));
    // The copy shares the decoded pixels and keeps their cache key, by which tintScrollBarImages
    // recognises the same picture in another item.
    slot = *found;
}

void drawWhole(QPainter *painter, const QRect &target, const QImage &image)
{
    if (!image.isNull())
        painter->drawImage(target, image);
}

// The button background with its arrow over it, both from the top left.
QImage composedButton(const QImage &background, const QImage &arrow, QSize size)
{
    if (background.isNull() || arrow.isNull())
        return QImage();
    QImage result(size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the pictures are drawn unscaled, so whatever they
    // do not cover must be cleared first.
    result.fill(qRgba(0, 0, 0, 0));
    QPainter painter(&result);
    painter.drawImage(0, 0, background);
    painter.drawImage(0, 0, arrow);
    return result;
}

} // namespace

void WidgetItem::setScrollBarColor(const QColor &color)
{
    scrollBarColor = color;
    // The colour's own alpha is replaced by the item's percentage. It enters the tint's cache key
    // but not the pixels, which blendSkinPixel makes either opaque or clear.
    scrollBarColor.setAlpha(alphaOfPercent(scrollBarAlpha));
    // loadSkinImage leaves filled slots alone, so they are emptied first; both directions must be
    // loaded before the tinting, which covers both.
    releaseScrollBarImages();
    loadScrollBarImages(true);
    loadScrollBarImages(false);
    tintScrollBarImages(scrollBarColor);
}

void WidgetItem::releaseScrollBarImages()
{
    hScrollBarSkin = ScrollBarSkin();
    vScrollBarSkin = ScrollBarSkin();
}

void WidgetItem::loadScrollBarImages(bool vertical)
{
    // Comes before the first picture is asked for, since a failed load would stay in the table as
    // null.
    initStageResources();
    ScrollBarSkin &skin = vertical ? vScrollBarSkin : hScrollBarSkin;
    const QString prefix = vertical ? QStringLiteral(":/ScrollBar/vsb") : QStringLiteral(":/ScrollBar/hsb");
    for (int i = 0; i < 2; ++i) {
        const QString number = QString::number(i) + QStringLiteral(".png");
        loadSkinImage(skin.thumb[i], prefix + QStringLiteral("Bar") + number);
        loadSkinImage(skin.button[i], prefix + QStringLiteral("BtnBGNormal") + number);
        loadSkinImage(skin.pressedButton[i], prefix + QStringLiteral("BtnBGPressed") + number);
        loadSkinImage(skin.track[i], prefix + QStringLiteral("Track") + number);
    }
    // Arrows have one picture each and are not tinted: index 0 is up or left, 1 is down or right.
    loadSkinImage(skin.arrows[0], prefix + (vertical ? QStringLiteral("UpArrow.png") : QStringLiteral("LeftArrow.png")));
    loadSkinImage(skin.arrows[1], prefix + (vertical ? QStringLiteral("DownArrow.png") : QStringLiteral("RightArrow.png")));
}

void WidgetItem::tintScrollBarImages(const QColor &tint)
{
    // A project holds many items of a few colours over the same shared skin
    // pictures: each tint of a pair is made once and shared. Pictures are
    // told apart by their cache keys, which no other picture ever takes.
    static QHash<QString, QImage> tinted;
    const auto shared = [&tint](const QImage &mask, const QImage &base) {
        const QString key = QStringLiteral("%1 %2 %3")
                                .arg(QString::number(tint.rgba(), 16), QString::number(mask.cacheKey()),
                                     QString::number(base.cacheKey()));
        auto found = tinted.constFind(key);
        if (found == tinted.constEnd()) {
            // Bounds the table: at 256 tints it is emptied whole. Items keep their pictures,
            // because each holds its own shared copy, and found is set again by the insert below.
            if (tinted.size() >= 256)
                tinted.clear();
            found = tinted.insert(key, tintImage(tint, mask, base));
        }
        return *found;
    };
    for (ScrollBarSkin *skin : {&vScrollBarSkin, &hScrollBarSkin}) {
        skin->tintedThumb = shared(skin->thumb[0], skin->thumb[1]);
        skin->tintedButton = shared(skin->button[0], skin->button[1]);
        skin->tintedPressedButton = shared(skin->pressedButton[0], skin->pressedButton[1]);
        skin->tintedTrack = shared(skin->track[0], skin->track[1]);
    }
}

// The result takes the mask's size. A larger base is cut off and a smaller one counts as clear
// beyond its edge: with a mask 18 wide over a base 16 wide, columns 16 and 17 come out clear. A
// null base gives a wholly clear picture, a null mask a null one.
QImage WidgetItem::tintImage(const QColor &tint, const QImage &mask, const QImage &base)
{
    if (mask.isNull())
        return QImage();
    float hue = 0, saturation = 0, value = 0;
    // A grey tint has no hue and reports -1, which fromHsvF accepts.
    tint.getHsvF(&hue, &saturation, &value);

    const QImage maskPixels = mask.convertToFormat(QImage::Format_ARGB32);
    const QImage basePixels = base.convertToFormat(QImage::Format_ARGB32);
    QImage result(mask.size(), QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        const auto *maskLine = reinterpret_cast<const QRgb *>(maskPixels.constScanLine(y));
        const auto *baseLine = y < basePixels.height()
            ? reinterpret_cast<const QRgb *>(basePixels.constScanLine(y)) : nullptr;
        auto *out = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb basePixel = baseLine && x < basePixels.width() ? baseLine[x] : qRgba(0, 0, 0, 0);
            out[x] = blendSkinPixel(hue, saturation, value, maskLine[x], basePixel);
        }
    }
    return result;
}

// Paints from back to front: track, buttons, thumb, then arrows over the buttons. alsoVertical
// keeps the right button and the thumb out of the corner, while the track still runs the full
// width.
void WidgetItem::paintHScrollBar(QPainter *painter, bool alsoVertical) const
{
    const QRectF r = rect();
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    if (h <= barThickness || w <= (alsoVertical ? minimumBarLengthWithCorner : minimumBarLength))
        return;
    const ScrollBarSkin &skin = hScrollBarSkin;
    const int top = int(y + h - barThickness);

    if (!skin.tintedTrack.isNull()) {
        const QRect track(int(x), top, int(w), barThickness);
        // Saved because the moved brush origin would otherwise stay in force for whatever is
        // painted next.
        painter->save();
        // The track picture tiles along the bar from the bar's own corner.
        painter->setBrushOrigin(track.topLeft());
        painter->fillRect(track, QBrush(skin.tintedTrack));
        painter->restore();
    }
    const QRect leftButton(int(x), top, buttonLength, barThickness);
    // For x 0 and a width of 200 the button starts at 182, or at 165 with a vertical bar.
    const QRect rightButton(int(x + w - (alsoVertical ? buttonLength + barThickness : buttonLength)), top,
                            buttonLength, barThickness);
    // The thumb sits in the middle of the free length and follows no scroll position: a width of
    // 200 puts it at 87, or at 78 with the corner taken off (91.5 - 13, cut to a whole number).
    const double middle = alsoVertical ? (w - barThickness) / 2 : w / 2;
    drawWhole(painter, leftButton, skin.tintedButton);
    drawWhole(painter, rightButton, skin.tintedButton);
    drawWhole(painter, QRect(int(x + middle - thumbLength / 2), top, thumbLength, barThickness),
              skin.tintedThumb);
    drawWhole(painter, leftButton, skin.arrows[0]);
    drawWhole(painter, rightButton, skin.arrows[1]);
}

void WidgetItem::paintVScrollBar(QPainter *painter, bool alsoHorizontal) const
{
    const QRectF r = rect();
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    if (w <= barThickness || h <= (alsoHorizontal ? minimumBarLengthWithCorner : minimumBarLength))
        return;
    const ScrollBarSkin &skin = vScrollBarSkin;
    const int left = int(x + w - barThickness);

    if (!skin.tintedTrack.isNull()) {
        const QRect track(left, int(y), barThickness, int(h));
        painter->save();
        painter->setBrushOrigin(track.topLeft());
        painter->fillRect(track, QBrush(skin.tintedTrack));
        painter->restore();
    }
    const QRect upButton(left, int(y), barThickness, buttonLength);
    // For y 0 and a height of 100 this starts at 82, or at 65 above a horizontal bar.
    const QRect downButton(left, int(y + h - (alsoHorizontal ? buttonLength + barThickness : buttonLength)),
                           barThickness, buttonLength);
    const double middle = alsoHorizontal ? (h - barThickness) / 2 : h / 2;
    drawWhole(painter, upButton, skin.tintedButton);
    drawWhole(painter, downButton, skin.tintedButton);
    drawWhole(painter, QRect(left, int(y + middle - thumbLength / 2), barThickness, thumbLength),
              skin.tintedThumb);
    drawWhole(painter, upButton, skin.arrows[0]);
    drawWhole(painter, downButton, skin.arrows[1]);
}

// Null as long as the skin is not loaded and tinted, as are the other seven button pictures.
QImage WidgetItem::leftButtonImage() const
{
    return composedButton(hScrollBarSkin.tintedButton, hScrollBarSkin.arrows[0], QSize(buttonLength, barThickness));
}

QImage WidgetItem::leftButtonPressedImage() const
{
    return composedButton(hScrollBarSkin.tintedPressedButton, hScrollBarSkin.arrows[0],
                          QSize(buttonLength, barThickness));
}

QImage WidgetItem::rightButtonImage() const
{
    return composedButton(hScrollBarSkin.tintedButton, hScrollBarSkin.arrows[1], QSize(buttonLength, barThickness));
}

QImage WidgetItem::rightButtonPressedImage() const
{
    return composedButton(hScrollBarSkin.tintedPressedButton, hScrollBarSkin.arrows[1],
                          QSize(buttonLength, barThickness));
}

// The vertical bar's buttons swap the sides: 17 wide and 18 high.
QImage WidgetItem::upButtonImage() const
{
    return composedButton(vScrollBarSkin.tintedButton, vScrollBarSkin.arrows[0], QSize(barThickness, buttonLength));
}

QImage WidgetItem::upButtonPressedImage() const
{
    return composedButton(vScrollBarSkin.tintedPressedButton, vScrollBarSkin.arrows[0],
                          QSize(barThickness, buttonLength));
}

QImage WidgetItem::downButtonImage() const
{
    return composedButton(vScrollBarSkin.tintedButton, vScrollBarSkin.arrows[1], QSize(barThickness, buttonLength));
}

QImage WidgetItem::downButtonPressedImage() const
{
    return composedButton(vScrollBarSkin.tintedPressedButton, vScrollBarSkin.arrows[1],
                          QSize(barThickness, buttonLength));
}

// Any orientation but Qt::Vertical gives the horizontal skin. The reference is to the item's own
// member, so its pictures change with the next setScrollBarColor.
const WidgetItem::ScrollBarSkin &WidgetItem::scrollBarSkin(Qt::Orientation orientation) const
{
    return orientation == Qt::Vertical ? vScrollBarSkin : hScrollBarSkin;
}

const QImage &WidgetItem::scrollBarThumbImage(Qt::Orientation orientation) const
{
    return scrollBarSkin(orientation).tintedThumb;
}

const QImage &WidgetItem::scrollBarTrackImage(Qt::Orientation orientation) const
{
    return scrollBarSkin(orientation).tintedTrack;
}
