// Turns an equirectangular panorama (twice as wide as high, rows from the
// zenith down) into a strip of six square cube faces side by side: four
// faces round the horizon, the second of them at the picture's centre, then
// the top and the bottom face. Works on packed 24-bit RGB buffers.
#pragma once

#include "publish/pixelsampler.h"

#include <QPointF>
#include <QtGlobal>

#include <functional>
#include <vector>

class QProgressDialog;

class CubeStripConverter
{
public:
    explicit CubeStripConverter(int faceSize);

    int faceSize() const { return m_faceSize; }
    int stripWidth() const { return m_stripWidth; }

    // Rows are computed on this many threads (1, the default, computes them
    // on the caller's thread). The bytes are the same for any count; the
    // dialog is only ever touched on the caller's thread.
    void setThreadCount(int count);
    int threadCount() const { return m_threadCount; }

    // Converts a width x height source, rows packed 3 x width bytes apart.
    // On success *strip holds a buffer of stripWidth() x faceSize() pixels
    // from malloc(), rows packed, which the caller releases with free(). The
    // dialog, when given, moves from progressFrom to progressTo once per row
    // and stops the conversion when cancelled; on false *strip is null.
    bool convert(const uchar *source, int width, int height, uchar **strip,
                 QProgressDialog *progress, int progressFrom, int progressTo);
    // The same, telling reached() each value the dialog would take, on the
    // caller's thread; its false stops the conversion as a cancel does.
    bool convertReporting(const uchar *source, int width, int height, uchar **strip,
                          const std::function<bool(int)> &reached, int progressFrom, int progressTo);

    // Where strip pixel (column, row) samples a width x height source.
    QPointF sourcePosition(int width, int height, int column, int row) const;

    // The dialog's value after a row.
    static int progressAfterRow(int row, int faceSize, int progressFrom, int progressTo);

private:
    // A side face's column: where it samples across, and cos(alpha), which
    // its rows need to find where they sample down.
    struct SideColumn
    {
        double x;
        double cosAlpha;
    };
    struct Tables;

    SideColumn sideColumn(int face, double u) const;
    double sideRowY(double v, double cosAlpha) const;
    QPointF position(int column, int row) const;
    void fillRow(int row, const Tables &tables, const uchar *source, uchar *out) const;
    bool fillRows(const Tables &tables, const uchar *source, uchar *strip,
                  const std::function<bool(int)> &rowDone) const;

    int m_faceSize = 0;
    int m_stripWidth = 0;
    int m_sourceHeight = 0;
    int m_sourceWidth = 0;
    double m_scale = 0;   // source pixels per radian
    int m_threadCount = 1;
};
