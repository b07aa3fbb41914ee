// The vertex tool: a press on a vertex takes it, the drag shows the stroke
// with the vertex at the mouse, and the release puts it there (onto another
// vertex when one is under the mouse).
#pragma once

#include "editor/editing/EditTool.h"

class TVertexTool : public TEditTool {
public:
    QString EditLabel() const override;
    TToolEffects Press(const TToolContext& context, const TToolEvent& event) override;
    TToolFeedback Move(const TToolContext& context, const TToolEvent& event) override;
    TToolEffects Release(const TToolContext& context, const TToolEvent& event) override;
};
