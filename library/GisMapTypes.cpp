/*
 * Builds strokes and keeps their bounding boxes in step with their points. MakeStroke sets the
 * points before measuring them, since the box is computed from stroke.Points.
 */
#include "library/GisMapTypes.h"

#include "library/ModelEdits.h"

#include <utility>

void UpdateStrokeBounds(TGisStroke& stroke)
{
    // The first point overwrites all four sides; otherwise an old, larger box could never shrink.
    bool first = true;
    for (const TPoint& p : stroke.Points) {
        if (first || p.X < stroke.MinX)
            stroke.MinX = p.X;
        if (first || p.Y < stroke.MinY)
            stroke.MinY = p.Y;
        if (first || p.X > stroke.MaxX)
            stroke.MaxX = p.X;
        if (first || p.Y > stroke.MaxY)
            stroke.MaxY = p.Y;
        first = false;
    }
}

void UpdateStrokeBounds(TGisSymbols& library, int32_t symbolIndex, int32_t strokeIndex)
{
    UpdateStrokeBounds(library.Items[symbolIndex].Strokes[strokeIndex]);
}

TGisStroke MakeStroke(uint8_t kind, std::vector<TPoint> points)
{
    TGisStroke stroke;
    stroke.Kind = kind;
    SetPoints(stroke, std::move(points));
    UpdateStrokeBounds(stroke);
    return stroke;
}
