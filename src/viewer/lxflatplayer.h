// Shows a flat image (a floor plan or a flat picture): the view is a window
// on the image in image pixels, scaled into the viewport over black. The
// view and the items' points it takes and gives are those the record
// keeps (FlatPoints): points of the picture as its bytes lie, at the size
// they were taken on; it draws the picture as it shows, turned and at the
// size its file has now.
#pragma once

#include "document/flatpoints.h"
#include "viewer/lxpanoplayer.h"

#include <QRect>

class LxFlatPlayer : public LxPanoPlayer
{
public:
    LxFlatPlayer();
    ~LxFlatPlayer() override;

    void setPanoInfo(LxPanoInfo *pano) override;
    void setOutputBuffer(uint32_t *pixels, int width, int height) override;
    // The image pixel at the centre of the view; seek is not used.
    void setYaw(float yaw, bool seek) override;
    float yaw() const override { return m_yaw; }
    // The image edges are the limits: these have no effect.
    void setYawMax(float) override {}
    void setYawMin(float) override {}
    void setPitch(float pitch) override;
    float pitch() const override { return m_pitch; }
    void setPitchMax(float) override {}
    void setPitchMin(float) override {}
    // The number of image pixels across the view.
    void setFov(float fov) override;
    // Across and down the picture as it shows, as the pointer moves over it.
    void moveView(float yawBy, float pitchBy, float fovBy) override;
    // A step changes the field by a pixel at least, and a step out ends at
    // the field that shows the whole picture, unless the view shows more
    // already.
    void scaleField(double factor) override;
    float fov() const override { return m_fov; }
    void setFovMax(float) override {}
    void setFovMin(float) override {}
    float speedUnit() const override { return 2.0f; }
    bool render() override;
    bool hasView() const override { return m_pano && m_pixels && hasLayout(); }
    int imageWidth() const override { return m_source.width(); }
    int imageHeight() const override { return m_source.height(); }
    void screenToPano(int x, int y, int *imageX, int *imageY, float *yawDeg,
                      float *pitchDeg) override;
    void panoToScreen(float yaw, float pitch, float imageX, float imageY, float *x,
                      float *y) override;

    virtual void projectItems();
    void updateItemPositions() override { projectItems(); }
    virtual void reportView(float yaw, float pitch, float fov);

    // The least field and the parts of the picture and of the viewport
    // drawn, in the pixels of the picture as it shows.
    float fovMin() const { return m_fovMin; }
    QRect sourceRect() const { return m_source; }
    QRect targetRect() const { return m_target; }
    // The least field, in the pixels of the picture as it shows, that shows
    // the whole picture in the viewport; 0 without a picture or a viewport.
    int wholePictureField() const;

private:
    bool hasLayout() const;
    void layout();
    // The view's centre and field on the picture as it shows.
    void showCentre(double x, double y);
    void showField(double field);

    FlatPoints m_points;
    // The view as kept.
    float m_yaw = 0;
    float m_pitch = 0;
    float m_fov = 0;
    // The view on the picture as it shows.
    int m_centreX = 0;
    int m_centreY = 0;
    float m_shownFov = 0;
    float m_fovMin = 1;
    int m_reportMode = 1;
    QRect m_source;   // the visible part of the image
    QRect m_target;   // where it is drawn in the viewport
};
