// The polygon and polyline tools: each press adds a point (onto a vertex
// when one is under the mouse), the line to the mouse follows it, and a
// double click ends the shape as a new stroke. The points under way survive
// a switch between the two tools and to any other tool and back.
#pragma once

#include "editor/editing/EditTool.h"

#include <vector>

class TPathTool : public TEditTool {
public:
    // skPolygon or skPolyline.
    void SetKind(uint8_t kind) override { Kind = kind; }
    uint8_t StrokeKind() const { return Kind; }

    QString EditLabel() const override;
    TToolEffects Press(const TToolContext& context, const TToolEvent& event) override;
    TToolFeedback Move(const TToolContext& context, const TToolEvent& event) override;
    TToolEffects Release(const TToolContext& context, const TToolEvent& event) override;
    TToolEffects DoubleClick(const TToolContext& context) override;
    // Drops the shape under way as well as the press.
    TToolEffects Cancel(const TToolContext& context) override;

    bool HasUnfinishedShape() const override { return Drawing; }
    const std::vector<TPoint>& Points() const { return NewPoints; }
    // Continues a shape with these points (a test, or a tool switch back).
    void SetShape(std::vector<TPoint> points);

private:
    uint8_t Kind = skPolygon;
    bool Drawing = false;
    std::vector<TPoint> NewPoints;
};
