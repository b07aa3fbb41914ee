// TPainterCanvas: the canvas over a QPainter on any paint device (QImage,
// widget, printer, SVG and PDF generators).
#pragma once

#include "Canvas.h"

class QPainter;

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

private:
    QPainter& Painter;
};
