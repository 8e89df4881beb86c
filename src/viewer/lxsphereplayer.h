// Renders an equirectangular panorama (a full 2:1 sphere or a part of one)
// with integer arithmetic in the inner loop.
#pragma once

#include "viewer/lxspanplayer.h"

#include <vector>

class LxSpherePlayer : public LxSpanPlayer
{
public:
    LxSpherePlayer();
    ~LxSpherePlayer() override;

    void setPanoInfo(LxPanoInfo *pano) override;
    void setYaw(float yaw, bool seek) override;
    void setPitch(float pitch) override;
    float speedUnit() const override { return Pi / 1000; }
    bool imagePointOf(double yawDeg, double pitchDeg, QPoint *point) const override;
    // The picture point of a ray, its turn A from the seam and its
    // elevation B, in radians.
    QPoint pointOfRay(double A, double B) const;
    void screenToPano(int x, int y, int *imageX, int *imageY, float *yawDeg,
                      float *pitchDeg) override;

    virtual void setView(float yaw, float pitch, float fov);

protected:
    ViewGeometry geometryFor(float fov) const override;
    bool fits(float yaw, float elevation, const ViewGeometry &view) override;
    void applyInitialView() override;
    void fill() override;
    int yawPosition(float yaw) const override;
    bool project(double imageX, double imageY, double *x, double *y) const override;
    QPointF unprojectedPoint() const override { return QPointF(-100, -100); }

private:
    struct RowSampler;

    void setImageSize(int width, int height);
    RowSampler rowSampler(int row, float cosE, float sinE, float focal) const;
    void sampleEdges(float yaw, float elevation, float focal, float halfHeight);
    bool fitsView(float halfHeight, float elevation) const;
    int rowOfElevation(float elevation) const;
    float topLimit() const;
    float bottomLimit() const;
    bool isFullTurn() const { return m_yawMax - m_yawMin == TwoPi; }

    double m_scale = 0;     // S: 8.8 columns per radian
    float m_imageField = 0;
    float m_topField = 0;
    int m_firstRow = 0;     // m: sphere rows above the image's first row
    int m_rowShift = 0;
    int m_rowLow = 0;
    int m_rowHigh = 0;

    int m_sampleCols[6] = {};
    int m_sampleRows[6] = {};

    std::vector<int> m_atan;
    std::vector<int> m_back;
    std::vector<int> m_up;
    std::vector<int> m_down;
};
