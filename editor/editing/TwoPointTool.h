// The segment, oval and rectangle tools: a drag from one corner to the
// other draws the stroke, shown as it grows. A click, or a drag shorter
// than the snap reach, adds nothing.
#pragma once

#include "editor/editing/EditTool.h"

class TTwoPointTool : public TEditTool {
public:
    // skPolyline (the segment), skOval or skRectangle.
    void SetKind(uint8_t kind) override { Kind = kind; }
    uint8_t StrokeKind() const { return Kind; }

    QString EditLabel() const override;
    TToolEffects Press(const TToolContext& context, const TToolEvent& event) override;
    TToolFeedback Move(const TToolContext& context, const TToolEvent& event) override;
    TToolEffects Release(const TToolContext& context, const TToolEvent& event) override;

private:
    uint8_t Kind = skRectangle;
    TPoint PlacedAt;  // the press point, snapped when the grid is on
};
