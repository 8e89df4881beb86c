// Renders a cylindrical panorama: columns spread evenly over the horizontal
// field, rows following the tangent of the elevation.
#pragma once

#include "viewer/lxspanplayer.h"

#include <vector>

class LxCylinderPlayer : public LxSpanPlayer
{
public:
    LxCylinderPlayer();
    ~LxCylinderPlayer() override;

    void setPanoInfo(LxPanoInfo *pano) override;
    // Always looks for a fitting yaw towards the middle of the yaw range.
    void setYaw(float yaw, bool seek) override;
    void setPitch(float pitch) override;
    float speedUnit() const override { return Pi / 392; }
    bool imagePointOf(double yawDeg, double pitchDeg, QPoint *point) const override;
    // The picture point of a ray, its turn A from the seam and its
    // elevation B, in radians; beyond the picture, at its edge.
    QPoint pointOfRay(double A, double B) const;
    void screenToPano(int x, int y, int *imageX, int *imageY, float *yawDeg,
                      float *pitchDeg) override;

    // The image row the horizon is drawn on.
    int horizonRow() const { return m_horizonRow; }
    float topAngle() const { return m_topAngle; }

protected:
    ViewGeometry geometryFor(float fov) const override;
    bool fits(float yaw, float elevation, const ViewGeometry &view) override;
    void applyInitialView() override;
    void fill() override;
    int yawPosition(float yaw) const override;
    bool project(double imageX, double imageY, double *x, double *y) const override;

private:
    struct RowSampler;

    void setImageSize(int width, int height);
    void initialView(float yaw, float pitch, float fov);
    RowSampler rowSampler(int row, float cosE, float sinE, float focal) const;

    float m_pixelsPerRadian = 0;   // a
    double m_yawScale = 0;         // a x 256
    double m_scale = 0;            // S: 8.8 rows per unit of tangent
    float m_topAngle = 0;
    float m_imageField = 0;
    double m_horizon = 0;          // pixels from the top edge to the horizon
    int m_horizonRow = 0;
    std::vector<int> m_back;
};
