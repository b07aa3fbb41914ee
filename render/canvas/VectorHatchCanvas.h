// A painter canvas for vector files (SVG, PDF) that draws hatch fills as
// plain filled shapes instead of pattern brushes: many SVG readers, Qt's own
// renderer among them, show no pattern fills, and a pattern's spacing would
// not follow the picture's scale.
#pragma once

#include "render/canvas/PainterCanvas.h"

class QPainterPath;
class QRectF;

class TVectorHatchCanvas : public TPainterCanvas {
public:
    // hatchSpacing: the distance between hatch lines in device units of the
    // painter; its transform when the canvas is made (a translation to a
    // place on a page) stays the base of the drawing, as in TPainterCanvas.
    TVectorHatchCanvas(QPainter& painter, const TDeviceResolution& resolution, double hatchSpacing);

    void Polygon(const std::vector<TPoint>& pts) override;
    void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;

private:
    bool Hatched() const;
    // What the device can show, in the canvas's device units; empty when
    // the device does not say.
    QRectF ShownBox() const;
    // Fills the shape (device units) with the hatch lines of the brush.
    void FillHatch(const QPainterPath& shape);
    // Draws the outline alone through the base canvas.
    template <typename Draw> void Outline(Draw draw);

    QPainter& Painter;
    QTransform Base;
    double Spacing;
};
