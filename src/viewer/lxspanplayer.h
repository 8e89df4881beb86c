// What the spherical and cylindrical renderers share: a view in radians with
// its limits, the setters that refuse views leaving the picture, and the
// fixed-point span filler that draws them.
#pragma once

#include "viewer/lxpanoplayer.h"
#include "viewer/lxspanfiller.h"

#include <cmath>

class LxSpanPlayer : public LxPanoPlayer
{
public:
    void setOutputBuffer(uint32_t *pixels, int width, int height) override;
    float yaw() const override { return m_yaw; }
    void setYawMax(float value) override;
    void setYawMin(float value) override;
    float pitch() const override { return -m_elevation; }
    void setPitchMax(float value) override;
    void setPitchMin(float value) override;
    void setFov(float fov) override;
    float fov() const override { return m_fov; }
    void setFovMax(float value) override;
    void setFovMin(float value) override;
    bool render() override;
    bool hasView() const override { return canDraw(); }
    int imageWidth() const override { return m_turnWidth; }
    int turnColumns() const override { return m_turnWidth; }
    int imageHeight() const override { return m_sphereRows; }

    bool isReady() const { return m_ready; }
    float yawMax() const { return m_yawMax; }
    float yawMin() const { return m_yawMin; }
    float elevationMax() const { return m_elevMax; }
    float elevationMin() const { return m_elevMin; }
    float fovMax() const { return m_fovMax; }
    float fovMin() const { return m_fovMin; }

protected:
    struct ViewGeometry
    {
        float focal = 0;
        float halfHeight = 0;
    };

    LxSpanPlayer();

    virtual ViewGeometry geometryFor(float fov) const = 0;
    // Samples the edges of a candidate view and tells whether it stays in
    // the allowed part of the picture.
    virtual bool fits(float yaw, float elevation, const ViewGeometry &view) = 0;
    // Sets the initial view of the bound panorama; run once a viewport exists.
    virtual void applyInitialView() = 0;
    virtual void fill() = 0;
    // The 8.8 column of a yaw, in [0, N x 256).
    virtual int yawPosition(float yaw) const = 0;

    // Binding the bound record again: re-takes its image and re-applies its
    // initial view; false when the record is another one or changed size.
    bool rebindSame(LxPanoInfo *pano);
    // Binding another record: its image and horizontal field; false when
    // nothing can be drawn from it.
    bool takeSpanPanorama(LxPanoInfo *pano);
    bool hasViewport() const { return m_outWidth > 0 && m_outHeight > 0; }
    bool canDraw() const { return m_pano && m_ready && m_turnWidth > 0 && hasViewport() && !m_viewPending; }
    // Looks for a fitting yaw; with seek, in small steps towards the middle
    // of the yaw range.
    void seekYaw(float yaw, bool seek);
    void storeElevation(float elevation);
    void storeView(float fov, const ViewGeometry &view);
    // The elevation that projections use: the exact pole is never used.
    double projectionElevation() const;
    // Direction (yaw A in [0, 2pi), elevation B) of the ray through a
    // screen pixel's top-left corner: the centre of the view for the pixel
    // at half the width and height.
    void screenRay(int x, int y, double *A, double *B) const;
    void updateItemPositions() override;
    // An 8.8 column brought into [0, N x 256).
    int reduceToTurn(int64_t position) const;
    // The ray through the centre of a screen row in ray units: its forward
    // horizontal and its upward component.
    struct RowRay
    {
        int64_t forward;
        int64_t up;
    };
    RowRay rowRay(int row, float cosE, float sinE, float focal) const;
    // Brings an 8.8 column once into the turn, as a whole column.
    int wrapColumn(int position) const;
    // Screen position of the direction delta (from the view's yaw) and phi
    // (elevation); false behind the viewer.
    bool projectDirection(double delta, double phi, double *x, double *y) const;
    // The fill: each screen row through its sampler, half a column and half
    // a row shifted so that pixels are sampled at their centres.
    template<class MakeSampler>
    void fillRows(const MakeSampler &rowSampler)
    {
        const int shift = LxSpanFiller::spacingShift(std::fabs(double(m_elevation)) + m_halfHeight);
        const int colBase = yawPosition(m_yaw) - 128;
        const float cosE = m_cosE;
        const float sinE = m_sinE;
        const float focal = m_focal;
        forEachRowBand(m_outHeight, [&](int first, int end) {
            LxSpanFiller::RowHistory history;
            auto current = rowSampler(first, cosE, sinE, focal);
            for (int row = first; row < end; ++row) {
                const bool last = row + 1 >= end;
                const auto next = last ? current : rowSampler(row + 1, cosE, sinE, focal);
                m_filler.fillRow(m_buffer, row, shift, colBase, 256, current, last ? nullptr : &next, history);
                current = next;
            }
        });
    }

    LxSpanFiller m_filler;
    bool m_ready = true;
    bool m_viewPending = false;

    float m_hfov = 0;
    int m_turnWidth = 0;    // N: pixels of a full turn at the image's resolution
    int m_sphereRows = 0;   // c: rows of the coordinate space of screenToPano
    double m_unitScale = 0;

    float m_yaw = 0;
    float m_elevation = 0;
    float m_fov = 0;
    float m_cosE = 1;
    float m_sinE = 0;
    float m_focal = 0;
    float m_halfHeight = 0;

    float m_yawMax = 0;
    float m_yawMin = 0;
    float m_elevMax = 0;
    float m_elevMin = 0;
    float m_fovMax = 0;
    float m_fovMin = 0;
    float m_midElevation = 0;
    int m_colMin = 0;
    int m_colMax = 0;
    int m_rowMin = 0;
    int m_rowMax = 0;
};
