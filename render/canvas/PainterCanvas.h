// TPainterCanvas: the canvas over a QPainter on any paint device (QImage,
// widget, printer, SVG and PDF generators).
//
// Device pixels are those of the painter as it stood when the canvas was
// made: its transform then (say, a translation to a grid cell) is kept as the
// base under the canvas's own mapping. The painter's render hints are left
// as the caller set them (GDI draws aliased). XOR and mask pen modes use the
// raster operations where the device has them; on vector devices (SVG, PDF)
// XOR draws as copy and mask draws only what is not white (white is the
// identity of AND); pattern fills go there as images, since the SVG
// generator has no texture brushes.
#pragma once

#include "render/canvas/Canvas.h"
#include "render/canvas/StampCache.h"

#include <QBrush>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <array>
#include <optional>
#include <span>
#include <vector>

class QPainter;
class QPainterPath;

class TPainterCanvas : public TCanvas {
public:
    // The painter must be active for the canvas's lifetime.
    TPainterCanvas(QPainter& painter, const TDeviceResolution& resolution = {});
    ~TPainterCanvas() override;

    void Polyline(const std::vector<TPoint>& pts) override;
    void Polygon(const std::vector<TPoint>& pts) override;
    void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void SetPixel(int32_t x, int32_t y, TColor color) override;
    void TextOut(int32_t x, int32_t y, const QString& text) override;
    TSize TextExtent(const QString& text) override;
    void DrawImage(const TRect& dest, const QImage& image) override;

    // Device pixels per pixel of a pattern brush's tile (1 unless set). A
    // picture played onto a finer device than it was drawn for (a printer)
    // sets the ratio, so that its patterns keep their size on paper.
    void SetPatternScale(double scale);

private:
    // Points mapped to device pixels, rounded as GDI rounds them.
    const std::vector<QPointF>& MapPoints(const std::vector<TPoint>& pts, const QTransform& t);
    // The pen's width in device pixels under the transform.
    double PenPixels(const QTransform& t) const;
    void ApplyPen(const QTransform& t);
    void ApplyBrush();
    // Draws the primitive (device points) as a stamp when it repeats and the
    // state allows; false when it must be drawn with Qt.
    bool TryStamp(TStampShape shape, std::span<const QPointF> devicePoints, const QTransform& t, bool filled);
    std::optional<QRectF> DeviceBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // The painter back at the device's own transform, set only when it moved:
    // Qt recomputes its whole raster state at every transform it is given.
    void UseBaseTransform();
    void ApplyMode(bool withPen);
    QTransform BeginFilled();
    bool DrawsNothing(bool filled) const;
    bool PatternAsImage() const;
    bool UseDiscJoins() const;
    void DrawWideOutline(const std::vector<QPointF>& devicePoints, bool closed);
    // Fills the path with the pattern as an image and leaves the painter
    // without a brush, so the shape itself draws only its outline.
    void FillPatternAsImage(const QPainterPath& devicePath);

    QPainter& Painter;
    QTransform Base;
    bool RasterOps = false;
    bool TextureBrushes = true;
    std::vector<QPointF> Mapped;
    double PenDeviceWidth = 0;  // of the pen last applied; 0 for no pen
    double PatternScale = 1;
    QBrush PatternBrush(bool whiteTransparent) const;
    struct TKeptPen {
        TColor Color = 0;
        double Width = -1;
        QPen Pen;
    };
    std::array<TKeptPen, 4> KeptPens;
    // Brushes likewise: a QBrush made anew is a change to Qt, however equal.
    struct TKeptBrush {
        bool Valid = false;
        TBrushStyle Style = TBrushStyle::Solid;
        TColor Color = 0;
        bool MaskOnVector = false;
        QBrush Brush;
    };
    std::array<TKeptBrush, 4> KeptBrushes;
    std::size_t NextKeptBrush = 0;
    // The logical-to-device transform of the last primitive and what it was
    // made from: most primitives share it.
    const QTransform& DeviceTransform();
    struct TKeptTransform {
        bool Valid = false;
        uint64_t Version = 0;
        QTransform Transform;
    } Kept;
    std::size_t NextKeptPen = 0;
    TStampCache Stamps;
};
