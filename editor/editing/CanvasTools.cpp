/*
 * Switches the canvas between its tools and clears what they hold. Activate takes tool, stroke
 * kind and cursor from the table row of the pressed button; the other methods drop presses and
 * unfinished shapes, mostly by visiting the four tools through ForEachTool.
 */
#include "CanvasTools.h"

#include "ToolTable.h"

TCanvasTool& TCanvasTools::Activate(TToolButton button)
{
    const TToolRow& row = ToolRowOf(button);
    Current = &row.Tool(*this);
    Current->SetKind(row.Kind);
    Cursor = row.Cursor;
    return *Current;
}

namespace {

template <typename F> void ForEachTool(TCanvasTools& tools, F visit)
{
    for (TCanvasTool* tool : {static_cast<TCanvasTool*>(&tools.Pick), static_cast<TCanvasTool*>(&tools.Vertex),
                              static_cast<TCanvasTool*>(&tools.Path), static_cast<TCanvasTool*>(&tools.TwoPoint)})
        visit(*tool);
}

}  // namespace

bool TCanvasTools::CancelUnfinishedShape(const TToolContext& context)
{
    bool any = false;
    ForEachTool(*this, [&](TCanvasTool& tool) {
        // A tool without a shape under way is not touched; the result tells the caller whether
        // there was one to cancel.
        if (tool.HasUnfinishedShape()) {
            tool.Cancel(context);
            any = true;
        }
    });
    return any;
}

void TCanvasTools::CancelAll(const TToolContext& context)
{
    DropPresses();
    Path.Cancel(context);
}

void TCanvasTools::DropPresses()
{
    ForEachTool(*this, [](TCanvasTool& tool) { tool.DropPress(); });
    // A polyline or polygon under way belongs to the symbol it was begun in.
    Path.SetShape({});
}
