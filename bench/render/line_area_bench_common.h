// Shared by the line and area benchmarks: a canvas that keeps the final
// primitives a renderer draws, and the same primitives drawn straight with
// QPainter as the yardstick.
#pragma once

#include "render/canvas/Canvas.h"

#include <QPainter>
#include <QPolygon>

#include <vector>

// Records what a renderer draws and replays it with plain QPainter calls, so that a benchmark can
// set the renderer's time against that of the drawing alone. The capture canvas stores each shape
// it keeps with the pen and brush in force at that moment, and the replay walks the list in
// drawing order. An ellipse is stored as just the two corners of its box, which the replay relies
// on.
struct TPrimitive {
    enum { Polyline, Polygon, Ellipse } Kind;
    TPenState Pen;
    TBrushState Brush;
    QPolygon Points;
};

class TCaptureCanvas : public TCanvas {
public:
    std::vector<TPrimitive> Drawn;

    void Polyline(const std::vector<TPoint>& pts) override { Keep(TPrimitive::Polyline, pts); }
    void Polygon(const std::vector<TPoint>& pts) override { Keep(TPrimitive::Polygon, pts); }
    void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override
    {
        Keep(TPrimitive::Ellipse, {{x1, y1}, {x2, y2}});
    }
    // Calls of these kinds leave no entry in Drawn, so neither the replay nor a primitive count
    // includes them.
    void Rectangle(int32_t, int32_t, int32_t, int32_t) override {}
    void SetPixel(int32_t, int32_t, TColor) override {}
    void TextOut(int32_t, int32_t, const QString&) override {}
    TSize TextExtent(const QString&) override { return {}; }
    void DrawImage(const TRect&, const QImage&) override {}

private:
    void Keep(decltype(TPrimitive::Kind) kind, const std::vector<TPoint>& pts)
    {
        QPolygon poly;
        poly.reserve(qsizetype(pts.size()));
        for (const TPoint& p : pts)
            poly << QPoint(p.X, p.Y);
        Drawn.push_back({kind, Pen(), Brush(), std::move(poly)});
    }
};

// The lowest byte is red: 0x0000C8 gives QColor(200, 0, 0).
inline QColor ColorOf(TColor c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Each primitive with its own pen and brush, in logical units.
inline void DrawStraight(QPainter& painter, const std::vector<TPrimitive>& drawn)
{
    for (const TPrimitive& p : drawn) {
        painter.setPen(p.Pen.Style == TPenStyle::Clear ? QPen(Qt::NoPen) : QPen(ColorOf(p.Pen.Color), p.Pen.Width));
        // Any brush style but Clear is replayed as a solid fill.
        painter.setBrush(p.Brush.Style == TBrushStyle::Clear ? QBrush() : QBrush(ColorOf(p.Brush.Color)));
        switch (p.Kind) {
        case TPrimitive::Polyline: painter.drawPolyline(p.Points); break;
        case TPrimitive::Polygon: painter.drawPolygon(p.Points); break;
        case TPrimitive::Ellipse: painter.drawEllipse(QRect(p.Points[0], p.Points[1])); break;
        }
    }
}
