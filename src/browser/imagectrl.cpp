/*
 * Shows a picture in a label inside a scroll area and zooms by resizing the label, which stretches
 * its pixmap to fit. The pixmap keeps its original size, so each scale is computed from the full
 * picture and repeated zooming loses no quality.
 */
#include "browser/imagectrl.h"

#include "document/picturefile.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>

#include <cmath>

ImageCtrl::ImageCtrl(QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("ImageCtrl"));
    resize(400, 300);
    // The label keeps the size scaleImage() gives it; a resizable widget would be fitted to the
    // area instead.
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    pImageLabel = new QLabel;
    pImageLabel->setObjectName(QStringLiteral("pImageLabel"));
    pImageLabel->resize(100, 100);
    pImageLabel->setAlignment(Qt::AlignCenter);
    setWidget(pImageLabel);

    setBackgroundRole(QPalette::Dark);
    pImageLabel->setBackgroundRole(QPalette::Base);
    pImageLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    pImageLabel->setScaledContents(true);
}

ImageCtrl::~ImageCtrl() = default;

void ImageCtrl::setImage(QString strFileName)
{
    update();
    // A pipe in the library would be waited on for ever: it is not opened.
    const QImage image = PictureFile(strFileName).read();
    if (image.isNull())
        return;
    pImageLabel->setPixmap(QPixmap::fromImage(image));
    m_scaleFactor = 1.0;
    scaleImage(1.0);
}

void ImageCtrl::scaleImage(double value)
{
    m_scaleFactor = value;
    const QPixmap picture = pImageLabel->pixmap();
    if (picture.isNull())
        return;
    // Rounds to the nearest pixel: 101 pixels at 0.5 give 50.5, which becomes 51.
    pImageLabel->resize(int(std::floor(picture.width() * value + 0.5)),
                        int(std::floor(picture.height() * value + 0.5)));
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()})
        bar->setValue(int(value * bar->value() + (value - 1) * bar->pageStep() / 2));
}

void ImageCtrl::ImageScaleChanged(int value)
{
    const double scale = value / 100.0;
    // The same percentage gives the same double, so an exact comparison is enough to skip a
    // repeat.
    if (scale == m_scaleFactor)
        return;
    scaleImage(scale);
}
