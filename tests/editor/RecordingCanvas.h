// A canvas that records each primitive with the pen and brush it was drawn
// with, for checking what the view draws.
#pragma once

#include "render/canvas/Canvas.h"

#include <QString>

#include <vector>

// One drawing call as the canvas received it. Kind tells how to read Points and whether Text or
// PixelColor was filled in; for other kinds these two keep their empty and zero values.
struct TRecordedPrimitive {
    enum TKind { Polyline, Polygon, Ellipse, Rectangle, Pixel, TextOut, Image } Kind;
    std::vector<TPoint> Points;  // corners for ellipse/rectangle/image, position for text/pixel
    TPenState Pen;
    TBrushState Brush;
    TMapMode MapMode;
    QString Text;
    TColor PixelColor = 0;
};

class TRecordingCanvas : public TCanvas {
public:
    // In the order drawn. The canvas only appends, so a test that draws twice finds both passes
    // here unless it clears the list between them.
    std::vector<TRecordedPrimitive> Drawn;

    void Polyline(const std::vector<TPoint>& pts) override { Add(TRecordedPrimitive::Polyline, pts); }
    void Polygon(const std::vector<TPoint>& pts) override { Add(TRecordedPrimitive::Polygon, pts); }
    void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override
    {
        // Corners are kept in the order given, not sorted.
        Add(TRecordedPrimitive::Ellipse, {{x1, y1}, {x2, y2}});
    }
    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override
    {
        Add(TRecordedPrimitive::Rectangle, {{x1, y1}, {x2, y2}});
    }
    void SetPixel(int32_t x, int32_t y, TColor color) override
    {
        Add(TRecordedPrimitive::Pixel, {{x, y}});
        // Add has just appended the record, so back() is this pixel's.
        Drawn.back().PixelColor = color;
    }
    void TextOut(int32_t x, int32_t y, const QString& text) override
    {
        Add(TRecordedPrimitive::TextOut, {{x, y}});
        Drawn.back().Text = text;
    }
    // Every character is 100 units wide and 267 high (size 200 at 96 DPI).
    TSize TextExtent(const QString& text) override { return {int32_t(100 * text.size()), 267}; }
    void DrawImage(const TRect& dest, const QImage&) override
    {
        // Only the target's corners are recorded, not the image's content.
        Add(TRecordedPrimitive::Image, {{dest.Left, dest.Top}, {dest.Right, dest.Bottom}});
    }

    std::vector<TRecordedPrimitive> OfKind(TRecordedPrimitive::TKind kind) const
    {
        std::vector<TRecordedPrimitive> out;
        for (const auto& p : Drawn)
            if (p.Kind == kind)
                out.push_back(p);
        return out;
    }

private:
    void Add(TRecordedPrimitive::TKind kind, std::vector<TPoint> pts)
    {
        // Pen, brush and map mode are read at the moment of the call, so a later change of them
        // leaves earlier records as they were. The values follow the field order of
        // TRecordedPrimitive.
        Drawn.push_back({kind, std::move(pts), Pen(), Brush(), MapMode(), {}, 0});
    }
};
