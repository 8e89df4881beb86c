// A scroll area that shows one image at a chosen scale, centred, with
// scroll bars when it is larger than the area.
#pragma once

#include <QScrollArea>

class QLabel;

class ImageCtrl : public QScrollArea
{
    Q_OBJECT

public:
    explicit ImageCtrl(QWidget *parent = nullptr);
    ~ImageCtrl() override;

    double scaleFactor() const { return m_scaleFactor; }
    QLabel *imageLabel() const { return pImageLabel; }

public slots:
    // Shows the image at its pixel size; a file that is no image leaves the
    // picture shown.
    void setImage(QString strFileName);
    void scaleImage(double value);
    // A scale in percent.
    void ImageScaleChanged(int value);

private:
    QLabel *pImageLabel = nullptr;
    double m_scaleFactor = 1.0;
};
