// Renders a cubic panorama stored as a strip of six square faces, side by
// side (6:1) or one above the other (1:6).
#pragma once

#include "viewer/lxpanoplayer.h"

#include <vector>

class LxCubePlayer : public LxPanoPlayer
{
public:
    LxCubePlayer();
    ~LxCubePlayer() override;

    void setPanoInfo(LxPanoInfo *pano) override;
    void setOutputBuffer(uint32_t *pixels, int width, int height) override;
    // No search: a yaw whose view does not fit is ignored.
    void setYaw(float yaw, bool seek) override;
    float yaw() const override;
    // The limits come from the panorama when it is bound.
    void setYawMax(float) override {}
    void setYawMin(float) override {}
    void setPitch(float pitch) override;
    float pitch() const override { return static_cast<float>(-m_elevation); }
    void setPitchMax(float) override {}
    void setPitchMin(float) override {}
    void setFov(float fov) override;
    float fov() const override { return static_cast<float>(m_fov); }
    void setFovMax(float) override {}
    void setFovMin(float) override {}
    float speedUnit() const override { return Pi / 1000; }
    bool render() override;
    bool hasView() const override;
    int imageWidth() const override { return m_width; }
    int imageHeight() const override { return m_height; }
    void screenToPano(int x, int y, int *imageX, int *imageY, float *yawDeg,
                      float *pitchDeg) override;
    bool imagePointOf(double yawDeg, double pitchDeg, QPoint *point) const override;

    bool isReady() const { return m_ready; }
    int faceSize() const { return m_faceSize; }
    double elevationMax() const { return m_elevMax; }
    double elevationMin() const { return m_elevMin; }
    double fovMax() const { return m_fovMax; }
    double fovMin() const { return m_fovMin; }

private:
    struct Ray
    {
        double X;   // up
        double Y;
        double Z;
    };

    bool hasViewport() const { return m_outWidth > 0 && m_outHeight > 0; }
    void buildFaces();
    void applyViewportLimits();
    void applyInitialView();
    bool fits(double cubeYaw, double elevation, double fov) const;
    double focalFor(double fov) const;
    double halfHeightFor(double fov) const;
    void storeView(double fov);
    Ray screenRay(double x, double y) const;
    static int faceOf(const Ray &ray);
    // The picture point a ray falls on.
    QPoint pointOfRay(const Ray &ray) const;
    // 8.8 face coordinates of a ray on a face, each pixel's sample landing on
    // its centre.
    void faceCoordinates(int face, const Ray &ray, double *u, double *v) const;
    int stripFaceOf(int bufferFace) const;
    void fillRow(int row) const;
    bool project(double imageX, double imageY, double *x, double *y) const override;
    void updateItemPositions() override;

    bool m_ready = true;
    bool m_viewPending = false;
    bool m_verticalStrip = false;
    int m_faceSize = 0;
    std::vector<uint32_t> m_faces;   // six F x F faces, row-major, in buffer order
    std::vector<int> m_columnIndex;
    std::vector<int> m_rowOffset;
    int m_usedWidth = 0;

    double m_cubeYaw = 0;
    double m_elevation = 0;
    double m_fov = 0;
    double m_focal = 0;

    double m_yawMin = 0;
    double m_yawMax = 0;
    double m_elevMin = 0;
    double m_elevMax = 0;
    double m_midElevation = 0;
    double m_fovMin = 0;
    double m_fovMax = 0;
    double m_widestField = 0;
};
