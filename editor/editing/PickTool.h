// The pick tool: a click picks a stroke, a band from empty edit view picks the
// strokes inside it, a drag of a picked stroke moves the whole selection,
// a drag of a handle resizes or mirrors it, and a click on the centre
// handle switches the handles to rotating about the pivot.
#pragma once

#include "editor/editing/EditTool.h"

class TPickTool : public TEditTool {
public:
    QString EditLabel() const override;
    TToolEffects Press(const TToolContext& context, const TToolEvent& event) override;
    TToolFeedback Move(const TToolContext& context, const TToolEvent& event) override;
    TToolEffects Release(const TToolContext& context, const TToolEvent& event) override;
    TBoxRule BoxRule() const override { return TBoxRule::View; }

    // The handle the press was made on (hcNone: a stroke or nothing).
    int32_t DragMode() const { return Mode; }

private:
    TDragFrame Frame(const TEditSelection& selection) const;
    int32_t Mode = hcNone;
    bool PressRotateMode = false;  // the mode the press left
};
